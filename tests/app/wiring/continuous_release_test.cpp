// Data that replace or join the loaded scans end what the continuous
// analysis kept for the old ones: the signal-level tables are deleted and a
// fitting-window warning answered Yes is asked again.
#include <gtest/gtest.h>

#include "app/load_fixture.h"
#include "app/wiring/loader_hooks.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_grid.h"

namespace {

class ContinuousRelease : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
    }
    void TearDown() override {
        delete pContiNonid;
        pContiNonid = nullptr;
        bGridLimitWarningAccepted = 0;
        LoadFixture::TearDown();
    }
};

TEST_F(ContinuousRelease, NewAndAddedScansForgetTheOldAnalysis) {
    const struct {
        int command;
        const char* name;
    } loads[] = {{200, "Load New Files"}, {226, "Add More Files"}};
    session.choose(NumberedScans(2, "ra1")).enter("1");
    Command(200);
    ASSERT_EQ(nScans, 2);
    for (const auto& load : loads) {
        pContiNonid = new CContiNonid();
        bGridLimitWarningAccepted = 1;
        const std::string stem = std::string(load.name).substr(0, 3);
        session.choose(WriteScans({stem + "1.ra1", stem + "2.ra1"}));
        if (load.command == 200) {
            session.enter("1");
        }
        Command(load.command);
        SCOPED_TRACE(load.name);
        EXPECT_GE(nScans, 2);
        EXPECT_EQ(pContiNonid, nullptr);
        EXPECT_EQ(bGridLimitWarningAccepted, 0);
    }
    pContiNonid = new CContiNonid();
    bGridLimitWarningAccepted = 1;
    FreeDataSet();
    EXPECT_EQ(pContiNonid, nullptr);
    EXPECT_EQ(bGridLimitWarningAccepted, 0);
}

}  // namespace
