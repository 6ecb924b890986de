// The nonideal sedimentation of several species: one per-species solver
// carries them all. Without a loading of species 2 or 3 it is species 1 alone
// with s = s0 (1 - ks c), D = D0 (1 + kd c); otherwise the three species
// sediment independently under one dependence of s and D on their total
// concentration, and the signal is their sum weighted by the extinction
// coefficients.
#pragma once

class TXLAWindow;

// Species 1's s and D come from slots 5 and 1, its loading from slot 9, log10
// ks and log10 kd from slots 10 and 11; species 2 and 3 have loading, s and D
// (1e-7 cm^2/s) in slots 27-29 and 31-33. The signal goes into the fits, or
// into species 1's grid signal when the linear part needs it.
void SolveSeveralNonidealSpecies(TXLAWindow* window, bool gridSignals);
