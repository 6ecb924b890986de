// The Parameters dialogs of the continuous-model variants: c(M) with an
// invariant D and with a scaling law, the c(s) variants, c(s,f/f0), ls-g*(s)
// and the hybrid. Each is the continuous layout with the variant's own
// values; some borrow controls of the layout (a species field, a solver
// field) to show them, and those controls get their usual contents back
// before the standard reading of the record.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui.h"

class TXLAWindow;

// The resource of the selected variant's dialog; 0 when the selected model
// is none of these variants.
int VariantParamsResource();
// The dialog of a resource VariantParamsResource gives.
platform::DialogTemplate VariantParamsDialog(int resource);

// The variant's values into the record filled by the standard filling.
void FillVariantParams(int resource, platform::Transfer& record);
// The controls the variant borrows, back to their contents in `standard`
// (the record as the standard filling left it).
void RestoreBorrowedControls(int resource, platform::Transfer& record,
                             const platform::Transfer& standard);
// After the standard reading: the variant's values from the record as the
// user left it.
void ParseVariantParams(int resource, const platform::Transfer& entered);
// After the model was made consistent: the two-dimensional plot follows a
// changed plot choice; the power-law calibration asked for in the dialog
// runs. False when the dialog must open again.
bool FinishVariantParams(int resource, TXLAWindow& window);

// The 2-D plot choices of the size-and-shape dialogs.
struct SizeAndShapePlotChoices {
    std::uint8_t dVsS, ff0VsM, mVsS, rhVsS;
    bool operator==(const SizeAndShapePlotChoices&) const = default;
};
// The plot choices when the size-and-shape dialog was filled, which its end
// compares with those entered.
extern SizeAndShapePlotChoices SizeAndShapeChoicesBefore;
// "calibrate" of the c(M) scaling law as the user left it, taken by the end
// of its dialog.
extern bool bScalingCalibrationAsked;
