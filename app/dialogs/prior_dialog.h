// The prior-probability dialog (776, "Generate Prior Probability From
// Peaks"): the prior switched on or off and its source chosen, a prior file
// (or a QZ file, imported instead), a table of up to ten Gaussian or delta
// peaks, or the peaks of the current distribution. It only edits the prior
// settings; the next distribution run builds the prior from them.
#pragma once

#include <cstddef>

#include "platform/ui.h"

class TXLAWindow;

// Fields of the dialog's record, in the order of its controls: the file
// name, the ten "peak #k" boxes, the ten locations, widths and amplitudes,
// then "Use Prior", the three sources, "Load New Prior File" and
// "QZT file".
namespace prior_dialog {
inline constexpr int kFileName = 0;
inline constexpr int kPeakUsed = 1;  // + k - 1 for peak k
inline constexpr int kLocation = 11;
inline constexpr int kWidth = 21;
inline constexpr int kAmplitude = 31;
inline constexpr int kUsePrior = 41;
inline constexpr int kFromFile = 42;
inline constexpr int kFromGaussPeaks = 43;
inline constexpr int kLoadNewFile = 44;
inline constexpr int kQzFile = 45;
inline constexpr int kPeaksFromDistribution = 46;
inline constexpr int kFields = 47;
// Longest file name text the dialog shows.
inline constexpr std::size_t kLongestName = 998;
}  // namespace prior_dialog

// The dialog's template.
platform::DialogTemplate PriorParamsDialog();
// The record as the main window's constructor leaves it: empty texts, all
// states 0.
void ClearPriorParamsBoxTransfer(platform::Transfer& record);
// Fills the window's record from the prior settings, runs the dialog and
// applies the answer; Cancel changes nothing.
void RunPriorParamsDialog(TXLAWindow& window);
