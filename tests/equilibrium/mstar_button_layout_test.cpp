// The buttons of the M* display as they are laid out for data sets of one to
// fifteen scans: no button lies on another, every one lies inside the
// window's logical space, and the column of the line fits ends above the
// ln c plot's frame, clear of its x axis and title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_state.h"
#include "mstar_fixture.h"
#include "plot/winplot.h"

namespace {

bool Overlap(const CScreenButton& a, const CScreenButton& b) {
    return a.iLeft < b.iRight && b.iLeft < a.iRight && a.iTop < b.iBottom && b.iTop < a.iBottom;
}

class MstarButtonLayout : public MstarFixture {};

TEST_F(MstarButtonLayout, NoButtonCoversAnotherOrTheLnCPlotsAxis) {
    for (int scans : {1, 2, 6, 7, 10, 11, 15}) {
        SCOPED_TRACE(std::to_string(scans) + " scans");
        LeaveMstarDisplay();
        LoadEq(std::vector<EqProfile>(static_cast<std::size_t>(scans), EqProfile{}));
        Enter();
        ASSERT_EQ(nScans, scans);
        std::vector<int> shown;
        for (int index = 1; index <= nMstarButtons; ++index) {
            if (MstarButtons[index]) {
                shown.push_back(index);
            }
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            const CScreenButton& first = *MstarButtons[shown[a]];
            EXPECT_GE(first.iLeft, 0) << first.szText;
            EXPECT_LE(first.iRight, static_cast<int>(1000 * PlotAspectFactor)) << first.szText;
            EXPECT_GE(first.iTop, 0) << first.szText;
            EXPECT_LE(first.iBottom, 1000) << first.szText;
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const CScreenButton& second = *MstarButtons[shown[b]];
                EXPECT_FALSE(Overlap(first, second))
                    << "\"" << first.szText << "\" on \"" << second.szText << "\"";
            }
        }
        ASSERT_TRUE(pLncPlot);
        for (int i = 1; i <= scans; ++i) {
            const CScreenButton* line = MstarButtons[nMstarFixedButtons + scans + i].get();
            ASSERT_TRUE(line) << i;
            EXPECT_LE(line->iBottom, pLncPlot->nBottom) << line->szText;
            EXPECT_GT(line->iTop, pLncPlot->nTop) << line->szText;
        }
    }
}

}  // namespace
