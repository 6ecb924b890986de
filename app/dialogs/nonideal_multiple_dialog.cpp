#include "app/dialogs/nonideal_multiple_dialog.h"

#include <cstdlib>
#include <string>

#include "app/dialogs/field_text.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/params_resource.h"
#include "app/dialogs/template_controls.h"
#include "data/data_set.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "state/model_params.h"

namespace {

using platform::DialogTemplate;
using platform::Transfer;

// Slots 25-34: the further parameters of the several species.
constexpr int kFirstExtraSlot = 25;

// Each further parameter's floated box and value field, its label (the
// name its refusal gives it) and its range.
struct Pair {
    int floatBox;
    int valueField;
    const char* label;
    PhysicalRange range;
};
constexpr Pair kPairs[10] = {
    {401, 439, "at position", kRadiusRange},
    {423, 420, "overlay conc1 fraction", kFractionRange},
    {442, 443, "cload 2 (weight)", kConcentrationRange},
    {411, 414, "s2", kSValueRange},
    {418, 413, "D2", kDiffusionRange},
    {446, 428, "overlay conc2 fraction", kFractionRange},
    {422, 426, "cload 3 (weight)", kConcentrationRange},
    {445, 421, "s3", kSValueRange},
    {415, 427, "D3", kDiffusionRange},
    {408, 438, "overlay conc3 fraction", kFractionRange},
};
constexpr int kSyntheticBoundaryBox = 424;
// Pairs 3 and 7: the loading weights of species 2 and 3.
constexpr int kWeightOfSpecies2 = 3;
constexpr int kWeightOfSpecies3 = 7;

platform::ControlTemplate& Shown(DialogTemplate& dialog, int id, const char* label) {
    platform::ControlTemplate& control = ParamsControl(dialog, id);
    control.hidden = false;
    control.disabled = false;
    control.text = label;
    return control;
}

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
    for (int id = 401 + 7; id <= 428; ++id) {
        ParamsControl(dialog, id).hidden = true;
    }
    Shown(dialog, 402 + 7, "log10(ks/(mg/ml))");
    ParamsControl(dialog, 405 + 7).hidden = false;
    Shown(dialog, 402 + 14, "log10(kd/(mg/ml))");
    ParamsControl(dialog, 405 + 14).hidden = false;
    for (const Pair& p : kPairs) {
        Shown(dialog, p.floatBox, p.label);
        Shown(dialog, p.valueField, "").content = NumberContent(p.range, p.label);
    }
    Shown(dialog, kSyntheticBoundaryBox, "with synthetic boundary");
    Shown(dialog, kSignalPerConcField, "signal per mg/ml");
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
        ModelParams.pFloated[kFirstExtraSlot + k - 1] = ExtraParams[k].bFloated;
        ModelParams.pValue[kFirstExtraSlot + k - 1] = ExtraParams[k].fValue;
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
