// The extrapolation of ls-g*(s) area fractions to infinite time: a van
// Holde-Weischet analysis on least-squares apparent distributions instead
// of raw boundaries. The scans are taken in subsets of consecutive scans (or
// a frame sliding one scan at a time); the ls-g*(s) of each subset is
// divided into N fractions of equal area, and each fraction's s is
// extrapolated linearly against 1/sqrt(mean subset time). The intercepts
// form G(s); optionally the fraction lines are refined by fitting all scans
// with the step boundaries they imply.
#pragma once

class TXLAWindow;

// The analysis' settings besides nGsFractions and nScansPerSubset: subsets
// follow each other without overlap (else the frame slides), the fraction
// lines are refined, and the mean area of the subset distributions (later
// the fitted loading).
extern unsigned char bConsecutiveSubsets;
extern unsigned char bFitBoundaryFractions;
extern float fMeanLoading;

// Runs the analysis on the loaded scans. Refuses with a message: meniscus or
// bottom not set, scan times that are not positive, fewer than two subsets
// and a subset whose distribution has no area. A key press during the
// subsets ends it without a result; during the refinement it ends the
// current fraction's refinement. True when a distribution was produced.
bool RunGsExtrapolation(TXLAWindow* window);

// The rmsd of the scans modelled by the fraction lines (slopes[1..N],
// intercepts[1..N] against 1/sqrt(t)): each fraction a step of
// fMeanLoading / N with radial dilution at its boundary radius, the
// loading (fitted into fMeanLoading) and the systematic noise the options
// ask for solved linearly. The fits and the boundary radii stay.
float GsExtrapolationRmsd(const float* slopes, const float* intercepts);
