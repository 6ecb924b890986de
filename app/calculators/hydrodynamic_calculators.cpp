// The hydrodynamic calculators of the Calculator submenu: each asks a few
// numbers with their defaults shown, applies the sphere, Svedberg,
// Stokes-Einstein and ellipsoid relations and shows the result in one box.
// Cancel on any prompt ends a calculator silently. Only the s(20,w)
// calculator keeps something: the partial specific volume at 20 C it was given.
// A result that the values entered leave without a finite number is not
// shown; a box says which number it is.
#include <cmath>
#include <numbers>

#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/time_stamp_files.h"
#include "numerics/hydrodynamics.h"
#include "numerics/particle_shapes.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

namespace {

// Converts revolutions per minute into radians per second: 50000 rpm becomes about 5236 rad/s.
constexpr double kRpmToOmega = 2.0 * std::numbers::pi / 60.0;
// Absolute viscosity of water at 20 C in poise.
constexpr float kWaterPoise = 0.01002f;

// The rotor speed the calculators propose: scan 1's, unless no scans (or only
// light-scattering data, or a scan without a rotor speed) are loaded.
float RotorSpeedDefault() {
    // The scan count is tested first, so the header of scan 1 is not read when no scans are
    // loaded.
    if (nScans > 0 && !bDlsData && pScanHeaders[1].fRpm > 0) {
        return pScanHeaders[1].fRpm;
    }
    return 50000.0f;
}

// A particle radius (nm): above 0, up to particles of a tenth of a millimetre.
constexpr NumberField kParticleRadiusField{
    .name = "the particle radius", .low = 0, .lowIncluded = false, .high = 1e5};

// The inputs the three sphere calculators share, asked after their first
// quantity in one sequence of prompts.
struct SphereSolvent {
    float vbar = 0, temperature = 0, density = 0, poise = 0;
    // Undoes the conversion made for the prompt's default in AskSphere: a relative viscosity of
    // 1.02 is offered as 0.01022 poise and comes back as 1.02.
    float RelViscosity() const { return poise / kWaterPoise; }
};

// The sphere's first quantity, then the solvent; false when a prompt was
// cancelled.
bool AskSphere(float& first, float firstDefault, const NumberField& firstField,
               const char* firstPrompt, const char* caption, SphereSolvent& s) {
    // The && chain stops at the first cancelled prompt, leaving the remaining fields at 0, so
    // callers must not use the solvent after a false.
    return AskCheckedNumber(first, firstDefault, firstField, firstPrompt, caption) &&
           AskCheckedNumber(s.vbar, SolutionParams.fVbar, kVbarField,
                            "enter partial specific volume [ml/g]", caption) &&
           AskCheckedNumber(s.temperature, CalculatorTemperatureDefault(), kTemperatureField,
                            "enter temperature [C]", caption) &&
           AskCheckedNumber(s.density, SolutionParams.fBufferDensity, kDensityField,
                            "enter buffer density [g/ml]", caption) &&
           AskCheckedNumber(s.poise, kWaterPoise * SolutionParams.fRelViscosity, kPoiseField,
                            "enter absolute viscosity (Poise)", caption);
}

// s (S) and D (cm^2/s) of a compact, smooth sphere of the mass (Da) in the
// solvent.
struct SphereMotion {
    float s = 0, d = 0;
};

// Takes the mass in Da and finds s first, because D is then computed from the mass together with
// that s. Both calls get the same solvent values, which keeps the pair consistent.
SphereMotion SphereOfMass(float mass, const SphereSolvent& solvent) {
    const float rel = solvent.RelViscosity();
    SphereMotion m;
    m.s = CalculateSFromMff0(mass, solvent.vbar, solvent.temperature, solvent.density, rel);
    m.d = CalculateDFromMandS(mass, m.s, solvent.vbar, solvent.temperature, solvent.density, rel);
    return m;
}

constexpr const char* kSphereCaption = "CALCULATE SEDCOEFFICIENT OF SPHERE";
constexpr const char* kSphereResultCaption = "CALCULATE SEDCOEFFICIENT OF SPHERE";

}  // namespace

// Starts from a known frictional ratio, so neither mass nor s is needed;
// CmCalcAxialFrictionalRatios is the counterpart that derives the ratio from those two. Both
// shapes are computed from the same three inputs, as alternative readings of one f/f0.
void TXLAWindow::CmCalcShapesFromFf0() {
    constexpr const char* kCaption = "CALCULATE SHAPES FROM FRICTIONAL RATIO";
    float ff0 = 0, vbar = 0, hydration = 0;
    if (!AskCheckedNumber(ff0, fContiFf0, kFf0Field, "enter frictional ratio", kCaption) ||
        !AskCheckedNumber(vbar, SolutionParams.fVbar, kVbarField,
                          "enter partial specific volume (ml/g)", kCaption) ||
        !AskCheckedNumber(hydration, SolutionParams.fHydration, kHydrationField,
                          "enter hydration (g/g)", kCaption)) {
        return;
    }
    // The axial-ratio relations take water's density whatever the buffer.
    const float oblate = CalculateOblateRatioFromFf0(ff0, vbar, hydration, STANDARDDENSITY);
    const float prolate = CalculateProlateRatioFromFf0(ff0, vbar, hydration, STANDARDDENSITY);
    ShowFiniteResult(
        FormatText("for f/fo =%.3f, v-bar =%.3f ml/g, hydration =%.2f g/g:\n "
                   "a/b(oblate)=%.2f\n a/b(prolate)=%.2f",
                   double(ff0), double(vbar), double(hydration), double(oblate), double(prolate)),
        kCaption, {{"oblate axial ratio", oblate}, {"prolate axial ratio", prolate}});
}

// Computes the force as velocity times friction coefficient, working in SI units although the
// prompts take cm, rpm and svedbergs. The friction is Stokes' 6 pi eta r0 for a compact sphere of
// this mass, scaled by the frictional ratio.
void TXLAWindow::CmCalcFrictionForce() {
    constexpr const char* kCaption = "CALCULATE HYDRODYNAMIC FRICTIONAL FORCE";
    float s = 0, radius = 0, ff0 = 0, rpm = 0, mass = 0, vbar = 0, relViscosity = 0;
    if (!AskCheckedNumber(s, 5, kSField, "enter s-value [S]", kCaption) ||
        !AskCheckedNumber(radius, 7, kRadiusField, "enter radius position [cm]", kCaption) ||
        !AskCheckedNumber(ff0, fContiFf0, kFf0Field, "enter frictional ratio", kCaption) ||
        !AskCheckedNumber(rpm, RotorSpeedDefault(), kRpmField, "enter rotor speed [rpm]",
                          kCaption) ||
        !AskCheckedNumber(mass, 100000, kMassField, "enter molar mass [Da]", kCaption) ||
        !AskCheckedNumber(vbar, SolutionParams.fVbar, kVbarField, "enter part.-spec. volume [ml/g]",
                          kCaption) ||
        !AskCheckedNumber(relViscosity, SolutionParams.fRelViscosity, kRelViscosityField,
                          "enter solution relative viscosity", kCaption)) {
        return;
    }
    const double omega = rpm * kRpmToOmega;
    const double eta = relViscosity * double(STANDARDVISCOSITY);
    // From cm to m, so that the velocity comes out in m/s.
    const double r = radius * 0.01;
    // In metres, as the factor 1e9 for the nm shown in the box implies; 100000 Da at 0.73 ml/g
    // gives about 3.07 nm.
    const double r0 = CalculateRadius(mass, vbar);
    const double friction = ff0 * 6.0 * std::numbers::pi * eta * r0;
    // The factor 1e-13 turns svedbergs into seconds. With the defaults of 5 S and 7 cm at 50000
    // rpm the velocity is about 9.6e-7 m/s.
    const double velocity = s * 1e-13 * omega * omega * r;
    const double force = velocity * friction;
    // Force and velocity need only be finite, since both take the sign of s and a floating
    // particle moves inward; radius and friction must be above 0.
    ShowFiniteResult(
        FormatText("for mass =%.2f Da, v-bar =%.3f ml/g, f/fo =%.3f, s = %.2f S, relative "
                   "viscosity = %.3f\nat %.0f rpm and %.2f cm --> F = %.3e N\n(Rs = %.3f "
                   "nm, v = %.3e m/s, f = %.3e Ns/m)",
                   double(mass), double(vbar), double(ff0), double(s), double(relViscosity),
                   double(rpm), double(radius), force, r0 * 1e9, velocity, friction),
        kCaption,
        {{"force", force},
         {"Stokes radius", r0, true},
         {"velocity", velocity},
         {"friction", friction, true}});
}

// Derives f/f0, D and both axial ratios from one mass and s. Apart from the temperature, the
// defaults are fixed numbers and not the solution's parameters, so loading other solution values
// does not change what is proposed here.
void TXLAWindow::CmCalcAxialFrictionalRatios() {
    constexpr const char* kCaption = "CALCULATE FRICTIONAL AND AXIAL RATIOS";
    float mass = 0, s = 0, vbar = 0, hydration = 0, temperature = 0, density = 0, poise = 0;
    if (!AskCheckedNumber(mass, 100000, kMassField, "enter molar mass [Da]", kCaption) ||
        !AskCheckedNumber(s, 7, kSField, "enter sedimentation coefficient [S]", kCaption) ||
        !AskCheckedNumber(vbar, 0.73f, kVbarField, "enter partial specific volume [ml/g]",
                          kCaption) ||
        !AskCheckedNumber(hydration, 0.3f, kHydrationField, "enter hydration [g/g]", kCaption) ||
        !AskCheckedNumber(temperature, CalculatorTemperatureDefault(), kTemperatureField,
                          "enter temperature [C]", kCaption) ||
        !AskCheckedNumber(density, 1.0067f, kDensityField, "enter buffer density [g/ml]",
                          kCaption) ||
        !AskCheckedNumber(poise, kWaterPoise, kPoiseField, "enter absolute viscosity (Poise)",
                          kCaption)) {
        return;
    }
    // The hydrodynamic functions below take viscosity relative to water, so the poise value is
    // divided by water's; the default gives exactly 1.
    const float relViscosity = poise / kWaterPoise;
    const float r0 = CalculateRadius(mass, vbar);
    const float ff0 = FrictionalRatioFromMandS(mass, s, vbar, density, relViscosity);
    // D is the one result here that takes the temperature; the frictional and axial ratios do not
    // depend on the value entered.
    const float d = CalculateDFromMandS(mass, s, vbar, temperature, density, relViscosity);
    const float oblate = CalculateOblateRatio(mass, s, vbar, hydration, density, relViscosity);
    const float prolate = CalculateProlateRatio(mass, s, vbar, hydration, density, relViscosity);
    // The hydrodynamic radius rh is r0 times f/f0: with r0 = 3.07 nm and f/f0 = 1.3 it is about
    // 3.99 nm. f/f0 is checked before rh, so a bad ratio is named itself and not through the
    // radius built on it.
    ShowFiniteResult(FormatText("for M=%.0f Da, s=%.4f S, v=%.3f ml/g, hydration = %.3f g/g, "
                                "density=%.4f g/ml, rel. viscosity=%.4f:\n r0 = %.2f nm, rh = %.2f "
                                "nm\n D= %.3e cm^2/sec\n f/f0 = %.2f \n a/b(oblate)=%.2f\n "
                                "a/b(prolate)=%.2f",
                                double(mass), double(s), double(vbar), double(hydration),
                                double(density), double(relViscosity), r0 * 1e9, r0 * 1e9 * ff0,
                                double(d), double(ff0), double(oblate), double(prolate)),
                     "CALCULATE FRICTIONAL AND AXIAL RATIOS",
                     {{"relative viscosity", relViscosity},
                      {"f/f0", ff0, true},
                      {"r0", r0, true},
                      {"rh", double(r0) * ff0 * 1e9, true},
                      {"D", d, true},
                      {"oblate axial ratio", oblate},
                      {"prolate axial ratio", prolate}});
}

// Compares two causes of a broad boundary at mid-cell: diffusion during the run and a spread of
// s-values in the sample. The column is settled first, then the particle and rotor values are
// asked, and both widths are taken at the same radius and time so that their ratio is meaningful.
void TXLAWindow::CmCalcDiffusionalSpreadRatio() {
    constexpr const char* kCaption = "BOUNDARY BROADENING ANALYSIS";
    // The model's meniscus and bottom are taken as they stand; each is asked
    // for when it is 0, and when it makes no solution column (light-scattering
    // data have none, a bottom must lie beyond the meniscus).
    float m = bDlsData ? 0.0f : Meniscus.fValue;
    float b = bDlsData ? 0.0f : Bottom.fValue;
    // The meniscus lies within the rotor; the bottom offered lies beyond it.
    constexpr NumberField meniscusField = PhysicalField("the meniscus", kRadiusRange);
    // Written as !(m > 0) so that a negative or NaN meniscus is asked for as well as a zero one.
    if (!(m > 0) && !AskCheckedNumber(m, 6.2f, meniscusField, "enter meniscus (cm)", kCaption)) {
        return;
    }
    // Built after the meniscus is final, because its lower bound is that value; equality is
    // refused, as it would leave no column.
    const NumberField bottomField{.name = "the bottom",
                                  .low = m,
                                  .lowIncluded = false,
                                  .lowName = "the meniscus",
                                  .high = kRadiusRange.high};
    // The default stays beyond the meniscus: 6.2 cm gets 7.2 cm, while 7.5 cm gets 1.2 times
    // itself, 9.0 cm.
    if (!(b > m) && !AskCheckedNumber(b, m < 7.2f ? 7.2f : 1.2f * m, bottomField,
                                      "enter bottom (cm)", kCaption)) {
        return;
    }
    // Without rotation or mass there is no boundary to spread; a floating
    // particle (s below 0) spreads from the bottom as a sinking one does
    // from the meniscus.
    constexpr NumberField massField{.name = "the molar mass",
                                    .low = kMolarMassRange.low / 1000,
                                    .high = kMolarMassRange.high / 1000};
    // A spread of s beyond ten times s is no heterogeneity a sample has.
    const NumberField ratioField{
        .name = "the ratio delta-s/s", .low = 0, .lowIncluded = false, .high = 10};
    float rpm = 0, massKDa = 0, vbar = 0, density = 0, temperature = 0, s = 0, ratio = 0;
    if (!AskCheckedNumber(rpm, RotorSpeedDefault(), kRpmField, "enter rotor speed (rpm)",
                          kCaption) ||
        !AskCheckedNumber(massKDa, 1000, massField, "enter molar mass [kDa]", kCaption) ||
        !AskCheckedNumber(vbar, SolutionParams.fVbar, kVbarField,
                          "enter partial specific volume [ml/g]", kCaption) ||
        !AskCheckedNumber(density, SolutionParams.fBufferDensity, kDensityField,
                          "enter buffer density [g/ml]", kCaption) ||
        !AskCheckedNumber(temperature, 20, kTemperatureField, "enter temperature [C]", kCaption) ||
        !AskCheckedNumber(s, 100, kSField, "enter s-value [S]", kCaption) ||
        !AskCheckedNumber(ratio, 0.01f, ratioField, "enter ratio delta-s/s", kCaption)) {
        return;
    }
    const double mid = m + (b - m) / 2.0;
    const double omega = rpm * kRpmToOmega;
    // R T in erg/mol: the gas constant in J/(mol K) times 1e7, with the temperature in kelvin. The
    // cgs unit matches radii in cm and gives D in cm^2/s. At 100 S, 1000 kDa, 20 C and a buoyancy
    // term of 0.27, D is about 9.0e-7.
    const double rt = (temperature + 273.15) * 8.31451 * 1e7;
    // A sinking particle and a floating one without buoyancy to match give
    // no positive D (said); s = 0 gives no boundary at all.
    const double d = s * 1e-13 * rt / ((1.0 - double(vbar) * density) * 1000.0 * massKDa);
    // The time the boundary takes from where it starts to mid-cell.
    const double start = s < 0 ? b : m;
    // From r = start * exp(omega^2 s t), solved for t. For a floating particle both the logarithm
    // and s are negative, so the time is still positive. With a column from 6.2 to 7.2 cm, 100 S
    // and 50000 rpm, mid is 6.7 cm and t about 283 s.
    const double t = std::log(mid / start) / (omega * omega * s * 1e-13);
    // The root mean square displacement in one dimension; D = 9.0e-7 over 283 s gives about 0.023
    // cm. A negative D makes this NaN.
    const double diffusion = std::sqrt(2.0 * d * t);
    // Differentiating r = start * exp(omega^2 s t) by s gives a width of r ln(r/start) times
    // delta-s/s, so the rotor speed cancels. For a ratio of 0.01 and 6.2 to 6.7 cm this is about
    // 0.0052 cm; fabs keeps the width positive for floating particles.
    const double heterogeneity = ratio * mid * std::fabs(std::log(mid / start));
    const double spreadRatio = diffusion / heterogeneity;
    // D stands first in the list because the diffusion spread and the ratio follow from it: when D
    // is not positive, the box names D and not a later NaN. In the example above the ratio is
    // about 4.3, so diffusion dominates.
    ShowFiniteResult(
        FormatText("for M=%.0f kDa, s = %.2f S (D = %.2e F), heterogeneity "
                   "delta-s/s=%.3f\n(at v=%.3f ml/g, density=%.4f g/ml, w = %.0f "
                   "rpm)\nspread from heterogeneity in s = %.4fcm\nspread from diffusion = "
                   "%0.4f cm\n ratio (diff-broadening)/(heterogeneous s-value broadening) "
                   "= %e",
                   double(massKDa), double(s), d, double(ratio), double(vbar), double(density),
                   double(rpm), heterogeneity, diffusion, spreadRatio),
        kCaption,
        {{"D", d, true},
         {"spread from heterogeneity", heterogeneity, true},
         {"spread from diffusion", diffusion, true},
         {"ratio of the spreads", spreadRatio, true}});
}

// Goes from mass to s, D and radius. The radius depends on mass and partial specific volume alone,
// while s and D also need the solvent.
void TXLAWindow::CmCalcSofMSphere() {
    float mass = 0;
    SphereSolvent solvent;
    if (!AskSphere(mass, 100000, kMassField, "enter molar mass [Da]", kSphereCaption, solvent)) {
        return;
    }
    const float rel = solvent.RelViscosity();
    const float r0 = CalculateRadius(mass, solvent.vbar);
    const auto [s, d] = SphereOfMass(mass, solvent);
    // s may be negative, for a sphere lighter than its solvent, and so is checked just for being
    // finite; r0 and D must be above 0.
    ShowFiniteResult(
        FormatText("a compact, smooth sphere of M=%.0f Da, v=%.3f ml/g, in density=%.4f "
                   "g/ml, rel. viscosity=%.4f \nhas the following properties:\n s=%.4f "
                   "S\n r0 = %.2f nm\n D= %.3e cm^2/sec\n(this is without hydration)",
                   double(mass), double(solvent.vbar), double(solvent.density), double(rel),
                   double(s), r0 * 1e9, double(d)),
        kSphereResultCaption,
        {{"relative viscosity", rel}, {"s", s}, {"r0", double(r0) * 1e9, true}, {"D", d, true}});
}

// Turns the radius into a mass and then follows the same path as CmCalcSofMSphere through
// SphereOfMass.
void TXLAWindow::CmCalcSofRhSphere() {
    float radius = 0;
    SphereSolvent solvent;
    if (!AskSphere(radius, 10, kParticleRadiusField, "enter particle radius [nm]", kSphereCaption,
                   solvent)) {
        return;
    }
    const float rel = solvent.RelViscosity();
    // The prompt takes nm and the function metres, so 10 nm is passed as 1e-8.
    const float mass = CalculateMassFromRadius(radius * 1e-9f, solvent.vbar);
    const auto [s, d] = SphereOfMass(mass, solvent);
    ShowFiniteResult(
        FormatText("a sphere of R = %.2f nm, at v=%.3f ml/g has a mass of M=%.0f Da\n in a "
                   "solvent of density=%.4f g/ml, rel. viscosity=%.4f, \nit will sediment "
                   "with \n s=%.4f S \n and diffuse with D= %.3e cm^2/sec\n",
                   double(radius), double(solvent.vbar), double(mass), double(solvent.density),
                   double(rel), double(s), double(d)),
        kSphereResultCaption,
        {{"mass", mass, true}, {"relative viscosity", rel}, {"s", s}, {"D", d, true}});
}

// Works backwards from s: the mass of the sphere that sediments at this rate comes first, then D
// and the radius from that mass.
void TXLAWindow::CmCalcRhOfSSphere() {
    constexpr const char* kCaption = "CALCULATE RADIUS OF SPHERE";
    float s = 0;
    SphereSolvent solvent;
    if (!AskSphere(s, 100, kSField, "enter s-value [S]", kCaption, solvent)) {
        return;
    }
    const float rel = solvent.RelViscosity();
    const float mass = CalculateMassFromSedcoeffSphere(s, rel, solvent.vbar, solvent.density);
    // Uses the s that was entered, not one recomputed from the mass.
    const float d =
        CalculateDFromMandS(mass, s, solvent.vbar, solvent.temperature, solvent.density, rel);
    const float radius = CalculateRadius(mass, solvent.vbar) * 1e9f;
    // The mass precedes radius and D in the list, so an s that yields no usable mass is reported
    // as such and not as a bad radius.
    ShowFiniteResult(
        FormatText("a spherical particle with s = %.2f S, at v=%.3f ml/g\n in a solvent of "
                   "density=%.4f g/ml, rel. viscosity=%.4f, \nhas a mass of M=%.0f Da, a "
                   "radius of %.1f nm, and D= %.3e cm^2/sec\n",
                   double(s), double(solvent.vbar), double(solvent.density), double(rel),
                   double(mass), double(radius), double(d)),
        "CALCULATE RADIUS OF SPHERE",
        {{"relative viscosity", rel},
         {"mass", mass, true},
         {"radius", radius, true},
         {"D", d, true}});
}

// Asks just for s and f/f0; the solvent values shown in the box are those of SolutionParams, so
// they must be set beforehand for the mass to apply to the sample.
void TXLAWindow::CmCalcMofS() {
    constexpr const char* kCaption = "CALCULATE M FROM S";
    float s = 0, ff0 = 0;
    if (!AskCheckedNumber(s, 7, kSField, "enter s-value [S]", kCaption) ||
        !AskCheckedNumber(ff0, fContiFf0, kFf0Field, "enter hydrated frictional ratio", kCaption)) {
        return;
    }
    // A particle sinks (s above 0) only when it is denser than the solvent:
    // s of the other sign than the buoyancy gives no mass at all.
    const bool sinksAsItShould = s * (1.0f - SolutionParams.fVRho) > 0.0f;
    // A mass of 0 marks the refused case, which ShowFiniteResult reports as no positive M. With
    // fVRho at 0.73, s = 7 gives 1.89 and is computed, while s = -7 gives -1.89 and is refused; an
    // fVRho of 1 is refused for every s.
    const float mass = sinksAsItShould ? CalculateMff02(s, ff0) : 0.0f;
    ShowFiniteResult(FormatText("for s=%.3f S, f/f0(hydrated) = %.3f \n(with v=%.3f ml/g, "
                                "density=%.4f g/ml, rel. viscosity=%.4f)\n M=%.0f",
                                double(s), double(ff0), double(SolutionParams.fVbar),
                                double(SolutionParams.fBufferDensity),
                                double(SolutionParams.fRelViscosity), double(mass)),
                     kCaption, {{"M", mass, true}});
}

// Corrects s for buoyancy and viscosity, for one value after another under the same conditions.
// With a continuous s model the user may instead hand the whole distribution to
// CmTransformSToS20wDistribution, which replaces this dialog.
void TXLAWindow::CmCalcS20w() {
    constexpr const char* kCaption = "CALCULATE s(xp) TO s(20,w)";
    if (bModelContinuousInS && AskYes("transform the complete distribution?", kCaption)) {
        CmTransformSToS20wDistribution();
        return;
    }
    float s = 0, vbarXp = 0, vbar20 = 0, density = 0, poise = 0;
    if (!AskCheckedNumber(s, 5, kSField, "enter experimental s-value", kCaption) ||
        !AskCheckedNumber(vbarXp, SolutionParams.fVbar, kVbarField,
                          "partial specific volume at (xp) [ml/g]", kCaption) ||
        !AskCheckedNumber(vbar20, SolutionParams.fVbar20, kVbarField,
                          "enter partial specific volume at (20,w) [ml/g]", kCaption) ||
        !AskCheckedNumber(density, SolutionParams.fBufferDensity, kDensityField,
                          "enter buffer density [g/ml]", kCaption) ||
        !AskCheckedNumber(poise, kWaterPoise * SolutionParams.fRelViscosity, kPoiseField,
                          "enter absolute viscosity (Poise)", kCaption)) {
        return;
    }
    // Stored after the last prompt, so a Cancel on the way leaves the old value; it stays stored
    // even if the result below is refused.
    SolutionParams.fVbar20 = vbar20;
    // Scales the entered viscosity, relative to water, by STANDARDVISCOSITY. The formula below
    // divides by the same constant, so what remains is the relative viscosity.
    const double eta = poise / double(kWaterPoise) * double(STANDARDVISCOSITY);
    // Each pass converts one s; the sole way out is the return below.
    for (;;) {
        // The ratio of buoyancy terms times the relative viscosity. For 5 S, 0.73 ml/g in both
        // states, 1.0067 g/ml, water's viscosity and a standard density near 0.998, s(20,w) is
        // about 5.12. Neutral buoyancy, where vbarXp times density is 1, divides by 0 and ends in
        // the refusal box.
        const double s20w = s * (1.0 - vbar20 * double(STANDARDDENSITY)) * eta /
                            ((1.0 - double(vbarXp) * density) * double(STANDARDVISCOSITY));
        // The order of the three conditions is the dialog's order: a refused result, a No or a
        // Cancel ends the loop without the later prompts. The next prompt offers the previous s as
        // its default, and the other inputs stay as entered.
        if (!ShowFiniteResult(FormatText("v(xp)=%.3f ml/g, v(20,w) = %.3f ml/g, density=%.4f "
                                         "g/ml, viscosity=%.4f Poise:\n s(xp) of %.3f S "
                                         "converts to s(20,w) = %.3f ",
                                         double(vbarXp), double(vbar20), double(density),
                                         double(poise), double(s), s20w),
                              "CALCULATE s(xp) TO s(20,w)", {{"s(20,w)", s20w}}) ||
            !AskYes("transform another s-value under same conditions?", kCaption) ||
            !AskCheckedNumber(s, s, kSField, "enter experimental s-value", kCaption)) {
            return;
        }
    }
}
