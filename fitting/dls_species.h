// The discrete-species models on light-scattering data: each species
// contributes its correlation term to the field autocorrelation g(1) of
// every loaded measurement.
#pragma once

// Whether every loaded measurement holds g(1) values (the discrete models
// and the distributions model g(1) only).
bool DlsMeasurementsAreFieldAcf();

// The signal of present species i with its loading: on the common lag grid
// into the species' grid signal when the linear part solves amplitudes or
// noise (then with amplitude 1 when the amplitudes are linear), else added
// to every measurement's fit over its own lag axis. D comes from the Stokes
// radius (nm) in the Stokes-radius model, from the slot's D (1e-7 cm^2/s)
// otherwise; the cumulant model adds the second and third cumulants of
// slots 2 and 3 (1e-14 and 1e-21 times the values).
void DlsSpeciesSignal(int i, float loading);
