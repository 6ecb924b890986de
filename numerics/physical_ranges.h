// The values a physical quantity of a real sample, solvent or instrument can
// take, for the prompts that ask for them. Each range is wide enough for
// every sample a centrifuge or light-scattering instrument measures, and
// narrow enough that the computations that follow stay finite: a zero,
// negative or 1e30 density, mass or speed is refused where it is typed
// instead of turning into "inf h" or a volume of 1e30 ml/g in a result.
#pragma once

#include "numerics/number_prompts.h"

struct PhysicalRange {
    double low;
    double high;
    bool lowIncluded = true;
};

// Buffer density (g/ml): light organic solvents (about 0.66) to saturated
// heavy-salt gradients (about 1.9).
inline constexpr PhysicalRange kDensityRange{0.5, 3.0};
// Absolute viscosity (poise): light solvents (about 0.003) to glycerol
// (about 15), with room for viscous gradients.
inline constexpr PhysicalRange kViscosityPoiseRange{1e-4, 100.0};
// Viscosity relative to water at 20 C (0.01002 poise), over the same span.
inline constexpr PhysicalRange kRelativeViscosityRange{0.01, 1e4};
// Partial specific volume (ml/g): metal nanoparticles (gold about 0.052,
// the densest element 0.044) to lipids, detergents and polymers (about 1.1).
inline constexpr PhysicalRange kVbarRange{0.04, 3.0};
// Molar mass (Da): a hydrogen atom to virus particles and large assemblies.
inline constexpr PhysicalRange kMolarMassRange{1.0, 1e13};
// Rotor speed (rpm): the slowest speeds of gravitational sweeps to the
// fastest preparative rotors.
inline constexpr PhysicalRange kRotorSpeedRange{100.0, 200000.0};
// Radial position in the rotor (cm): above the axis, within any centrifuge.
inline constexpr PhysicalRange kRadiusRange{0.0, 100.0, false};
// A duration (s): from the start of a run to ten years.
inline constexpr PhysicalRange kDurationRange{0.0, 3.2e8};
// Optical path length (cm): thin cells of a tenth of a millimetre to long
// spectrophotometer cuvettes.
inline constexpr PhysicalRange kPathLengthRange{0.001, 10.0};
// Extinction coefficient (per molar per cm, or per mg/ml per cm): above 0,
// up to the coefficients of metal nanoparticles (about 1e11 per molar).
inline constexpr PhysicalRange kExtinctionRange{0.0, 1e12, false};
// Temperature of a solution (C): above absolute zero, up to solutions in
// sealed, heated cells.
inline constexpr PhysicalRange kTemperatureRange{-273.15, 300.0, false};
// Hydration (g water per g): none to heavily hydrated gels.
inline constexpr PhysicalRange kHydrationRange{0.0, 10.0};
// Frictional ratio f/f0: a sphere (1) to long rods and unfolded chains.
inline constexpr PhysicalRange kFrictionalRatioRange{1.0, 100.0};
// A signal of any optics (absorbance, interference fringes, fluorescence
// counts), or an offset of one: far beyond what a detector reads.
inline constexpr PhysicalRange kSignalRange{-1e7, 1e7};
// Sedimentation coefficient (S): floating (negative) and sedimenting
// particles up to large organelles.
inline constexpr PhysicalRange kSValueRange{-1e6, 1e6};
// Loading concentration of a species, in the signal units of its optics:
// none to far beyond what a detector reads.
inline constexpr PhysicalRange kConcentrationRange{0.0, 1e7};
// Molar concentration of a co-solute (mol/l): none to beyond saturated salts
// (caesium chloride about 7.5).
inline constexpr PhysicalRange kMolarityRange{0.0, 100.0};
// A width or radius along the cell (cm), such as the blur of a detector or
// the cone of its light: none to the length of the longest cell.
inline constexpr PhysicalRange kRadialWidthRange{0.0, 10.0};
// Diffusion coefficient (1e-7 cm^2/s): none to beyond the smallest solutes
// (water about 230).
inline constexpr PhysicalRange kDiffusionRange{0.0, 1e5};
// Compressibility of a solvent (1e-4/MPa): none to beyond light organic
// solvents (about 15).
inline constexpr PhysicalRange kCompressibilityRange{0.0, 100.0};
// Radial magnification gradient "1+da/dr" of a detector: the factor by
// which its magnification changes over one centimetre, from halving to
// doubling; the fits vary it within the same bounds.
inline constexpr PhysicalRange kMagnificationGradientRange{0.5, 2.0};
// How far the radial convolution of a detector reaches, in characteristic
// widths: none to 10, where the Gaussian's weight exp(-100) is below the
// smallest float.
inline constexpr PhysicalRange kConvolutionReachRange{0.0, 10.0};

// The field a prompt checks: the quantity's range, named as the refusal
// names it ("the buffer density must be finite, at least 0.5 and at most 3").
constexpr NumberField PhysicalField(const char* name, const PhysicalRange& range) {
    return NumberField{
        .name = name, .low = range.low, .lowIncluded = range.lowIncluded, .high = range.high};
}
