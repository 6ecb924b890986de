// What an optical system makes of an ideal radial concentration profile, and
// the closed-form approximate boundary. All work in place on 1-based float
// arrays of radii (cm) and values [1..n] and keep no state.
#pragma once

// Absorbance scanner of finite radial resolution: each value becomes the
// absorbance of the mean transmission of the points within +-a/2 (cm); 0
// where that mean is not positive.
void AverageAbsorbanceOverWindow(int n, float a, float* r, float* A);
// Whether simulated absorbance is averaged over the scanner's radial
// resolution: absorbance (not intensity) data while the radial resolution is
// simulated.
bool AbsorbanceAveragingSimulated();
// The averaging over fConvolutionRange while it is simulated; nothing
// otherwise.
void AverageAbsorbanceWhenSimulated(int n, const float* r, float* A);

// Fluorescence detection: Gaussian radial smoothing with the width and cut-off
// (in widths) of FluorescenceSignalOptions. Points outside meniscus..bottom,
// and beyond the array, count with their weight but no signal.
void ConvolveRadialGaussian(int n, float* r, float* y);

// Fluorescence detection: the visible fraction of the excitation cone of
// FluorescenceSignalOptions near the bottom (1 at a distance of one cone
// radius, 1/2 at the bottom, 0 one radius beyond it); nothing for a radius <= 0.
void ApplyExcitationShadow(int n, float* r, float* y);
// The same factor with the bottom and cone radius given.
void ShadeNearBottom(float* y, const float* r, int n, double bottom, double coneRadius);

// The complementary error function (Chebyshev fit, relative error < 1.2e-7).
float erfcc(float x);

// The approximate sedimentation boundary of loading c0 at time t (s) on the
// radii r into out: 0.5 c0 e^-tau erfc((tau - 2 ln(r/m)) / (2 sqrt(q tau)))
// with tau = 2 w2s t, q = 2 D / (w2s m^2); w2s = omega^2 s (1/s), D cm^2/s,
// m the meniscus. Averaged over the absorbance window when that is simulated.
void FaxenBoundaryProfile(float c0, double t, float* r, float* out, int n, float w2s, float D,
                          float m);
