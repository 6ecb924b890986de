// The commands of the outside plotting programs as a user meets them: the
// start-up check of the auxiliary programs, the files written into the
// scratch folder, the recorded command lines, and a missing program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/plot_program_files.h"
#include "app/load_fixture.h"
#include "app/window/plot_programs.h"
#include "app/window/program_paths.h"
#include "app/wiring/loader_hooks.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/arrays.h"
#include "platform/headless/program_start_refusal.h"
#include "plot/main_plots.h"
#include "plot/winplot.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/number_rows.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::MenuItem;
using platform::headless::Event;

// Looks through the menu and its popups at any depth. The id 0 is never found, whatever entries
// carry it, so only real commands can be asked for.
bool InMenu(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if ((item.id == id && id != 0) || InMenu(item.popup, id)) {
            return true;
        }
    }
    return false;
}

// The form in which the numbers go into the command lines and files: Exp(3) is "3.000000e+00". A
// float argument is widened without change, so Exp(6.05f) prints the value the program itself
// holds.
std::string Exp(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%e", v);
    return text;
}

// The order is that of the commands 878 to 883. The lists of commands, flags and expected results
// in the first test are read with the same index.
const char* const kHelpers[] = {"tarvu3dst", "tarvu3dmo", "tarvundf",
                                "tarvundfd", "tarvusas",  "tarvuxel"};

// Scans in the data plot: three scans of 40, 50 and 30 points (6.0 cm on,
// 0.01 cm apart), signal 0.1 scan + r, shown in the order 2, 1, 3; fits
// 0.01 above the data unless asked for none.
class PlotProgramCommands : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        bWizardMessages = 0;
    }
    // The distribution, the scans and the plots are globals that outlive a test. The component
    // count is set to 0 with the freeing, so that nothing later walks a grid that is gone, and the
    // base class is taken down last.
    void TearDown() override {
        FreeGridArrays();
        nKernelComponents = 0;
        DeleteDataPlots();
        LoadFixture::TearDown();
    }
    void MakeHelpers(std::initializer_list<const char*> names) {
        fs::create_directories(szShippedFolder + "bin");
        for (const char* name : names) {
            WriteFile(szShippedFolder + "bin/" + name, "program");
        }
    }
    // PYLIX needs no such check afterwards: its commands look for the file each time they run, so
    // a test can add it between two commands.
    void MakePylix() {
        fs::create_directories(szShippedFolder + "PYLIX");
        WriteFile(szShippedFolder + "PYLIX/PYLIX", "program");
    }
    // Builds the scans by hand in the order a load would need: memory, rows and headers, then the
    // display order, the cell and the limits, and last the grid and the plots made from them. The
    // arrays count from 1.
    void MakeScans(bool fitted = true) {
        const int points[] = {40, 50, 30};
        AllocateScanArrays(3);
        nScans = 3;
        for (int s = 1; s <= 3; ++s) {
            // The list of lengths is an ordinary array counted from 0, the scans count from 1.
            pnPoints[s] = points[s - 1];
            // Each scan has its own length, so each of its six columns is allocated for that
            // length alone.
            for (auto* rows :
                 {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
                (*rows)[s] = vector(1, pnPoints[s]);
            }
            for (int j = 1; j <= pnPoints[s]; ++j) {
                ppRadius[s][j] = 6.0f + 0.01f * static_cast<float>(j - 1);
                // The first point of scan 2 is 0.2 + 6.0 = 6.2 and its fit 6.21. The scans differ
                // in their values, so a file that holds the wrong scan is noticed.
                ppData[s][j] = 0.1f * static_cast<float>(s) + ppRadius[s][j];
                // Without a fit the column is all zeros, which the SVDFR export must tell from a
                // real fit.
                ppFit[s][j] = fitted ? ppData[s][j] + 0.01f : 0.0f;
                ppComponentSignal[s][j] = ppResiduals[s][j] = 0;
                ppThirdColumn[s][j] = 1;
            }
            pScanHeaders[s].cType = 'R';
            pScanHeaders[s].dTime = 1000.0 * s;
            AttachScanViews(s, false);
        }
        // The index is the position on the display and the value the scan. Files numbered by
        // position thus differ from the scan numbers: position 1 is scan 2 and position 2 is scan
        // 1.
        piScanOrder[1] = 2;
        piScanOrder[2] = 1;
        piScanOrder[3] = 3;
        // The cell reaches beyond the data on both sides: the first radius is 6.0 and the longest
        // scan ends at 6.49. The limits 6.05 to 6.25 lie inside even the shortest scan, which ends
        // at 6.29, so no scan is left without fitted points.
        Meniscus.fValue = 5.95f;
        Bottom.fValue = 6.6f;
        FitLeftLim = 6.05f;
        FitRightLim = 6.25f;
        // The radii, the cell and the limits must be in place by now, because the grid, the fit
        // range and the plots are worked out from them.
        BuildCommonRadialGrid();
        ApplyRightFitLimit();
        BuildDataPlots();
        LayoutAndDrawDataPlots();
        ASSERT_TRUE(CurrentPlots.pDataPlot);
        // Leaves the test an empty transcript, so that its counts of boxes and prompts cover its
        // own commands only.
        session.clearTranscript();
    }
    // A distribution of four grid values.
    static void MakeDistribution() {
        // Row 0 holds the grid 1 to 4 and row 1 the values 0.5 to 2.0. The count must match the
        // allocated size, as the exports go by it.
        AllocGridArrays(4);
        nKernelComponents = 4;
        for (int i = 1; i <= 4; ++i) {
            ContiArrays[0][i] = static_cast<float>(i);
            ContiArrays[1][i] = 0.5f * static_cast<float>(i);
        }
    }
    std::vector<Event> Started() const { return session.events(Event::Kind::StartProgram); }

    // As a member it is made before SetUp and destroyed after TearDown, so it spans each change
    // the tests make to the model's globals.
    modeltest::ModelGlobalsGuard modelGuard;
};

// The window's set-up checks the programs once.
TEST_F(PlotProgramCommands, MissingHelperProgramsLoseTheirMenuItems) {
    MakeHelpers({"tarvu3dst", "tarvundfd", "tarvuxel"});
    // The window comes after the files, because its set-up looks for the programs and drops the
    // menu items of those it does not find.
    MakeStartedWindow();
    const int commands[] = {878, 879, 880, 881, 882, 883};
    const std::uint8_t* flags[] = {&bHasTarvu3dst, &bHasTarvu3dmo, &bHasTarvundf,
                                   &bHasTarvundfd, &bHasTarvusas,  &bHasTarvuxel};
    const bool present[] = {true, false, false, true, false, true};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(kHelpers[k]);
        // The flag is compared as a number, so a program that was found must leave exactly 1.
        EXPECT_EQ(*flags[k], present[k]);
        EXPECT_EQ(InMenu(menu().menu(), commands[k]), present[k]);
    }
    EXPECT_EQ(szTarvu3dstPath, szShippedFolder + "bin/tarvu3dst");
    EXPECT_EQ(szTarvuxelPath, szShippedFolder + "bin/tarvuxel");
}

// Fitting limits chosen, the axis from meniscus to bottom, the y range as
// typed, 50 scans asked for with 3 loaded.
TEST_F(PlotProgramCommands, PlotDataAs3dWritesTheScansAndSendsTheLimits) {
    MakeHelpers({"tarvu3dst"});
    CheckPlotHelperPrograms(session.window());
    MakeScans();
    session.answer(IdYes, "show data within fitting limits?")
        .answer(IdYes, "radial axis range from meniscus to bottom?")
        .answer(IdNo, "use current y-axis limits?")
        .enter("0.5")
        .enter("1.5")
        .enter("50");
    Command(878);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[2].text, "#of scans to plot");
    EXPECT_EQ(prompts[2].initial, "3");
    ASSERT_EQ(Started().size(), 1u);
    // After the folder and the number of scans come the fitting limits, the typed y range, the
    // meniscus and bottom for the axis, and the scans to plot. The last is 3 although 50 was
    // typed: it is held to the scans loaded.
    const std::vector<std::string> expected = {
        szTarvu3dstPath, "6248",   szTempFolder, "3",        "1",       Exp(6.05f),
        Exp(6.25f),      Exp(0.5), Exp(1.5),     Exp(5.95f), Exp(6.6f), Exp(3)};
    EXPECT_EQ(Started()[0].argv, expected);
    // Display position 1 is scan 2: 50 rows of radius and data.
    const auto first = ReadNumberRows(szTempFolder + "1.dat");
    // All 50 points are written, not only those within 6.05 to 6.25. The fitting limits reach the
    // plotting program through its command line alone.
    ASSERT_EQ(first.size(), 50u);
    EXPECT_NEAR(first[0][0], 6.0, 1e-6);
    EXPECT_NEAR(first[0][1], 6.2, 1e-6);
    // Position 3 is scan 3, the one with 30 points.
    EXPECT_EQ(ReadNumberRows(szTempFolder + "3.dat").size(), 30u);
    // The times follow the display order too. Scan s has the time 1000 s, so 2, 1, 3 gives 2000,
    // 1000, 3000.
    EXPECT_EQ(ReadFile(szTempFolder + "times.dat"), "2.000000e+03\n1.000000e+03\n3.000000e+03\n");
}

TEST_F(PlotProgramCommands, DataFitResidualsWithAutoYAxisWritesTheFits) {
    MakeHelpers({"tarvundf"});
    CheckPlotHelperPrograms(session.window());
    MakeScans();
    session.answer(IdNo, "show data within fitting limits?")
        .answer(IdNo, "radial axis range from meniscus to bottom?")
        .answer(IdYes, "auto y-axis limits?")
        .enter("2");
    Command(880);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    ASSERT_EQ(Started().size(), 1u);
    const std::vector<std::string> argv = Started()[0].argv;
    ASSERT_EQ(argv.size(), 12u);
    // The automatic y axis is sent as a range from 0 to 0, in the places where typed limits would
    // stand.
    EXPECT_EQ(argv[7], Exp(0));
    EXPECT_EQ(argv[8], Exp(0));
    EXPECT_EQ(argv[11], Exp(2));
    // Position 2 shows scan 1, which has 40 points; its first fitted value is 0.1 + 6.0 + 0.01 =
    // 6.11.
    const auto fit = ReadNumberRows(szTempFolder + "2.fit");
    ASSERT_EQ(fit.size(), 40u);
    EXPECT_NEAR(fit[0][1], 6.11, 1e-6);
}

// Without the program the command does nothing (its menu item is gone);
// without scans it says so.
TEST_F(PlotProgramCommands, AMissingHelperDoesNothingAndNoScansAreSaid) {
    // No helper files were made, so this check clears all six flags. The scans are loaded, so the
    // silence that follows is due to the programs alone.
    CheckPlotHelperPrograms(session.window());
    MakeScans();
    for (const int command : {878, 879, 880, 881, 882, 883}) {
        Command(command);
    }
    EXPECT_TRUE(session.transcript().empty());
    // Now the other way round: the programs are there and the data are gone. The check must be
    // repeated, as the flags still hold the earlier result.
    FreeDataSet();
    DeleteDataPlots();
    MakeHelpers({"tarvu3dst", "tarvu3dmo"});
    CheckPlotHelperPrograms(session.window());
    Command(878);
    Command(879);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "no data are loaded");
    EXPECT_EQ(boxes[1].text, "no data are loaded");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

// The display limits, the movie file chosen (its extension added) and all
// scans in the command line; Cancel in the file dialog starts nothing.
TEST_F(PlotProgramCommands, SedimentationMovieSendsTheChosenFileAndAllScans) {
    MakeHelpers({"tarvu3dmo"});
    CheckPlotHelperPrograms(session.window());
    MakeScans();
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    session.answer(IdNo, "show data within fitting limits?")
        .answer(IdNo, "radial axis range from meniscus to bottom?")
        .answer(IdYes, "use current y-axis limits?")
        .choose({folder + "run7"});
    Command(879);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(session.shownBox("using current display limits in the VELMOR data plot"));
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty()) << "no number of scans is asked";
    const std::vector<Event> dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select filename for movie file");
    EXPECT_EQ(dialogs[0].initial, "sedmovie.avi");
    // For a folder written with a closing separator, parent_path gives the same folder without it,
    // which is the form the dialog's path is compared with.
    EXPECT_EQ(fs::path(dialogs[0].text), fs::path(szDataFolder).parent_path());
    ASSERT_EQ(Started().size(), 1u);
    // With No to the fitting limits and to the meniscus and bottom, the shown x range is sent
    // twice, once as the data limits and once as the axis. The typed name run7 arrives as
    // run7.avi.
    const std::vector<std::string> expected = {szTarvu3dmoPath,
                                               "6248",
                                               szTempFolder,
                                               folder + "run7.avi",
                                               "3",
                                               "1",
                                               Exp(plot.fXMin),
                                               Exp(plot.fXMax),
                                               Exp(plot.fYMin),
                                               Exp(plot.fYMax),
                                               Exp(plot.fXMin),
                                               Exp(plot.fXMax),
                                               Exp(3)};
    EXPECT_EQ(Started()[0].argv, expected);
    EXPECT_EQ(ReadNumberRows(szTempFolder + "2.dat").size(), 40u);

    // All questions are answered this time, so the Cancel falls to the file dialog, the last step
    // before the start.
    session.clearTranscript();
    session.answer(IdYes, "show data within fitting limits?")
        .answer(IdYes, "radial axis range from meniscus to bottom?")
        .answer(IdYes, "use current y-axis limits?")
        .cancel();
    Command(879);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(Started().empty());
}

// A program that cannot be started is said in a box captioned "ERROR".
TEST_F(PlotProgramCommands, AFailedStartIsSaid) {
    MakeHelpers({"tarvuxel"});
    CheckPlotHelperPrograms(session.window());
    WriteFile(folder + "model.bod", "structure");
    session.choose({folder + "model.bod"});
    {
        // Starts are refused only while this object lives. The braces end it before the results
        // are checked.
        const platform::headless::ProgramStartsRefused refused;
        Command(883);
    }
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    // The message must name the program's path, so that the user can see which file failed.
    EXPECT_NE(boxes[0].text.find(szTarvuxelPath), std::string::npos);
    EXPECT_EQ(boxes[0].icon, platform::Icon::Stop);
}

// A c(s,ff0) distribution over s 2, 4, 6 S and f/f0 1.2, 1.8: six grid
// points, M 10..60 kDa, Stokes radius 1.5..9 nm, D 6..1 x 1e-7 cm^2/s.
class SizeShapePlot : public PlotProgramCommands {
  protected:
    // The helper must exist and be checked before the commands run, and the grid is built after
    // the base class has set up its own state.
    void SetUp() override {
        PlotProgramCommands::SetUp();
        MakeHelpers({"tarvusas"});
        CheckPlotHelperPrograms(session.window());
        bModelCsFf0 = 1;
        AllocGridArrays(3);
        nKernelComponents = 3;
        for (int j = 1; j <= 3; ++j) {
            ContiArrays[0][j] = 2.0f * static_cast<float>(j);
        }
        // Six grid points from three s-values and two frictional ratios. n2DComponents must stay
        // the product of the two.
        Alloc2DArrays(6, 2);
        n2DComponents = 6;
        p2DFf0Axis[1] = 1.2f;
        p2DFf0Axis[2] = 1.8f;
        for (int k = 1; k <= 6; ++k) {
            // The s-value changes fastest. For k = 5 the s index is 4 % 3 + 1 = 2 and the ratio
            // index 4 / 3 + 1 = 2, which gives 4 S and 1.8, with 50 kDa, 7.5 nm and 2e-7 cm^2/s.
            p2DS[k] = ContiArrays[0][(k - 1) % 3 + 1];
            p2DFf0[k] = p2DFf0Axis[(k - 1) / 3 + 1];
            p2DMass[k] = 1e4f * static_cast<float>(k);
            p2DRh[k] = 1.5f * static_cast<float>(k);
            // D falls as k grows while M and Rh rise, so the smallest D belongs to the last point
            // and the largest to the first.
            p2DD[k] = 1e-7f * static_cast<float>(7 - k);
            p2DValues[k] = 0.1f * static_cast<float>(k);
        }
    }
};

// Each plot kind asks the ranges of the axes it shows, from the grid's
// defaults, and sends 0 for the others; with a discrete species its point
// is left out of the M, Rh and D ranges.
TEST_F(SizeShapePlot, EachPlotKindAsksAndSendsItsAxes) {
    struct Case {
        const char* name;
        // The switch that selects the plot. Null leaves all four off, which must give s against
        // f/f0, kind 1.
        std::uint8_t* axis;
        bool discrete;
        int kind;
        std::vector<std::string> prompts;
        std::vector<double> limits;  // s, f/f0, M (kDa), Rh (nm), D (1e-7 cm^2/s)
    };
    const std::string s = "s-axis", f = "ff0-axis", m = "M-axis (kDa)", r = "Rh-axis (nm)",
                      d = "D-axis (F)";
    // In the discrete cases the first grid point stands for the species. It has 10 kDa, 1.5 nm and
    // D = 6, so the ranges begin at 20 kDa or 3 nm, or end at 5. The s range stays 2 to 6, since
    // the fourth point has s = 2 as well.
    const Case cases[] = {
        {"s-f/f0", nullptr, false, 1, {s, f}, {2, 6, 1.2, 1.8, 0, 0, 0, 0, 0, 0}},
        {"M-f/f0", &b2DPlotFf0vsM, false, 2, {f, m}, {0, 0, 1.2, 1.8, 10, 60, 0, 0, 0, 0}},
        {"s-R", &b2DPlotRhvsS, false, 3, {s, r}, {2, 6, 0, 0, 0, 0, 1.5, 9, 0, 0}},
        {"s-D", &b2DPlotDvsS, false, 4, {s, d}, {2, 6, 0, 0, 0, 0, 0, 0, 1, 6}},
        {"s-M", &b2DPlotMvsS, false, 5, {s, m}, {2, 6, 0, 0, 10, 60, 0, 0, 0, 0}},
        {"s-M, discrete", &b2DPlotMvsS, true, 5, {s, m}, {2, 6, 0, 0, 20, 60, 0, 0, 0, 0}},
        {"s-R, discrete", &b2DPlotRhvsS, true, 3, {s, r}, {2, 6, 0, 0, 0, 0, 3, 9, 0, 0}},
        {"s-D, discrete", &b2DPlotDvsS, true, 4, {s, d}, {2, 6, 0, 0, 0, 0, 0, 0, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        // The switches are cleared together, because one left from the case before would compete
        // with the one set next.
        b2DPlotMvsS = b2DPlotRhvsS = b2DPlotDvsS = b2DPlotFf0vsM = 0;
        if (c.axis) {
            *c.axis = 1;
        }
        // The two model flags exclude each other, so exactly one of them is on in each case.
        bModelCsFf0 = c.discrete ? 0 : 1;
        bModelCsFf0Discrete = c.discrete ? 1 : 0;
        // Each axis asks for its minimum and its maximum, so a plot of two axes needs four
        // answers.
        for (std::size_t i = 0; i < 2 * c.prompts.size(); ++i) {
            session.enterShown();
        }
        Command(882);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        std::vector<std::string> asked;
        for (const Event& e : session.events(Event::Kind::Prompt)) {
            EXPECT_EQ(e.caption, "PLOT FIT");
            asked.push_back(e.text);
        }
        std::vector<std::string> expectedPrompts;
        for (const std::string& axis : c.prompts) {
            expectedPrompts.push_back("minimum value for " + axis + " in distribution plot");
            expectedPrompts.push_back("maximum value for " + axis + " in distribution plot");
        }
        EXPECT_EQ(asked, expectedPrompts);
        std::vector<std::string> expected = {szTarvusasPath, "6248", szTempFolder,
                                             std::to_string(c.kind), c.discrete ? "1" : "0"};
        for (const double limit : c.limits) {
            // The grid is held in floats, so the expected limit is rounded to float before it is
            // printed and both texts come from the same number.
            expected.push_back(Exp(static_cast<float>(limit)));
        }
        ASSERT_EQ(Started().size(), 1u);
        EXPECT_EQ(Started()[0].argv, expected);
    }
}

// Typed limits go out as typed; the file holds the grid in six columns.
TEST_F(SizeShapePlot, TypedLimitsAndTheDistributionFile) {
    session.enter("1.5").enter("7.5").enter("1").enter("2.5");
    Command(882);
    ASSERT_EQ(Started().size(), 1u);
    const std::vector<std::string> argv = Started()[0].argv;
    // Five leading arguments and the ten limits. The four typed ones are the first limits, at
    // places 5 to 8.
    ASSERT_EQ(argv.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(argv.begin() + 5, argv.begin() + 9),
              (std::vector<std::string>{Exp(1.5), Exp(7.5), Exp(1), Exp(2.5)}));
    const auto rows = ReadNumberRows(szTempFolder + "sasdist.dat");
    ASSERT_EQ(rows.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        // The columns are s, M, f/f0, D, Rh and the value, in the units of the arrays: M is 10000
        // for the first point, while the command line has it in kDa.
        const std::vector<double> row = {p2DS[k], p2DMass[k], p2DFf0[k],
                                         p2DD[k], p2DRh[k],   p2DValues[k]};
        ASSERT_EQ(rows[k - 1].size(), 6u);
        for (std::size_t c = 0; c < 6; ++c) {
            EXPECT_FLOAT_EQ(static_cast<float>(rows[k - 1][c]), static_cast<float>(row[c]));
        }
    }
}

// Cancel starts nothing; without a c(s,ff0) model nothing is asked or
// written.
TEST_F(SizeShapePlot, CancelOrAnotherModelStartsNothing) {
    // Cancel comes at the second prompt. The file must not be there afterwards, so the writing has
    // to wait until the ranges are all known.
    session.enterShown().cancel();
    Command(882);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(fs::exists(szTempFolder + "sasdist.dat"));

    bModelCsFf0 = 0;
    session.clearTranscript();
    Command(882);
    EXPECT_TRUE(session.transcript().empty());
    // The export refuses by itself as well, so it does not depend on the command's check of the
    // model.
    EXPECT_FALSE(ExportSizeShapeDistribution());
    EXPECT_FALSE(fs::exists(szTempFolder + "sasdist.dat"));
}

TEST_F(PlotProgramCommands, TriangulatedStructureSendsTheChosenFile) {
    MakeHelpers({"tarvuxel"});
    CheckPlotHelperPrograms(session.window());
    WriteFile(folder + "model.bod", "structure");
    session.choose({folder + "model.bod"});
    // No scans are loaded: this command needs only the structure file, and it sends neither the
    // scratch folder nor any limits.
    Command(883);
    const std::vector<Event> dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select filename for movie file");
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(Started()[0].argv,
              (std::vector<std::string>{szTarvuxelPath, "6248", folder + "model.bod"}));
}

// Goes through the conditions one at a time: first no distribution, then a distribution without
// the program, then both. Only the last may start anything.
TEST_F(PlotProgramCommands, PylixDistributionPlot) {
    MakeScans();
    Command(899);
    EXPECT_TRUE(session.shownBox("no continuous distribution has been calculated"))
        << "no distribution, nothing written or started";
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::StartProgram).empty());
    // The scratch file must be absent, so the distribution is checked before anything is written.
    EXPECT_FALSE(fs::exists(szTempFolder + "dist.txt"));

    MakeDistribution();
    Command(899);
    EXPECT_TRUE(
        session.shownBox("Can't seem to find PYLIX executable at " + PylixPath() + " - Sorry!"));
    EXPECT_TRUE(Started().empty());

    MakePylix();
    session.clearTranscript();
    Command(899);
    ASSERT_EQ(Started().size(), 1u);
    const std::string dist = szTempFolder + "dist.txt";
    EXPECT_EQ(Started()[0].argv, (std::vector<std::string>{PylixPath(), "--cofs", dist}));
    // The command line is also left in a file, as one text with spaces between the parts.
    EXPECT_EQ(ReadFile(szTempFolder + "lastcommand.txt"), PylixPath() + " --cofs " + dist);
    // One row for each grid value with its c(s), closed by a row of -999.999 that marks the end.
    EXPECT_EQ(ReadFile(dist),
              "1.000000e+00 5.000000e-01\n2.000000e+00 1.000000e+00\n"
              "3.000000e+00 1.500000e+00\n4.000000e+00 2.000000e+00\n-999.999 -999.999\n");
}

// Light-scattering grids hold log10 of a radius in m: the file has log10 nm.
TEST_F(PlotProgramCommands, LightScatteringDistributionsAreWrittenInNanometres) {
    MakeDistribution();
    // The flag is on only during the export, which reads it to decide on the conversion.
    bDlsData = 1;
    ASSERT_EQ(ExportDistribution(false), 1);
    bDlsData = 0;
    const auto rows = ReadNumberRows(szTempFolder + "dist.dat");
    ASSERT_EQ(rows.size(), 4u);
    // A metre is 1e9 nanometres, so 9 is added to the logarithm: the grid values 1 and 4 become 10
    // and 13.
    EXPECT_NEAR(rows[0][0], 10.0, 1e-6);
    EXPECT_NEAR(rows[3][0], 13.0, 1e-6);
}

// Blocks of unequal length are padded with zeros; without a fit the fit
// column is the data + 0.001.
TEST_F(PlotProgramCommands, SvdfrDataPadsTheBlocksAndStandsInForAMissingFit) {
    // Each pass makes its own scans and frees them at the end, because MakeScans allocates the
    // arrays anew.
    for (const bool fitted : {true, false}) {
        SCOPED_TRACE(fitted ? "fitted" : "no fit");
        MakeScans(fitted);
        ASSERT_EQ(ExportSvdfrData(), 3);
        const auto rows = ReadNumberRows(szTempFolder + "svdfrdata.dat");
        int longest = 0;
        for (int s = 1; s <= 3; ++s) {
            // Only points within the fit range are exported, and the longest of these ranges sets
            // the least number of rows the file must have.
            longest = std::max(longest, piFitLast[s] - piFitFirst[s] + 1);
        }
        ASSERT_GE(static_cast<int>(rows.size()), longest);
        for (const auto& row : rows) {
            // Three columns come first and each of the three scans adds three: radius, data and
            // fit. Scan block p therefore begins at column 3 p.
            ASSERT_EQ(row.size(), 12u);
        }
        for (int p = 1; p <= 3; ++p) {
            // The blocks stand in display order, so block 1 is compared with scan 2.
            const int s = piScanOrder[p];
            const int m = piFitLast[s] - piFitFirst[s] + 1;
            const int k = piFitFirst[s];
            EXPECT_NEAR(rows[0][3 * p], ppRadius[s][k], 1e-6);
            EXPECT_NEAR(rows[0][3 * p + 1], ppData[s][k], 1e-6);
            EXPECT_NEAR(rows[0][3 * p + 2], ppData[s][k] + (fitted ? 0.01 : 0.001), 1e-6);
            // The rows after a scan's last fitted point are padding. The fit column is 0 there
            // too, even without a fit: the added 0.001 belongs to real points only.
            for (std::size_t i = m; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i][3 * p], 0);
                EXPECT_EQ(rows[i][3 * p + 2], 0);
            }
        }
        FreeDataSet();
        DeleteDataPlots();
    }
}

TEST_F(PlotProgramCommands, PylixDataFitResidualsAndTheCombinedCommand) {
    MakeScans();
    // PYLIX has not been made yet, so this first try must end in the box. Its text says script
    // where the distribution command says executable.
    Command(900);
    EXPECT_TRUE(
        session.shownBox("Can't seem to find PYLIX script at " + PylixPath() + " - Sorry!"));
    MakePylix();
    session.clearTranscript();
    MakeDistribution();
    // The combined command offers c(s) only with a continuous model and a distribution, so both
    // are set before it runs.
    bModelContinuous = 1;
    session.answer(IdYes, "PYLIX for data, fit, and residuals?").answer(IdYes, "PYLIX for c(s)?");
    Command(901);
    bModelContinuous = 0;
    // One start for each Yes, in the order of the questions: the scans first, then the
    // distribution.
    ASSERT_EQ(Started().size(), 2u);
    EXPECT_EQ(Started()[0].argv,
              (std::vector<std::string>{PylixPath(), "--svdfr", szTempFolder + "svdfrdata.dat"}));
    EXPECT_EQ(Started()[1].argv[1], "--cofs");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// Equilibrium data go to PYLIX in blocks closed by their markers; noise
// that is not fitted is written as "0 nan".
TEST_F(PlotProgramCommands, EquilibriumDataAreWrittenInMarkedBlocks) {
    MakeScans();
    MakePylix();
    // The flag alone changes what command 900 writes and the option it sends: --sedfr here in
    // place of --svdfr.
    bEquilibriumData = 1;
    Command(900);
    bEquilibriumData = 0;
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(Started()[0].argv[1], "--sedfr");
    std::ifstream file(szTempFolder + "SEdata.dat");
    std::vector<std::string> markers;
    std::string line;
    int values = 0;
    while (std::getline(file, line)) {
        // The written values are positive, so a leading minus is enough to know a marker. The line
        // "0 nan" has none and is named separately.
        if (line[0] == '-' || line == "0 nan") {
            markers.push_back(line);
        } else {
            ++values;
        }
    }
    // Three markers close the parts of each of the three scans, followed by the two noise blocks.
    // Each noise block has its opening marker, the line for noise that was not fitted, and its
    // closing marker.
    const std::vector<std::string> expected = {"-666.666 -666.666",
                                               "-777.777 -777.777",
                                               "-999.999 -999.999",
                                               "-666.666 -666.666",
                                               "-777.777 -777.777",
                                               "-999.999 -999.999",
                                               "-666.666 -666.666",
                                               "-777.777 -777.777",
                                               "-999.999 -999.999",
                                               "-1001 -1001",
                                               "0 nan",
                                               "-1010 -1010",
                                               "-1100 -1100",
                                               "0 nan",
                                               "-1110 -1110"};
    EXPECT_EQ(markers, expected);
    int fitted = 0;
    for (int s = 1; s <= 3; ++s) {
        fitted += piFitLast[s] - piFitFirst[s] + 1;
    }
    // Each fitted point gives two lines. Points outside the fit range must not be written, or the
    // count would be too high.
    EXPECT_EQ(values, 2 * fitted);
}

}  // namespace
