// The size relations of the continuous models evaluated here in double from
// their physical definitions, for data whose species obey them: the Svedberg
// relation, a compact particle of given frictional ratio, a rigid rod of
// given mass per length with its end correction, and a worm-like chain (the
// rod, short- and long-chain series of its friction). Water at 20 C. The
// masses that give a wanted s are found by bisection, so the truth does not
// lean on the program's root searches.
#pragma once

#include <cmath>
#include <functional>

namespace size_truth {

inline constexpr double kR = 8.314462618e7;  // erg/(mol K)
inline constexpr double kT = 293.15;         // K
inline constexpr double kNA = 6.02214076e23;
inline constexpr double kBoltzmann = 1.380649e-16;  // erg/K
inline constexpr double kViscosity = 0.01002;       // poise
inline constexpr double kDensity = 0.99823;         // g/ml

// D (cm^2/s) of a species of s (S) and M (g/mol) by the Svedberg relation.
inline double SvedbergD(double s, double mass, double vbar) {
    return s * 1e-13 * kR * kT / (mass * (1 - vbar * kDensity));
}

// Radius (cm) of the anhydrous sphere of mass M.
inline double SphereRadius(double mass, double vbar) {
    return std::cbrt(3 * mass * vbar / (4 * M_PI * kNA));
}

// s (S) of a compact particle of M and frictional ratio ff0.
inline double CompactS(double mass, double ff0, double vbar) {
    const double f = 6 * M_PI * kViscosity * ff0 * SphereRadius(mass, vbar);
    return mass * (1 - vbar * kDensity) / (kNA * f) * 1e13;
}

// D (cm^2/s) of a compact particle of M and frictional ratio ff0 (Stokes-Einstein).
inline double CompactD(double mass, double ff0, double vbar) {
    return kBoltzmann * kT / (6 * M_PI * kViscosity * ff0 * SphereRadius(mass, vbar));
}

// The M in [low, high] at which an increasing function reaches the target.
inline double MassGiving(const std::function<double(double)>& s, double target, double low,
                         double high) {
    for (int k = 0; k < 200; ++k) {
        const double mid = std::sqrt(low * high);
        (s(mid) < target ? low : high) = mid;
    }
    return std::sqrt(low * high);
}

// Mass of a compact particle of s (S) and frictional ratio ff0.
inline double CompactMass(double s, double ff0, double vbar) {
    return MassGiving([&](double m) { return CompactS(m, ff0, vbar); }, s, 1, 1e12);
}

// s (S) of a rigid rod of M (g/mol) and mass per length (Da/nm): a rod
// shorter than its diameter counts as the compact sphere; longer ones have
// the friction 3 pi eta L / (ln p + c) with the end correction c.
inline double RodS(double mass, double massPerLength, double vbar) {
    const double length = mass / massPerLength * 1e-7;  // cm
    const double volume = mass * vbar / kNA;            // cm^3
    const double diameter = std::sqrt(4 * volume / (M_PI * length));
    const double p = length / diameter;
    if (p < 1) {
        return CompactS(mass, 1.0, vbar);
    }
    const double c = p < 10 ? 0.312 + 0.561 / p + 0.1 / (p * p) : 0.386;
    const double f = 3 * M_PI * kViscosity * length / (std::log(p) + c);
    return mass * (1 - vbar * kDensity) / (kNA * f) * 1e13;
}

// A worm-like chain: dehydrated cross-section (nm^2), persistence length
// (nm), monomer mass (Da) and hydration (g/g).
struct Chain {
    double crossSection, persistence, monomer, hydration;
};

// s (S) of a worm-like chain of mass M. The friction of the hydrated chain
// follows the rod for reduced contour lengths below 0.1, then the series for
// short chains up to 2.4 and for long chains beyond; its s is in water at 20
// C with the buoyancy 0.27 the series were made for.
inline double WormS(double mass, const Chain& c, double vbar) {
    const double m = c.monomer, h = c.hydration, p = c.persistence;
    const double monomerVolume = m * vbar / kNA * 1e21;  // nm^3
    const double lengthPerMonomer = monomerVolume / c.crossSection;
    const double hydratedDensity = (h * m + m) / (vbar * m + h * m);
    const double hydratedVolume = (h * m + m) * 1e21 / (hydratedDensity * 6.023e23);
    const double diameter = 2 * std::sqrt(hydratedVolume / lengthPerMonomer / M_PI);
    const double massPerLength = m / lengthPerMonomer;
    const double t = diameter / (2 * p);
    const double L = mass / (massPerLength * 2 * p);
    if (mass < m || L <= 0) {
        return 0;
    }
    if (L < 0.1) {
        return RodS(mass, massPerLength, vbar);
    }
    const double t2 = t * t, t3 = t2 * t, t4 = t2 * t2;
    double q = 0;
    if (L < 2.4) {
        const double u = t / L, lt = std::log(L / t);
        q = (1 - 0.01412 * t2 + 0.00592 * t4) * lt +
            (0.3863 - 0.1667 * t + 0.0016 * t2 - 0.0224 * t3 - 0.0007 * t4) +
            (0.1667 + 0.0222 * t2 + 0.0017 * t4) * L +
            (0.01883 - 0.00789 * t2 - 0.00038 * t4) * L * L +
            (-0.002039 + 0.000805 * t2 + 0.000017 * t4) * L * L * L +
            (0.04167 * t2 + 0.00567 * t4) * u * lt +
            (0.5 + 0.0786 * t - 0.0094 * t2 + 0.0107 * t3 + 0.0039 * t4) * u +
            (-0.0625 + 0.00132 * t2 - 0.00055 * t4) * u * u +
            (0.001302 * t + 0.000181 * t3) * u * u * u +
            (0.001953 - 0.000064 * t2 + 0.000027 * t4) * u * u * u * u;
    } else {
        const double lnT = std::log(t);
        const double e1 = -lnT * (1 - 0.01412 * t2 + 0.00592 * t4) - 1.0561 - 0.1667 * t -
                          0.19 * t2 - 0.0224 * t3 + 0.019 * t4;
        const double e2 = 0.1382 + 0.691 * t2;
        const double e3 = -lnT * (0.04167 * t2 + 0.00567 * t4) - 0.3301 + 0.5 * t - 0.5854 * t2 -
                          0.0094 * t3 - 0.0421 * t4;
        const double e4 = -0.03 + 0.1209 * t2 + 0.0259 * t4;
        q = 1.843 * std::sqrt(L) + e1 + e2 / std::sqrt(L) + e3 / L + e4 / std::sqrt(L * L * L);
    }
    const double friction = 0.09426 * L * 2 * p * 1e-7 / q;  // g/s
    return massPerLength * 2 * p * L * 1e13 * 0.27 / (6.023e23 * friction);
}

}  // namespace size_truth
