// The sedimentation-equilibrium signal of one species of buoyant molar mass
// Mb, c(r) proportional to exp(Mb w^2 (r^2 - r0^2) / 2RT), normalised so that
// the cell holds the loading, with the detection corrections of the data.
#pragma once

// For every scan (time order), at its rotor speed and temperature: the
// profile of loading c0 added into the fits on the scan's radii, or written
// into the species' grid signal when the linear part needs those. A key
// press sets bAbortComputation (the scans are still completed). The profile
// stays finite for any Mb: a steep one holds the loading near the bottom.
void CalculateEqKernels(double Mb, double c0);

// The equilibrium signal at radius r of a species of loading c0 whose
// reduced buoyant molar mass is x = Mb w^2 / 2RT (1/cm^2), in a cell from
// meniscus m to bottom b: the r-weighted mean over the cell is c0.
double EquilibriumProfile(double r, double x, double c0, double m, double b);
