// "extract s-value from BEST/BEMINE": reads the output of a boundary-element
// hydrodynamics program, extrapolates its diffusion coefficients to an
// infinitely fine triangulation, reports the s-value of a particle of the
// given molar mass and partial-specific volume and, if asked, plots the
// extrapolation.
#include <string>
#include <vector>

#include "app/calculators/boundary_element_results.h"
#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "numerics/error_box.h"
#include "numerics/text_file.h"
#include "platform/ui.h"
#include "plot/diffusion_extrapolation_plot.h"
#include "state/solution_params.h"

namespace {

constexpr const char* kBoundaryElementCaption = "read BEST/BEMINE";
constexpr float kDefaultMolarMass = 100000.0f;
constexpr const char* kDefaultName = "tdat";

// The chosen file; chosen is false when the dialog was cancelled.
std::string ChooseOutputFile(bool& chosen) {
    platform::FileDialogSpec spec;
    spec.title = "select filename of BEMINE output";
    spec.filters = {{"*", "*"}};
    spec.initialFolder = szDataFolder;
    spec.initialName = kDefaultName;
    const platform::FileDialogResult result = platform::openFileDialog(spec);
    chosen = result.status == platform::FileDialogResult::Ok && !result.paths.empty();
    return chosen ? result.paths.front() : std::string();
}

// The whole file in text, or false after the error box has said why.
bool ReadWhole(const std::string& path, std::string& text) {
    const TextFile file = ReadTextFile(path);
    if (file.result == TextFileResult::NotOpened) {
        ErrorBox(("\n\aAttention: could not open " + path).c_str(), 0);
        return false;
    }
    if (!file.read()) {
        ErrorBox(("\n\aAttention: " + file.whyWithPath(path)).c_str(), 0);
        return false;
    }
    if (file.text.empty()) {
        ErrorBox(("\n\aAttention: could not read " + path + " into memory: it is empty").c_str(),
                 0);
        return false;
    }
    text = file.text;
    return true;
}

// The records left out of the extrapolation, one per line after the text.
std::string WithLeftOut(std::string text, const std::vector<std::string>& leftOut) {
    if (!leftOut.empty()) {
        text += "\nleft out of the extrapolation:";
        for (const std::string& record : leftOut) {
            text += "\n" + record;
        }
    }
    return text;
}

}  // namespace

void TXLAWindow::CmExtractSValueFromBemine() {
    float molarMass = kDefaultMolarMass;
    if (!AskCheckedNumber(molarMass, kDefaultMolarMass, kMassField, "molar mass (Da)",
                          kBoundaryElementCaption)) {
        return;
    }
    float vbar = SolutionParams.fVbar;
    if (!AskCheckedNumber(vbar, SolutionParams.fVbar, kVbarField, "partial-specific volume (ml/g)",
                          kBoundaryElementCaption)) {
        return;
    }
    bool chosen = false;
    const std::string path = ChooseOutputFile(chosen);
    // A Cancel ends the command without a word.
    std::string text;
    if (!chosen || !ReadWhole(path, text)) {
        return;
    }
    std::vector<std::string> leftOut;
    const std::vector<BoundaryElementModel> models = ParseBoundaryElementOutput(text, &leftOut);
    if (models.empty()) {
        ErrorBox(WithLeftOut("\n\ano diffusion data found in " + path, leftOut).c_str(), 0);
        return;
    }
    if (!leftOut.empty()) {
        ShowResult(WithLeftOut("records of " + path + " that cannot be used", leftOut),
                   kBoundaryElementCaption);
    }
    const DiffusionExtrapolation fit = ExtrapolateDiffusion(models);
    const double s = StandardSValue(molarMass, vbar, fit.d0);
    if (!AskYes(BoundaryElementReport(path, models, fit, molarMass, vbar, s),
                kBoundaryElementCaption)) {
        return;
    }
    const int n = static_cast<int>(models.size());
    std::vector<float> x(n + 1), d(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = 1.0f / models[i - 1].triangles;
        d[i] = models[i - 1].diffusion;
    }
    FreeAuxiliaryPlots();
    BuildDiffusionExtrapolationPlot(x.data(), d.data(), n, fit.d0, fit.slope, fit.used);
    RequestRedraw();
}
