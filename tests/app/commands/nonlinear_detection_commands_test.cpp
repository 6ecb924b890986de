// Nonlinear detection (908 and 906) and the FloTools dialog (915) by id, on a
// small loaded set: the questions and prompts with their captions, what the
// answers and the dialog's entries store, the check marks, the formats the
// dialog shows, refused entries, Cancel, and the data shown measured or
// linearized as the user chose, measured first whenever the option goes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/flo_tools_dialog.h"
#include "app/shell_fixture.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "numerics/arrays.h"
#include "plot/main_plots.h"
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
        MakeStartedWindow();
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

// A power at or below 0 (below the least a fit takes) is refused where it is
// typed; Cancel then keeps the power there was.
TEST_F(NonlinearDetectionCommands, APowerAtOrBelowZeroIsRefused) {
    NonlinearDetectionState.fNLDPower = 1.3f;
    // The Cancel after the refusals keeps the power and ends the questions.
    session.answer(IdYes).enter("0").enter("-2").cancel();
    Command(908);
    EXPECT_FLOAT_EQ(NonlinearDetectionState.fNLDPower, 1.3f);
    int refusals = 0;
    for (const Event& box : session.events(Event::Kind::Box)) {
        refusals +=
            box.text.find("the power coefficient must be finite, at least 0.01 and at most 5") !=
            std::string::npos;
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A written scan file: radii and signal, 0-based; empty when unreadable.
struct WrittenScan {
    std::vector<float> radius, signal;
};

WrittenScan ReadWrittenScan(const std::string& path) {
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr;
    WrittenScan scan;
    if (ReadScanFile(path.c_str(), &header, &n, &radius, &signal, nullptr, nullptr, 0) == 1) {
        scan.radius.assign(radius + 1, radius + n + 1);
        scan.signal.assign(signal + 1, signal + n + 1);
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
    }
    return scan;
}

// The scan a written file belongs to: the number its name ends in before the
// extension ("f00002.FI1" is scan 2), 0 for a name without one.
int ScanOfFile(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    std::size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) {
        --digits;
    }
    return digits == stem.size() ? 0 : std::stoi(stem.substr(digits));
}

// A saver of shown data run while the linearized version is shown: its
// answers and command (the files go to the folder given), and the value it
// must write at a radius of a scan from the measured data and fit there.
struct SaverCase {
    const char* name;
    std::function<void(platform::headless::Session&, const std::string& folder)> script;
    int command;
    std::function<double(int scan, double r, double data, double fit)> written;
    bool reloads = false;  // the saver loads what it wrote
};

// Linearized data are a view: every save of the shown data writes the values
// as measured, and the linearized version is shown again afterwards.
TEST_F(NonlinearDetectionCommands, EverySaverWritesTheMeasuredValues) {
    std::vector<float> measuredFit;
    for (int i = 1; i <= nScans; ++i) {
        measuredFit.insert(measuredFit.end(), ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
    }
    const std::vector<float> measured = measured_;
    const int scans = nScans, points = pnPoints[1];
    // A measured version of scan i at radius r, linear between its points
    // (every 0.01 cm from 6.0 cm).
    const auto at = [&](const std::vector<float>& v, int i, double r) {
        const double x = (r - 6.0) / 0.01;
        const int j = std::clamp(static_cast<int>(x), 0, points - 2);
        const float* row = v.data() + (i - 1) * points;
        return row[j] + (x - j) * (row[j + 1] - row[j]);
    };
    const SaverCase cases[] = {
        {"raw data",
         [](auto& s, const std::string& f) {
             s.answer(IdNo, "wavelength/speed").choose({f + "m_.rxx"});
         },
         263, [](int, double, double y, double) { return y; }},
        // Save Fit Data (203) asks for the fits, the residuals and the fit
        // parameters' report, which is not wanted here.
        {"fitted curves",
         [](auto& s, const std::string& f) { s.choose({f + "f.rxx"}).cancel().cancel(); }, 203,
         [](int, double, double, double fit) { return fit; }},
        {"residuals",
         [](auto& s, const std::string& f) {
             // The residuals of the version shown, as a fit leaves them.
             for (int i = 1; i <= nScans; ++i) {
                 for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
                     ppResiduals[i][j] = ppData[i][j] - ppFit[i][j];
                 }
             }
             s.cancel().choose({f + "r.rxx"}).cancel();
         },
         203, [](int, double, double y, double fit) { return y - fit; }},
        {"six-channel pieces", [](auto& s, const std::string&) { s.enter("6.4").enter("6.8"); },
         524, [](int, double, double y, double) { return y; }},
        {"intensities as absorbance", [](auto&, const std::string&) {}, 231,
         [](int, double, double y, double) { return -std::log10(y); }},
        {"average of the scans",
         [](auto& s, const std::string& f) { s.choose({f + "average.FI1"}); }, 917,
         [&](int, double r, double, double) {
             double sum = 0;
             for (int i = 1; i <= scans; ++i) {
                 sum += at(measured, i, r);
             }
             return sum / scans;
         },
         true},
    };
    for (const SaverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Off before the set is made again, which the detection would follow.
        SwitchNonlinearDetectionOff();
        rising_scans::Make();
        bFluorescenceData = 1;
        for (int i = 1; i <= nScans; ++i) {
            ppFileNames[i] = "0000" + std::to_string(i) + ".FI1";
        }
        const std::string folder = session.programFolder() + "/" + std::to_string(c.command) + "_" +
                                   std::to_string(&c - cases) + "/";
        std::filesystem::create_directories(folder);
        szDataFolder = folder;
        LinearizedShown("1.4", "0.05");
        // The absorbance saver writes intensity scans only.
        bIntensityData = c.command == 231;
        // The scans' fit arrays hold a fit, as a Run leaves them.
        CurrentPlots.bFitCurvesValid = 1;
        c.script(session, folder);
        Command(c.command);
        if (!c.reloads) {
            ExpectNear(Data(), Linearized(1.4, 0.05));
        }
        EXPECT_EQ(session.pendingAnswers(), 0u);

        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // The data plot of fitted scans notes their rms beside them.
            if (entry.path().filename() == "ScanRms.dat") {
                continue;
            }
            SCOPED_TRACE(entry.path().filename().string());
            const WrittenScan scan = ReadWrittenScan(entry.path().string());
            ASSERT_FALSE(scan.signal.empty());
            const int i = std::max(1, ScanOfFile(entry.path()));
            ASSERT_LE(i, scans);
            ++files;
            for (std::size_t k = 0; k < scan.signal.size(); ++k) {
                const double r = scan.radius[k];
                if (r < 6.0 - 1e-4 || r > 7.2 + 1e-4) {
                    continue;  // the grid reaches a step past the scans
                }
                const double want = c.written(i, r, at(measured, i, r), at(measuredFit, i, r));
                EXPECT_NEAR(scan.signal[k], want, 1e-4 * std::fabs(want) + 1e-5) << "radius " << r;
            }
        }
        EXPECT_GT(files, 0);
        bIntensityData = 0;
    }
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
