#include "numerics/hydrodynamics.h"

#include <cmath>

#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "state/continuous_model_settings.h"
#include "state/solution_params.h"

namespace {

constexpr double kPi = 3.1415927f;
constexpr double kKelvinOffset = 273.15;

double Viscosity() {
    return double(STANDARDVISCOSITY) * SolutionParams.fRelViscosity;
}

double Buoyancy() {
    return 1.0 - SolutionParams.fVRho;
}

// Mass of a sphere with frictional ratio ff0 that sediments with s in a
// solvent of viscosity eta (Pa s) with buoyancy term 1 - v*rho. Where s and
// the buoyancy term differ in sign no sphere fits; the mass of the sphere
// with the same |s| keeps the grids of flotation models defined. Without
// buoyancy no mass sediments at all: 0, the answer to a bad input, rather
// than an infinite mass.
double SphereMass(double s, double ff0, double vbar, double eta, double buoyancy) {
    if (buoyancy == 0) {
        return 0;
    }
    const double k = std::cbrt(3.0 * vbar * 1e-6 / (4.0 * kPi));
    const double g = ff0 * k * 6.0 * kPi * eta * 1000.0 / (buoyancy / (s * 1e-13));
    if (g == 0) {
        return 0;
    }
    return std::pow(std::fabs(g), 1.5) * AVOGADRO;
}

// kT / (6 pi eta R ff0) in cm^2/s, or 0 when the friction is 0.
double StokesEinstein(double temperature, double friction) {
    if (friction == 0) {
        return 0;
    }
    return (temperature + kKelvinOffset) * BOLTZMANN * 1e4 / friction;
}

float DiffusionOfSphere(float mass, float temperature, float ff0) {
    if (mass == 0) {
        return fDefaultDiffusion;
    }
    const double friction =
        6.0 * kPi * Viscosity() * ff0 * CalculateRadius(mass, SolutionParams.fVbar);
    if (friction == 0) {
        return fDefaultDiffusion;
    }
    return float(StokesEinstein(temperature, friction));
}

double StandardFactor(double viscosity, double density, double vbar, double vbar20) {
    return (1.0 - vbar20 * STANDARDDENSITY) * viscosity /
           ((1.0 - vbar * density) * STANDARDVISCOSITY);
}

}  // namespace

float CalculateRadius(float mass, float vbar) {
    // Without a partial-specific volume no mass has a radius: the computation
    // that asked (every point of a grid would ask again) gives up, said once.
    if (vbar == 0) {
        nrerror(kNoRadiusWithoutVbar);
    }
    if (mass == 0) {
        ErrorBox(kNoRadiusOfZeroMass, 0);
        return 0;
    }
    const double volume = (double(mass) / AVOGADRO) * vbar * 1e-6;
    if (volume <= 0) {
        return 0;
    }
    return float(std::cbrt(3.0 * volume / (4.0 * kPi)));
}

float CalculateMassFromRadius(float radius, float vbar) {
    if (radius <= 0 || vbar <= 0) {
        return 0;
    }
    const double cm = 100.0 * radius;
    return float(4.0 / 3.0 * kPi * cm * cm * cm / vbar * AVOGADRO);
}

float CalculateM(float s) {
    if (SolutionParams.fVbar <= 0) {
        nrerror(kNoMassWithoutVbar);
    }
    if (s == 0) {
        return 0;
    }
    return float(SphereMass(s, fContiFf0, SolutionParams.fVbar, Viscosity(), Buoyancy()));
}

float CalculateMff02(float s, float ff0) {
    if (s == 0) {
        return 0;
    }
    if (SolutionParams.fVbar <= 0) {
        nrerror(kNoMassWithoutVbar);
    }
    return float(SphereMass(s, ff0, SolutionParams.fVbar, Viscosity(), Buoyancy()));
}

float CalculateMassFromSedcoeffSphere(float s, float relViscosity, float vbar, float density) {
    if (s == 0) {
        return 0;
    }
    if (vbar <= 0) {
        ErrorBox(
            "vbar (ml/g) must be above 0 for the molar mass of a sphere: enter a partial "
            "specific volume above 0",
            0);
        return 0;
    }
    return float(SphereMass(s, 1.0, vbar, double(STANDARDVISCOSITY) * relViscosity,
                            1.0 - double(vbar) * density));
}

float S20ToStokesRadius(float s20w, float vbar20) {
    if (vbar20 <= 0) {
        ErrorBox(kNoRadiusWithoutVbar, 0);
        return 0;
    }
    // A particle that does not sediment has no size: radius 0, as the grid
    // point at s = 0 of a distribution needs, not the box of a zero mass.
    if (s20w == 0) {
        return 0;
    }
    const float mass = float(SphereMass(s20w, fContiFf0, vbar20, STANDARDVISCOSITY,
                                        1.0 - double(vbar20) * STANDARDDENSITY));
    return fContiFf0 * CalculateRadius(mass, vbar20);
}

float SFromMandD(float mass, float d, float temperature) {
    return float(Buoyancy() * 1e13 * mass * d / ((temperature + kKelvinOffset) * GASCONSTANT));
}

float MFromSandD(float s, float d, float temperature) {
    // Without buoyancy s and D determine no mass.
    if (d <= 0 || Buoyancy() == 0) {
        return 0;
    }
    return float(1e-13 * s * (temperature + kKelvinOffset) * GASCONSTANT / (d * Buoyancy()));
}

float DFromSandM(float mass, float s, float temperature) {
    if (mass == 0 || s == 0) {
        return fDefaultDiffusion;
    }
    const float x =
        float(1e13 * Buoyancy() * mass / (s * (temperature + kKelvinOffset) * GASCONSTANT));
    // Without buoyancy (or with a ratio too small for a float) no finite D
    // gives this s.
    if (x == 0) {
        return 0;
    }
    return 1.0f / std::fabs(x);
}

float DFromStokesRadius(float radius, float temperature) {
    if (radius <= 0) {
        return 0;
    }
    return float(StokesEinstein(temperature, 6.0 * kPi * Viscosity() * radius));
}

float StokesRadiusFromD(float d, float temperature) {
    if (d <= 0) {
        return 0;
    }
    return float(StokesEinstein(temperature, 6.0 * kPi * Viscosity() * d));
}

float CalculateDfromM(float mass, float temperature) {
    return DiffusionOfSphere(mass, temperature, fContiFf0);
}

float CalculateDfromMff0(float mass, float temperature, float ff0) {
    return DiffusionOfSphere(mass, temperature, ff0);
}

float FrictionCoefficientFromMandS(float mass, float s, float vbar, float density) {
    if (s == 0) {
        return 0;
    }
    return float((1.0 - double(vbar) * density) * mass / AVOGADRO / (s * 1e-13));
}

float SphereFrictionCoefficient(float mass, float vbar) {
    if (mass <= 0 || vbar <= 0) {
        return 0;
    }
    return float(6.0 * kPi * Viscosity() * CalculateRadius(mass, vbar) * 1000.0);
}

float FrictionalRatioFromMandS(float mass, float s, float vbar, float density, float relViscosity) {
    if (mass == 0 || vbar == 0) {
        return 0;
    }
    const float saved = SolutionParams.fRelViscosity;
    SolutionParams.fRelViscosity = relViscosity;
    const double f = FrictionCoefficientFromMandS(mass, s, vbar, density);
    const double f0 = SphereFrictionCoefficient(mass, vbar);
    SolutionParams.fRelViscosity = saved;
    // A negative mass or vbar has no sphere to compare with.
    if (f0 == 0) {
        return 0;
    }
    return float(f / f0);
}

float CalculateSFromMff0(float mass, float vbar, float temperature, float density, float ff0) {
    const float radius = CalculateRadius(mass, vbar);
    if (radius == 0) {
        return 0;
    }
    const double d = StokesEinstein(temperature, 6.0 * kPi * STANDARDVISCOSITY * ff0 * radius);
    return float((1.0 - double(vbar) * density) * 1e13 * mass * d /
                 ((temperature + kKelvinOffset) * GASCONSTANT));
}

float CalculateDFromMandS(float mass, float s, float vbar, float temperature, float density,
                          float relViscosity) {
    const float ratio = FrictionalRatioFromMandS(mass, s, vbar, density, relViscosity);
    if (ratio == 0) {
        return 0;
    }
    const float radius = CalculateRadius(mass, vbar);
    return float(StokesEinstein(
        temperature, double(radius) * ratio * 6.0 * kPi * STANDARDVISCOSITY * relViscosity));
}

float SToS20w(float s, float viscosity, float density, float vbar, float vbar20) {
    return float(s * StandardFactor(viscosity, density, vbar, vbar20));
}

float S20wToS(float s20w, float viscosity, float density, float vbar, float vbar20) {
    return float(s20w / StandardFactor(viscosity, density, vbar, vbar20));
}

float SToS20wCurrent(float s) {
    return SToS20w(s, float(Viscosity()), SolutionParams.fBufferDensity, SolutionParams.fVbar,
                   SolutionParams.fVbar);
}

float S20wToSCurrent(float s20w) {
    return S20wToS(s20w, float(Viscosity()), SolutionParams.fBufferDensity, SolutionParams.fVbar,
                   SolutionParams.fVbar);
}

float SFromM(float mass) {
    if (mass == 0) {
        ErrorBox(
            "a molar mass of 0 has no s by the power law s(M): make the least molar mass "
            "(M min) above 0 in the Parameters dialog",
            0);
        return 0;
    }
    return float(dPowerLawA * std::exp(dPowerLawB * std::log(double(mass))));
}

float SFromMPowerLaw(float mass) {
    return float(std::pow(double(mass), double(fScalingBs)) * fScalingKs);
}

float MFromSPowerLaw(float s) {
    return float(std::pow(double(s) / fScalingKs, 1.0 / fScalingBs));
}

float VbarFromMass(float mass) {
    if (mass == 0) {
        ErrorBox(kNoVbarOfZeroMass, 0);
        return 0;
    }
    const double scaled = mass / std::pow(10.0, iVbarOfMScale);
    return float(dVbarOfMOffset + dVbarOfMIncrement * std::exp(0.33333333333 * std::log(scaled)));
}
