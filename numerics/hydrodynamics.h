// Conversions between molar mass, sedimentation and diffusion coefficients,
// frictional ratio and Stokes radius for spheres, the standard-condition
// corrections and the empirical s(M) and vbar(M) laws.
//
// Units: M in g/mol, s in svedberg, D in cm^2/s, T in degrees Celsius, vbar
// in ml/g, densities in g/ml, radii in m, friction coefficients in g/s. The
// solvent viscosity eta is STANDARDVISCOSITY times the relative viscosity of
// SolutionParams; 1 - v*rho is 1 minus its stored product fVRho. An impossible
// input shows an error box naming the condition and the function, and the
// result is 0.
#pragma once

constexpr float AVOGADRO = 6.02214e23f;         // 1/mol
constexpr float BOLTZMANN = 1.38065e-23f;       // J/K
constexpr float STANDARDVISCOSITY = 0.001002f;  // water at 20 C (Pa s)
constexpr float STANDARDDENSITY = 0.99823f;     // water at 20 C (g/ml)
constexpr double GASCONSTANT = 8.31451e7;       // erg/(mol K)
constexpr float fDefaultDiffusion = 1e-4f;      // D where a mass or s of 0 leaves it undefined

// Sphere radius and mass.
float CalculateRadius(float mass, float vbar);
float CalculateMassFromRadius(float radius, float vbar);

// Sphere masses from s: with f/f0 = fContiFf0, with a given f/f0, and of a
// compact sphere in a given solvent. The first two give up (NumericalFailure)
// when the solution's vbar is not above 0, saying kNoMassWithoutVbar: a run
// that asks them for every point of its grid ends at the first, with one box
// that names the field to change, and shows no result.
inline constexpr const char* kNoMassWithoutVbar =
    "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog";
// What the Stokes radius of a sphere says when the vbar it is given is 0 (a
// run of every point of a grid gives up at the first), and when the mass is
// 0 (the radius is 0).
inline constexpr const char* kNoRadiusWithoutVbar =
    "vbar (ml/g) must be above 0 for a Stokes radius: change it in the Parameters dialog";
inline constexpr const char* kNoRadiusOfZeroMass =
    "the molar mass must be above 0 for a Stokes radius: enter a molar mass, or an s it is "
    "computed from, above 0";
float CalculateM(float s);
float CalculateMff02(float s, float ff0);
float CalculateMassFromSedcoeffSphere(float s, float relViscosity, float vbar, float density);
// Stokes radius (m) at standard conditions of a sphere with f/f0 = fContiFf0.
float S20ToStokesRadius(float s20w, float vbar20);

// The Svedberg relation s / D = M (1 - v*rho) / RT.
float SFromMandD(float mass, float d, float temperature);
float MFromSandD(float s, float d, float temperature);
float DFromSandM(float mass, float s, float temperature);

// The Stokes-Einstein relation D = kT / (6 pi eta R).
float DFromStokesRadius(float radius, float temperature);
float StokesRadiusFromD(float d, float temperature);

// D of a sphere with f/f0 = fContiFf0 or a given f/f0.
float CalculateDfromM(float mass, float temperature);
float CalculateDfromMff0(float mass, float temperature, float ff0);

// Friction coefficients and frictional ratio.
float FrictionCoefficientFromMandS(float mass, float s, float vbar, float density);
float SphereFrictionCoefficient(float mass, float vbar);
float FrictionalRatioFromMandS(float mass, float s, float vbar, float density, float relViscosity);

// s of a particle with the given f/f0 in water viscosity; D from M and s.
float CalculateSFromMff0(float mass, float vbar, float temperature, float density, float ff0);
float CalculateDFromMandS(float mass, float s, float vbar, float temperature, float density,
                          float relViscosity);

// Standard conditions (water at 20 C); viscosity in Pa s.
float SToS20w(float s, float viscosity, float density, float vbar, float vbar20);
float S20wToS(float s20w, float viscosity, float density, float vbar, float vbar20);
float SToS20wCurrent(float s);
float S20wToSCurrent(float s20w);

// Empirical laws: s = dPowerLawA M^dPowerLawB, s = fScalingKs M^fScalingBs and
// vbar(M) = dVbarOfMOffset + dVbarOfMIncrement (M / 10^iVbarOfMScale)^(1/3).
float SFromM(float mass);
float SFromMPowerLaw(float mass);
float MFromSPowerLaw(float s);
float VbarFromMass(float mass);
// What VbarFromMass says of a mass of 0, for which it gives 0.
inline constexpr const char* kNoVbarOfZeroMass =
    "a molar mass of 0 has no vbar by the vbar(M) law: make the least molar mass (M min) above 0 "
    "in the Parameters dialog";
