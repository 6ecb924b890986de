// "Restore Time and w^2t Entries" (922) and "Create speedsteps.txt File From
// Loaded Scans" (947) as a user runs them from the menu: their questions and
// prompts, what Cancel leaves, the file written, the plot shown and the time
// base switched back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/hooks/model_reset_hooks.h"
#include "data/speed_steps.h"
#include "platform/system.h"
#include "plot/auxiliary_plots.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/ramp_scan.h"

namespace {

using namespace window_paint_test;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Seconds of the scan files' write times after an arbitrary day.
constexpr double kBase = 1.7e9;

class ScanTimeCommandTest : public WindowPaintTest {
  protected:
    void SetUp() override {
        WindowPaintTest::SetUp();
        savedHooks_ = ModelResetHooks;
        ModelResetHooks.switchOffTimesFromW2t = [this] { ++switchedOff_; };
        bUseSpeedSteps = 0;
    }
    void TearDown() override {
        ModelResetHooks = savedHooks_;
        FreeAuxiliaryDisplay();
        delete pSpeedProfile;
        pSpeedProfile = nullptr;
        bUseSpeedSteps = 0;
        WindowPaintTest::TearDown();
    }
    void Command(int id) { window->DispatchCommand(id); }
    // Scans recorded 600 s apart at these speeds, their files written at
    // these seconds.
    void LoadScans(const std::vector<float>& rpms, const std::vector<double>& written) {
        std::vector<std::string> names;
        for (std::size_t s = 0; s < rpms.size(); ++s) {
            ScanHeader header = AbsorbanceScanHeader(600.0 * static_cast<double>(s + 1), 1);
            header.fRpm = rpms[s];
            char name[32];
            std::snprintf(name, sizeof name, "t%03zu.ra1", s + 1);
            const std::string path = folder + name;
            ASSERT_TRUE(WriteRampScan(path, header));
            const std::uint64_t t = platform::fileTimeFromUnixSeconds(kBase + written[s]);
            ASSERT_TRUE(platform::setFileTimes(path, {0, t, t}));
            names.emplace_back(name);
        }
        LoadAllData(window.get(), FileSelection{folder, names, {}});
        ASSERT_EQ(nScans, static_cast<int>(rpms.size()));
        session.clearTranscript();
    }
    // The recorded time of the scan at position n in time order.
    static double RecordedTime(int n) { return pScanHeaders[piScanOrder[n]].dRecordedTime; }

    ModelResetHookTable savedHooks_;
    int switchedOff_ = 0;
};

TEST_F(ScanTimeCommandTest, WithoutScansNothingIsAskedAndEachSaysSo) {
    for (int id : {922, 947}) {
        session.clearTranscript();
        Command(id);
        ASSERT_EQ(session.transcript().size(), 1u) << id << "\n" << session.transcriptText();
        EXPECT_EQ(session.transcript()[0].text, "no data are loaded");
    }
}

// The speed steps from scans at 20000, 30000 and 40000 rpm: the two rates
// are asked for (Cancel on either ends the command, as does a rate not
// positive, said), then "speedsteps.txt" is written beside the scans, the
// rotor-speed plot with the steps is shown and the time base is switched
// back to the recorded times.
TEST_F(ScanTimeCommandTest, SpeedStepsFromTheLoadedScans) {
    LoadScans({20000, 30000, 40000}, {0, 600, 1200});
    const std::string stepsFile = folder + "speedsteps.txt";
    static constexpr const char* kRefusal = "the rate must be finite, above 0 and at most 10000";
    struct Case {
        const char* name;
        std::function<void(platform::headless::Session&)> script;
        int prompts;
        bool written;
        const char* box;
    };
    const Case cases[] = {
        {"defaults", [](auto& s) { s.enterShown().enterShown(); }, 2, true, nullptr},
        {"cancel acceleration", [](auto& s) { s.cancel(); }, 1, false, nullptr},
        {"cancel deceleration", [](auto& s) { s.enterShown().cancel(); }, 2, false, nullptr},
        // A rate that is no ramp is refused at its prompt and asked again.
        {"negative acceleration", [](auto& s) { s.enter("-280").enter("280").cancel(); }, 3, false,
         kRefusal},
        {"deceleration 0", [](auto& s) { s.enterShown().enter("0").cancel(); }, 3, false, kRefusal},
        {"deceleration 1e30", [](auto& s) { s.enterShown().enter("1e30").cancel(); }, 3, false,
         kRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(stepsFile);
        FreeAuxiliaryDisplay();
        switchedOff_ = 0;
        bUseSpeedSteps = 0;
        session.clearTranscript();
        c.script(session);
        Command(947);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(static_cast<int>(prompts.size()), c.prompts) << session.transcriptText();
        EXPECT_EQ(prompts[0].text, "acceleration rate (rpm/sec)");
        EXPECT_EQ(prompts[0].caption, "EXTRACT SPEED SCHEDULE");
        EXPECT_EQ(std::stof(prompts[0].initial), 280.0f);
        if (c.prompts > 1) {
            const Event& deceleration = *std::find_if(prompts.begin(), prompts.end(), [](auto& e) {
                return e.text == "deceleration rate (rpm/sec)";
            });
            EXPECT_EQ(deceleration.caption, "EXTRACT SPEED SCHEDULE");
            EXPECT_EQ(std::stof(deceleration.initial), 100.0f);
        }
        EXPECT_EQ(std::filesystem::exists(stepsFile), c.written);
        EXPECT_EQ(static_cast<bool>(pAuxiliaryPlot), c.written);
        EXPECT_EQ(switchedOff_, c.written ? 1 : 0);
        EXPECT_EQ(c.box != nullptr, c.box != nullptr && session.shownBox(c.box));
        if (c.written) {
            ASSERT_TRUE(pSpeedProfile);
            ASSERT_EQ(pSpeedProfile->nSteps, 3);
            EXPECT_EQ(pSpeedProfile->pStepRpm[3], 40000.0f);
            EXPECT_EQ(pSpeedProfile->pStepAccel[2], 280.0f);
            EXPECT_EQ(bUseSpeedSteps, 1);
        }
    }
}

// The times from the file times relative to a reference scan: each scan's
// time becomes the reference's plus its file's difference, before the run's
// start when the reference was written long after the others; "save new
// data?" answered Yes runs Save Raw Data Set (here cancelled at its file
// dialog), No leaves the changed scans unsaved. A file whose time cannot be
// read leaves every scan as it was and nothing is offered for saving.
TEST_F(ScanTimeCommandTest, TimesFromFileTimesThenSaveIsOffered) {
    const double omega = 50000 * 2 * std::numbers::pi / 60;
    struct Case {
        const char* name;
        std::vector<double> written;
        std::function<void(platform::headless::Session&)> script;
        std::vector<double> times;  // the recorded times after, in time order
        int reference;              // its w^2t stays, the others' follow it
        std::size_t saveDialogs;
        const char* unreadable;  // the scan file removed before the command
    };
    const Case cases[] = {
        {"reference #1, saved",
         {0, 660, 1250},
         [](auto& s) {
             s.answer(IdYes, "using #1")
                 .answer(IdYes, "save new data?")
                 .answer(IdNo, "save data with wavelength/speed information in filename")
                 .cancel();
         },
         {600, 600 + 660, 600 + 1250},
         1,
         1,
         nullptr},
        {"reference #1, not saved",
         {0, 660, 1250},
         [](auto& s) { s.answer(IdYes, "using #1").answer(IdNo, "save new data?"); },
         {600, 600 + 660, 600 + 1250},
         1,
         0,
         nullptr},
        {"reference #3, the first scan before the start",
         {0, 1500, 3000},
         [](auto& s) {
             s.answer(IdNo, "using #1")
                 .enter("3")
                 .answer(IdYes, "using #3")
                 .answer(IdNo, "save new data?");
         },
         {1800 - 3000, 1800 - 1500, 1800},
         3,
         0,
         nullptr},
        {"one file unreadable",
         {0, 660, 1250},
         [](auto& s) { s.answer(IdYes, "using #1"); },
         {600, 1200, 1800},
         0,
         0,
         "t002.ra1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDataSet();
        LoadScans({50000, 50000, 50000}, c.written);
        std::vector<double> w2tBefore;
        for (int n = 1; n <= 3; ++n) {
            w2tBefore.push_back(pScanHeaders[piScanOrder[n]].dW2t);
        }
        if (c.unreadable) {
            std::filesystem::remove(folder + c.unreadable);
        }
        c.script(session);
        Command(922);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        for (int n = 1; n <= 3; ++n) {
            EXPECT_DOUBLE_EQ(RecordedTime(n), c.times[n - 1]) << n;
            const double w2t = pScanHeaders[piScanOrder[n]].dW2t;
            const double expected =
                c.reference == 0
                    ? w2tBefore[n - 1]
                    : w2tBefore[c.reference - 1] +
                          omega * omega * (c.written[n - 1] - c.written[c.reference - 1]);
            EXPECT_NEAR(w2t, expected, 1e-6 * std::fabs(expected)) << n;
        }
        EXPECT_EQ(session.events(Event::Kind::SaveDialog).size(), c.saveDialogs);
        if (c.unreadable) {
            EXPECT_TRUE(session.shownBox(std::string("could not open ") + folder + c.unreadable))
                << session.transcriptText();
        }
    }
}

}  // namespace
