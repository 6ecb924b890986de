/*
 * Checks that the menu gains, loses and grays items as the loaded data demand, and that the flags
 * recording an insertion stay in step with the menu. Load sets the data flags and then runs the
 * update, so each call stands for one change of data. The helpers search the nested popups to tell
 * where an item went and how often it occurs.
 */
#include "app/window/menu_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/shell_fixture.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/scan_file.h"

namespace {

using platform::MenuItem;

// The ids of the popup that holds the id, in menu order.
std::vector<int> SiblingsOf(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.id == id && id != 0) {
            std::vector<int> ids;
            for (const MenuItem& sibling : items) {
                ids.push_back(sibling.id);
            }
            return ids;
        }
        // An empty list means not found, since a hit holds at least the id itself; the search then
        // goes on with the next item.
        if (std::vector<int> found = SiblingsOf(item.popup, id); !found.empty()) {
            return found;
        }
    }
    return {};
}

int CountItems(const std::vector<MenuItem>& items, int id) {
    int n = 0;
    for (const MenuItem& item : items) {
        n += (item.id == id) + CountItems(item.popup, id);
    }
    return n;
}

class MenuChanges : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeSetUpWindowWithoutStartup();
    }
    // The update does nothing while the scan count is 0. bInterferenceData is left alone, so a
    // test that sets it keeps it over later calls.
    void Load(std::uint8_t fluorescence, std::uint8_t intensity) {
        nScans = 4;
        bFluorescenceData = fluorescence;
        bAbsorbanceData = fluorescence;
        bIntensityData = intensity;
        UpdateFluorescenceMenu(menu());
    }
    // The item comes right before the anchor in its popup.
    void ExpectBefore(int id, int anchor) {
        const std::vector<int> siblings = SiblingsOf(menu().menu(), anchor);
        const auto at = std::find(siblings.begin(), siblings.end(), anchor);
        // Covers an anchor that comes first as well as one not in the menu, where the list is
        // empty and begin equals end; in both cases there is no element before it to compare.
        ASSERT_NE(at, siblings.begin());
        EXPECT_EQ(*(at - 1), id);
    }
};

TEST_F(MenuChanges, FloToolsFollowsTheKindOfTheLoadedData) {
    Load(1, 0);
    // Loading the same kind again must not insert a second item, which the count over the whole
    // menu would show.
    Load(1, 0);
    EXPECT_EQ(CountItems(menu().menu(), 915), 1);
    ExpectBefore(915, 552);
    EXPECT_TRUE(bFloToolsItemInserted);
    EXPECT_EQ(menu().isEnabled(915), IsCommandBuilt(915));

    Load(0, 0);
    EXPECT_FALSE(menu().contains(915));
    EXPECT_FALSE(bFloToolsItemInserted);
    Load(0, 0);
    EXPECT_FALSE(menu().contains(915));
}

TEST_F(MenuChanges, IntensityDataAloneMakeTheAbsorbanceSaveAvailable) {
    Load(0, 0);
    EXPECT_FALSE(menu().isEnabled(231));
    bInterferenceData = 1;
    Load(0, 0);
    EXPECT_FALSE(menu().isEnabled(231));
    Load(0, 1);
    // The save itself comes with the save commands; until then it stays grayed.
    EXPECT_EQ(menu().isEnabled(231), IsCommandBuilt(231));
    Load(1, 0);
    EXPECT_FALSE(menu().isEnabled(231));
}

TEST_F(MenuChanges, NothingChangesWithoutScans) {
    nScans = 0;
    bFluorescenceData = 1;
    const int invalidated = menu().invalidateCount();
    UpdateFluorescenceMenu(menu());
    EXPECT_FALSE(menu().contains(915));
    EXPECT_EQ(menu().invalidateCount(), invalidated);
}

TEST_F(MenuChanges, EquilibriumCopyItemsComeAndGoAsASet) {
    InsertEqCopyMenuItems(menu());
    EXPECT_TRUE(bEqCopyItemsInserted);
    const std::vector<int> siblings = SiblingsOf(menu().menu(), 896);
    const auto at = std::find(siblings.begin(), siblings.end(), 918);
    ASSERT_NE(at, siblings.end());
    EXPECT_EQ(std::vector<int>(at, at + 4), (std::vector<int>{918, 919, 920, 896}));

    RemoveEqCopyMenuItems(menu());
    EXPECT_FALSE(bEqCopyItemsInserted);
    for (int id : {918, 919, 920}) {
        EXPECT_FALSE(menu().contains(id)) << id;
    }
    const int invalidated = menu().invalidateCount();
    RemoveEqCopyMenuItems(menu());
    EXPECT_EQ(menu().invalidateCount(), invalidated);
}

TEST_F(MenuChanges, FailedInsertionLeavesTheFlagOff) {
    // The copy items go right before item 896, so without it the insertion has no place and must
    // not claim success.
    menu().deleteItem(896);
    InsertEqCopyMenuItems(menu());
    EXPECT_FALSE(bEqCopyItemsInserted);
    EXPECT_FALSE(menu().contains(918));
}

}  // namespace
