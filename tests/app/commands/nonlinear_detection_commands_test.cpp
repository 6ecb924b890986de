// Nonlinear detection (908 and 906) and the FloTools dialog (915) by id, on a
// small loaded set: the questions and prompts with their captions, what the
// answers and the dialog's entries store, the check marks, the formats the
// dialog shows, refused entries, Cancel, and the data shown measured or
// linearized as the user chose, measured first whenever the option goes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/flo_tools_dialog.h"
#include "app/shell_fixture.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "numerics/arrays.h"
#include "state/fluorescence_options.h"
#include "state/nonlinear_detection.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/rising_scans.h"

namespace {

using platform::IdCancel;
using platform::IdNo;
using platform::IdOk;
using platform::IdYes;
using platform::Transfer;
using platform::headless::Event;

class NonlinearDetectionCommands : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        loadHooks_ = LoadHooks;
        simulationHooks_ = SimulationHooks;
        MakeSetUpWindow();
        InstallSimulationHooks();
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
        bFluorescenceData = 1;
        rising_scans::Make();
        measured_ = Data();
        session.clearTranscript();
    }
    void TearDown() override {
        NonlinearDetectionState.bNonlinearDetection = 0;
        FreeDataSet();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
        LoadHooks = loadHooks_;
        SimulationHooks = simulationHooks_;
        bFluorescenceData = fluorescence_;
    }

    static std::vector<float> Data() {
        std::vector<float> values;
        for (int i = 1; i <= nScans; ++i) {
            values.insert(values.end(), ppData[i] + 1, ppData[i] + pnPoints[i] + 1);
        }
        return values;
    }
    std::vector<float> Linearized(double p, double b) const {
        std::vector<float> values = measured_;
        for (float& v : values) {
            v = static_cast<float>(DetectionTransform(v, p, b));
        }
        return values;
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            ASSERT_NEAR(got[k], want[k], 1e-6 * std::fabs(want[k]) + 1e-7) << k;
        }
    }

    std::vector<std::string> Asked() {
        std::vector<std::string> asked;
        for (const Event& e : session.transcript()) {
            if (e.kind == Event::Kind::Box || e.kind == Event::Kind::Prompt) {
                asked.push_back(e.text + " | " + e.caption);
            }
        }
        return asked;
    }

    // Switches the detection on by the command, showing the linearized
    // version at p and b.
    void LinearizedShown(const char* p, const char* b) {
        session.answer(IdYes).enter(p).answer(IdNo).enter(b).answer(IdYes);
        Command(908);
        session.clearTranscript();
    }

    DataSetHooks loadHooks_;
    SimulationHooksRecord simulationHooks_;
    std::uint8_t fluorescence_ = bFluorescenceData;
    modeltest::ModelGlobalsGuard models_;
    std::vector<float> measured_;
};

TEST_F(NonlinearDetectionCommands, TheCommandAsksInOrderAndShowsTheChosenVersion) {
    const std::string c = " | Nonlinear Detection";
    session.answer(IdYes).enter("1.4").answer(IdYes).enter("0.05").answer(IdYes);
    Command(906);
    EXPECT_EQ(Asked(), (std::vector<std::string>{
                           "account for nonlinear detection" + c, "power coeff d(log(a))/dc" + c,
                           "fit power coefficient?" + c, "baseline for power law" + c,
                           "want to show transformed data (YES) or original (NO)?" + c}));
    const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    EXPECT_EQ(n.bNonlinearDetection, 1);
    EXPECT_FLOAT_EQ(n.fNLDPower, 1.4f);
    EXPECT_EQ(n.bFitNLDPower, 1);
    EXPECT_FLOAT_EQ(n.fNLDBaseline, 0.05f);
    EXPECT_EQ(n.bShowTransformed, 1);
    EXPECT_TRUE(menu().isChecked(908));
    ExpectNear(Data(), Linearized(1.4, 0.05));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(NonlinearDetectionCommands, NoPutsTheMeasuredDataBackFirst) {
    LinearizedShown("1.4", "0.05");
    ExpectNear(Data(), Linearized(1.4, 0.05));
    session.answer(IdNo);
    Command(908);
    ExpectNear(Data(), measured_);
    EXPECT_EQ(NonlinearDetectionState.bNonlinearDetection, 0);
    EXPECT_EQ(NonlinearDetectionState.bFitNLDPower, 0);
    EXPECT_FALSE(menu().isChecked(908));
}

TEST_F(NonlinearDetectionCommands, WithOtherDataNoSwitchesTheDetectionOff) {
    LinearizedShown("1.4", "0.05");
    bFluorescenceData = 0;
    session.answer(IdNo, "proceed anyway?");
    Command(908);
    EXPECT_EQ(Asked(), std::vector<std::string>{"this is intended for fluorescence data - "
                                                "proceed anyway? | Nonlinear Detection"});
    ExpectNear(Data(), measured_);
    EXPECT_EQ(NonlinearDetectionState.bNonlinearDetection, 0);
    EXPECT_FALSE(menu().isChecked(908));
}

// A power at or below 0 is refused where it is typed; Cancel then keeps the
// power there was.
TEST_F(NonlinearDetectionCommands, APowerAtOrBelowZeroIsRefused) {
    NonlinearDetectionState.fNLDPower = 1.3f;
    session.answer(IdYes).enter("0").enter("-2").cancel().answer(IdNo).enterShown().answer(IdNo);
    Command(908);
    EXPECT_FLOAT_EQ(NonlinearDetectionState.fNLDPower, 1.3f);
    int refusals = 0;
    for (const Event& box : session.events(Event::Kind::Box)) {
        refusals +=
            box.text.find("the power coefficient must be finite and above 0") != std::string::npos;
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// Linearized data are a view: the raw and the fit saves write the values as
// measured, and the linearized version is shown again afterwards.
TEST_F(NonlinearDetectionCommands, SavesWriteTheMeasuredValues) {
    for (int i = 1; i <= nScans; ++i) {
        ppFileNames[i] = "0000" + std::to_string(i) + ".FI1";
    }
    std::vector<float> measuredFit;
    for (int i = 1; i <= nScans; ++i) {
        measuredFit.insert(measuredFit.end(), ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
    }
    LinearizedShown("1.4", "0.05");
    const std::string raw = session.programFolder() + "/raw/";
    const std::string fits = session.programFolder() + "/fits/";
    std::filesystem::create_directories(raw);
    std::filesystem::create_directories(fits);
    session.answer(IdNo, "wavelenth/speed").choose({raw + "m_.rxx"});
    Command(263);
    session.choose({fits + "f.rxx"}).cancel();
    Command(203);
    ExpectNear(Data(), Linearized(1.4, 0.05));

    const auto read = [](const std::string& path) {
        ScanHeader header;
        int n = 0;
        float *radius = nullptr, *signal = nullptr;
        std::vector<float> values;
        if (ReadScanFile(path.c_str(), &header, &n, &radius, &signal, nullptr, nullptr, 0) == 1) {
            values.assign(signal + 1, signal + n + 1);
            free_vector(radius, 1, n);
            free_vector(signal, 1, n);
        }
        return values;
    };
    const std::vector<float> rawScan2 = read(raw + "m_00002.FI1");
    ASSERT_EQ(static_cast<int>(rawScan2.size()), pnPoints[2]);
    for (int j = 0; j < pnPoints[2]; ++j) {
        EXPECT_NEAR(rawScan2[j], measured_[pnPoints[1] + j], 1e-4) << j;
    }
    std::vector<std::string> fitFiles;
    for (const auto& entry : std::filesystem::directory_iterator(fits)) {
        fitFiles.push_back(entry.path().string());
    }
    std::sort(fitFiles.begin(), fitFiles.end());
    ASSERT_EQ(fitFiles.size(), 3u);
    const std::vector<float> fitScan1 = read(fitFiles[0]);
    ASSERT_FALSE(fitScan1.empty());
    EXPECT_NEAR(fitScan1[0], measuredFit[piFitFirst[1] - 1], 1e-4);
    EXPECT_NEAR(fitScan1.back(), measuredFit[piFitFirst[1] - 2 + fitScan1.size()], 1e-4);
}

// --- FloTools ---------------------------------------------------------------

TEST_F(NonlinearDetectionCommands, FloToolsAsksFirstWithOtherData) {
    bFluorescenceData = 0;
    session.answer(IdNo, "proceed anyway?");
    Command(915);
    EXPECT_EQ(Asked(), std::vector<std::string>{
                           "this is intended for fluorescence data - proceed anyway? | FloTools"});
    EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
}

TEST_F(NonlinearDetectionCommands, FloToolsShowsTheSettingsInItsFormats) {
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    f.fLinearDriftPerHour = 0.05f;
    f.fExpLevel = 0.7f;
    f.fJOD = 3e-7f;
    f.fJOLog10Ks = -8.0f;
    f.bExcitationShadow = 1;
    NonlinearDetectionState.fNLDPower = 1.25f;
    session.cancel();
    Command(915);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Tools For Fitting Fluorescence AUC data");
    const Transfer& shown = dialogs[0].before;
    struct Shown {
        int id;
        const char* text;
    };
    for (const Shown s :
         {Shown{614, "5.0000"}, Shown{450, "70.000"}, Shown{413, "3.0000"}, Shown{412, "0.00000"},
          Shown{612, "1.0000"}, Shown{618, "1.2500"}, Shown{619, "2.0000"}, Shown{834, "0.000"}}) {
        EXPECT_EQ(FloToolBoxField(shown, s.id).text, s.text) << s.id;
    }
    EXPECT_TRUE(FloToolBoxField(shown, 623).checked);
    EXPECT_FALSE(FloToolBoxField(shown, 625).checked);
}

TEST_F(NonlinearDetectionCommands, FloToolsOkAppliesEveryOptionWithItsChecks) {
    session.dialog([](Transfer& r) {
        const auto set = [&r](int id, const char* text) { FloToolBoxField(r, id).text = text; };
        const auto check = [&r](int id) { FloToolBoxField(r, id).checked = true; };
        check(401);
        set(414, "4.5");
        set(413, "2.5");
        set(412, "0");
        check(409);
        check(615);
        set(612, "1.05");
        check(613);
        check(621);
        set(614, "5");
        check(620);
        set(834, "0.5");
        set(450, "70");
        check(832);  // exponential off: its fit flags stay off
        check(623);
        set(616, "0.05");
        check(622);
        check(625);
        set(617, "0.02");
        set(619, "3");
        check(626);
        set(618, "1.6");
        set(627, "0.05");
        check(630);
        check(640);
    });
    Command(915);
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    EXPECT_EQ(f.bJODepletion, 1);
    EXPECT_FLOAT_EQ(f.fJOS, 4.5f);
    EXPECT_FLOAT_EQ(f.fJOD, 2.5e-7f);
    EXPECT_EQ(f.fJOLog10Ks, -8.0f);
    EXPECT_EQ(f.bFitJOKs, 1);
    EXPECT_EQ(f.bMagnificationGradient, 1);
    EXPECT_FLOAT_EQ(f.fMagnificationFactor, 1.05f);
    EXPECT_EQ(f.bSignalDrift, 1);
    EXPECT_EQ(f.bLinearDrift, 1);
    EXPECT_FLOAT_EQ(f.fLinearDriftPerHour, 0.05f);
    EXPECT_EQ(f.bFitLinearDrift, 1);
    EXPECT_EQ(f.bExpDrift, 0);
    EXPECT_EQ(f.bFitExpRate, 0);
    EXPECT_FLOAT_EQ(f.fExpLevel, 0.7f);
    EXPECT_EQ(f.bExcitationShadow, 1);
    EXPECT_FLOAT_EQ(f.fShadowConeRadius, 0.05f);
    EXPECT_EQ(f.bRadialConvolution, 1);
    EXPECT_FLOAT_EQ(f.fConvolutionWidth, 0.02f);
    EXPECT_FLOAT_EQ(f.fConvolutionRange, 3.0f);
    const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    EXPECT_EQ(n.bNonlinearDetection, 1);
    EXPECT_FLOAT_EQ(n.fNLDPower, 1.6f);
    EXPECT_EQ(n.bFitNLDPower, 1);
    EXPECT_EQ(n.bShowTransformed, 1);
    // The first id of each pair carries the menu item.
    for (int id : {907, 908, 910, 912, 914}) {
        EXPECT_TRUE(menu().isChecked(id)) << id;
    }
    // Switched on in the dialog, its entries are shown at once.
    ExpectNear(Data(), Linearized(1.6, 0.05));
}

TEST_F(NonlinearDetectionCommands, FloToolsRefusesAnEntryAndStaysOpen) {
    struct Case {
        int id;
        const char* text;
    };
    for (const Case c :
         {Case{616, ""}, Case{616, "abc"}, Case{618, "0"}, Case{412, "-1"}, Case{627, "x"}}) {
        SCOPED_TRACE(testing::Message() << c.id << " '" << c.text << "'");
        FluorescenceSignalOptions.fShadowConeRadius = 0.03f;
        session.clearTranscript();
        session.dialog([c](Transfer& r) { FloToolBoxField(r, c.id).text = c.text; });
        session.cancel();
        Command(915);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind("Invalid Entry", 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "Input Error");
        EXPECT_EQ(session.events(Event::Kind::Beep).size(), 1u);
        EXPECT_EQ(session.events(Event::Kind::Dialog).size(), 1u) << "one dialog, kept open";
        EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fShadowConeRadius, 0.03f);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

TEST_F(NonlinearDetectionCommands, FloToolsCancelChangesNothing) {
    FluorescenceSignalOptions.fMagnificationFactor = 1.02f;
    session.dialog(
        [](Transfer& r) {
            FloToolBoxField(r, 615).checked = true;
            FloToolBoxField(r, 612).text = "1.5";
            FloToolBoxField(r, 626).checked = true;
        },
        IdCancel);
    Command(915);
    EXPECT_EQ(FluorescenceSignalOptions.bMagnificationGradient, 0);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fMagnificationFactor, 1.02f);
    EXPECT_EQ(NonlinearDetectionState.bNonlinearDetection, 0);
    EXPECT_FALSE(menu().isChecked(907));
    EXPECT_EQ(Data(), measured_);
}

TEST_F(NonlinearDetectionCommands, FloToolsSwitchingOffShowsTheMeasuredDataFirst) {
    LinearizedShown("1.4", "0.05");
    session.dialog([](Transfer& r) { FloToolBoxField(r, 626).checked = false; });
    Command(915);
    ExpectNear(Data(), measured_);
    EXPECT_EQ(NonlinearDetectionState.bNonlinearDetection, 0);
    EXPECT_EQ(NonlinearDetectionState.bShowTransformed, 0);
    EXPECT_FALSE(menu().isChecked(908));
}

TEST_F(NonlinearDetectionCommands, FloToolsShowsAgainOnlyWhatChanged) {
    LinearizedShown("1.4", "0.05");
    // A new power is applied; showing the measured version is a choice too.
    session.dialog([](Transfer& r) { FloToolBoxField(r, 618).text = "2"; });
    Command(915);
    ExpectNear(Data(), Linearized(2.0, 0.05));
    session.dialog([](Transfer& r) { FloToolBoxField(r, 640).checked = false; });
    Command(915);
    ExpectNear(Data(), measured_);
}

}  // namespace
