// The signal of a light-scattering component: a species or grid component
// with diffusion coefficient D contributes A exp(-Gamma tau) to the field
// autocorrelation g(1) at lag time tau, Gamma = 1e-4 D q^2 with D in cm^2/s
// and q in 1/m, so that Gamma is in 1/s. The lag axes hold log10 of tau (s).
#pragma once

#include "data/dls_header.h"

// q^2 (1/m^2) of a measurement: q = 4 pi n sin(theta/2) / lambda, the angle
// in degrees and the wavelength in metres.
double DlsScatteringVectorSquared(const DlsHeader& header);

// out[k] = A exp(-1e-4 D q2 tau_k), tau_k = 10^lag[k], k = 1..n. A component
// with D <= 0 does not decay: it is a constant offset carried by the first
// lag point alone (out[1] = A, the rest 0).
void DlsTermColumn(double A, double D, double q2, const float* lag, float* out, int n);

// The cumulant form about the mean D: with u = 1e-4 q2 tau,
// A exp(-D u) (1 + mu2 u^2 / 2 - mu3 u^3 / 6); mu2 in cm^4/s^2, mu3 in
// cm^6/s^3. D <= 0 as above.
void DlsCumulantColumn(double A, double D, double mu2, double mu3, double q2, const float* lag,
                       float* out, int n);

// The message of a light-scattering model meeting g(2)-1 values.
inline constexpr const char* kNoFieldAcfText = "no field ACF in DLS distribution model";
// The same refusal for the discrete models, which say how to go on.
inline constexpr const char* kDiscreteNoFieldAcfText =
    "no field ACF in DLS model: switch the data to g(1) first\n"
    "(DLS Tools, toggle intensity <-> field autocorrelation fct)";
