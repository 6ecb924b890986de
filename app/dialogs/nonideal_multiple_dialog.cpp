#include "app/dialogs/nonideal_multiple_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/dialogs/field_text.h"
#include "app/dialogs/loading_fields.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/params_resource.h"
#include "app/dialogs/template_controls.h"
#include "data/data_set.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "state/model_params.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;
using platform::DialogTemplate;
using platform::Transfer;

// Slots 25-34: the further parameters of the several species.
constexpr int kMultipleFirstExtraSlot = 25;

// Each further parameter's floated box, which carries its name (the name
// its refusal gives it), its value field beside the box, its range (that of
// every loading field for the loadings of species 2 and 3), and
// where the two stand: the values of species 1, 2 and 3 in the columns of
// their species in the species box, the synthetic boundary's position in the
// boundaries' box. The concentration-dependent solver needs every species'
// diffusion: a D of 0 is refused.
struct Pair {
    int floatBox;
    int valueField;
    const char* label;
    PhysicalRange range;
    ParamsBox box;
    int row, col;
    bool loading = false;  // declared as every loading field, LoadingContent
};
constexpr Pair kPairs[10] = {
    {401, 439, "at position", kRadiusRange, ParamsBox::Boundaries, 4, 0},
    {423, 420, "overlay conc1 fraction", kFractionRange, ParamsBox::Species, 4, 0},
    {442, 443, "cload 2 (weight)", {}, ParamsBox::Species, 1, 2, true},
    {411, 414, "s2", kSValueRange, ParamsBox::Species, 3, 2},
    {418, 413, "D2", kSpeciesDiffusionRange, ParamsBox::Species, 2, 2},
    {446, 428, "overlay conc2 fraction", kFractionRange, ParamsBox::Species, 4, 2},
    {422, 426, "cload 3 (weight)", {}, ParamsBox::Species, 1, 4, true},
    {445, 421, "s3", kSValueRange, ParamsBox::Species, 3, 4},
    {415, 427, "D3", kSpeciesDiffusionRange, ParamsBox::Species, 2, 4},
    {408, 438, "overlay conc3 fraction", kFractionRange, ParamsBox::Species, 4, 4},
};
// The nonideality's constants (slots 10 and 11) in the floated boxes and
// fields of species 2's and 3's concentrations, named by their boxes, below
// the signal per mg/ml in the solver's box.
struct Constant {
    int floatBox;
    int valueField;
    const char* label;
    int row;
};
constexpr Constant kConstants[] = {{409, 412, "log10(ks/(mg/ml))", 3},
                                   {416, 419, "log10(kd/(mg/ml))", 4}};
// The synthetic boundary's switch, above its position.
constexpr int kSyntheticBoundaryBox = 424;
constexpr int kSyntheticBoundaryRow = 3;
// Pairs 3 and 7: the loading weights of species 2 and 3.
constexpr int kWeightOfSpecies2 = 3;
constexpr int kWeightOfSpecies3 = 7;
// The species box's controls that show nothing here, on rows of their own
// below the shown ones, in the first column.
constexpr int kUnusedControls[] = {410, 417, 425};
constexpr int kUnusedRows = 10;

void AskExtinction(int species) {
    const std::string prompt = "extinction species " + std::to_string(species) + ":";
    const std::string caption = "NONIDEAL COMPONENT " + std::to_string(species);
    // A component the optics do not see (a crowder) has none.
    const NumberField field{.name = "the extinction", .low = 0, .high = kExtinctionRange.high};
    EnterCheckedFloat(nullptr, field, &fExtinctionSpecies[species], fExtinctionSpecies[species],
                      true, prompt.c_str(), caption.c_str());
}

}  // namespace

DialogTemplate NonidealMultipleParamsDialog() {
    DialogTemplate dialog = StandardParamsDialog(892, ParamsResourceForModel().title, "D");
    // Species 1 keeps its column of c, D and s. Headings name the species'
    // columns in place of the present boxes, which carry further parameters.
    const auto species =
        std::find_if(dialog.controls.begin(), dialog.controls.end(),
                     [](const ControlTemplate& c) { return c.kind == Ctl::Group; });
    dialog.controls.insert(species + 1,
                           {StaticLabel("species 1", 0, 0), StaticLabel("species 2", 0, 2),
                            StaticLabel("species 3", 0, 4)});
    for (int k = 0; k < 3; ++k) {
        ControlTemplate& unused = ParamsControl(dialog, kUnusedControls[k]);
        unused.hidden = true;
        unused.row = kUnusedRows + k;
        unused.col = 0;
    }
    for (const Constant& k : kConstants) {
        ShowInParamsBox(dialog, ParamsBox::Solver, k.floatBox, k.label, k.row, 0);
        ShowInParamsBox(dialog, ParamsBox::Solver, k.valueField, "", k.row, 1);
    }
    ShowInParamsBox(dialog, ParamsBox::Boundaries, kSyntheticBoundaryBox, "with synthetic boundary",
                    kSyntheticBoundaryRow, 0);
    for (const Pair& p : kPairs) {
        ShowInParamsBox(dialog, p.box, p.floatBox, p.label, p.row, p.col);
        ShowInParamsBox(dialog, p.box, p.valueField, "", p.row, p.col + 1);
        ParamsControl(dialog, p.valueField).content =
            p.loading ? LoadingContent(p.label) : NumberContent(p.range, p.label);
    }
    ControlTemplate& signal = ParamsControl(dialog, kSignalPerConcField);
    signal.disabled = false;
    signal.text = "signal per mg/ml";
    return dialog;
}

void FillNonidealMultiple(Transfer& record) {
    for (int k = 1; k <= 10; ++k) {
        const Pair& p = kPairs[k - 1];
        ParamsState(record, p.floatBox) = ExtraParams[k].bFloated != 0;
        ParamsText(record, p.valueField) = FieldText("%.5f", ExtraParams[k].fValue);
    }
    ParamsState(record, kSyntheticBoundaryBox) = bSyntheticBoundary;
    ParamsText(record, kSignalPerConcField) = FieldText("%.4f", dSignalPerConc);
}

void RestoreNonidealMultipleBoxes(Transfer& record, const Transfer& standard) {
    for (const Pair& p : kPairs) {
        ParamsState(record, p.floatBox) = ParamsState(standard, p.floatBox);
    }
    ParamsState(record, kSyntheticBoundaryBox) = ParamsState(standard, kSyntheticBoundaryBox);
}

void ParseNonidealMultiple(const Transfer& entered) {
    for (int k = 1; k <= 10; ++k) {
        const Pair& p = kPairs[k - 1];
        ExtraParams[k].bFloated = ParamsState(entered, p.floatBox) ? 1 : 0;
        ExtraParams[k].fValue =
            static_cast<float>(std::atof(ParamsText(entered, p.valueField).c_str()));
        ModelParams.pFloated[kMultipleFirstExtraSlot + k - 1] = ExtraParams[k].bFloated;
        ModelParams.pValue[kMultipleFirstExtraSlot + k - 1] = ExtraParams[k].fValue;
    }
    bSyntheticBoundary = ParamsState(entered, kSyntheticBoundaryBox) ? 1 : 0;
    dSignalPerConc = std::atof(ParamsText(entered, kSignalPerConcField).c_str());
    if (ExtraParams[kWeightOfSpecies2].fValue > 0) {
        AskExtinction(1);
        AskExtinction(2);
    }
    if (ExtraParams[kWeightOfSpecies3].fValue > 0) {
        AskExtinction(3);
    }
}
