// Each kind of data keeps its own analysis, from the program's start-up: a
// kind's analysis comes back as it was left, whatever was done with another
// kind in between, and its Run gives the first Run again bit for bit. Beside
// it, the list of what an analysis is, checked against the table of every
// global the program's headers declare, so that a global added later is
// either part of the analysis or named as not part of it with its reason.
#include "app/commands/kind_analysis.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/fit_limit_drag.h"
#include "app/sigmoid_scans.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/dls_text.h"
#include "tests/support/globals_kept_entries.h"
#include "tests/support/globals_now.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using globalskept::EveryDeclaredGlobal;
using globalskept::GlobalEntry;
using globalskept::GlobalsNow;

// Whether the list of globals not part of the analysis names the global by
// its name, or else by its header (which names the globals of the header that
// are not part of the analysis).
bool NamedNotPart(const GlobalEntry& global, bool byHeader) {
    for (const NotPartOfTheAnalysis& n : GlobalsNotPartOfTheAnalysis()) {
        if (n.global == global.name || (byHeader && n.global == global.header)) {
            return true;
        }
    }
    return false;
}

std::set<std::string_view> AnalysisNames() {
    const std::vector<std::string_view> names = KindAnalysis::Names();
    return {names.begin(), names.end()};
}

// Every global of state/ is part of the analysis or named as not part of it,
// never both; every name of both lists is a global a header declares (or a
// header that declares one).
TEST(KindAnalysisList, NamesEveryGlobalOfTheStateOnce) {
    const std::set<std::string_view> part = AnalysisNames();
    EXPECT_EQ(part.size(), KindAnalysis::Names().size()) << "a global is listed twice";
    std::set<std::string_view> declared;
    for (const GlobalEntry& global : EveryDeclaredGlobal()) {
        declared.insert(global.name);
        declared.insert(global.header);
        const bool inAnalysis = part.count(global.name) != 0;
        if (std::string_view(global.header).starts_with("state/")) {
            EXPECT_TRUE(inAnalysis || NamedNotPart(global, true))
                << global.name << " (" << global.header
                << ") is neither part of the analysis nor named as not part of it: add it to "
                   "app/commands/analysis_list.h or to the globals not part of it in "
                   "app/commands/kind_analysis.cpp";
        }
        EXPECT_FALSE(inAnalysis && NamedNotPart(global, false))
            << global.name << " is part of the analysis and named as not part of it";
    }
    for (std::string_view name : part) {
        EXPECT_TRUE(declared.count(name)) << name << " is declared in no header";
    }
    for (const NotPartOfTheAnalysis& n : GlobalsNotPartOfTheAnalysis()) {
        EXPECT_TRUE(declared.count(n.global)) << n.global << " is declared in no header";
        EXPECT_FALSE(n.reason.empty()) << n.global;
    }
}

// The analysis as it is now, read through the table of every global: the
// bytes of a plain global, a copy of a global that compares.
class AnalysisNow {
  public:
    AnalysisNow()
        : globals_([part = AnalysisNames()](const GlobalEntry& global) {
              return part.count(global.name) != 0;
          }) {}
    // The globals of the analysis that differ now from what was taken.
    std::vector<std::string> Changed() const {
        std::vector<std::string> changed;
        for (const GlobalEntry& global : globals_.Changed()) {
            changed.emplace_back(global.name);
        }
        return changed;
    }

  private:
    GlobalsNow globals_;
};

enum class Action { Nothing, ParametersOk, Run, Fit, OtherModel };

const char* ActionName(Action action) {
    switch (action) {
        case Action::Nothing:
            return "nothing";
        case Action::ParametersOk:
            return "an untouched OK in Parameters";
        case Action::Run:
            return "a Run";
        case Action::Fit:
            return "a Fit";
        case Action::OtherModel:
            return "another model chosen";
    }
    return "";
}

constexpr Action kActions[] = {Action::Nothing, Action::ParametersOk, Action::Run, Action::Fit,
                               Action::OtherModel};
constexpr DataState kKindsOfData[] = {DataState::Velocity, DataState::Equilibrium,
                                      DataState::LightScattering, DataState::Fluorescence,
                                      DataState::Electrophoresis};

// What a Run left: its rmsd and every fitted point.
struct RunResult {
    float rmsd = 0;
    std::vector<std::vector<float>> fits;
    bool operator==(const RunResult&) const = default;
};

// The program from start-up, with data of every kind loaded and used as a
// user uses them.
class KindsInUse : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }
    RunResult RunModel() {
        session.clearTranscript();
        Run(213);
        session.dropPendingAnswers();
        ForgetPreviousAnalysis();
        RunResult result;
        result.rmsd = FitControl.fRmsd;
        for (int i = 1; i <= nScans; ++i) {
            result.fits.emplace_back(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
        }
        session.clearTranscript();
        return result;
    }
    // Another model than the one the kind starts with, one its data run.
    static int OtherModel(DataState kind) { return kind == DataState::LightScattering ? 503 : 227; }
    void Do(Action action, DataState kind) {
        switch (action) {
            case Action::Nothing:
                break;
            case Action::ParametersOk:
                session.dialog([](platform::Transfer&) {}, platform::IdOk);
                Run(212);
                break;
            case Action::Run:
                Run(213);
                break;
            case Action::Fit:
                Run(215);
                break;
            case Action::OtherModel:
                Run(OtherModel(kind));
                break;
        }
        session.dropPendingAnswers();
        ForgetPreviousAnalysis();
        session.clearTranscript();
    }
    // A Run or a Fit leaves the analysis beside the data as a parameter file,
    // which a load of the same folder offers to take: the loads here are the
    // user's plain loads, which neither ask nor take it.
    static void ForgetPreviousAnalysis() {
        std::error_code ignored;
        std::filesystem::remove(szTmpParamsPath, ignored);
    }
};

class KindAnalysisComesBack : public KindsInUse, public testing::WithParamInterface<DataState> {};

// The first kind loaded from start-up and Run; then, for every other kind and
// every action, that kind loaded and used, and the first kind loaded again:
// its analysis is as it was before, and its Run gives the first Run bit for
// bit. The other kind's own analysis comes back for it as well.
TEST_P(KindAnalysisComesBack, AfterAnyUseOfAnotherKind) {
    const DataState first = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(first));
    const RunResult firstRun = RunModel();
    ASSERT_FALSE(firstRun.fits.empty());
    const AnalysisNow before;
    std::map<DataState, std::unique_ptr<AnalysisNow>> othersLeft;
    for (DataState other : kKindsOfData) {
        if (other == first) {
            continue;
        }
        for (Action action : kActions) {
            SCOPED_TRACE(std::string(DataStateName(other)) + ", " + ActionName(action));
            ASSERT_NO_FATAL_FAILURE(Load(other));
            if (othersLeft.count(other)) {
                EXPECT_EQ(othersLeft[other]->Changed(), std::vector<std::string>{})
                    << DataStateName(other) << " did not get their own analysis back";
            }
            ASSERT_NO_FATAL_FAILURE(Do(action, other));
            othersLeft[other] = std::make_unique<AnalysisNow>();
            ASSERT_NO_FATAL_FAILURE(Load(first));
            EXPECT_EQ(before.Changed(), std::vector<std::string>{});
            // The Run is compared after the actions that leave results of
            // their own behind.
            if (action == Action::Fit || action == Action::OtherModel) {
                EXPECT_TRUE(RunModel() == firstRun) << "the Run differs from the first";
            }
        }
    }
}

// Every global the loads of each kind, a Parameters OK, a Run, a Fit and a
// model's selection write, from start-up, is part of the analysis or named
// as not part of it with its reason.
TEST_F(KindsInUse, EveryGlobalTheLoadsAndModelsWriteIsNamed) {
    const GlobalsNow atStartUp;
    for (DataState kind : kKindsOfData) {
        ASSERT_NO_FATAL_FAILURE(Load(kind));
        for (Action action : kActions) {
            ASSERT_NO_FATAL_FAILURE(Do(action, kind));
        }
    }
    const std::set<std::string_view> part = AnalysisNames();
    for (const GlobalEntry& global : atStartUp.Changed()) {
        EXPECT_TRUE(part.count(global.name) || NamedNotPart(global, true))
            << global.name << " (" << global.header
            << ") is written by a load or a model and is neither part of the analysis nor "
               "named as not part of it: add it to app/commands/analysis_list.h or to the "
               "globals not part of it in app/commands/kind_analysis.cpp";
    }
}

// The case of a user: velocity scans analysed by c(s) on a small grid with a
// meniscus and bottom typed and the left limit dragged near the meniscus,
// Run; records loaded, the discrete model chosen, an untouched OK, a Run, a
// Fit and the lag window's end moved; the scans again: their c(s) Run is the
// first bit for bit, with the user's meniscus, bottom, parametrization and
// limits. Equilibrium scans in between leave the velocity left limit where
// it was dragged, and the records get their own analysis back.
TEST_F(KindsInUse, TheUsersCofSComesBackAfterRecordsAndEquilibriumScans) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Run(275);
    session.dropPendingAnswers();
    ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
    char meniscus[16], bottom[16];
    std::snprintf(meniscus, sizeof meniscus, "%.3f", ppRadius[1][1] - 0.02f);
    std::snprintf(bottom, sizeof bottom, "%.3f", ppRadius[1][pnPoints[1]] + 0.1f);
    session.dialog([&](platform::Transfer& record) {
        runfittest::EnterCofS(record);
        ParamsText(record, 405) = "20";
        ParamsText(record, 435) = meniscus;
        ParamsText(record, 437) = bottom;
    });
    Run(212);
    session.dropPendingAnswers();
    ASSERT_FLOAT_EQ(Meniscus.fValue, std::stof(meniscus)) << session.transcriptText();
    ASSERT_FLOAT_EQ(Bottom.fValue, std::stof(bottom));
    const float left = FitLeftLim + 0.05f;
    ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragLeftFitLimit(session, Main(), left));
    session.clearTranscript();
    const RunResult firstRun = RunModel();
    ASSERT_GT(firstRun.rmsd, 0);
    const AnalysisNow scansLeft;
    const float dragged = FitLeftLim;

    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    Run(198);
    for (Action action : {Action::ParametersOk, Action::Run, Action::Fit}) {
        ASSERT_NO_FATAL_FAILURE(Do(action, DataState::LightScattering));
    }
    const float lagEnd = FitRightLim - 0.3f;
    ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, Main(), lagEnd));
    session.clearTranscript();
    const AnalysisNow recordsLeft;

    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    EXPECT_EQ(scansLeft.Changed(), std::vector<std::string>{});
    EXPECT_EQ(Meniscus.fValue, std::stof(meniscus));
    EXPECT_EQ(Bottom.fValue, std::stof(bottom));
    EXPECT_EQ(FitControl.bParamsAsM, 1);
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_TRUE(RunModel() == firstRun) << "the c(s) Run differs from the first";

    ASSERT_NO_FATAL_FAILURE(Load(DataState::Equilibrium));
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    EXPECT_EQ(FitLeftLim, dragged);
    EXPECT_EQ(scansLeft.Changed(), std::vector<std::string>{});

    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    EXPECT_EQ(recordsLeft.Changed(), std::vector<std::string>{});
    EXPECT_NEAR(FitRightLim, lagEnd, 0.002);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
}

// What the loaded files say, as the analysis in place holds it: the
// temperature and RT, the signal, the noise fits the optics call for, and
// for records their solvent and measured lag window.
struct FilesSay {
    float temperature = 0;
    float rt = 0;
    double signalPerConc = 0;
    std::uint8_t interference = 0;
    std::uint8_t absorbance = 0;
    std::uint8_t tiNoise = 0;
    std::uint8_t riNoise = 0;
    float relViscosity = 0;  // records only
    float lagFrom = 0;       // records only: their measured lag window
    float lagTo = 0;
    bool operator==(const FilesSay&) const = default;

    static FilesSay Now() {
        FilesSay now{SolutionParams.fTemperature,
                     fRT,
                     dSignalPerConc,
                     bInterferenceData,
                     bAbsorbanceData,
                     FitControl.bFitTINoise,
                     bFitRINoise};
        if (bDlsData) {
            now.relViscosity = SolutionParams.fRelViscosity;
            now.lagFrom = Meniscus.fValue;
            now.lagTo = Bottom.fValue;
        }
        return now;
    }
};

void PrintTo(const FilesSay& f, std::ostream* os) {
    *os << "T " << f.temperature << " K, RT " << f.rt << ", signal " << f.signalPerConc
        << ", interference " << int{f.interference} << ", absorbance " << int{f.absorbance}
        << ", noise " << int{f.tiNoise} << int{f.riNoise} << ", viscosity " << f.relViscosity
        << ", lags " << f.lagFrom << " .. " << f.lagTo;
}

// The kinds of data with two sets of files each: the ones every test loads
// and others of the same kind (interference scans recorded at 4 C; records
// at 30 C in a solvent of 0.00797 P with lags from 0.1 us to about 0.7 s).
class FilesOfEveryKind : public KindsInUse {
  protected:
    static constexpr float kOtherCelsius = 4;
    static constexpr double kOtherPoise = 0.00797;
    static constexpr double kOtherDlsCelsius = 30;

    void LoadFiles(DataState state, bool other) {
        const std::string folder = session.programFolder() + "/data/" + DataStateTestName(state) +
                                   (other ? "Other" : "") + "/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        if (state == DataState::LightScattering) {
            for (int k = 1; k <= 3; ++k) {
                DlsTestFile file;
                file.time = 100.0 * k;
                if (other) {
                    file.temperature = kOtherDlsCelsius;
                    file.viscosity = kOtherPoise;
                    file.rows.clear();
                    for (double lag = 1e-7; lag < 1; lag *= 3) {
                        file.rows.emplace_back(lag, std::exp(-lag / 1e-4));
                    }
                }
                paths.push_back(folder + "m" + std::to_string(k) + ".dlsdat");
                file.Write(paths.back());
            }
            session.choose(paths);
            Run(298);
        } else {
            const bool velocity = state != DataState::Equilibrium;
            const char type = state == DataState::Fluorescence ? 'F' : other ? 'P' : 'R';
            for (const std::string& name :
                 WriteSigmoidScansAt(folder, 5, type, other ? kOtherCelsius : 20)) {
                paths.push_back(folder + name);
            }
            bCheckTimeStamps = 0;
            session.choose(paths);
            if (velocity) {
                session.enterShown();
            }
            Run(state == DataState::Electrophoresis ? 290 : velocity ? 200 : 515);
        }
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
        ASSERT_EQ(LoadedDataKind(), KindOf(state));
        session.clearTranscript();
    }
    // Every other kind, equilibrium scans last where they are another kind:
    // the load after them then finds the equilibrium exponential model in
    // place.
    static std::vector<DataState> Detour(DataState kind) {
        std::vector<DataState> detour;
        for (DataState other : kKindsOfData) {
            if (other != kind && other != DataState::Equilibrium) {
                detour.push_back(other);
            }
        }
        if (kind != DataState::Equilibrium) {
            detour.push_back(DataState::Equilibrium);
        }
        return detour;
    }
};

class KindAnalysisAfterADetour : public FilesOfEveryKind,
                                 public testing::WithParamInterface<DataState> {};

// A kind's files loaded and another model chosen; then, after a detour
// through every other kind, the same files again and other files of the
// kind: every value of the analysis is what a load of them straight after
// the kind's files gives, and the Run after the other files is the Run of
// such a load bit for bit.
TEST_P(KindAnalysisAfterADetour, TakesWhatTheFilesSayAndGivesBackWhatTheUserChose) {
    const DataState kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    ASSERT_NO_FATAL_FAILURE(Do(Action::OtherModel, kind));
    // The kind's files again, as the detours below leave from them: a load
    // of electrophoresis scans selects their model again where another was
    // chosen.
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, true));
    const FilesSay otherStraight = FilesSay::Now();
    const float otherStraightSlot12 = ModelParams.pValue[12];
    const AnalysisNow otherStraightAnalysis;
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    const FilesSay sameStraight = FilesSay::Now();
    const AnalysisNow chosen;
    // The files hold what the test meant them to: another temperature, and
    // another signal or solvent.
    ASSERT_NE(otherStraight.temperature, sameStraight.temperature);
    if (kind == DataState::Velocity || kind == DataState::Electrophoresis) {
        ASSERT_EQ(otherStraight.interference, 1);
        EXPECT_EQ(otherStraight.signalPerConc, 3.3);
    }
    if (kind == DataState::LightScattering) {
        EXPECT_NEAR(otherStraight.relViscosity, kOtherPoise / 0.01002, 1e-4);
        EXPECT_NEAR(otherStraight.lagFrom, -7, 1e-4);
    }
    if (kind == DataState::LightScattering) {
        // Their model's slot of the solvent holds their solvent, which an
        // untouched OK in Parameters would otherwise take for the one in use.
        ASSERT_EQ(bModelContinuous, 1);
        EXPECT_NEAR(otherStraightSlot12, kOtherPoise, 1e-6);
    }
    EXPECT_NEAR(otherStraight.temperature,
                (kind == DataState::LightScattering ? kOtherDlsCelsius : kOtherCelsius) + 273.15,
                1e-3);

    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "other files" : "the same files");
        for (DataState detour : Detour(kind)) {
            ASSERT_NO_FATAL_FAILURE(LoadFiles(detour, false));
            if (detour == DataState::Equilibrium && !bModelSedEq[0]) {
                // The equilibrium scans are analysed by the exponential
                // model, which reads interference scans as absorbance.
                Run(284);
                session.dropPendingAnswers();
                ASSERT_EQ(bModelSedEq[0], 1) << session.transcriptText();
                session.clearTranscript();
            }
        }
        ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, other));
        EXPECT_EQ(FilesSay::Now(), other ? otherStraight : sameStraight);
        // Every value of the analysis, the cell, the limits, the parameters
        // and the fit switches among them.
        EXPECT_EQ((other ? otherStraightAnalysis : chosen).Changed(), std::vector<std::string>{});
    }
    const RunResult runAfterDetour = RunModel();
    ASSERT_FALSE(runAfterDetour.fits.empty());
    // The other files loaded straight after the kind's files, as the Run
    // above left them.
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, true));
    EXPECT_TRUE(RunModel() == runAfterDetour)
        << "the Run after the detour differs from the Run after a load straight after";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindAnalysisAfterADetour, testing::ValuesIn(kKindsOfData),
                         [](const testing::TestParamInfo<DataState>& info) {
                             return DataStateTestName(info.param);
                         });

// Other files of a kind whose read depends on the analysis in place, each
// with the choice of the analysis it meets (made again after every load of
// the kind's first files): interference scans at another temperature;
// intensity scans after the measured initial profile was chosen; the same
// run's scans cut at 6.9 cm after a meniscus and bottom were typed (5.99 and
// 7.25 cm) and the right limit dragged to 7.1 cm; scans whose w^2t runs 10 %
// ahead of rpm^2 t after "times from w^2t" was chosen.
struct ReadOnTheAnalysis {
    const char* name;
    char type;  // the scans' type letter (fluorescence scans keep theirs)
    float celsius;
    int points;  // of 121 at 0.01 cm from 6.0 cm
    double w2tAhead;
    enum Choice { None, MeasuredInitialProfile, TypedCell, TimesFromW2t } choice;
};

const ReadOnTheAnalysis kReadsOnTheAnalysis[] = {
    {"interference scans at 4 C", 'P', 4, 121, 1.0, ReadOnTheAnalysis::None},
    {"intensity scans", 'I', 20, 121, 1.0, ReadOnTheAnalysis::MeasuredInitialProfile},
    {"scans cut at 6.9 cm", 'R', 20, 91, 1.0, ReadOnTheAnalysis::TypedCell},
    {"scans whose w2t runs ahead", 'R', 20, 121, 1.1, ReadOnTheAnalysis::TimesFromW2t},
};

void PrintTo(const ReadOnTheAnalysis& read, std::ostream* os) {
    *os << read.name;
}

// Every value a load of scans sets or keeps, and the boxes it showed.
struct LoadedScansValues {
    FilesSay files;
    float cell[4] = {};
    std::vector<float> params;
    std::vector<int> floated;
    std::uint8_t constantInitial = 0, measuredInitial = 0, timesFromW2t = 0;
    std::uint8_t baselineFloated = 0;
    std::vector<double> times;  // in time order
    std::vector<int> fitFirst, fitLast;
    std::vector<std::string> boxes;
    bool operator==(const LoadedScansValues&) const = default;

    static LoadedScansValues Now(const platform::headless::Session& session) {
        LoadedScansValues now;
        now.files = FilesSay::Now();
        now.cell[0] = Meniscus.fValue;
        now.cell[1] = Bottom.fValue;
        now.cell[2] = FitLeftLim;
        now.cell[3] = FitRightLim;
        now.params.assign(std::begin(ModelParams.pValue), std::end(ModelParams.pValue));
        now.floated.assign(std::begin(ModelParams.pFloated), std::end(ModelParams.pFloated));
        now.constantInitial = bConstantInitialDist;
        now.measuredInitial = bExpInitialDist;
        now.timesFromW2t = bTimesFromW2t;
        now.baselineFloated = Baseline.bFloated;
        for (int k = 1; k <= nScans; ++k) {
            now.times.push_back(pScanHeaders[piScanOrder[k]].dTime);
            now.fitFirst.push_back(piFitFirst[k]);
            now.fitLast.push_back(piFitLast[k]);
        }
        for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
            now.boxes.push_back(box.caption + ": " + box.text);
        }
        return now;
    }
};

void PrintTo(const LoadedScansValues& v, std::ostream* os) {
    PrintTo(v.files, os);
    *os << "; cell " << v.cell[0] << " " << v.cell[1] << ", limits " << v.cell[2] << " "
        << v.cell[3] << "; initial condition const " << int{v.constantInitial} << " / exp "
        << int{v.measuredInitial} << "; times from w2t " << int{v.timesFromW2t} << "; times";
    for (const double t : v.times) {
        *os << " " << t;
    }
    *os << "; fitted points";
    for (std::size_t k = 0; k < v.fitFirst.size(); ++k) {
        *os << " " << v.fitFirst[k] << "-" << v.fitLast[k];
    }
    *os << "; parameters";
    for (std::size_t k = 0; k < v.params.size(); ++k) {
        *os << " " << v.params[k] << (v.floated[k] ? "f" : "");
    }
    *os << "; baseline floated " << int{v.baselineFloated} << "; boxes:";
    for (const std::string& box : v.boxes) {
        *os << " [" << box << "]";
    }
}

class FilesReadOnTheAnalysis : public FilesOfEveryKind {
  protected:
    void LoadReadOnTheAnalysis(DataState kind, const ReadOnTheAnalysis& read) {
        const std::string folder =
            session.programFolder() + "/data/" + DataStateTestName(kind) + "ReadOnTheAnalysis/";
        std::filesystem::create_directories(folder);
        const char type = kind == DataState::Fluorescence ? 'F' : read.type;
        std::vector<std::string> paths;
        for (int s = 1; s <= 5; ++s) {
            std::vector<float> radius(read.points + 1), signal(read.points + 1),
                third(read.points + 1);
            const float boundary = 6.25f + 0.6f * static_cast<float>(s - 1) / 5.0f;
            for (int k = 1; k <= read.points; ++k) {
                radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
                const float sigmoid =
                    0.05f + 0.9f / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f));
                // Intensity scans hold the sample's intensity in their third
                // column, which the load reads as the data.
                signal[k] = type == 'I' ? 1.0f : sigmoid;
                third[k] = type == 'I' ? sigmoid : 0.01f;
            }
            ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
            header.cType = type;
            header.fTemperature = read.celsius;
            header.dW2t *= read.w2tAhead;
            paths.push_back(folder + "scan" + std::to_string(s) +
                            (type == 'P'   ? ".ip1"
                             : type == 'I' ? ".ri1"
                                           : ".ra1"));
            ASSERT_TRUE(WriteScanFile(paths.back().c_str(), read.points, radius.data(),
                                      signal.data(), third.data(), "read on the analysis", 0,
                                      &header));
        }
        bCheckTimeStamps = 0;
        session.choose(paths);
        if (kind != DataState::Equilibrium) {
            session.enterShown();
        }
        Run(kind == DataState::Electrophoresis ? 290 : kind == DataState::Equilibrium ? 515 : 200);
        session.dropPendingAnswers();
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        ASSERT_EQ(LoadedDataKind(), KindOf(kind));
        // The files hold what they were meant to.
        if (read.choice == ReadOnTheAnalysis::TypedCell) {
            ASSERT_LT(ppRadius[1][pnPoints[1]], 6.91f);
        }
        if (read.type == 'I' && kind != DataState::Fluorescence) {
            ASSERT_EQ(bIntensityData, 1);
        }
    }
    // The kind's first files and the choice the other files meet.
    void LoadFirstFilesAndChoose(DataState kind, const ReadOnTheAnalysis& read) {
        ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
        switch (read.choice) {
            case ReadOnTheAnalysis::None:
                break;
            case ReadOnTheAnalysis::MeasuredInitialProfile:
                session.dialog([](platform::Transfer& r) { LammField(r, 630).checked = true; });
                session.answer(platform::IdNo, "save new parameters as default?");
                Run(611);
                break;
            case ReadOnTheAnalysis::TimesFromW2t:
                session.dialog([](platform::Transfer& r) {
                    LammField(r, 620).checked = true;
                    LammField(r, 621).checked = false;
                });
                session.answer(platform::IdNo, "save new parameters as default?");
                Run(611);
                break;
            case ReadOnTheAnalysis::TypedCell:
                session.dialog([](platform::Transfer& record) {
                    ParamsText(record, 435) = "5.99";
                    ParamsText(record, 437) = "7.25";
                });
                Run(212);
                session.dropPendingAnswers();
                ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, Main(), 7.1f));
                break;
        }
        session.dropPendingAnswers();
        if (read.choice != ReadOnTheAnalysis::TypedCell) {
            // The right limit where the kind's files put it, wherever the
            // other files clamped it.
            const float right = std::min(7.05f, Bottom.fValue - 0.02f);
            ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, Main(), right));
            session.dropPendingAnswers();
        }
        ForgetPreviousAnalysis();
        session.clearTranscript();
    }
};

class KindAnalysisReadOnTheAnalysis
    : public FilesReadOnTheAnalysis,
      public testing::WithParamInterface<std::tuple<DataState, ReadOnTheAnalysis>> {};

// The case of a user: velocity scans whose w^2t runs ahead of rpm^2 t
// analysed by c(s) with "times from w^2t" chosen; equilibrium scans; the
// velocity scans again: the first scan's time is its w^2t's, as on a load of
// them straight after, and the c(s) Run is that load's bit for bit.
TEST_F(FilesReadOnTheAnalysis, TheCofSRunOnTimesFromW2tComesBackAfterEquilibriumScans) {
    const ReadOnTheAnalysis& ahead = kReadsOnTheAnalysis[3];
    ASSERT_EQ(ahead.choice, ReadOnTheAnalysis::TimesFromW2t);
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(DataState::Velocity, ahead));
    Run(275);
    session.dropPendingAnswers();
    ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
    session.dialog([](platform::Transfer& record) {
        runfittest::EnterCofS(record);
        ParamsText(record, 405) = "20";
    });
    Run(212);
    session.dropPendingAnswers();
    session.dialog([](platform::Transfer& r) {
        LammField(r, 620).checked = true;
        LammField(r, 621).checked = false;
    });
    session.answer(platform::IdNo, "save new parameters as default?");
    Run(611);
    session.dropPendingAnswers();
    ASSERT_EQ(bTimesFromW2t, 1) << session.transcriptText();
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(DataState::Velocity, ahead));
    const double straightTime = pScanHeaders[piScanOrder[1]].dTime;
    EXPECT_NEAR(straightTime, 660.0, 0.05);
    const RunResult straightRun = RunModel();
    ASSERT_GT(straightRun.rmsd, 0);

    ASSERT_NO_FATAL_FAILURE(LoadFiles(DataState::Equilibrium, false));
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(DataState::Velocity, ahead));
    EXPECT_EQ(bTimesFromW2t, 1);
    EXPECT_EQ(pScanHeaders[piScanOrder[1]].dTime, straightTime);
    EXPECT_TRUE(RunModel() == straightRun) << "the c(s) Run differs from the one straight after";
}

// A kind's files, another model and the choice; the other files straight
// after: what the load sets (the scans' times, the cell, the limits and the
// fitted points, the initial condition, the time base, what the files say,
// the boxes). The kind's files and the choice again, a detour through every
// other kind, the other files: the same, and the whole analysis is that of
// the same files loaded once more straight after, and so is the next Run:
// the model chosen runs on solver arrays and a solver choice of its own
// Run, never on what an earlier Run left.
TEST_P(KindAnalysisReadOnTheAnalysis, GivesWhatALoadStraightAfterGives) {
    const auto& [kind, read] = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    ASSERT_NO_FATAL_FAILURE(Do(Action::OtherModel, kind));
    ASSERT_NO_FATAL_FAILURE(LoadFirstFilesAndChoose(kind, read));
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(kind, read));
    LoadedScansValues straight = LoadedScansValues::Now(session);
    const RunResult straightRun = RunModel();
    ASSERT_GT(straightRun.rmsd, 0);
    if (read.choice == ReadOnTheAnalysis::TimesFromW2t && kind != DataState::Electrophoresis) {
        // The first scan's time from its w^2t, 10 % ahead of the recorded 600 s.
        ASSERT_NEAR(straight.times.front(), 660.0, 0.05);
    }
    if (read.choice == ReadOnTheAnalysis::TypedCell && kind != DataState::Electrophoresis) {
        EXPECT_EQ(straight.cell[0], 5.99f);
        EXPECT_EQ(straight.cell[1], 7.25f);
        EXPECT_NEAR(straight.cell[3], 6.9f, 1e-4);
    }
    if (read.choice == ReadOnTheAnalysis::MeasuredInitialProfile &&
        kind != DataState::Fluorescence) {
        EXPECT_EQ(straight.constantInitial, 1);
        EXPECT_EQ(straight.measuredInitial, 0);
    }

    ASSERT_NO_FATAL_FAILURE(LoadFirstFilesAndChoose(kind, read));
    for (DataState detour : Detour(kind)) {
        ASSERT_NO_FATAL_FAILURE(LoadFiles(detour, false));
    }
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(kind, read));
    LoadedScansValues afterDetour = LoadedScansValues::Now(session);
    // The amplitudes and baseline a Run of the first files left in the
    // parameters belong to the analysis both loads met, not to the load.
    straight.params.clear();
    afterDetour.params.clear();
    // The Parameters dialog's OK that typed the cell leaves the baseline
    // fixed: a load of scans floats it, the analysis given back keeps it as
    // the user left it. Every other value is the load's.
    std::vector<std::string> keptAsLeft;
    if (read.choice == ReadOnTheAnalysis::TypedCell && !afterDetour.baselineFloated) {
        afterDetour.baselineFloated = straight.baselineFloated;
        keptAsLeft.push_back("Baseline");
    }
    EXPECT_EQ(afterDetour, straight);
    const AnalysisNow analysisAfterDetour;
    ASSERT_NO_FATAL_FAILURE(LoadReadOnTheAnalysis(kind, read));
    EXPECT_EQ(analysisAfterDetour.Changed(), keptAsLeft);
    const RunResult runAfterDetour = RunModel();
    EXPECT_EQ(runAfterDetour.rmsd, straightRun.rmsd);
    EXPECT_TRUE(runAfterDetour == straightRun) << "the Run differs from the one straight after";
}

constexpr DataState kScanKinds[] = {DataState::Velocity, DataState::Equilibrium,
                                    DataState::Fluorescence, DataState::Electrophoresis};

INSTANTIATE_TEST_SUITE_P(EveryKindOfScans, KindAnalysisReadOnTheAnalysis,
                         testing::Combine(testing::ValuesIn(kScanKinds),
                                          testing::ValuesIn(kReadsOnTheAnalysis)),
                         [](const auto& info) {
                             std::string name = DataStateTestName(std::get<0>(info.param)) + "_";
                             for (const char* c = std::get<1>(info.param).name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

// The sample's constants typed with Set v*rho while one kind is loaded hold
// for every kind loaded after it, and c(s) of velocity scans left before
// they were typed reads them from its slots.
TEST_F(KindsInUse, TheSampleConstantsTypedWithOneKindHoldForEveryKind) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Run(275);
    session.dropPendingAnswers();
    ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
    float vbar = 0.70f;
    for (DataState typedWith : kKindsOfData) {
        SCOPED_TRACE(std::string("typed with ") + DataStateName(typedWith));
        ASSERT_NO_FATAL_FAILURE(Load(typedWith));
        vbar += 0.005f;
        const float density = 1.0f + vbar / 100;
        char typed[3][16];
        std::snprintf(typed[0], sizeof typed[0], "%.4f", vbar);
        std::snprintf(typed[1], sizeof typed[1], "%.4f", vbar + 0.01f);
        std::snprintf(typed[2], sizeof typed[2], "%.5f", density);
        session.enter(typed[0]).enter(typed[1]).enter(typed[2]);
        Run(218);
        session.dropPendingAnswers();
        ASSERT_FLOAT_EQ(SolutionParams.fVbar, vbar) << session.transcriptText();
        for (DataState kind : kKindsOfData) {
            SCOPED_TRACE(DataStateName(kind));
            ASSERT_NO_FATAL_FAILURE(Load(kind));
            EXPECT_FLOAT_EQ(SolutionParams.fVbar, vbar);
            EXPECT_FLOAT_EQ(SolutionParams.fVbar20, vbar + 0.01f);
            EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, density);
            EXPECT_FLOAT_EQ(SolutionParams.fVRho, vbar * density);
            if (kind == DataState::Velocity) {
                ASSERT_EQ(bModelContinuousInS, 1);
                EXPECT_FLOAT_EQ(ModelParams.pValue[3], vbar);
                EXPECT_FLOAT_EQ(ModelParams.pValue[7], density);
            }
        }
    }
}

// The buffer's viscosity typed under c(s) with one kind of scans holds for
// every other kind of scans loaded after it, as vbar and density do; the
// light-scattering records take theirs from their headers, and the scans'
// comes back when scans are loaded after them.
TEST_F(KindsInUse, TheViscosityTypedWithOneKindOfScansHoldsForEveryKindOfScans) {
    constexpr double kPoisePerRelViscosity = 0.01002;
    double poise = 0.0110;
    for (DataState typedWith : kScanKinds) {
        SCOPED_TRACE(std::string("typed with ") + DataStateName(typedWith));
        ASSERT_NO_FATAL_FAILURE(Load(typedWith));
        Run(275);
        session.dropPendingAnswers();
        ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
        poise += 0.0005;
        char typed[16];
        std::snprintf(typed, sizeof typed, "%.4f", poise);
        session.dialog([&](platform::Transfer& record) {
            runfittest::EnterCofS(record);
            ParamsText(record, 426) = typed;
        });
        Run(212);
        session.dropPendingAnswers();
        const float relative = SolutionParams.fRelViscosity;
        ASSERT_NEAR(relative, poise / kPoisePerRelViscosity, 1e-5) << session.transcriptText();
        for (DataState kind : kKindsOfData) {
            SCOPED_TRACE(DataStateName(kind));
            ASSERT_NO_FATAL_FAILURE(Load(kind));
            if (kind == DataState::LightScattering) {
                // The records' own, from their headers.
                EXPECT_NEAR(SolutionParams.fRelViscosity,
                            pDlsHeaders[1].fViscosity / kPoisePerRelViscosity, 1e-3);
                EXPECT_NE(SolutionParams.fRelViscosity, relative);
            } else {
                EXPECT_FLOAT_EQ(SolutionParams.fRelViscosity, relative);
            }
        }
    }
}

// Electrophoresis scans fitted and Run under their model, then loaded again
// with the analysis the Fit left taken ("load previous analysis?" Yes),
// straight or after records: the electrophoresis model runs, and its Run
// gives the one after the Fit.
TEST_F(KindsInUse, TheElectrophoresisAnalysisTakenAtItsLoadRunsItsModel) {
    for (const bool records : {false, true}) {
        SCOPED_TRACE(records ? "after records" : "straight");
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Electrophoresis));
        ASSERT_EQ(bModelElectrophoresis, 1);
        Run(215);
        Run(213);
        session.dropPendingAnswers();
        const float rmsd = FitControl.fRmsd;
        ASSERT_GT(rmsd, 0) << session.transcriptText();
        const std::string parameterFile = szTmpParamsPath;
        ASSERT_TRUE(std::filesystem::exists(parameterFile));
        if (records) {
            ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        }
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Electrophoresis, true));
        EXPECT_EQ(bModelElectrophoresis, 1);
        EXPECT_EQ(bModelDiscreteSpecies, 1);
        Run(213);
        session.dropPendingAnswers();
        EXPECT_NEAR(FitControl.fRmsd, rmsd, 1e-4 * rmsd);
        std::error_code ignored;
        std::filesystem::remove(parameterFile, ignored);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindAnalysisComesBack, testing::ValuesIn(kKindsOfData),
                         [](const testing::TestParamInfo<DataState>& info) {
                             return DataStateTestName(info.param);
                         });

}  // namespace
