// The values a physical quantity of a real sample, solvent or instrument can
// take, for the prompts that ask for them. Each range is wide enough for
// every sample a centrifuge or light-scattering instrument measures, and
// narrow enough that the computations that follow stay finite: a zero,
// negative or 1e30 density, mass or speed is refused where it is typed
// instead of turning into "inf h" or a volume of 1e30 ml/g in a result.
#pragma once

#include "numerics/number_prompts.h"
#include "platform/ui.h"

// The range a dialog's field declares is the same record.
using PhysicalRange = platform::ValueRange;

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
// An offset along the cell (cm), either way: up to the length of the
// longest cell.
inline constexpr PhysicalRange kRadialOffsetRange{-10.0, 10.0};
// The concentration of one side relative to the other: none to a
// thousandfold excess.
inline constexpr PhysicalRange kRelativeConcentrationRange{0.0, 1000.0};
// Diffusion coefficient (1e-7 cm^2/s): none to beyond the smallest solutes
// (water about 230). The Lamm equation of a species without diffusion has a
// sharp boundary as its closed-form solution.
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
// Molar mass of a species or of a distribution's grid limit (Da): a
// hydrogen atom to virus particles; a grid may start at 0.
inline constexpr PhysicalRange kMolarMassGridRange{0.0, 1e13};
// Buoyant mass (Da), as the molar mass times the buoyancy: a grid from 0
// (a particle that neither sinks nor floats) to the heaviest particles.
inline constexpr PhysicalRange kBuoyantMassRange{0.0, 1e13};
// Length of a migration column (cm): above 0, within any instrument.
inline constexpr PhysicalRange kColumnLengthRange{0.0, 100.0, false};
// Diffusion coefficient (1e-7 cm^2/s) where a model divides by it (a molar
// mass from s and D, a prior D) or its solver needs diffusion (the
// concentration-dependent schemes): above 0, up to beyond water.
inline constexpr PhysicalRange kSpeciesDiffusionRange{0.0, 1e5, false};
// Stokes radius (nm): above 0, up to the dust of a light-scattering cell
// (some micrometres) and beyond.
inline constexpr PhysicalRange kStokesRadiusRange{0.0, 1e5, false};
// A grid limit of Stokes radii or diffusion coefficients: from 0.
inline constexpr PhysicalRange kStokesRadiusGridRange{0.0, 1e5};
// Drift velocity in electrophoresis (um/s): either direction, far beyond
// the few um/s of real samples.
inline constexpr PhysicalRange kDriftVelocityRange{-1e4, 1e4};
// Points of a distribution's grid: two at least, up to what the kernel of
// every scan's points can hold in memory.
inline constexpr PhysicalRange kGridPointsRange{2.0, 10000.0};
// Scans or points a count takes in an analysis: at least one, within any
// data set.
inline constexpr PhysicalRange kCountRange{1.0, 100000.0};
// Confidence level of the regularization: a probability (0.68, 0.95), or
// above 1 the ratio of chi-square it allows (1.05), which beyond 10 would
// let the regularization erase every feature of the data. A level of 0.5 or
// below, and 1, ask for no regularization at all.
inline constexpr PhysicalRange kConfidenceLevelRange{0.0, 10.0};
// Decimal logarithm of a binding or nonideality constant: from 1e-30 to
// 1e30 in any unit, far beyond real interactions.
inline constexpr PhysicalRange kLogConstantRange{-30.0, 30.0};
// A fraction of the loading or of the overlay: none to all of it.
inline constexpr PhysicalRange kFractionRange{0.0, 1.0};
// Weight of a regularization (none upwards) and the signal of one mg/ml in
// the optics (above 0, up to the counts of a fluorescence detector).
inline constexpr PhysicalRange kRegularizationWeightRange{0.0, 1e9};
inline constexpr PhysicalRange kSignalPerConcRange{0.0, 1e9, false};
// Prefactor Ks of a scaling law s = Ks M^bs (S per Da^bs), above 0, and
// its exponent bs: from beyond rods (about 0.15) to beyond spheres (2/3),
// and 0 for a constant s.
inline constexpr PhysicalRange kScalingPrefactorRange{0.0, 1e6, false};
inline constexpr PhysicalRange kScalingExponentRange{-2.0, 2.0};
// Lengths and cross-sections of a chain (nm and nm^2): above 0, up to a
// millimetre.
inline constexpr PhysicalRange kChainLengthRange{0.0, 1e6, false};
// Mass per length of a rod (Da per nm): above 0, up to beyond filaments.
inline constexpr PhysicalRange kMassPerLengthRange{0.0, 1e9, false};
// Cumulants of a correlation decay over q^4 and q^6: either sign, far
// beyond the polydispersity of a real sample.
inline constexpr PhysicalRange kCumulantRange{-1e10, 1e10};
// Decimal logarithm of a correlation's lag time (s), as light-scattering
// records keep it on their abscissa: from 0.1 ns, below the first channel of
// the fastest correlators (about 12.5 ns), to 1000 s, beyond the last of the
// slowest.
inline constexpr PhysicalRange kLogLagTimeRange{-10.0, 3.0};
// A time window of a light-scattering course (min): above 0, up to a year.
inline constexpr PhysicalRange kTimeWindowRange{0.0, 6e5, false};

// The fluorescence detector's signal models.
// Linear drift of the magnification with time (% per hour), either way: up
// to a signal that doubles or vanishes within an hour, far beyond the drift
// of any lamp or detector.
inline constexpr PhysicalRange kMagnificationDriftRange{-100.0, 100.0};
// The same bounds as a fraction per hour, as the model keeps the drift: the
// fits hold a floated drift within them, so that a fitted drift is one the
// prompt and the fluorescence tools take back.
inline constexpr float kLeastLinearDriftPerHour =
    static_cast<float>(kMagnificationDriftRange.low / 100);
inline constexpr float kMostLinearDriftPerHour =
    static_cast<float>(kMagnificationDriftRange.high / 100);
// Rate of the exponential photophysics (per hour): none up to a time
// constant of one second, shorter than any scan takes.
inline constexpr PhysicalRange kPhotophysicsRateRange{0.0, 3600.0};
// Signal level the photophysics tends to (% of the initial signal): none
// left (bleached) up to a tenfold rise (photoactivation).
inline constexpr PhysicalRange kLimitingSignalLevelRange{0.0, 1000.0};
// The same bounds as a fraction, as the model keeps the level: the fits hold
// a floated level within them, as they hold a floated rate within
// kPhotophysicsRateRange.
inline constexpr float kLeastExpLevel = static_cast<float>(kLimitingSignalLevelRange.low / 100);
inline constexpr float kMostExpLevel = static_cast<float>(kLimitingSignalLevelRange.high / 100);
// Power p of a nonlinear detector's response (y - b)^p: from 0.01, the
// least the fits let a power become, up to 5, where a signal of 1e7 counts
// above the baseline raised to it still fits in a float.
inline constexpr PhysicalRange kDetectionPowerRange{0.01, 5.0};

// The numerical settings of the Lamm equation solutions, bounded so that a
// solution stays within the grids the solver can hold and ends in a time a
// user waits for.
// Tolerance of a fit's restart (%): above 0, up to all of it.
inline constexpr PhysicalRange kToleranceRange{0.0, 100.0, false};
// Points of the finite element grid: a few, up to the largest grid the
// solver's arrays hold.
inline constexpr PhysicalRange kLammGridSizeRange{3.0, 100000.0};
// Grid points per standard deviation of a boundary: at least one, and at
// most so many that the dynamic grid stays below its upper limit.
inline constexpr PhysicalRange kPointsPerSigmaRange{1.0, 1000.0};
// Largest relative change of a concentration per time step (or the fixed
// step in s): above 0, up to steps no solution takes.
inline constexpr PhysicalRange kMaxDcOverCRange{0.0, 1e4, false};
// An s value (S) at which the solver changes its algorithm or moves its
// grid: from 0 up to the largest s.
inline constexpr PhysicalRange kSolverSValueRange{0.0, 1e6};
// The level below which back-diffusion is shut off: a concentration
// relative to the loading, none to all of it.
inline constexpr PhysicalRange kBackDiffusionLevelRange{0.0, 1.0};
// A factor of the grid distance: none up to beyond any column.
inline constexpr PhysicalRange kGridDistanceFactorRange{0.0, 1e6};
// Scan velocity of a scanning detector (cm/min): none (an instant scan) to
// far beyond any scanner.
inline constexpr PhysicalRange kScanVelocityRange{0.0, 1e4};
// Decimal logarithm of the grid's truncation threshold: within what a
// double holds.
inline constexpr PhysicalRange kLogThresholdRange{-300.0, 300.0};

// The field a prompt checks: the quantity's range, named as the refusal
// names it ("the buffer density must be finite, at least 0.5 and at most 3").
constexpr NumberField PhysicalField(const char* name, const PhysicalRange& range) {
    return NumberField{.name = name,
                       .low = range.low,
                       .lowIncluded = range.lowIncluded,
                       .high = range.high,
                       .highIncluded = range.highIncluded};
}
