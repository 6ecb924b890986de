// "Tools For Fitting Fluorescence AUC data" (resource 916): the dialog that
// edits every fluorescence signal option and the nonlinear detection at
// once, each field declaring the range it takes, its transfer record and the
// order in which OK applies them.
#pragma once

#include <iterator>

#include "platform/ui.h"

inline constexpr int kFloToolBoxId = 916;
// The bound controls in the order of the transfer record.
inline constexpr int kFloToolBoxControls[] = {613, 612, 615, 621, 620, 614, 835, 834, 450, 832, 449,
                                              622, 616, 623, 624, 617, 619, 625, 626, 618, 627, 630,
                                              640, 401, 414, 413, 405, 412, 404, 403, 402, 409};
inline constexpr int kFloToolBoxFields = static_cast<int>(std::size(kFloToolBoxControls));

platform::DialogTemplate FloToolBoxTemplate();
// The field of a control in the transfer record.
platform::TransferField& FloToolBoxField(platform::Transfer& record, int controlId);
const platform::TransferField& FloToolBoxField(const platform::Transfer& record, int controlId);

// Every text empty and every box off.
void ClearFloToolBoxTransfer(platform::Transfer& record);
// The settings in the dialog's formats: drift and limiting level in %, the
// depletion's D in 1e-7 cm^2/s and its ks itself rather than its log10.
void FillFloToolBoxTransfer(platform::Transfer& record);
// The entries into the settings, option by option with their menu checks:
// depletion, gradient, drift, shadow, convolution, then the nonlinear
// detection, whose data are shown again when its entries changed (measured
// first when it is switched off).
void ApplyFloToolBoxTransfer(const platform::Transfer& record);
