/*
 * Converts between molar mass and sedimentation coefficient for straight rods and wormlike chains.
 * The forward functions compute s from a mass; the inverse ones start from the CalculateMff02
 * estimate, widen it to a bracket and run a root finder on the forward function. The root
 * functions take only a mass, so the target s and the rod's mass per length reach them through
 * globals that must be set before the search.
 */
#include "numerics/chain_hydrodynamics.h"

#include <cmath>

#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "numerics/root_finders.h"
#include "state/continuous_model_settings.h"
#include "state/solution_params.h"

// In Da per nm. CalculateSofLinearRod reads it, so a direct caller sets it first;
// CalculateSWormlikeChain overwrites it for short chains.
double dRodMassPerLength = 0;
double dRodTargetS = 0;
float fWormTargetS = 0;

namespace {

constexpr double kChainPi = 3.1415927f;
constexpr double kRodMassTolerance = 1.0;  // Da

double ChainViscosity() {
    return double(STANDARDVISCOSITY) * SolutionParams.fRelViscosity;
}

double ChainBuoyancy() {
    return 1.0 - SolutionParams.fVRho;
}

// Hydrodynamic model of the chain from its monomer: mass per length (Da per
// nm) and hydrated diameter (nm).
struct ChainGeometry {
    double massPerLength;
    double diameter;
};

// The monomer mass cancels out of both results. A cross section of 1 nm^2 with vbar 0.73 gives
// about 825 Da per nm; hydration 0.3 widens the section by (0.73 + 0.3) / 0.73 to 1.41 nm^2, a
// diameter of about 1.34 nm.
ChainGeometry WormGeometry() {
    const double m = fWormMonomerMass;
    const double hydration = fWormHydration;
    const double vbar = SolutionParams.fVbar;
    const double monomerVolume = m * vbar * 1e21 * 1.6603021749958492e-24;  // nm^3
    const double lengthPerMonomer = monomerVolume / fWormCrossSection;      // nm
    const double hydratedDensity = (hydration * m + m) / (vbar * m + hydration * m);
    const double hydratedVolume = (hydration * m + m) * 1e21 / (hydratedDensity * 6.023e23);
    const double hydratedSection = hydratedVolume / lengthPerMonomer;
    return {m / lengthPerMonomer, 2 * std::sqrt(hydratedSection * 0.3182686187141948)};
}

// Q of the friction of a chain of reduced contour length L (0.1 <= L < 2.4)
// and reduced diameter t.
double ShortChainQ(double L, double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double c1 = 1 - 0.01412 * t2 + 0.00592 * t4;
    const double c2 = 0.3863 - 0.1667 * t + 0.0016 * t2 - 0.0224 * t3 - 0.0007 * t4;
    const double c3 = 0.1667 + 0.0222 * t2 + 0.0017 * t4;
    const double c4 = 0.01883 - 0.00789 * t2 - 0.00038 * t4;
    const double c5 = -0.002039 + 0.000805 * t2 + 0.000017 * t4;
    const double c6 = 0.04167 * t2 + 0.00567 * t4;
    const double c7 = 0.5 + 0.0786 * t - 0.0094 * t2 + 0.0107 * t3 + 0.0039 * t4;
    const double c8 = -0.0625 + 0.00132 * t2 - 0.00055 * t4;
    const double c9 = 0.001302 * t + 0.000181 * t3;
    const double c10 = 0.001953 - 0.000064 * t2 + 0.000027 * t4;
    const double u = t / L;
    const double logLt = std::log(L / t);
    return c1 * logLt + c2 + c3 * L + c4 * L * L + c5 * L * L * L + c6 * u * logLt + c7 * u +
           c8 * u * u + c9 * u * u * u + c10 * u * u * u * u;
}

// Q for L >= 2.4.
double LongChainQ(double L, double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double logT = std::log(t);
    const double e1 = -logT * (1 - 0.01412 * t2 + 0.00592 * t4) - 1.0561 - 0.1667 * t - 0.19 * t2 -
                      0.0224 * t3 + 0.019 * t4;
    const double e2 = 0.1382 + 0.691 * t2;
    const double e3 = -logT * (0.04167 * t2 + 0.00567 * t4) - 0.3301 + 0.5 * t - 0.5854 * t2 -
                      0.0094 * t3 - 0.0421 * t4;
    const double e4 = -0.03 + 0.1209 * t2 + 0.0259 * t4;
    const double rootL = std::sqrt(L);
    // The square root term dominates for long chains, and s is proportional to Q, so s then grows
    // roughly with the square root of the mass.
    return 1.843 * rootL + e1 + e2 / rootL + e3 / L + e4 / std::sqrt(L * L * L);
}

}  // namespace

float CalculateSofLinearRod(double mass) {
    if (mass <= 1 || dRodMassPerLength <= 1) {
        return 0;
    }
    const double length = mass / dRodMassPerLength * 1e-9;                  // m
    const double volume = (mass / AVOGADRO) * SolutionParams.fVbar * 1e-6;  // m^3
    // Diameter of the cylinder with this volume and length. Both scale with mass, so it stays
    // constant while p grows: 2000 Da per nm at vbar 0.73 gives about 1.76 nm, and 200000 Da is
    // 100 nm long with p near 57.
    const double diameter = std::sqrt(4 * volume / (kChainPi * length));
    const double p = length / diameter;
    // A rod shorter than its width gets the Stokes friction of a sphere instead, since log(p)
    // turns negative here.
    if (p < 1) {
        const double f0 =
            6 * kChainPi * ChainViscosity() * CalculateRadius(float(mass), SolutionParams.fVbar);
        return float(1e13 * ChainBuoyancy() * mass * (BOLTZMANN * 1e4 / f0) / GASCONSTANT);
    }
    const double endCorrection = p < 10 ? 0.312 + 0.561 / p + 0.1 / (p * p) : 0.386;
    return float(1e13 * (std::log(p) + endCorrection) *
                 (dRodMassPerLength * 1e9 * ChainBuoyancy()) /
                 (AVOGADRO * 3 * kChainPi * ChainViscosity() * 1000));
}

double LinearRodRootFunction(double mass) {
    return CalculateSofLinearRod(mass) - dRodTargetS;
}

float CalculateMofSforLinearRod(float s, float massPerLength) {
    // Both globals are set before the checks, so they change even when 0 is returned.
    dRodTargetS = s;
    dRodMassPerLength = massPerLength;
    if (SolutionParams.fVbar <= 0) {
        ErrorBox(
            "vbar (ml/g) must be above 0 for the molar mass of a rod: change it in the "
            "Parameters dialog",
            0);
        return 0;
    }
    if (ChainViscosity() <= 0) {
        ErrorBox(
            "the viscosity must be above 0 for the molar mass of a rod: change it in the "
            "Parameters dialog",
            0);
        return 0;
    }
    // Rods sediment with positive s only, and only when the mass per length
    // gives them a length; the bracketing below would not end otherwise.
    if (s <= 0 || dRodMassPerLength <= 1 || ChainBuoyancy() <= 0) {
        return 0;
    }
    const double sphereMass = CalculateMff02(s, 1.0f);
    double low = sphereMass;
    // Halving ends at the latest when the mass reaches 1 Da: s is 0 there and the root function
    // equals -s, which is negative because s > 0 was checked.
    while (LinearRodRootFunction(low) >= 0) {
        low /= 2;
    }
    double high = sphereMass;
    // With positive buoyancy s keeps rising with log(p), so doubling moves toward the sign change.
    while (LinearRodRootFunction(high) <= 0) {
        high *= 2;
    }
    return float(zbrentDouble(LinearRodRootFunction, low, high, kRodMassTolerance));
}

float CalculateSWormlikeChain(float mass) {
    const ChainGeometry chain = WormGeometry();
    const double persistence = fWormPersistenceLength;
    const double t = chain.diameter / (2 * persistence);
    // Contour length in units of twice the persistence length. At 2000 Da per nm and 50 nm
    // persistence one unit is 200000 Da: 1e4 Da gives 0.05 (rod), 1e5 Da 0.5 (ShortChainQ) and 1e6
    // Da 5 (LongChainQ).
    const double L = mass / (chain.massPerLength * 2 * persistence);
    if (mass < fWormMonomerMass || L <= 0) {
        return 0;
    }
    if (L < 0.1) {
        dRodMassPerLength = chain.massPerLength;
        // Returned without S20wToSCurrent because the rod formula already uses the solution's
        // viscosity and buoyancy.
        return CalculateSofLinearRod(mass);
    }
    const double Q = L < 2.4 ? ShortChainQ(L, t) : LongChainQ(L, t);
    const double friction = 0.09426 * L * 2 * persistence * 1e-7 / Q;  // g/s
    const double s20w =
        (chain.massPerLength * 2 * persistence * L) * 1e13 * 0.27 / (6.023e23 * friction);
    return S20wToSCurrent(float(s20w));
}

float WormlikeChainRootFunction(float mass) {
    // Falls as s rises, the reverse of the rod's root function; the bracket ends still differ in
    // sign.
    return fWormTargetS - CalculateSWormlikeChain(mass);
}

float CalculateMWormlikeChain(float s) {
    const float monomer = fWormMonomerMass;
    float low = CalculateMff02(s, 1.0f);
    if (low < monomer) {
        return low;
    }
    float high = 100 * low;
    while (CalculateSWormlikeChain(low) > s) {
        low /= 3;
        if (low < monomer) {
            return low;
        }
    }
    while (CalculateSWormlikeChain(high) < s) {
        high *= 3;
        // Bounds the search when s is not reached; the value returned is then this limit, not a
        // root.
        if (high > 1e20f) {
            return high;
        }
    }
    // Set only once a bracket exists; the early returns above leave the target and
    // bWormChainSearch as they were.
    fWormTargetS = s;
    bWormChainSearch = 1;
    return zbrent(WormlikeChainRootFunction, low, high, 0.001f * s);
}
