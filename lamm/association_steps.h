// The node coefficients of the two stages of a predictor-corrector step
// of the interacting component, as both of its solvers (the fixed-grid
// solver and the hat-grid stepper) take them from the association laws.
#pragma once

// The predictor's node coefficients for a step of length h from the old
// profile pConcOld (the step is kept for the corrector), and while the rotor
// ramps the step's speed, after which speedChanged renews what depends on it.
void StartAssociationPredictor(double h, void (*speedChanged)());
// The corrector's node coefficients from the old and the predicted profile.
void SetCorrectorCoefficients();
