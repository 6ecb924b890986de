// The calibration of the c(M) scaling law s = Ks M^b from a file of measured
// (s M) pairs, asked for by "f(M) vs M (with scaling law)" and by its
// Parameters dialog.
#pragma once

class TXLAWindow;

// Explains the file, lets the user pick it, fits the law, shows the points
// with the line until a key is pressed and asks whether to take it. True
// when the user accepted: Ks and b are then the scaling law of the model
// (its settings and the slots 11 and 18 of the parameter vector). Rows
// whose s or M is not above 0 have no logarithm and are left out; one row,
// or rows of one mass, ask for the exponent. Anything declined, cancelled,
// unreadable or without a usable row gives false and changes nothing.
bool CalibrateCofMPowerLaw(TXLAWindow& window);
