// The prior commands of the c(s)-type distributions: "Use Prior
// Probabilities" (529) with its dialog, "Prior Knowledge of Discrete
// Species" (633), which takes the peaks of the current distribution as
// discrete species, and the QZ prior import.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Set by the prior dialog around its call of 633: fill the peak table with
// the distribution's peaks, do not run.
extern std::uint8_t bPriorPeaksToDialog;
// Peaks 633 entered into the table in dialog mode.
extern int nDialogPeaks;

// Asks "assemble prior p(f/f0) from Gaussians?" and, on Yes, up to ten
// Gaussians of the f/f0 prior (position, width stored as its half,
// enhancement stored as 0.001 times the answer); a cancelled or zero answer
// ends the list, clearing that Gaussian and all later ones. An incomplete
// first Gaussian switches the f/f0 prior off.
void AskFf0PriorGaussians();

// The grid values around one species' two-point peak.
struct SpeciesWindow {
    float lo = 0, hi = 0;
};
// The first part of 633: each peak of the shown distribution that falls to
// half its height at both ends and holds more than 1 % of the signal enters
// the peak table and (unless toDialog) becomes a two-point peak of its
// signal at its weight-average s in the imported prior, whose floor is
// 0.001; the prior is switched on for the peaks. Nothing (after clearing
// peak 1 in dialog mode) for a model it does not serve or a distribution
// without peaks; else the species' windows.
std::optional<std::vector<SpeciesWindow>> LayPeakPrior(bool toDialog);
