// Two questions the global solvers ask about the run while they step: the
// rotor speed of a step during the acceleration from rest, and whether
// back-diffusion from the bottom can matter inside the fitting window.
#pragma once

// The rotor speed (rpm) for a step from t to t + dt: the root mean square of
// the ramp's speeds at both ends, the set speed from the ramp's end on (which
// also ends the acceleration phase), never above the set speed.
double GetRampRotorSpeed(double t, double dt);

// A step length dt from the solver's time kept within the acceleration phase
// while the rotor ramps: at most the phase's longest step, and ending no
// later than the phase. Unchanged when the rotor does not ramp.
double ClipStepToAcceleration(double dt);

// True when "shut off back-diffusion" is on and a species of s (S) and D
// (cm^2/s) would reach, at the right fitting limit, an equilibrium
// concentration below the back-diffusion level relative to its column mean;
// false for flotation, for D <= 0 and without loaded scans.
bool IsBackDiffusionNegligible(double s, double D);
