// What the run calculators share with the second-moment calculators.
#pragma once

// The plateau concentration averaged from the start of the run to the time
// at which a non-diffusing particle has travelled x = s w^2t, as a fraction
// of the loading: (1 - exp(-2x)) / (2x), with its limit 1 at x = 0.
double MeanPlateauFraction(double x);
