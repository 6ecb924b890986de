// s and M through a run: the increasing and moving series of discrete fits
// on scans of one species (4.4 S, 6.0e-7 cm^2/s, 50000 rpm), each set
// started from a measured profile; the sets they fit, the files they write
// and what they leave behind.
#include "distributions/time_dependence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "data/file_list.h"
#include "data/initial_profile.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_hooks.h"
#include "platform/replace_file.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

namespace fs = std::filesystem;
using fittest::kTrueD;
using fittest::kTrueS;

struct Row {
    double x, y;
};

std::vector<Row> ReadRows(const fs::path& path) {
    std::vector<Row> rows;
    std::ifstream file(path);
    Row r{};
    while (file >> r.x >> r.y) {
        rows.push_back(r);
    }
    return rows;
}

class TimeDependence : public fittest::FitDriverFixture {
  protected:
    void SetUp() override {
        FitDriverFixture::SetUp();
        folder_ = szLastDialogFolder;
        szLastDialogFolder = session.tempFolder() + "/timedep/";
        fs::create_directories(szLastDialogFolder);
        FreeInitialProfile();
        tolerance_ = FitControl.fRestartTolerance;
        scansPerSet_ = nTimeDepScansPerSet;
        GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
    }
    void TearDown() override {
        FreeTimeDependenceArrays();
        FreeInitialProfile();
        FitControl.fRestartTolerance = tolerance_;
        nTimeDepScansPerSet = scansPerSet_;
        szLastDialogFolder = folder_;
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
        bFirstScanIsInitialProfile = 0;
        bRmsdScanRange = 0;
        LammSolverState.bFaxenApproximation = 0;
        FitDriverFixture::TearDown();
    }

    // Noise-free scans 1200 s apart from 3000 s on, points every 0.003 cm,
    // fitted up to 7.15 cm; the first is the measured initial profile.
    void MakeScansFromFirstProfile(int scans) {
        Run run;
        for (int i = 1; i <= scans; ++i) {
            run.times.push_back(ScanTimeOf(i));
        }
        run.dr = 0.003;
        run.fitRight = 7.15f;
        MakeTruth(run);
        FitControl.fBottomMin = 7.16f;
        bExpInitialDist = 1;
        bConstantInitialDist = 0;
        ASSERT_TRUE(InitialProfileFromFirstScan());
    }
    static double ScanTimeOf(int i) { return 3000.0 + 1200.0 * (i - 1); }

    // Species 1 with its loading fixed at the truth, s and M (or D) floated
    // from the start values.
    static void FloatSAndMOrD(float mOrD, float s) {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        SetSpecies(1, 1.0f, mOrD, s);
        DiscreteSpecies.pSFloated[1] = DiscreteSpecies.pMOrDFloated[1] = 1;
        CollectModelParams();
    }

    fs::path File(const char* name) const { return fs::path(szLastDialogFolder) / name; }

    // Each simulation of the fits: the rmsd's scan range and the time of the
    // profile the simulation started from.
    void RecordSets() {
        FitWindowHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) {
            if (text == " --> SimplexSim DONE" && bRmsdScanRange) {
                recorded.insert({{iRmsdFirstScan, iRmsdLastScan}, InitialProfileHeader.dTime});
            }
        };
    }

    std::set<std::pair<std::pair<int, int>, double>> recorded;

  private:
    std::string folder_;
    float tolerance_ = 0;
    int scansPerSet_ = 0;
};

// Six noise-free scans, the first the initial profile, M and s floated: every
// set gives s within 1 % of the truth and M within 5 % of M = s RT / (D (1 -
// vbar rho)); the series leaves the start values, the first scan as the
// initial profile and the simplex tolerance 0.001 behind.
TEST_F(TimeDependence, TheIncreasingSeriesFindsSAndMOfTheSpecies) {
    MakeScansFromFirstProfile(6);
    FitControl.bParamsAsM = 1;
    const double rt = double(fRT);
    const double mass = kTrueS * 1e-13 * rt / (kTrueD * 1e-7 * (1 - double(SolutionParams.fVRho)));
    FloatSAndMOrD(float(0.85 * mass), 4.0f);
    const ModelParamsRecord start = ModelParams;
    FitControl.bSaveTmpParams = 0;

    ASSERT_TRUE(FitTimeDependenceIncreasingSets(nullptr));

    const std::vector<Row> s = ReadRows(File("S(t).dat"));
    const std::vector<Row> m = ReadRows(File("MW(t).dat"));
    ASSERT_EQ(s.size(), 5u);
    ASSERT_EQ(m.size(), 5u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(s[i].x, ScanTimeOf(int(i) + 2));
        EXPECT_EQ(m[i].x, s[i].x);
        EXPECT_NEAR(s[i].y, kTrueS, 0.01 * kTrueS);
        EXPECT_NEAR(m[i].y, mass, 0.05 * mass);
    }
    for (int k = 1; k <= ModelParamsRecord::kSlots; ++k) {
        EXPECT_EQ(ModelParams.pValue[k], start.pValue[k]) << k;
    }
    EXPECT_EQ(DiscreteSpecies.pS[1], 4.0f);
    EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.001f);
    EXPECT_EQ(FitControl.bSaveTmpParams, 0);
    EXPECT_EQ(bRmsdScanRange, 0);
    EXPECT_EQ(bFirstScanIsInitialProfile, 1);
    EXPECT_EQ(InitialProfileHeader.dTime, pScanHeaders[1].dTime);
}

// With 10 scans and sets of 4 the moving series fits 1-2, 1-3, 1-4, then
// 1-5, 2-6, ..., 6-10, each sliding set from the profile of its first scan,
// nine rows at the mean times of each set's ends. A model in D writes D into
// the "MW" file. (Lamm solutions as the data and boundaries in closed form
// as the fits keep the fits quick.)
TEST_F(TimeDependence, TheMovingSeriesGrowsThenSlidesAndWritesD) {
    MakeScansFromFirstProfile(10);
    LammSolverState.bFaxenApproximation = 1;
    FloatSAndMOrD(5.0f, 4.0f);
    nTimeDepScansPerSet = 4;
    RecordSets();

    ASSERT_TRUE(FitTimeDependenceMovingSets(nullptr));

    std::set<std::pair<std::pair<int, int>, double>> expected;
    for (int i = 2; i <= 4; ++i) {
        expected.insert({{1, i}, ScanTimeOf(1)});
    }
    for (int i = 1; i <= 6; ++i) {
        expected.insert({{i, i + 4}, ScanTimeOf(i)});
    }
    EXPECT_EQ(recorded, expected);
    const std::vector<Row> m = ReadRows(File("MWdcdt.dat"));
    const std::vector<Row> s = ReadRows(File("Sdcdt.dat"));
    ASSERT_EQ(m.size(), 9u);
    ASSERT_EQ(s.size(), 9u);
    for (int i = 1; i <= 9; ++i) {
        const int first = i <= 3 ? 1 : i - 3;
        EXPECT_DOUBLE_EQ(m[std::size_t(i - 1)].x, 0.5 * (ScanTimeOf(first) + ScanTimeOf(i + 1)))
            << i;
        EXPECT_DOUBLE_EQ(s[std::size_t(i - 1)].x, m[std::size_t(i - 1)].x) << i;
        // A diffusion coefficient (1e-7 cm^2/s), not a molar mass (some 66000).
        EXPECT_GT(m[std::size_t(i - 1)].y, 0.0) << i;
        EXPECT_LT(m[std::size_t(i - 1)].y, 100.0) << i;
    }
    EXPECT_FALSE(fs::exists(File("MW(t).dat")));
    EXPECT_EQ(bFirstScanIsInitialProfile, 1);
    EXPECT_EQ(InitialProfileHeader.dTime, pScanHeaders[1].dTime);
}

TEST_F(TimeDependence, TwoScansGiveOneRowPerFile) {
    MakeScansFromFirstProfile(2);
    LammSolverState.bFaxenApproximation = 1;
    FloatSAndMOrD(5.0f, 4.0f);
    ASSERT_TRUE(FitTimeDependenceIncreasingSets(nullptr));
    EXPECT_EQ(ReadRows(File("MW(t).dat")).size(), 1u);
    EXPECT_EQ(ReadRows(File("S(t).dat")).size(), 1u);
}

// A full disk: both files are said not written, and none is left behind.
TEST_F(TimeDependence, AFailedWriteIsSaid) {
    // The files are named after the series that writes them: an increasing
    // one, as a series of two scans runs it.
    MakeScansFromFirstProfile(2);
    FloatSAndMOrD(5.0f, 4.0f);
    ASSERT_TRUE(FitTimeDependenceIncreasingSets(nullptr));
    fs::remove(File("MW(t).dat"));
    fs::remove(File("S(t).dat"));
    session.clearTranscript();
    std::vector<float> t{0, 2400, 3600}, m{0, 6.1f, 5.9f}, s{0, 4.4f, 4.41f};
    {
        platform::FailingWritesForTests full(4);
        EXPECT_FALSE(WriteTimeDependenceFiles(t.data(), m.data(), s.data(), 2));
    }
    EXPECT_TRUE(session.shownBox("could not open " + File("MW(t).dat").string()));
    EXPECT_TRUE(fs::is_empty(szLastDialogFolder));
    EXPECT_TRUE(WriteTimeDependenceFiles(t.data(), m.data(), s.data(), 2));
    const std::vector<Row> rows = ReadRows(File("S(t).dat"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(float(rows[1].y), 4.41f);
}

// A set size outside 1..scans, or fewer than two scans: a message, no fit,
// no file, nothing changed.
TEST_F(TimeDependence, ImpossibleSeriesAreRefusedWithAMessage) {
    const struct {
        int scans;
        int perSet;
        bool moving;
        const char* message;
    } cases[] = {
        {5, 0, true, "number of scans per set must be from 1 to 5"},
        {5, 12, true, "number of scans per set must be from 1 to 5"},
        {1, 4, true, "needs at least two scans"},
        {1, 4, false, "needs at least two scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        MakeScansFromFirstProfile(c.scans);
        FloatSAndMOrD(5.0f, 4.0f);
        nTimeDepScansPerSet = c.perSet;
        FitControl.fRestartTolerance = 0.01f;
        session.clearTranscript();
        const bool ran = c.moving ? FitTimeDependenceMovingSets(nullptr)
                                  : FitTimeDependenceIncreasingSets(nullptr);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(session.shownBox(c.message));
        EXPECT_EQ(TimeDependenceResultsView().n, 0);
        EXPECT_FALSE(DrawTimeDependencePlot());
        EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.01f);
        EXPECT_TRUE(fs::is_empty(szLastDialogFolder));
        FreeDataSet();
    }
}

}  // namespace
