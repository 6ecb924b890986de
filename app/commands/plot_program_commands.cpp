// The Plot menu's commands for the outside plotting programs: the auxiliary
// programs of the "bin" folder (878-883) and the plotting
// program PYLIX (899, 900, 901). Each writes the files the program reads
// into the scratch folder and starts the program on them without waiting.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/plot_program_files.h"
#include "app/dialogs/yes_no_question.h"
#include "app/window/plot_programs.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_header.h"
#include "data/scan_file.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/number_prompts.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "plot/winplot.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

constexpr const char* k3d = "PLOT 3D";
constexpr const char* kFit = "PLOT FIT";
constexpr const char* kPylix = "PYLIX";

std::string PlotProgramArgument(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The limits sent to an auxiliary program: the data range, the y range,
// the radial axis range and the number of scans to plot.
struct PlotLimits {
    float dataMin, dataMax, yMin, yMax, axisMin, axisMax;
    int scans;
};

// The data and radial axis ranges, from the data plot's display unless the
// fitting limits or the meniscus and bottom are chosen.
PlotLimits AskRadialLimits(const CWINPlot& plot) {
    PlotLimits l{plot.fXMin, plot.fXMax, plot.fYMin, plot.fYMax, plot.fXMin, plot.fXMax, 0};
    const bool fitLimits = AskYesNo("show data within fitting limits?", k3d);
    if (fitLimits) {
        l.dataMin = l.axisMin = FitLeftLim;
        l.dataMax = l.axisMax = FitRightLim;
    }
    const bool cell = AskYesNo("radial axis range from meniscus to bottom?", k3d);
    if (cell) {
        l.axisMin = Meniscus.fValue;
        l.axisMax = Bottom.fValue;
    }
    if (!fitLimits && !cell) {
        platform::messageBox("using current display limits in the VELMOR data plot", k3d);
    }
    return l;
}

// The y range of the display, or as typed; false on Cancel.
bool AskYLimits(PlotLimits& l, const char* caption) {
    if (AskYesNo("use current y-axis limits?", caption)) {
        return true;
    }
    return EnterFloatInWindow(&platform::mainWindow(), &l.yMin, l.yMin, true, "y-min", k3d) &&
           EnterFloatInWindow(&platform::mainWindow(), &l.yMax, l.yMax, true, "y-max", k3d);
}

// At most 20 offered, at most the scans loaded sent; false on Cancel.
bool AskScansToPlot(PlotLimits& l, const char* prompt, const char* caption) {
    static constexpr NumberField kScans{.name = "number of scans", .low = 0};
    int count = std::min(20, nScans);
    if (!EnterCheckedCount(&platform::mainWindow(), kScans, &count, count, prompt, caption)) {
        return false;
    }
    l.scans = std::min(count, nScans);
    return true;
}

// 3 for fluorescence, 2 for interference, 1 for other data.
int DataKindCode() {
    return bFluorescenceData ? 3 : bInterferenceData ? 2 : 1;
}

// Velocity scans in the data plot: what the auxiliary plots of scans need.
const CWINPlot* ScanPlot(bool present) {
    if (!present || nScans < 1 || bDlsData || bEquilibriumData) {
        return nullptr;
    }
    return CurrentPlots.pDataPlot.get();
}

void Start(const std::vector<std::string>& argv) {
    if (!platform::startProgram(argv)) {
        platform::messageBox("could not start " + argv.front(), "ERROR",
                             {.icon = platform::Icon::Stop});
    }
}

// The auxiliary program's fixed head, the written scans and the limits.
std::vector<std::string> ScanCommandLine(const std::string& program, int written,
                                         const PlotLimits& l) {
    return {program,
            PlotProgramArgument("%d", kPlotProgramCode),
            szTempFolder,
            PlotProgramArgument("%d", written),
            PlotProgramArgument("%d", DataKindCode()),
            PlotProgramArgument("%e", l.dataMin),
            PlotProgramArgument("%e", l.dataMax),
            PlotProgramArgument("%e", l.yMin),
            PlotProgramArgument("%e", l.yMax),
            PlotProgramArgument("%e", l.axisMin),
            PlotProgramArgument("%e", l.axisMax),
            PlotProgramArgument("%e", static_cast<float>(l.scans))};
}

// The data, fit and residuals plots: the auto y-axis question first.
bool AskFitPlotLimits(const CWINPlot& plot, PlotLimits& l) {
    l = AskRadialLimits(plot);
    if (AskYesNo("auto y-axis limits?", kFit)) {
        l.yMin = l.yMax = 0;
    } else if (!AskYLimits(l, kFit)) {
        return false;
    }
    return AskScansToPlot(l, "#of scans to plot (constant time interval)", kFit);
}

// Whether PYLIX is there; when not, says so with its path in the words
// given (the script or the executable).
bool PylixPresent(const std::string& program, const char* what) {
    if (platform::fileExists(program)) {
        return true;
    }
    platform::messageBox(
        std::string("Can't seem to find PYLIX ") + what + " at " + program + " - Sorry!", kPylix);
    return false;
}

// The distribution models PYLIX and the distribution plot draw.
bool CofSFamily() {
    return bModelContinuousInS || bModelBimodal || bModelBimodalPlusDiscrete;
}

// Data, fit and residuals in the file of the data's kind: light-scattering
// data ("--dls" for the field autocorrelation, else "--idls"), equilibrium
// data ("--sedfr") or velocity scans ("--svdfr").
void PylixDataFitResiduals() {
    if (!CurrentPlots.pDataPlot) {
        SayCannotAct("PYLIX data-fit-residuals plot", kNoDataLoaded);
        return;
    }
    // PYLIX is looked for before its data file is written.
    const std::string program = PylixPath();
    if (!PylixPresent(program, "script")) {
        return;
    }
    std::string file;
    const char* option = nullptr;
    bool written = false;
    if (bDlsData) {
        file = szTempFolder + "dlsdata.dat";
        option = pDlsHeaders.size() > 1 && pDlsHeaders[1].bFieldAcf ? "--dls" : "--idls";
        written = ExportDlsData() > 0;
    } else if (bEquilibriumData) {
        file = szTempFolder + "SEdata.dat";
        option = "--sedfr";
        written = ExportSedEqData() > 0;
    } else {
        file = szTempFolder + "svdfrdata.dat";
        option = "--svdfr";
        written = ExportSvdfrData(file) > 0;
    }
    if (written) {
        Start({program, option, file});
    }
}

void PylixDistribution() {
    constexpr const char* kCommand = "PYLIX c(s) plot";
    if (!CurrentPlots.pDataPlot) {
        SayCannotAct(kCommand, kNoDataLoaded);
        return;
    }
    if (!ContiArrays[1] || nKernelComponents < 1) {
        SayCannotAct(kCommand, kNoDistribution);
        return;
    }
    if (ExportDistribution(true) == 0) {
        return;
    }
    if (bDlsData) {
        platform::messageBox("PYLIX distribution will be in log10(R/nM)", "Attention");
    }
    const std::string program = PylixPath();
    const std::string file = szTempFolder + "dist.txt";
    if (!PylixPresent(program, "executable") ||
        !WriteFileWhole(szTempFolder + "lastcommand.txt", program + " --cofs " + file)) {
        return;
    }
    Start({program, "--cofs", file});
}

// The size-and-shape plot's kind: 2 for f/f0 against M, 3 for the Stokes
// radius, 4 for D and 5 for M against s, 1 for f/f0 against s.
int SizeShapePlotKind() {
    return b2DPlotFf0vsM ? 2 : b2DPlotRhvsS ? 3 : b2DPlotDvsS ? 4 : b2DPlotMvsS ? 5 : 1;
}

// The smallest and largest value, times scale, over the grid points of the
// two-dimensional map (the discrete species of its model left out).
std::pair<float, float> MapRange(const float* values, float scale) {
    const int first = bModelCsFf0Discrete ? 2 : 1;
    const int last = std::min(n2DComponents, n2DArrayPoints);
    if (first > last) {
        return {0.0f, 0.0f};
    }
    const auto [low, high] = std::minmax_element(values + first, values + last + 1);
    return {*low * scale, *high * scale};
}

// Asks for one axis's range, from its defaults; false on Cancel.
bool AskAxisRange(float& low, float& high, std::pair<float, float> defaults, const char* axis) {
    const std::string min = std::string("minimum value for ") + axis + " in distribution plot";
    const std::string max = std::string("maximum value for ") + axis + " in distribution plot";
    return EnterFloatInWindow(&platform::mainWindow(), &low, defaults.first, true, min.c_str(),
                              kFit) &&
           EnterFloatInWindow(&platform::mainWindow(), &high, defaults.second, true, max.c_str(),
                              kFit);
}

// The ranges of s, f/f0, M (kDa), Stokes radius (nm) and D (1e-7 cm^2/s) as
// the size-and-shape plot's two-dimensional grid suggests them, asked for
// the axes the plot kind shows; the others stay 0. Empty on Cancel.
std::optional<std::array<float, 10>> AskSizeShapeLimits(int kind) {
    std::array<float, 10> l{};
    const bool sAxis = kind != 2, ff0Axis = kind <= 2, mAxis = kind == 2 || kind == 5;
    const bool asked =
        (!sAxis || AskAxisRange(l[0], l[1], {ContiArrays[0][1], ContiArrays[0][nKernelComponents]},
                                "s-axis")) &&
        (!ff0Axis ||
         AskAxisRange(l[2], l[3], {p2DFf0Axis[1], p2DFf0Axis[nFf0AxisPoints]}, "ff0-axis")) &&
        (!mAxis || AskAxisRange(l[4], l[5], MapRange(p2DMass, 0.001f), "M-axis (kDa)")) &&
        (kind != 3 || AskAxisRange(l[6], l[7], MapRange(p2DRh, 1.0f), "Rh-axis (nm)")) &&
        (kind != 4 || AskAxisRange(l[8], l[9], MapRange(p2DD, 1e7f), "D-axis (F)"));
    if (!asked) {
        return std::nullopt;
    }
    return l;
}

// A two-dimensional distribution of a c(s,ff0) model to plot.
bool SizeShapeDistributionPresent() {
    return ModelIsTwoDimensional() && ContiArrays[0] && nKernelComponents > 0 && p2DValues &&
           p2DS && p2DMass && p2DD && p2DRh && p2DFf0Axis && nFf0AxisPoints > 0 &&
           std::min(n2DComponents, n2DArrayPoints) > 0;
}

}  // namespace

void TXLAWindow::CmPlotDataAs3d() {
    const CWINPlot* plot = ScanPlot(bHasTarvu3dst);
    if (!plot) {
        return;
    }
    PlotLimits l = AskRadialLimits(*plot);
    if (!AskYLimits(l, k3d) || !AskScansToPlot(l, "#of scans to plot", k3d)) {
        return;
    }
    const int written = ExportScanData();
    if (written > 0) {
        Start(ScanCommandLine(szTarvu3dstPath, written, l));
    }
}

void TXLAWindow::CmMakeSedimentationMovie() {
    const CWINPlot* plot = ScanPlot(bHasTarvu3dmo);
    if (!plot) {
        return;
    }
    PlotLimits l = AskRadialLimits(*plot);
    std::string movie = szDataFolder + "sedmovie.avi";
    if (!AskYLimits(l, k3d) || !SaveFileDialog(movie, "select filename for movie file", "avi")) {
        return;
    }
    const int written = ExportScanData();
    if (written <= 0) {
        return;
    }
    l.scans = nScans;
    std::vector<std::string> argv = ScanCommandLine(szTarvu3dmoPath, written, l);
    argv.insert(argv.begin() + 3, movie);
    Start(argv);
}

void TXLAWindow::CmPlotDataFitRes() {
    const CWINPlot* plot = ScanPlot(bHasTarvundf);
    PlotLimits l{};
    if (!plot || !AskFitPlotLimits(*plot, l)) {
        return;
    }
    const int written = ExportScanData();
    if (written > 0 && ExportFitCurves() > 0) {
        Start(ScanCommandLine(szTarvundfPath, written, l));
    }
}

void TXLAWindow::CmPlotDataFitResDist() {
    const CWINPlot* plot = ScanPlot(bHasTarvundfd);
    PlotLimits l{};
    if (!plot || !CofSFamily() || !ContiArrays[0] || nKernelComponents < 1 ||
        !AskFitPlotLimits(*plot, l)) {
        return;
    }
    float sMin = ContiArrays[0][1], sMax = ContiArrays[0][nKernelComponents];
    if (!EnterFloatInWindow(&platform::mainWindow(), &sMin, sMin, true,
                            "minimum value for s-axis in distribution plot", kFit) ||
        !EnterFloatInWindow(&platform::mainWindow(), &sMax, sMax, true,
                            "maximum value for s-axis in distribution plot", kFit)) {
        return;
    }
    if (ExportDistribution(false) == 0) {
        return;
    }
    const int written = ExportScanData();
    if (written > 0 && ExportFitCurves() > 0) {
        std::vector<std::string> argv = ScanCommandLine(szTarvundfdPath, written, l);
        argv.push_back(PlotProgramArgument("%e", sMin));
        argv.push_back(PlotProgramArgument("%e", sMax));
        Start(argv);
    }
}

void TXLAWindow::CmPlotSizeShapeDistribution() {
    if (!bHasTarvusas || !SizeShapeDistributionPresent()) {
        return;
    }
    const int kind = SizeShapePlotKind();
    const std::optional<std::array<float, 10>> limits = AskSizeShapeLimits(kind);
    if (!limits || !ExportSizeShapeDistribution()) {
        return;
    }
    std::vector<std::string> argv = {szTarvusasPath, PlotProgramArgument("%d", kPlotProgramCode),
                                     szTempFolder, PlotProgramArgument("%d", kind),
                                     PlotProgramArgument("%d", bModelCsFf0Discrete ? 1 : 0)};
    for (const float limit : *limits) {
        argv.push_back(PlotProgramArgument("%e", limit));
    }
    Start(argv);
}

void TXLAWindow::CmPlotTriangulatedStructure() {
    if (!bHasTarvuxel) {
        return;
    }
    const platform::FileDialogSpec shared = ofnSelectFiles;
    ofnSelectFiles.title = "select filename for movie file";
    ofnSelectFiles.initialFolder = szDataFolder;
    ofnSelectFiles.initialName = "*.*";
    ofnSelectFiles.defaultExt = ".*";
    ofnSelectFiles.multiSelect = false;
    const platform::FileDialogResult result = platform::openFileDialog(ofnSelectFiles);
    ofnSelectFiles = shared;
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return;
    }
    Start({szTarvuxelPath, PlotProgramArgument("%d", kPlotProgramCode), result.paths.front()});
}

void TXLAWindow::CmPylixDistributionPlot() {
    PylixDistribution();
}

void TXLAWindow::CmPylixDataFitResidualsPlot() {
    PylixDataFitResiduals();
}

void TXLAWindow::CmPylixPlot() {
    // Without PYLIX there is nothing to ask about.
    if (!PylixPresent(PylixPath(), "script")) {
        return;
    }
    if (AskYesNo("PYLIX for data, fit, and residuals?", kPylix)) {
        PylixDataFitResiduals();
    }
    if (bModelContinuous && AskYesNo("PYLIX for c(s)?", kPylix)) {
        PylixDistribution();
    }
}
