// Labels over the peaks of the distribution plot ("Show Peak Mw in c(s)"):
// each names the peak's weight-average s or the molar mass the model gives
// it, and pressing it draws the peak's extent, shades its boundary region in
// the scans and shows the "PEAK INFO" box. Labels are on-screen buttons; the
// paint keeps them for exactly one repaint after they were made or a box
// was closed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "plot/screen_button.h"

inline constexpr int kMaxPeakLabels = 10;

// The peak table, entries 1..kMaxPeakLabels (0 unused); a peak too small for
// a label has no button.
extern std::array<std::unique_ptr<CScreenButton>, kMaxPeakLabels + 1> ppPeakLabelButtons;
extern std::array<float, kMaxPeakLabels + 1> pfPeakSw;
extern std::array<float, kMaxPeakLabels + 1> pfPeakArea;
extern std::array<float, kMaxPeakLabels + 1> pfPeakFraction;
extern std::array<int, kMaxPeakLabels + 1> piPeakIndex;
extern int nPeakLabels;  // peaks found by the last search (at most 10)
// A "PEAK INFO" box is open; a box was closed (or labels were made) and the
// next paint keeps the labels.
extern bool bPeakButtonsBusy;
extern bool bPeakButtonsValid;

// The label text of a peak of weight-average s: "sw = %.3f S" for the
// models without a molar mass (and the ls-g*(s)-like ones), else "Mf~..."
// with the model's mass in MDa, kDa or Da by its size.
std::string PeakLabelText(float sw);
// Whether the label names sw rather than a mass.
bool PeakLabelShowsSw();
// The "PEAK INFO" text of a peak (without the transport-error line).
std::string PeakInfoText(float sw, float c, float fraction);

// Finds the 10 highest peaks of the distribution and labels those holding
// more than 0.01 % of the signal; existing labels go first. The number of
// labels made: 0 without a plot, for a transformed distribution, or when no
// peak inside the grid holds that share.
int ShowPeakLabels();
// Deletes every label (putting back the area under it) and clears the table.
void DeletePeakLabels();
// The paint's part: the gate deletes the labels unless a box is open or they
// are to be kept, the tail plays them and uses up the keeping.
void DeletePeakLabelsUnlessKept();
void PlayPeakLabels(platform::Canvas& dc);
