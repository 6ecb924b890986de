// Each kind of data keeps its own analysis, from the program's start-up: a
// kind's analysis comes back as it was left, whatever was done with another
// kind in between, and its Run gives the first Run again bit for bit. Beside
// it, the list of what an analysis is, checked against the table of every
// global the program's headers declare, so that a global added later is
// either part of the analysis or named as not part of it with its reason.
#include "app/commands/kind_analysis.h"

#include <gtest/gtest.h>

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
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "app/fit_limit_drag.h"
#include "app/sigmoid_scans.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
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

// The globals of the analysis that hold what the files say beside the
// user's choices: they may differ between two sets of files of one kind.
const std::set<std::string> kHoldWhatTheFilesSay = {
    "SolutionParams", "fRT",    "dSignalPerConc", "FitControl", "bFitRINoise",
    "Meniscus",       "Bottom", "ModelParams",    "FitLeftLim", "FitRightLim"};

class KindAnalysisAfterADetour : public FilesOfEveryKind,
                                 public testing::WithParamInterface<DataState> {};

// A kind's files loaded and another model chosen; then, after a detour
// through every other kind, other files of the kind and the same files
// again: what the files say is what a load of them straight after the kind's
// files gives, what the user chose is what was left.
TEST_P(KindAnalysisAfterADetour, TakesWhatTheFilesSayAndGivesBackWhatTheUserChose) {
    const DataState kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, false));
    ASSERT_NO_FATAL_FAILURE(Do(Action::OtherModel, kind));
    ASSERT_NO_FATAL_FAILURE(LoadFiles(kind, true));
    const FilesSay otherStraight = FilesSay::Now();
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
    EXPECT_NEAR(otherStraight.temperature,
                (kind == DataState::LightScattering ? kOtherDlsCelsius : kOtherCelsius) + 273.15,
                1e-3);

    for (const bool other : {true, false}) {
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
        for (const std::string& changed : chosen.Changed()) {
            EXPECT_TRUE(other && kHoldWhatTheFilesSay.count(changed))
                << changed << " is not what was left";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindAnalysisAfterADetour, testing::ValuesIn(kKindsOfData),
                         [](const testing::TestParamInfo<DataState>& info) {
                             return DataStateTestName(info.param);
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
