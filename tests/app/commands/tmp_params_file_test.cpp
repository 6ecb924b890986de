// The temporary best-parameter file beside loaded scans: its format, a round
// trip of every value, the older and damaged files the reader meets, and the
// offer to restore the previous analysis when the data are loaded again.
#include "fitting/tmp_params_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "app/model_flags_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "data/common_grid.h"
#include "data/data_tool_hooks.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/serial_fit.h"
#include "fitting/simulation_hooks.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/nonlinear_detection.h"
#include "state/serial_fit.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class TmpParamsFileTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        InstallDiscreteFitHooks();
        buffer_ = BufferSedParams;
        fluorescence_ = FluorescenceSignalOptions;
        nld_ = NonlinearDetectionState;
        ramp_ = bRampRotorSpeed;
        accelerationCheck_ = bCheckRotorAcceleration;
        w2t_ = bTimesFromW2t;
        ResetModelState();
        LoadDirectly(NumberedScans(3, "RA1"));
        path = szTmpParamsPath;
    }
    void TearDown() override {
        BufferSedParams = buffer_;
        FluorescenceSignalOptions = fluorescence_;
        NonlinearDetectionState = nld_;
        bRampRotorSpeed = ramp_;
        bCheckRotorAcceleration = accelerationCheck_;
        bTimesFromW2t = w2t_;
        bBatchMode = 0;
        bSerialRestoreParams = 0;
        SimulationHooks = SimulationHooksRecord{};
        DataToolHooks = DataToolHookTable{};
        FitWindowHooks = FitWindowHookTable{};
        LoadFixture::TearDown();
    }

    // The discrete-species model with nothing solved linearly.
    static void ResetModelState() {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 1;
        DiscreteSpecies.pMOrD[1] = 50000;
        DiscreteSpecies.pS[1] = 4;
        bModelDiscreteSpecies = 1;
        bModelContinuous = 0;
        FitControl.bParamsAsM = 1;
        bLinearAmplitudes = bLinearBaseline = 0;
        SolutionParams.fVbar20 = 0.73f;
        CollectModelParams();
    }

    // The globals set by the test into the parameter vector, then written.
    void Save(bool interim) const {
        CollectModelParams();
        TmpSaveBestParams(window.get(), interim);
    }
    std::vector<std::string> Lines() const {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    void WriteLines(const std::vector<std::string>& lines) const {
        std::ofstream file(path, std::ios::trunc);
        for (const std::string& line : lines) {
            file << line << '\n';
        }
    }
    // The file cut to its first n lines.
    void Keep(int n) const {
        auto lines = Lines();
        lines.resize(n);
        WriteLines(lines);
    }
    void Replace(int index, const std::string& value) const {
        auto lines = Lines();
        lines[index] = value;
        WriteLines(lines);
    }

    std::string path;
    modeltest::ModelGlobalsGuard model_;
    BufferSedParamsRecord buffer_;
    FluorescenceSignalOptionsRecord fluorescence_;
    NonlinearDetectionStateRecord nld_;
    std::uint8_t ramp_ = 0, w2t_ = 0, accelerationCheck_ = 0;
};

// Six decimals where they read back as the same float, as files always held
// them; nine significant digits where six decimals would give back another
// float (a limit of 7.02999973 cm written "7.030000" reads back as
// 7.0300002 and takes the scans' point at 7.03 cm in).
TEST_F(TmpParamsFileTest, TheFileIs188LinesOfValuesThatReadBackWithIndex0MarkingAnInterimWrite) {
    ASSERT_FALSE(path.empty());
    FitRightLim = std::nextafter(7.03f, 0.0f);  // 7.02999973
    Meniscus.fValue = 5.95f;
    Baseline.fValue = 2.5e-7f;
    Save(false);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 188u);
    const std::regex fixedPoint("-?[0-9]+\\.[0-9]{6}");
    for (const std::string& line : lines) {
        const float value = std::strtof(line.c_str(), nullptr);
        char sixDecimals[64], nineDigits[64];
        std::snprintf(sixDecimals, sizeof sixDecimals, "%f", value);
        std::snprintf(nineDigits, sizeof nineDigits, "%.9g", value);
        const bool movedBySix = std::strtof(sixDecimals, nullptr) != value;
        EXPECT_EQ(line, movedBySix ? nineDigits : sixDecimals);
        EXPECT_TRUE(movedBySix || std::regex_match(line, fixedPoint)) << line;
    }
    const struct {
        int index;
        const char* line;
    } written[] = {
        {0, "1.000000"},     {187, "1.000000"},  // saved with sedimentation velocity data
        {4, "50000.000000"},                     // species 1's M, six decimals
        {39, "5.950000"},    // the meniscus, read back as 5.95f from six decimals
        {42, "7.02999973"},  // the right limit, which six decimals would move
    };
    for (const auto& w : written) {
        EXPECT_EQ(lines[static_cast<std::size_t>(w.index)], w.line) << "index " << w.index;
    }
    // A baseline that six decimals would write as 0.
    EXPECT_EQ(lines[37], "2.49999999e-07");
    Save(true);
    EXPECT_EQ(Lines()[0], "0.000000");
    // Nothing is left beside the file.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// Values away from every default in each group of the file.
void SetDistinctValues() {
    DiscreteSpecies.pPresent[3] = 1;
    DiscreteSpecies.pSpeciesConc[3] = 0.25f;
    DiscreteSpecies.pMOrD[3] = 120000;
    DiscreteSpecies.pS[3] = 7.5f;
    DiscreteSpecies.pSFloated[3] = 1;
    pExtraValue[4] = 2.5f;
    Baseline.fValue = 0.0125f;
    Meniscus.fValue = 6.01f;
    Meniscus.bFloated = 1;
    Bottom.fValue = 7.19f;
    FitLeftLim = 6.05f;
    FitRightLim = 7.1f;
    FitControl.fMeniscusMax = 6.03f;
    FitControl.fBottomMin = 7.12f;
    FitControl.fRestartTolerance = 0.02f;
    SolutionParams.fVbar = 0.71f;
    SolutionParams.fBufferDensity = 1.01f;
    bLocalConc = 1;
    bMovingHat = 1;
    LammSolverState.dMaxDcOverC = 0.5;
    FitControl.bFitTINoise = 1;
    fStartTime = 120;
    bRampRotorSpeed = 1;
    fFf0Max = 3.5f;
    nGridUpperLimit = 4000;
    BufferSedParams.dBufferSignal = 12.5;
    BufferSedParams.dSignalSign = -1;
    BufferSedParams.bFloatSedReference = 1;
    LamellaWidth.fValue = 0.07f;
    ExtraParams[7].bFloated = 1;
    ExtraParams[7].fValue = 3.25f;
    fExtinctionSpecies[2] = 1.5f;
    NonlinearDetectionState.fNLDPower = 1.25f;
    FluorescenceSignalOptions.bExpDrift = 1;
    FluorescenceSignalOptions.bSignalDrift = 1;
    FluorescenceSignalOptions.fExpLevel = 0.85f;
    FluorescenceSignalOptions.fExpRatePerHour = 0.3f;
    FluorescenceSignalOptions.fLinearDriftPerHour = 0.015f;
    FluorescenceSignalOptions.fJOD = 4.5e-7f;
    FluorescenceSignalOptions.fJOLog10Ks = -2.5f;
    CheckFloatingParams();
    CollectModelParams();
}

TEST_F(TmpParamsFileTest, ARoundTripRestoresEveryValue) {
    SetDistinctValues();
    Save(false);
    const auto written = Lines();
    // Everything back to the start state, then read.
    BufferSedParams = BufferSedParamsRecord{};
    FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
    NonlinearDetectionState = NonlinearDetectionStateRecord{};
    ExtraParams[7] = ExtraPair{};
    FitControl.fRestartTolerance = 0.01f;
    bRampRotorSpeed = 0;
    ResetModelState();
    // The scans are absorbance scans: the fluorescence options are taken
    // when the user goes on.
    session.answer(platform::IdYes, kIntendedForFluorescenceQuestion);
    ASSERT_EQ(TmpLoadBestParams(window.get(), path), 1);
    EXPECT_FLOAT_EQ(DiscreteSpecies.pS[3], 7.5f);
    EXPECT_FLOAT_EQ(FluorescenceSignalOptions.fJOD, 4.5e-7f);
    EXPECT_EQ(bTimesFromW2t, 0);
    // The model written again is the file that was read, line for line.
    Save(false);
    const auto again = Lines();
    ASSERT_EQ(again.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(again[i], written[i]) << "index " << i;
    }
}

// The menu checks of the fluorescence options follow the options read,
// whatever the menu showed before (the first id of each pair carries the
// menu item).
TEST_F(TmpParamsFileTest, ARestoreChecksTheFluorescenceOptionsItFinds) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int> checked;
    };
    const Case cases[] = {
        {"none", [] {}, {}},
        {"gradient and nonlinear detection",
         [] {
             FluorescenceSignalOptions.bMagnificationGradient = 1;
             NonlinearDetectionState.bNonlinearDetection = 1;
         },
         {907, 908}},
        {"drift, convolution, shadow and depletion",
         [] {
             FluorescenceSignalOptions.bSignalDrift = 1;
             FluorescenceSignalOptions.bLinearDrift = 1;
             FluorescenceSignalOptions.bRadialConvolution = 1;
             FluorescenceSignalOptions.bExcitationShadow = 1;
             FluorescenceSignalOptions.bJODepletion = 1;
         },
         {910, 912, 914}},
    };
    const int ids[] = {907, 908, 910, 912, 914};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelState();
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        c.set();
        Save(false);
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        // The menu shows the opposite of what was saved.
        for (int id : ids) {
            const bool on = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            session.window().checkItem(id, !on);
        }
        // On these absorbance scans options that are on ask first.
        if (!c.checked.empty()) {
            session.answer(platform::IdYes, kIntendedForFluorescenceQuestion);
        }
        ASSERT_EQ(TmpLoadBestParams(window.get(), path), 1);
        for (int id : ids) {
            const bool on = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(session.window().isChecked(id), on) << id;
        }
    }
    NonlinearDetectionState = NonlinearDetectionStateRecord{};
}

struct ShortFileCase {
    const char* name;
    int keepLines;  // 0 keeps the whole file
    int replaceIndex;
    const char* replacement;
    int expected;
    std::function<void()> check;
};

TEST_F(TmpParamsFileTest, OlderAndDamagedFilesFollowTheirRules) {
    const ShortFileCase cases[] = {
        {"95 lines: buffer mismatch off, sample-side excess on, sign +1", 95, -1, "", 1,
         [] {
             EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 0);
             EXPECT_EQ(BufferSedParams.bExcessInSample, 1);
             EXPECT_EQ(BufferSedParams.dSignalSign, 1.0);
         }},
        {"94 lines are refused", 94, -1, "", 0, [] { EXPECT_FLOAT_EQ(Meniscus.fValue, 5.5f); }},
        {"177 lines: no linear drift, the old photophysics rate in percent", 177, -1, "", 1,
         [] {
             EXPECT_EQ(FluorescenceSignalOptions.fLinearDriftPerHour, 0.0f);
             EXPECT_NEAR(FluorescenceSignalOptions.fExpRatePerHour, 0.003f, 1e-7);
         }},
        {"a switch of 0.999 is off", 0, 60, "0.999000", 1, [] { EXPECT_EQ(bMovingHat, 0); }},
        {"a value that is not a number early makes the file short", 0, 50, "nan", 0,
         [] { EXPECT_FLOAT_EQ(Meniscus.fValue, 5.5f); }},
        {"a value that is not finite late ends the file there", 0, 140, "inf", 1,
         [] {
             EXPECT_FLOAT_EQ(Meniscus.fValue, 6.01f);
             EXPECT_EQ(ExtraParams[7].bFloated, 0);  // missing: off
         }},
    };
    for (const ShortFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetDistinctValues();
        bMovingHat = 1;
        FluorescenceSignalOptions.fExpRatePerHour = 0.3f;
        Save(false);
        if (c.keepLines > 0) {
            Keep(c.keepLines);
        }
        if (c.replaceIndex >= 0) {
            Replace(c.replaceIndex, c.replacement);
        }
        Meniscus.fValue = 5.5f;
        BufferSedParams.bBufferMismatchOn = 1;
        BufferSedParams.bExcessInSample = 0;
        BufferSedParams.dSignalSign = -1;
        // The drift switched on asks on these absorbance scans where the file
        // reaches it.
        session.answer(platform::IdYes, kIntendedForFluorescenceQuestion);
        EXPECT_EQ(TmpLoadBestParams(window.get(), path), c.expected);
        session.dropPendingAnswers();
        c.check();
    }
}

TEST_F(TmpParamsFileTest, WithLinearAmplitudesThePresentSpeciesAreWrittenFloated) {
    DiscreteSpecies.pPresent[2] = 1;
    DiscreteSpecies.pConcFloated[1] = DiscreteSpecies.pConcFloated[2] = 0;
    bLinearAmplitudes = 1;
    Save(false);
    const auto lines = Lines();
    EXPECT_EQ(lines[3], "1.000000");       // species 1
    EXPECT_EQ(lines[3 + 9], "1.000000");   // species 2
    EXPECT_EQ(lines[3 + 18], "0.000000");  // species 3, absent
}

TEST_F(TmpParamsFileTest, AZeroVbar20IsOfferedTheVbar) {
    SolutionParams.fVbar20 = 0;
    SolutionParams.fVbar = 0.72f;
    Save(false);
    session.answer(platform::IdYes, "VBAR20 is 0.0 ... adjust to VBAR20=VBAR?");
    ASSERT_EQ(TmpLoadBestParams(window.get(), path), 1);
    EXPECT_EQ(CaptionOf("VBAR20 is 0.0"), "reload parameters");
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.72f);
}

struct QuestionCase {
    bool interim;
    const char* question;
};

TEST_F(TmpParamsFileTest, TheRestoreQuestionFollowsIndex0AndNoChangesNothing) {
    for (const QuestionCase& c : {QuestionCase{true, "restore previous data?"},
                                  QuestionCase{false, "load previous analysis?"}}) {
        SCOPED_TRACE(c.question);
        Meniscus.fValue = 6.02f;
        Save(c.interim);
        Meniscus.fValue = 6.0f;
        session.clearTranscript();
        session.answer(platform::IdNo, c.question);
        EXPECT_EQ(AskRestorePreviousAnalysis(window.get()), 0);
        EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "PREVIOUS ANALYSIS");
        EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
    }
}

TEST_F(TmpParamsFileTest, AMissingFileAsksNothing) {
    std::filesystem::remove(path);
    EXPECT_EQ(AskRestorePreviousAnalysis(window.get()), 0);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

struct DamageCase {
    const char* name;
    int keepLines;     // > 0: the file cut to that many lines
    int replaceIndex;  // >= 0: that value's line replaced
    const char* replacement;
    std::string said;  // after the path
};

// A file that cannot be read back is not passed over in silence: the box
// (in a series, the set's error file) names the file, the line and the value.
TEST_F(TmpParamsFileTest, AFileThatCannotBeReadBackIsNamedWithItsLineAndValue) {
    const DamageCase cases[] = {
        {"not finite before entry 95", 0, 49, "nan", ", line 50: nan is not a finite number"},
        {"1e300 as written", 0, 10, "1e300", ", line 11: 1e300 is not a finite number"},
        {"not a number", 0, 3, "abc", ", line 4: abc is not a number"},
        // Junk after a number is no number: the line is not read as its digits.
        {"junk after a number", 0, 3, "6.01\x01\x07\x1b[2J5",
         ", line 4: 6.01???[2J5 is not a number"},
        {"a unit glued on", 0, 0, "6.02cm", ", line 1: 6.02cm is not a number"},
        {"short", 60, -1, "", " holds 60 values, fewer than 95"},
        // A present species' s that runs the solver without end.
        {"an s no species has", 0, 6, "1e30",
         ", line 7: 1e30 is out of range: the s of species 1 must be finite, at least -1000000 "
         "and at most 1000000"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Meniscus.fValue = 6.02f;
        Save(false);
        if (c.keepLines > 0) {
            Keep(c.keepLines);
        }
        if (c.replaceIndex >= 0) {
            Replace(c.replaceIndex, c.replacement);
        }
        Meniscus.fValue = 6.0f;
        session.clearTranscript();
        EXPECT_EQ(AskRestorePreviousAnalysis(window.get()), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                  "the previous analysis cannot be offered: " + path + c.said});
        EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);

        session.clearTranscript();
        bBatchMode = bSerialRestoreParams = 1;
        iFitErrorCode = 0;
        EXPECT_EQ(AskRestorePreviousAnalysis(window.get()), 0);
        WriteSerialErrorFile(SerialSetNamesOf(folder + "00001.RA1"));
        bBatchMode = bSerialRestoreParams = 0;
        EXPECT_TRUE(session.events(Event::Kind::Box).empty());
        EXPECT_EQ(ReadFile(folder + "error.txt"),
                  "previous parameters not restored: " + path + c.said);
        EXPECT_EQ(szSerialSetNote, "");
    }
}

TEST_F(TmpParamsFileTest, ASeriesWithRestoringOnReadsWithoutAsking) {
    Meniscus.fValue = 6.02f;
    Save(false);
    Meniscus.fValue = 6.0f;
    bBatchMode = 1;
    bSerialRestoreParams = 1;
    EXPECT_EQ(AskRestorePreviousAnalysis(window.get()), 1);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.02f);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

bool DrewText(const platform::headless::HeadlessWindow& w, const std::string& prefix) {
    for (const auto& picture : w.directDrawing()) {
        for (const auto& op : picture->ops()) {
            if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                if (text->text.rfind(prefix, 0) == 0 && text->p.x == 10 && text->p.y == 50) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(TmpParamsFileTest, LoadingTheDataAgainRestoresSimulatesAndShowsTheMeanDeviation) {
    Meniscus.fValue = 5.99f;
    DiscreteSpecies.pMOrD[1] = 6.0f;
    // The short test scans have no acceleration phase worth a question.
    bCheckRotorAcceleration = 0;
    FitControl.bParamsAsM = 0;
    CollectModelParams();
    Save(false);
    Meniscus.fValue = 0;
    FitControl.bParamsAsM = 1;
    session.window().clearDirectDrawing();
    session.answer(platform::IdYes, "load previous analysis?");
    LoadAllData(window.get(), SelectionFromPaths({folder + "00001.RA1", folder + "00002.RA1",
                                                  folder + "00003.RA1"}));
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 5.99f);
    EXPECT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);
    EXPECT_TRUE(DrewText(session.window(), "mean dev = "));
}

// An analysis saved under a continuous variant comes back as that variant,
// with its check mark and slots, through the variant's own command, and with
// the finite-element scheme it was saved with, not the command's default.
TEST_F(TmpParamsFileTest, AContinuousVariantComesBackAsItself) {
    struct Case {
        int item;
        std::uint8_t* flag;
        int slot;  // a slot of the variant's own
    };
    const Case cases[] = {{531, &bDiscreteComponentByMass, 10},
                          {595, &bModelCsFf0, 8},
                          {598, &bModelCsFf0Discrete, 17},
                          {872, &bModelScalingLaw, 18},
                          {887, &bModelFMScaling, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ResetModelState();
        // Data pre-averaged to 0.003 cm, as the size-and-shape models ask;
        // each restore builds the grid of the scans again.
        for (int k = 2; k <= nGridPoints; ++k) {
            pGridRadius[k] = pGridRadius[1] + 0.003f * float(k - 1);
        }
        // The scaling law of c(M) asks for a new calibration whenever it is
        // chosen, the restore included.
        const int questions = c.item == 887 ? 2 : 0;
        for (int k = 0; k < questions; ++k) {
            session.answer(platform::IdNo, "calibration?");
        }
        window->DispatchCommand(c.item);
        ASSERT_EQ(*c.flag, 1);
        ModelParams.pValue[c.slot] = 7.25f;
        ModelParams.pValue[1] = 1.5f;
        ModelParams.pValue[5] = 17.5f;
        ModelParams.pValue[9] = 60;
        ApplyModelParams();
        // The finite-element scheme chosen by the user, not the model's
        // default one.
        bAutoFEAlgorithm = 0;
        bClaverie = 1;
        bMovingHat = 0;
        Save(false);
        ResetModelState();
        // The settings in memory are another analysis's by now.
        fContiMin = 0.1f;
        fContiMax = 40;
        fContiResolution = 150;
        bAutoFEAlgorithm = 1;
        bClaverie = 0;
        bMovingHat = 1;
        session.clearTranscript();
        ASSERT_EQ(TmpLoadBestParams(window.get(), path), 1);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_EQ(bModelContinuous, 1);
        EXPECT_EQ(bModelContinuousInS, 0);
        EXPECT_TRUE(session.window().isChecked(c.item));
        EXPECT_FALSE(session.window().isChecked(275));
        EXPECT_FLOAT_EQ(ModelParams.pValue[c.slot], 7.25f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], 1.5f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 17.5f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[9], 60.0f);
        EXPECT_FLOAT_EQ(fContiResolution, 60.0f);
        EXPECT_EQ(bAutoFEAlgorithm, 0);
        EXPECT_EQ(bClaverie, 1);
        EXPECT_EQ(bMovingHat, 0);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

// The f(M) model asks for a new s(M) calibration whenever it is chosen, the
// restore of its saved analysis included: a calibration accepted there
// (pairs that follow s = 0.0052 M^0.62) replaces the saved law, and the rest
// of the analysis comes back as saved.
TEST_F(TmpParamsFileTest, ACalibrationEnteredDuringTheRestoreReplacesTheSavedLaw) {
    for (const NamedFlag& f : AllModelFlags()) {
        *f.flag = 0;
    }
    ResetModelState();
    session.answer(platform::IdNo, "calibration?");
    window->DispatchCommand(887);
    ASSERT_EQ(bModelFMScaling, 1);
    ModelParams.pValue[11] = 0.003f;
    ModelParams.pValue[18] = 0.5f;
    ModelParams.pValue[9] = 60;
    ApplyModelParams();
    Save(false);
    ResetModelState();
    const std::string pairs = folder + "calibration.dat";
    std::ofstream(pairs) << "2.01920\t15000\n4.71989\t59000\n11.46768\t247000\n";
    // The key that ends the look at the calibration plot.
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = ' ';
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    session.answer(platform::IdYes, "calibration?")
        .answer(platform::IdYes, "select enter ASCII file")
        .choose({pairs});
    session.postAfterPolls(1, down);
    session.postAfterPolls(1, up);
    session.answer(platform::IdYes, "accept?");
    ASSERT_EQ(TmpLoadBestParams(window.get(), path), 1);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bModelFMScaling, 1);
    EXPECT_NEAR(fScalingKs, 0.0052, 2e-6);
    EXPECT_NEAR(fScalingBs, 0.62, 1e-4);
    EXPECT_EQ(ModelParams.pValue[11], fScalingKs);
    EXPECT_EQ(ModelParams.pValue[18], fScalingBs);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 60.0f);
}

}  // namespace
