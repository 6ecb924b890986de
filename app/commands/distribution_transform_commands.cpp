// The transforms of the shown distribution: to standard conditions (836,
// also from the s(20,w) calculator) and on to Stokes radii, optionally
// corrected for a size-dependent signal (525); and the save of the
// distribution (271).
#include <string>

#include "app/commands/cannot_act.h"
#include "app/window/integrate_button.h"
#include "app/window/txla_window.h"
#include "distributions/distribution_save_2d.h"
#include "distributions/distribution_transforms.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/solution_params.h"

namespace {

// Every prompt of a transform is captioned with the command that asks it.
constexpr const char* kToRhCaption = "Transform s to Rh Distribution";
constexpr const char* kToS20wCaption = "Transform s to s20w Distribution";
constexpr float kTransformWaterPoise = 0.01002f;
constexpr float kPaSPerPoise = 0.1f;

bool YesToDistributionTransform(const char* question, const char* caption) {
    return platform::messageBox(question, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

void SayError(const char* text) {
    PlayErrorSound();
    platform::messageBox(text, "ERROR", {.icon = platform::Icon::Stop});
    EndSound();
}

struct Solvent {
    float vbar20 = 0, vbar = 0, density = 0, poise = 0;
};

// The solvent and the sample's partial specific volume, each within what
// real samples and solvents have.
bool AskSolvent(Solvent& s, const char* caption) {
    const SolutionParamsRecord& p = SolutionParams;
    const NumberField vbar = PhysicalField("the partial specific volume", kVbarRange);
    const NumberField density = PhysicalField("the buffer density", kDensityRange);
    const NumberField poise = PhysicalField("the absolute viscosity", kViscosityPoiseRange);
    return EnterCheckedFloat(nullptr, vbar, &s.vbar20, p.fVbar20, true,
                             "enter partial specific volume [ml/g] at 20C", caption) &&
           EnterCheckedFloat(nullptr, vbar, &s.vbar, p.fVbar, true,
                             "enter partial specific volume [ml/g] in experiment", caption) &&
           EnterCheckedFloat(nullptr, density, &s.density, 1.0f, true,
                             "enter buffer density [g/ml] in experiment", caption) &&
           EnterCheckedFloat(nullptr, poise, &s.poise, kTransformWaterPoise * p.fRelViscosity, true,
                             "enter absolute viscosity (Poise) in experiment", caption);
}

// The shown distribution to s20,w, on the way to the target the command
// names ("s20,w" or "Stokes radii"). The distribution counts as transformed
// only once a conversion has been made, so a declined question, a cancelled
// prompt or a refused model leaves the next attempt free.
bool TransformToS20w(TXLAWindow& window, const char* caption, const char* target, float& vbar20) {
    if (bDistributionTransformed) {
        SayError("distribution is already transformed - need to recalculate first");
        return false;
    }
    // A distribution of radii or masses has no s to convert: said before
    // the questions of the conversion.
    if (!DistributionIsOverS()) {
        SayCannotAct(caption, std::string("the distribution shown is not one of sedimentation "
                                          "coefficients: only a distribution of s is "
                                          "transformed to ") +
                                  target);
        return false;
    }
    DeleteIntegrateButton();
    Solvent s;
    if (!YesToDistributionTransform("transform s to s20?", caption) || !AskSolvent(s, caption)) {
        return false;
    }
    SolutionParams.fVbar20 = s.vbar20;
    if (!TransformDistributionToS20w(s.vbar, s.vbar20, s.poise * kPaSPerPoise, s.density)) {
        SayError("could not calculate s20 from sapp in distribution");
        return false;
    }
    bDistributionTransformed = 1;
    window.RequestRedraw();
    vbar20 = s.vbar20;
    return true;
}

}  // namespace

void TXLAWindow::CmTransformSToS20wDistribution() {
    float vbar20 = 0;
    TransformToS20w(*this, kToS20wCaption, "s20,w", vbar20);
}

void TXLAWindow::CmTransformSToRDistribution() {
    float vbar20 = 0;
    if (!TransformToS20w(*this, kToRhCaption, "Stokes radii", vbar20) ||
        !YesToDistributionTransform("transform s20 to Stokes-Radius?", kToRhCaption)) {
        return;
    }
    TransformDistributionToStokesRadius(vbar20);
    RequestRedraw();
    if (!YesToDistributionTransform("correct distribution c(R) for a size-dependent signal a(R)?",
                                    kToRhCaption)) {
        return;
    }
    platform::FileDialogSpec spec;
    spec.title = "open power series for a(R)";
    spec.initialName = "MieScatCoeffs.dat";
    spec.defaultExt = "dat";
    // The coefficients are read: an open dialog, which offers existing files.
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return;
    }
    DivideDistributionByPolynomial(chosen.paths.front());
    RedrawDistributionPlot();
    RequestRedraw();
}

void TXLAWindow::CmSaveContinuousDistribution() {
    if (!(bModelContinuous || bModelVanHoldeWeischet || bLsgAreaExtrapolation) ||
        !pContiDistCurve) {
        SayCannotAct("Save Continuous Distribution", kNoDistribution);
        return;
    }
    platform::FileDialogSpec spec;
    spec.title = "save distribution as";
    spec.initialName = "newdat.dat";
    spec.defaultExt = "dat";
    const platform::FileDialogResult chosen = platform::saveFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return;
    }
    const std::string& path = chosen.paths.front();
    if (ModelIsTwoDimensional() &&
        YesToDistributionTransform("2d distributions?", "Save Continuous Distribution")) {
        Save2DDistribution(path);
        return;
    }
    pContiDistCurve->Write(path.c_str());
}
