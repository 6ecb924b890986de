// The van Holde-Weischet analysis: every scan's boundary divided into N
// fractions of equal signal height, the apparent s of each fraction from its
// radius and the scan time, extrapolated linearly against 1/sqrt(t) to
// infinite time, where diffusion no longer broadens the boundary. The
// intercepts form the integral distribution G(s) (ContiArrays[0] the s of
// each fraction, ContiArrays[1] its level i/(resolution + 1)); the scans'
// fits become the step boundaries of the fraction lines.
#pragma once

class TXLAWindow;

// Runs the analysis at the resolution fContiResolution on the loaded scans
// (a floating boundary with bVhwFlotation). Where fractions stay empty the
// resolution is lowered, one at a time down to 4, and the reduction is said;
// if they stay empty even then there is no distribution: the message names
// the scan and the fraction, the resolution entered is given back and
// bRunEndedWithoutResult is set, so that Run shows no fit. Refuses,
// with a message, fewer than two scans and scan times that are not positive
// or all equal. With bShowLsgExtrapolationPlot the s(app) plot is built and
// shown. True when a distribution was produced.
bool RunVanHoldeWeischet(TXLAWindow* window);
