/*
 * Fits the two constants of s = Ks M^b to (s M) pairs read from a text file and, once the user
 * accepts them, hands them to the model settings. Control runs straight down
 * CalibrateCofMPowerLaw: explain, choose, read, check, ask for an exponent if the pairs need one,
 * fit, plot, wait, ask. A step that is declined or fails returns before TakeLaw, the one place
 * here that writes the scaling law, so the model keeps its old one. The pairs travel as 1-based
 * vectors, which is why their count is the size less one.
 */
#include "app/commands/power_law_calibration.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
#include "numerics/matrix_file.h"
#include "numerics/number_prompts.h"
#include "numerics/one_based_copy.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/auxiliary_plots.h"
#include "plot/power_law_calibration_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"

namespace {

constexpr const char* kPowerLawCalibrationCaption = "CALIBRATE C(M) POWER LAW";
constexpr float kDefaultExponent = 0.66f;
constexpr double kKeyPollSeconds = 0.2;

bool Asked(const char* text) {
    return platform::messageBox(text, kPowerLawCalibrationCaption,
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

bool ChooseCalibrationFile(std::string& path) {
    platform::FileDialogSpec spec;
    spec.title = "please locate the calibration file";
    spec.filters = {{"calibration text files (*.dat)", "*.dat"}};
    spec.initialFolder = szDataFolder;
    spec.initialName = "calibration.dat";
    spec.defaultExt = "dat";
    const platform::FileDialogResult result = platform::openFileDialog(spec);
    // An Ok without a path counts as a cancel too, since front() needs a list that is not empty.
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    path = result.paths.front();
    return true;
}

// The (s M) pairs of the file, 1-based; false when it could not be read (the
// reader has said why) or holds no pair (said here).
bool ReadPairs(const std::string& path, std::vector<float>& s, std::vector<float>& m) {
    int rows = 0;
    float** columns = ReadMatrixFileColumns(path.c_str(), 2, &rows);
    if (columns == nullptr) {
        return false;
    }
    // The columns are copied before the matrix is freed, and free_matrix takes the bounds of the
    // 1-based layout, 1..2 and 1..rows. Five rows give vectors of size 6, from which the caller
    // gets n = 5.
    s = CopyFromFirst(columns[1], rows);
    m = CopyFromFirst(columns[2], rows);
    free_matrix(columns, 1, 2, 1, rows);
    if (rows < 1) {
        platform::messageBox("the calibration file " + path + " holds no pair of s and M",
                             kPowerLawCalibrationCaption, {.icon = platform::Icon::Exclamation});
        return false;
    }
    return true;
}

// The whole window white with the calibration plot over it, drawn now: the
// command waits for a key with the plot in view.
void ShowPlotNow() {
    platform::Window& window = platform::mainWindow();
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    dc->setMapping(PlotWindowMapping(window.clientSize()));
    const platform::Rect extent = PlotLogicalExtent();
    // The white goes down first, or what the window showed before would remain behind the plot.
    dc->fillRect({1, 1, extent.right, extent.bottom}, platform::rgb(255, 255, 255));
    PlayPlotPicture(*dc, pAuxiliaryPlot->hMetafile);
}

// Each constant is narrowed to float once and then assigned to its copies, so that the parameter
// vector, the species or extra value and the scaling setting hold the same number.
void TakeLaw(const PowerLawCalibration& law) {
    const float ks = static_cast<float>(law.ks);
    const float b = static_cast<float>(law.exponent);
    ModelParams.pValue[11] = DiscreteSpecies.pSpeciesConc[3] = fScalingKs = ks;
    ModelParams.pValue[18] = pExtraValue[3] = fScalingBs = b;
}

}  // namespace

CalibrationOutcome CalibrateCofMPowerLaw(TXLAWindow& window) {
    if (!Asked("select enter ASCII file with calibration data\nformat: each row with two columns "
               "containing (s M) pairs, tab or space-delimited\n(if there's only one calibration "
               "point, scaling exponent will be requested as user input)")) {
        return CalibrationOutcome::Ended;
    }
    std::string path;
    std::vector<float> s, m;
    if (!ChooseCalibrationFile(path)) {
        return CalibrationOutcome::Ended;
    }
    if (!ReadPairs(path, s, m)) {
        return CalibrationOutcome::Failed;
    }
    const int n = static_cast<int>(s.size()) - 1;
    // This check has to stay ahead of the fit: the result of CalibratePowerLaw is dereferenced
    // below without a test.
    if (const std::string problem = PowerLawCalibrationProblem(s.data(), m.data(), n);
        !problem.empty()) {
        platform::messageBox(problem, kPowerLawCalibrationCaption,
                             {.icon = platform::Icon::Exclamation});
        return CalibrationOutcome::Failed;
    }
    // s grows with M, by M^(2/3) for compact particles and less for
    // extended ones: no exponent is 0 or below, none far beyond 1.
    const NumberField exponentField{
        .name = "the scaling exponent", .low = 0, .lowIncluded = false, .high = 2};
    float exponent = kDefaultExponent;
    if (PowerLawNeedsExponent(s.data(), m.data(), n) &&
        !EnterCheckedFloat(nullptr, exponentField, &exponent, kDefaultExponent, true,
                           "scaling exponent:", "c(M) with scaling law")) {
        return CalibrationOutcome::Ended;
    }
    const PowerLawCalibration law = *CalibratePowerLaw(s.data(), m.data(), n, exponent);
    // The plot gets the usable pairs, not the raw columns, so its point count can be smaller than
    // n.
    const PowerLawPairs pairs = UsablePowerLawPairs(s.data(), m.data(), n);
    BuildPowerLawCalibrationPlot(pairs.s.data(), pairs.m.data(), pairs.Count(), law);
    ShowPlotNow();
    // The key is polled every 0.2 s, and the question about the law comes only after it, so the
    // plot can be looked at first.
    while (!KeyPressed()) {
        WaitSeconds(kKeyPollSeconds);
    }
    // An exponent of 0.66 reads "kb = 6.600e-01" here; the whole text stays far below the 120
    // characters.
    char question[120];
    std::snprintf(question, sizeof question, "ks = %.3e, kb = %.3e\naccept?", law.ks, law.exponent);
    if (!Asked(question)) {
        return CalibrationOutcome::Ended;
    }
    TakeLaw(law);
    // The calibration plot is dropped before the redraw is requested, so the next painting no
    // longer has it.
    window.FreeAuxiliaryPlots();
    window.RequestRedraw();
    return CalibrationOutcome::Taken;
}
