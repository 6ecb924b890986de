// The sedimenting co-solute of the inhomogeneous solvent, shown and saved by
// the global solvers in the program as it starts. A species run from a
// measured initial profile (here the loading profile Generate leaves) takes
// the fixed-grid or the moving-hat solver; with "plot cosolute data" on, each later scan's
// co-solute profile is drawn over the data plot in blue, and with "save
// cosolute data" on it is written into the program's temp folder under the
// scan's own file name, with the description "component 2" and the scan's
// time, holding the co-solute's profile: the amount it was loaded with, and
// at the first scan the plateau of its loading diluted radially.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/scan_file.h"
#include "lamm/cosolute_gradient.h"
#include "lamm/solvent_gradient_factors.h"
#include "numerics/arrays.h"
#include "platform/canvas.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/generate_single_script.h"

namespace {

constexpr double kGeneratedRpm = 50000;
constexpr double kCosoluteLoading = 1.5;  // mol/l of the co-solute
constexpr double kCosoluteS = 0.5;        // S
constexpr int kCosoluteNodes = 200;
constexpr int kGeneratedScans = 4;  // 600 s apart

// A scan file as written: its description, time and points.
struct CosoluteScanFile {
    std::string description;
    double time = 0;
    std::vector<double> r, c;
};

CosoluteScanFile ReadCosoluteScanFile(const std::string& path) {
    CosoluteScanFile scan;
    std::ifstream in(path);
    std::getline(in, scan.description);
    std::string header;
    std::getline(in, header);
    std::istringstream fields(header);
    std::string type;
    double cell = 0, temperature = 0, rpm = 0;
    fields >> type >> cell >> temperature >> rpm >> scan.time;
    double r = 0, c = 0;
    while (in >> r >> c) {
        scan.r.push_back(r);
        scan.c.push_back(c);
        std::string rest;
        std::getline(in, rest);
    }
    return scan;
}

// ∫ c r dr of a profile linear between its points (exact for the
// finite-element profile the solvers keep).
double AmountOfProfile(const CosoluteScanFile& s) {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < s.r.size(); ++i) {
        const double h = s.r[i + 1] - s.r[i];
        sum +=
            h / 6 * (s.c[i] * (2 * s.r[i] + s.r[i + 1]) + s.c[i + 1] * (s.r[i] + 2 * s.r[i + 1]));
    }
    return sum;
}

// The value at the point nearest to r.
double ValueNearRadius(const CosoluteScanFile& s, double r) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < s.r.size(); ++i) {
        if (std::fabs(s.r[i] - r) < std::fabs(s.r[best] - r)) {
            best = i;
        }
    }
    return s.c[best];
}

class CosoluteDisplayAtStartup : public GenerateAtStartupFixture {
  protected:
    void TearDown() override {
        FreeCosoluteArrays();
        FreeSolventGradientFactors();
        GenerateAtStartupFixture::TearDown();
    }

    // Generate Single of one species (4.4 S, 6e-7 cm^2/s) at 50000 rpm,
    // points every 0.005 cm, no acceleration phase, without noise.
    void GenerateScans() {
        Command(198);
        session.answer(platform::IdNo, "Fit with M and s");
        generatescript::AnswerSingleSettings(session, "0.005", "600",
                                             std::to_string(kGeneratedScans), "0")
            .dialog([](platform::Transfer& record) {
                ParamsState(record, 401) = true;
                ParamsText(record, 405) = "0.5";
                ParamsText(record, 406) = "6";
                ParamsText(record, 407) = "4.4";
            })
            .choose({folder + "0000x.ra0"});
        Command(214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, kGeneratedScans);
    }

    // The Lamm-equation options: the measured initial profile, the
    // fixed-grid or the moving-hat solver.
    void UseInitialScanAndSolver(bool movingHat) {
        session.dialog([movingHat](platform::Transfer& r) {
            LammField(r, 630).checked = true;
            LammField(r, 622).checked = false;
            LammField(r, 624).checked = !movingHat;
            LammField(r, 625).checked = movingHat;
        });
        session.answer(platform::IdNo, "save new parameters as default?");
        Command(611);
        ASSERT_EQ(bExpInitialDist, 1);
        ASSERT_EQ(bMovingHat, movingHat ? 1 : 0);
    }

    // The dynamic gradient of an ideal co-solute (0.5 S, 1e-5 cm^2/s) at
    // 1.5 mol/l on 200 points, in a solvent of water's density and
    // viscosity, plotted and saved as asked.
    void SwitchOnCosolute(bool plot, bool save) {
        std::ofstream(szDensityFile) << "0.99823\n";
        std::ofstream(szViscosityFile) << "1\n";
        session.dialog([plot, save](platform::Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, 840).checked = false;
            DensgradField(r, 844).checked = true;
            DensgradField(r, 846).text = "1.5";
            DensgradField(r, 863).checked = true;
            DensgradField(r, 847).checked = false;
            DensgradField(r, 864).text = "0.5";
            DensgradField(r, 865).text = "100";
            DensgradField(r, 851).text = std::to_string(kCosoluteNodes);
            DensgradField(r, 852).checked = plot;
            DensgradField(r, 853).checked = save;
        });
        Command(kInhomogeneousSolventCommand);
        ASSERT_EQ(bInhomogeneousSolvent, 1);
        ASSERT_EQ(SolventGradientParams.bCosoluteActive, 1);
    }

    // Curves drawn straight into the window in pure blue since the
    // transcript was cleared: each drawing with more than ten line segments
    // in that pen.
    int BlueCurves() {
        int curves = 0;
        for (const auto& drawing : session.window().directDrawing()) {
            bool blue = false;
            int segments = 0;
            for (const auto& op : drawing->ops()) {
                if (const auto* pen = std::get_if<platform::op::SetPen>(&op)) {
                    blue = pen->pen.color == platform::rgb(0, 0, 255);
                } else if (std::holds_alternative<platform::op::LineTo>(op) && blue) {
                    ++segments;
                }
            }
            curves += segments > 10 ? 1 : 0;
        }
        return curves;
    }

    // The solvers that carry the co-solute: the per-species solver of a run
    // from a constant loading, whose files are numbered by the scan's place
    // in time, and the fixed-grid and moving-hat solvers of a run from a
    // measured initial profile, whose files take the scan's own name.
    enum class Solver { PerSpecies, FixedGrid, MovingHat };
    void RunShowsAndSaves(Solver solver);

    // The first scan (place in time) the run simulates: after Generate the
    // global solvers start from the loading profile it leaves as the
    // measured one, and so simulate every scan, as the per-species solver
    // does.
    static int FirstSimulated(Solver solver) {
        return solver == Solver::PerSpecies ? 1 : iFirstSimulatedScan;
    }
    static int SimulatedScans(Solver solver) { return nScans - FirstSimulated(solver) + 1; }

    // The co-solute's file of the scan at place p in time.
    static std::string SavedPath(Solver solver, int p) {
        return szTempFolder + (solver == Solver::PerSpecies ? "comp2_" + std::to_string(p) + ".r00"
                                                            : ppFileNames[piScanOrder[p]]);
    }
    static void RemoveSaved(Solver solver) {
        for (int p = 1; p <= nScans; ++p) {
            std::filesystem::remove(SavedPath(solver, p));
        }
    }
};

// A Run on each solver with both options on: one blue co-solute curve per
// simulated scan, and one file per simulated scan holding the co-solute.
void CosoluteDisplayAtStartup::RunShowsAndSaves(Solver solver) {
    GenerateScans();
    if (solver != Solver::PerSpecies) {
        UseInitialScanAndSolver(solver == Solver::MovingHat);
    }
    SwitchOnCosolute(true, true);
    RemoveSaved(solver);
    session.clearTranscript();
    session.window().clearDirectDrawing();
    Command(213);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_GE(SimulatedScans(solver), 2);
    EXPECT_EQ(BlueCurves(), SimulatedScans(solver));
    const double m = Meniscus.fValue, b = Bottom.fValue;
    for (int p = FirstSimulated(solver); p <= nScans; ++p) {
        SCOPED_TRACE(p);
        const std::string path = SavedPath(solver, p);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const CosoluteScanFile written = ReadCosoluteScanFile(path);
        EXPECT_NE(written.description.find("component 2"), std::string::npos);
        EXPECT_NEAR(written.time, pScanHeaders[piScanOrder[p]].dTime, 1.0);
        ASSERT_EQ(written.r.size(), static_cast<std::size_t>(kCosoluteNodes));
        EXPECT_NEAR(written.r.front(), m, 1e-5);
        EXPECT_NEAR(written.r.back(), b, 1e-5);
        // Nothing is lost or made: the loading's amount, to float rounding
        // and the solver's conservation.
        EXPECT_NEAR(AmountOfProfile(written) / (kCosoluteLoading * (b * b - m * m) / 2), 1, 2e-4);
    }
    // At the first simulated scan the middle of the cell holds the loading
    // diluted by e^(-2 s w^2 t): by 600 s the boundary has left the meniscus
    // by s w^2 t m = 0.005 cm and diffusion spread 0.11 cm.
    const int first = FirstSimulated(solver);
    const double omega = kGeneratedRpm * M_PI / 30;
    const double plateau = kCosoluteLoading * std::exp(-2 * kCosoluteS * 1e-13 * omega * omega *
                                                       pScanHeaders[piScanOrder[first]].dTime);
    EXPECT_NEAR(ValueNearRadius(ReadCosoluteScanFile(SavedPath(solver, first)), 0.5 * (m + b)),
                plateau, 1e-4 * kCosoluteLoading);
    EXPECT_LT(plateau, kCosoluteLoading * (1 - 1e-3));
}

TEST_F(CosoluteDisplayAtStartup, PerSpeciesSolverDrawsAndSavesTheCosolute) {
    RunShowsAndSaves(Solver::PerSpecies);
}

TEST_F(CosoluteDisplayAtStartup, FixedGridSolverDrawsAndSavesTheCosolute) {
    RunShowsAndSaves(Solver::FixedGrid);
}

TEST_F(CosoluteDisplayAtStartup, MovingHatSolverDrawsAndSavesTheCosolute) {
    RunShowsAndSaves(Solver::MovingHat);
}

// The save option goes with the display option: the curves without it,
// nothing at all with the save option alone, curves and files with both.
TEST_F(CosoluteDisplayAtStartup, TheGlobalSolversSaveOnlyWhatTheyDisplay) {
    GenerateScans();
    UseInitialScanAndSolver(false);
    const struct {
        bool plot, save, drawn, saved;
    } cases[] = {{false, false, false, false},
                 {true, false, true, false},
                 {false, true, false, false},
                 {true, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("plot ") + (c.plot ? "on" : "off") + ", save " +
                     (c.save ? "on" : "off"));
        SwitchOnCosolute(c.plot, c.save);
        RemoveSaved(Solver::FixedGrid);
        session.clearTranscript();
        session.window().clearDirectDrawing();
        Command(213);
        EXPECT_EQ(BlueCurves(), c.drawn ? SimulatedScans(Solver::FixedGrid) : 0);
        EXPECT_EQ(std::filesystem::exists(SavedPath(Solver::FixedGrid, nScans)), c.saved);
    }
}

// Scans loaded from the temp folder itself keep their data: the co-solute's
// files, which would take their names, are not written there.
TEST_F(CosoluteDisplayAtStartup, ScansInTheTempFolderAreNotReplaced) {
    folder = szTempFolder;
    GenerateScans();
    UseInitialScanAndSolver(false);
    SwitchOnCosolute(true, true);
    std::vector<std::string> before;
    for (int k = 1; k <= nScans; ++k) {
        std::ifstream in(szTempFolder + ppFileNames[k]);
        before.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(before.back().empty()) << ppFileNames[k];
    }
    Command(213);
    EXPECT_EQ(BlueCurves(), SimulatedScans(Solver::FixedGrid));
    for (int k = 1; k <= nScans; ++k) {
        std::ifstream in(szTempFolder + ppFileNames[k]);
        const std::string after{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_TRUE(after == before[k - 1])
            << ppFileNames[k] << " now begins " << after.substr(0, after.find('\n'));
    }
}

// A scan added from the temp folder to a set of another folder keeps its
// data as well: the co-solute's file of its name is not written over it.
TEST_F(CosoluteDisplayAtStartup, AScanAddedFromTheTempFolderIsNotReplaced) {
    GenerateScans();
    // The last generated scan again, 600 s later, in the temp folder.
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    ASSERT_EQ(ReadScanFile((folder + ppFileNames[piScanOrder[nScans]]).c_str(), &header, &n,
                           &radius, &signal, &third, nullptr, 0),
              1);
    header.dRecordedTime += 600;
    header.dW2t *= (header.dRecordedTime) / (header.dRecordedTime - 600);
    const std::string added = szTempFolder + "00099.ra0";
    ASSERT_TRUE(WriteScanFile(added.c_str(), n, radius, signal, third, "added", 1, &header));
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    free_vector(third, 1, n);
    session.choose({added});
    Command(226);
    ASSERT_EQ(nScans, kGeneratedScans + 1) << session.transcriptText();
    ASSERT_EQ(ppFilePaths[piScanOrder[nScans]], added);
    UseInitialScanAndSolver(false);
    SwitchOnCosolute(true, true);
    std::ifstream in(added);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    session.clearTranscript();
    session.window().clearDirectDrawing();
    Command(213);
    EXPECT_EQ(BlueCurves(), SimulatedScans(Solver::FixedGrid));
    std::ifstream again(added);
    const std::string after{std::istreambuf_iterator<char>(again),
                            std::istreambuf_iterator<char>()};
    EXPECT_TRUE(after == before) << added << " now begins " << after.substr(0, after.find('\n'));
    std::filesystem::remove(added);
}

}  // namespace
