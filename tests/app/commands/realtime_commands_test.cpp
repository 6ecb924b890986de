// The real-time update of scan files as the user meets it: the start
// questions, the timer, the numbered files picked up once a minute (every
// n-th and the newest), files still being written, gaps, a file that cannot
// be read, the stop by a key, the temperature warning and the EQ TEST's
// flavour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/window/plot_mouse_state.h"
#include "app/wiring/loader_hooks.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/eq_test_plots.h"
#include "numerics/key_polling.h"
#include "plot/auxiliary_plots.h"
#include "state/realtime_update.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kMinute = 60000;

class RealtimeCommands : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        // The loads build the data plots, so that the window paints.
        InstallPlotLoadHooks();
        RunEngines.runDiscreteSed = [this](TXLAWindow*) { ++runs; };
        InstallEqTestHooks(*window);
    }
    void TearDown() override {
        if (bRealtimeUpdate) {
            window->CmStopRealtimeUpdate();
        }
        CloseEqTest(*window);
        EqTestSeries = EqTestSeriesTable{};
        bEqTestMode = 0;
        RealtimeWatch = RealtimeWatchState{};
        bRealtimeStop = 0;
        bKeyInterrupt = 0;
        bMouseReadout = false;
        RunEngines = RunEngineTable{};
        FreeAuxiliaryDisplay();
        LoadFixture::TearDown();
    }
    // Makes the files look written long ago, so that they count at once.
    void Settle(const std::vector<std::string>& paths) const {
        for (const std::string& path : paths) {
            std::filesystem::last_write_time(
                path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));
        }
    }
    std::vector<std::string> Numbered(int from, int to, const std::string& ext = "ra1",
                                      float temperature = 20.0f) const {
        std::vector<std::string> paths;
        for (int k = from; k <= to; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "%05d.%s", k, ext.c_str());
            constexpr int n = 61;
            std::vector<float> radius(n + 1), signal(n + 1), third(n + 1);
            for (int i = 1; i <= n; ++i) {
                radius[i] = 6.0f + 0.02f * static_cast<float>(i - 1);
                signal[i] = 1.0f + 0.001f * static_cast<float>(k);
            }
            ScanHeader header = AbsorbanceScanHeader(1000.0 + 100.0 * k, 0);
            header.fTemperature = temperature;
            header.iCell = ext.back() - '0';
            const std::string path = folder + name;
            EXPECT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), signal.data(), third.data(),
                                      "test scan", 1, &header));
            paths.push_back(path);
        }
        return paths;
    }
    // Loads 00001..00020, starts the update with 20 files per load.
    void Start(int files = 20) {
        auto paths = Numbered(1, files);
        Settle(paths);
        LoadDirectly(paths);
        session.enter("20");
        Command(540);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
    }
    void Tick() {
        session.advanceClock(kMinute);
        session.dispatchPending(*window);
    }
    static std::vector<std::string> Loaded() { return LoadedNames(); }

    int runs = 0;
};

// The start: the question of files per load, timer 13 every minute, the
// menu item checked, the model run; the first tick without news says when
// data changed and when it looked.
TEST_F(RealtimeCommands, StartsTheTimerAndShowsItsStatus) {
    auto paths = Numbered(1, 3);
    Settle(paths);
    LoadDirectly(paths);
    session.enter("20");
    Command(540);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "maximal total number of files to load at once");
    EXPECT_EQ(prompts[0].caption, "REALTIME MODE");
    EXPECT_EQ(menu().timers(), (std::map<int, int>{{13, kMinute}}));
    EXPECT_TRUE(menu().isChecked(540));
    EXPECT_TRUE(bRealtimeUpdate);
    EXPECT_EQ(runs, 1);
    Tick();
    EXPECT_EQ(RealtimeWatch.status1, "IN REALTIME UPDATE MODE. PRESS ANY KEY TO INTERRUPT.");
    EXPECT_EQ(RealtimeWatch.status2, "Last changed at 12h:00:00, last checked at 12h:01:00.");
    EXPECT_TRUE(bRealtimeUpdate);
    // The paint writes both lines at the top of the window.
    ASSERT_TRUE(menu().paint(*window));
    std::vector<std::pair<platform::Point, std::string>> texts;
    for (const platform::DrawOp& op : menu().lastPaint()->ops()) {
        if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
            texts.emplace_back(text->p, text->text);
        }
    }
    const auto shown = [&](platform::Point at, const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) {
            return t.first.x == at.x && t.first.y == at.y && t.second == text;
        });
    };
    EXPECT_TRUE(shown({500, 30}, RealtimeWatch.status1));
    EXPECT_TRUE(shown({500, 50}, RealtimeWatch.status2));
}

// 00021 and 00022 written: every second file of 00001..00022 and the newest.
// A gap hides what lies beyond it.
TEST_F(RealtimeCommands, NewFilesAreLoadedEveryNthAndTheNewestAlways) {
    Start();
    const int runsBefore = runs;
    Settle(Numbered(21, 22));
    Settle(Numbered(24, 24));
    Tick();
    std::vector<std::string> expected;
    for (int k = 1; k <= 21; k += 2) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra1", k);
        expected.push_back(name);
    }
    expected.push_back("00022.ra1");
    EXPECT_EQ(Loaded(), expected);
    EXPECT_EQ(nLoadEveryNth, 2);
    EXPECT_EQ(runs, runsBefore + 1);
    EXPECT_NE(RealtimeWatch.status2.find("Last changed at 12h:01:00"), std::string::npos);
    EXPECT_TRUE(bRealtimeUpdate);
}

// A file still being written is left for a tick, then loaded once its size
// and time stand still.
TEST_F(RealtimeCommands, AFileStillBeingWrittenWaitsForTheNextTick) {
    Start(2);
    Numbered(3, 3);
    Tick();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"00001.ra1", "00002.ra1"}));
    Tick();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_TRUE(bRealtimeUpdate);
}

// A settled file cut short keeps the scans loaded and stops the update.
TEST_F(RealtimeCommands, AnUnreadableFileKeepsTheScansAndStops) {
    Start(4);
    const std::string cut = folder + "00005.ra1";
    WriteFile(cut, "cut short\nR 1 20.0 1000 1000.0 0 280\n6.000 1.0");
    Settle({cut});
    Tick();
    EXPECT_EQ(nScans, 4);
    EXPECT_TRUE(session.shownBox("realtime update stopped by user interrupt"));
    EXPECT_FALSE(bRealtimeUpdate);
    EXPECT_TRUE(menu().timers().empty());
    EXPECT_FALSE(menu().isChecked(540));
}

// A key between ticks stops the update at once; later ticks do nothing.
TEST_F(RealtimeCommands, AKeyBetweenTicksStopsTheUpdate) {
    Start(2);
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = 'A';
    session.post(key);
    session.dispatchPending(*window);
    EXPECT_TRUE(session.shownBox("realtime update stopped by user interrupt"));
    EXPECT_FALSE(bRealtimeUpdate);
    EXPECT_TRUE(menu().timers().empty());
    EXPECT_FALSE(menu().isChecked(540));
    session.clearTranscript();
    Settle(Numbered(3, 3));
    Tick();
    EXPECT_EQ(nScans, 2);
    EXPECT_TRUE(session.transcript().empty());
}

// In help mode the command shows its help and starts nothing.
TEST_F(RealtimeCommands, HelpModeStartsNothing) {
    auto paths = Numbered(1, 2);
    Settle(paths);
    LoadDirectly(paths);
    window->bHelpMode = 1;
    session.answer(IdNo, "On-line help");
    Command(540);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(bRealtimeUpdate);
    EXPECT_TRUE(menu().timers().empty());
}

// An answer of 0 files per load counts as 1: no division by 0, every
// second of three files and the newest.
TEST_F(RealtimeCommands, FilesPerLoadAreAtLeastOne) {
    auto paths = Numbered(1, 2);
    Settle(paths);
    LoadDirectly(paths);
    // 0 is refused with the range the prompt takes, and asked again.
    session.enter("0").enter("1");
    Command(540);
    EXPECT_TRUE(session.shownBox(
        "maximal total number of files must be finite, at least 1 and at most 1e+09"));
    EXPECT_EQ(RealtimeWatch.filesPerLoad, 1);
    Settle(Numbered(3, 3));
    Tick();
    EXPECT_EQ(nLoadEveryNth, 2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"00001.ra1", "00003.ra1"}));
}

// A range-adjusted reload of a single file: one step, no question.
TEST_F(RealtimeCommands, ARangeAdjustedReloadOfOneFileAsksNothing) {
    auto paths = Numbered(7, 7);
    Settle(paths);
    FileSelection one;
    one.first = folder;
    one.names = {"00007.ra1"};
    ASSERT_EQ(LoadAllData(window.get(), one), LoadResult::Loaded);
    session.enter("20");
    Command(540);
    session.clearTranscript();
    RealtimeWatch.bRangeAdjusted = 1;
    const int runsBefore = runs;
    Tick();
    EXPECT_EQ(runs, runsBefore + 1);
    EXPECT_EQ(nLoadEveryNth, 1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"00007.ra1"}));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_TRUE(bRealtimeUpdate);
}

// Temperatures drifting by 1 C are said once per start.
TEST_F(RealtimeCommands, TheTemperatureWarningComesOnce) {
    Start(2);
    Settle(Numbered(3, 3, "ra1", 21.5f));
    Tick();
    Settle(Numbered(4, 4, "ra1", 22.5f));
    Tick();
    int warnings = 0;
    for (const Event& e : session.events(Event::Kind::Box)) {
        warnings += e.text.find("temperature fluctuations > 1 C") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

// The EQ TEST's flavour: its two questions, and the files of every cell
// found when asked to.
TEST_F(RealtimeCommands, TheEqTestFlavourProbesEveryCell) {
    bEquilibriumData = 1;
    auto paths = Numbered(1, 2, "ra1");
    Settle(paths);
    LoadDirectly(paths);
    session.answer(IdYes, "accept radial limits")
        .answer(IdNo, "save approach")
        .answer(IdYes, "realtime update?")
        .answer(IdYes,
                "keep going automatically with using default fitting limits for all new "
                "series?")
        .answer(IdYes, "load data from all cells?");
    Command(645);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "EQ TEST") << e.text;
    }
    ASSERT_TRUE(bRealtimeUpdate);
    Settle(Numbered(1, 2, "ra2"));
    session.clearTranscript();
    Tick();
    EXPECT_EQ(nScans, 4);
    EXPECT_EQ(EqTestSeries.nSeries(), 2);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_TRUE(bEqTestPlotsActive);
}

}  // namespace
