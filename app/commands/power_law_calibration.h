// The calibration of the c(M) scaling law s = Ks M^b from a file of measured
// (s M) pairs, asked for by "f(M) vs M (with scaling law)" and by its
// Parameters dialog.
#pragma once

class TXLAWindow;

// How a calibration ended: the law taken; declined or cancelled by the user
// (nothing said); or failed on a file that could not be read or holds no
// usable row (the reason said).
enum class CalibrationOutcome { Taken, Ended, Failed };

// Explains the file, lets the user pick it, fits the law, shows the points
// with the line until a key is pressed and asks whether to take it. Taken
// when the user accepted: Ks and b are then the scaling law of the model
// (its settings and the slots 11 and 18 of the parameter vector). Rows
// whose s or M is not above 0 have no logarithm and are left out; one row,
// or rows of one mass, ask for the exponent. Any other outcome changes
// nothing.
CalibrationOutcome CalibrateCofMPowerLaw(TXLAWindow& window);
