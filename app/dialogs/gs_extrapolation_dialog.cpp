// The Parameters dialog of the ls-g*(s) area extrapolation ("direct
// boundary van Holde-Weischet", 324): the continuous layout with its fields
// relabelled for the analysis (fractions, scans per subset, the ls-g*(s)
// grid and confidence level) and the two switches of the analysis.
#include "app/dialogs/params_dialog.h"
#include "distributions/gs_extrapolation.h"
#include "state/model_params.h"

namespace {

platform::ControlTemplate* Find(platform::DialogTemplate& dialog, int id) {
    for (platform::ControlTemplate& control : dialog.controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

}  // namespace

platform::DialogTemplate GsExtrapolationParamsDialog(platform::DialogTemplate dialog) {
    dialog.title = "direct boundary van Holde-Weischet";
    // Fields of the continuous layout the analysis does not use.
    for (int id : {424, 427, 421, 426}) {
        if (platform::ControlTemplate* c = Find(dialog, id)) {
            c->hidden = true;
        }
    }
    const struct {
        int id;
        const char* label;
    } labels[] = {
        {419, "vHW resolution"},  {420, "#scans for g*(s)"},
        {416, "slide frame"},     {442, "fit boundary fractions"},
        {405, "gofs resolution"}, {406, "s min"},
        {407, "s max"},           {413, "confidence level (F-ratio)"},
    };
    for (const auto& l : labels) {
        if (platform::ControlTemplate* c = Find(dialog, l.id)) {
            c->text = l.label;
            c->hidden = false;
            c->disabled = false;
        }
    }
    return dialog;
}

void FillGsExtrapolationSwitches(platform::Transfer& record) {
    ParamsState(record, 416) = !bConsecutiveSubsets;
    ParamsState(record, 442) = bFitBoundaryFractions != 0;
}

void ParseGsExtrapolationSwitches(const platform::Transfer& record) {
    bConsecutiveSubsets = ParamsState(record, 416) ? 0 : 1;
    bFitBoundaryFractions = ParamsState(record, 442) ? 1 : 0;
    // The box is the slide switch here, not a floated concentration.
    DiscreteSpecies.pConcFloated[3] = 0;
}
