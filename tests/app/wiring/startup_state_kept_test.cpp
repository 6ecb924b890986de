// The guard the tests that start the program hold: a program started and
// closed inside it leaves the model selection, the start species and the
// hook tables start-up fills as they were before, so that the next test finds
// no model selected and no hook reaching a window that is gone.
#include "tests/app/startup_state_kept.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>
#include <type_traits>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

template <typename T>
void Clear(T& record) {
    if constexpr (std::is_array_v<T>) {
        std::fill(std::begin(record), std::end(record), std::remove_extent_t<T>{});
    } else {
        record = T{};
    }
}

TEST(StartupStateKept, AStartedProgramLeavesNothingOfItsStartBehind) {
    StartupStateKept outer;
    for (const NamedFlag& f : AllModelFlags()) {
        *f.flag = 0;
    }
    std::apply([](auto&... record) { (Clear(record), ...); }, StartupRecords());
    pExtraValue[1] = 7;
    {
        StartupStateKept kept;
        platform::headless::Session session;
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(platform::programFolder());
        TXLAApp app;
        app.InitMainWindow();
        app.MainWindow()->SetupWindow();
        // What start-up writes: the start model with its species, and hooks
        // of every kind, some reaching the window.
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        ASSERT_EQ(DiscreteSpecies.pPresent[1], 1);
        ASSERT_EQ(pExtraValue[1], 0);
        ASSERT_TRUE(LoadHooks.deletePlots);
        ASSERT_TRUE(RunEngines.runEqTest);
        ASSERT_TRUE(PlannerHooks.requestRedraw);
        ASSERT_TRUE(ModelResetHooks.closeEqTest);
    }
    for (const NamedFlag& f : AllModelFlags()) {
        EXPECT_EQ(*f.flag, 0) << f.name;
    }
    EXPECT_EQ(DiscreteSpecies.pPresent[1], 0);
    EXPECT_EQ(pExtraValue[1], 7);
    EXPECT_FALSE(LoadHooks.deletePlots);
    EXPECT_FALSE(RunEngines.runEqTest);
    EXPECT_FALSE(PlannerHooks.requestRedraw);
    EXPECT_FALSE(ModelResetHooks.closeEqTest);
}

}  // namespace
