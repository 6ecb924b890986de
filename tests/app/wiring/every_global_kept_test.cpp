// The guard every test program holds around each test keeps every global the
// program's headers declare: each one changed inside it comes back, a pointer
// the test leaves elsewhere is named, an owner the test found empty is emptied
// again, and the Gaussian noise source starts every test where the seed of the
// test order put it.
#include "support/globals_kept.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/serial_fit_series.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/linear_fits.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"
#include "state/run_state.h"
#include "support/globals_kept_entries.h"

namespace {

using globalskept::EveryDeclaredGlobal;
using globalskept::EveryGlobalKept;
using globalskept::GlobalEntry;
using globalskept::Kind;

const GlobalEntry* EntryNamed(std::string_view name) {
    for (const GlobalEntry& entry : EveryDeclaredGlobal()) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// Globals that commands, dialogs and calculators set and that no list of the
// tests' guards kept before: each is kept now, not only watched.
TEST(EveryGlobalKept, KeepsTheSettingsCommandsLeftForTheNextTest) {
    for (const char* name :
         {"bExcludeSpikes", "bFlagStrongGradients", "bMouseSlidingOff", "nInitialPolyOrder",
          "bMeniscusBottomRangesUserSet", "fOilVolume", "bDlsLogDGrid", "dSignalPerConc",
          "fMaxObservableS", "SavedGrid2DSettings", "fRegLogAlpha", "ppFileNames", "szDataFolder",
          "LoadHooks", "bAbortComputation", "serial_series::MonitoredSeriesPause"}) {
        const GlobalEntry* entry = EntryNamed(name);
        ASSERT_NE(entry, nullptr) << name << " is not in the guard's table";
        EXPECT_NE(entry->kind, Kind::Watched) << name << " is only watched";
    }
}

// Every plain record of the table, each of its bytes changed inside the
// guard, comes back byte for byte.
TEST(EveryGlobalKept, GivesBackEveryPlainRecordByteForByte) {
    std::vector<std::string> before;
    for (const GlobalEntry& entry : EveryDeclaredGlobal()) {
        before.emplace_back(static_cast<const char*>(entry.address), entry.size);
    }
    std::vector<std::string> givenBack;
    {
        EveryGlobalKept kept;
        for (const GlobalEntry& entry : EveryDeclaredGlobal()) {
            if (entry.kind == Kind::Bytes) {
                auto* bytes = static_cast<unsigned char*>(entry.address);
                for (std::size_t k = 0; k < entry.size; ++k) {
                    bytes[k] ^= 0x5a;
                }
            }
        }
        givenBack = kept.giveBack().givenBack;
    }
    std::size_t changed = 0;
    for (std::size_t k = 0; k < EveryDeclaredGlobal().size(); ++k) {
        const GlobalEntry& entry = EveryDeclaredGlobal()[k];
        if (entry.kind == Kind::Bytes) {
            ++changed;
            EXPECT_EQ(std::memcmp(entry.address, before[k].data(), entry.size), 0)
                << entry.name << " was not given back";
        }
    }
    EXPECT_EQ(givenBack.size(), changed);
}

// Records held by copy: a text, a list of texts, a hook table, a hook inside
// a namespace, and the stop flag shared with worker threads.
TEST(EveryGlobalKept, GivesBackTextsListsHooksAndTheStopFlag) {
    const std::string folder = szDataFolder;
    const std::vector<std::string> names = ppFileNames;
    const bool deletePlots = static_cast<bool>(LoadHooks.deletePlots);
    const bool pause = static_cast<bool>(serial_series::MonitoredSeriesPause);
    const std::uint8_t stop = bAbortComputation;
    {
        EveryGlobalKept kept;
        szDataFolder += "/changed";
        ppFileNames.push_back("changed.ra1");
        LoadHooks.deletePlots = deletePlots ? std::function<void()>() : [] {};
        serial_series::MonitoredSeriesPause =
            pause ? std::function<bool()>() : std::function<bool()>([] { return true; });
        bAbortComputation = stop ? 0 : 1;
    }
    EXPECT_EQ(szDataFolder, folder);
    EXPECT_EQ(ppFileNames, names);
    EXPECT_EQ(static_cast<bool>(LoadHooks.deletePlots), deletePlots);
    EXPECT_EQ(static_cast<bool>(serial_series::MonitoredSeriesPause), pause);
    EXPECT_EQ(bAbortComputation, stop);
}

// A pointer cannot be put back (it may point to memory the test freed): one
// the test left elsewhere is named, with its header.
TEST(EveryGlobalKept, NamesAPointerTheTestLeftElsewhere) {
    float* const before = pSpeciesFitMeans;
    float elsewhere[4] = {};
    std::vector<std::string> leftChanged;
    {
        EveryGlobalKept kept;
        pSpeciesFitMeans = elsewhere;
        leftChanged = kept.giveBack().leftChanged;
        pSpeciesFitMeans = before;
    }
    EXPECT_EQ(leftChanged,
              std::vector<std::string>{"pSpeciesFitMeans (distributions/linear_fits.h)"});
}

// An owner of plot curves that the test found empty is emptied again, which
// releases what the test built into it.
TEST(EveryGlobalKept, EmptiesAgainAnOwnerTheTestFoundEmpty) {
    ASSERT_EQ(ResidualHistogramState.nBins, 0);
    ASSERT_FALSE(ResidualHistogramState.pBarsCurve);
    globalskept::GivenBack outcome;
    {
        EveryGlobalKept kept;
        ResidualHistogramState.nBins = 12;
        ResidualHistogramState.leftEdges.assign(13, 1.0f);
        outcome = kept.giveBack();
    }
    EXPECT_EQ(ResidualHistogramState.nBins, 0);
    EXPECT_TRUE(ResidualHistogramState.leftEdges.empty());
    EXPECT_EQ(outcome.givenBack, std::vector<std::string>{"ResidualHistogramState"});
    EXPECT_TRUE(outcome.leftChanged.empty());
}

// An owner emptied again reads as empty at the next test's start, whatever
// bytes the test left between its members: the next test that changes it is
// then given it back, not named for it. (Emptied by assigning an empty one,
// the padding took whatever the empty temporary held there, and the next test
// that showed or hid the data failed.)
TEST(EveryGlobalKept, AnOwnerEmptiedAgainIsEmptyAtTheNextStart) {
    const GlobalEntry* plots = EntryNamed("CurrentPlots");
    ASSERT_NE(plots, nullptr);
    ASSERT_EQ(plots->kind, Kind::Watched);
    ASSERT_TRUE(plots->isEmpty(&CurrentPlots));
    char* const record = reinterpret_cast<char*>(&CurrentPlots);
    char* const padding = reinterpret_cast<char*>(&CurrentPlots.bFitCurvesValid) + 1;
    ASSERT_LT(padding, reinterpret_cast<char*>(&CurrentPlots.iSoleFittedRecord))
        << "the record has no padding after its flags to fill";
    {
        EveryGlobalKept kept;
        CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
        CurrentPlots.bShowData = 0;
        std::memset(padding, 0xc8, 1);
    }
    EXPECT_TRUE(plots->isEmpty(&CurrentPlots)) << "byte " << padding - record << " left";
    globalskept::GivenBack next;
    {
        EveryGlobalKept kept;
        CurrentPlots.bShowResiduals = 0;
        next = kept.giveBack();
    }
    EXPECT_TRUE(next.leftChanged.empty());
    EXPECT_EQ(CurrentPlots.bShowResiduals, 1);
}

// Deviates drawn inside the guard leave both sources where they were, and
// every test starts drawing where the seed of the test order put them: the
// seed that repeats an order repeats the noise and the shuffles of every test.
TEST(EveryGlobalKept, TheDeviatesStartEveryTestFromTheSeedOfTheTestOrder) {
    const auto seed = static_cast<std::uint32_t>(testing::UnitTest::GetInstance()->random_seed());
    GaussianSource gaussianFromTheSeed(seed);
    CombinedGenerator uniformFromTheSeed(seed);
    const RandomDeviates atStart = RandomDeviatesState();
    {
        EveryGlobalKept kept;
        for (int k = 0; k < 5; ++k) {
            GaussianDeviate(1.0f);
            UniformDeviate(0.0f, 1.0f);
        }
    }
    const float first = GaussianDeviate(1.0f);
    const float second = GaussianDeviate(1.0f);
    EXPECT_EQ(first, gaussianFromTheSeed.next(1.0f));
    EXPECT_EQ(second, gaussianFromTheSeed.next(1.0f));
    const double uniform = UniformDeviate(0.0f, 1.0f);
    EXPECT_EQ(uniform, uniformFromTheSeed.nextUniform());
    SetRandomDeviatesState(atStart);
    EXPECT_EQ(GaussianDeviate(1.0f), first);
    EXPECT_EQ(UniformDeviate(0.0f, 1.0f), uniform);
}

}  // namespace
