// The inputs and results of the time-to-equilibrium planner in one record,
// its parameter file of 41 numbers with the two companions that carry the
// run history, and the meniscus of a filling volume.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "equilibrium/approach_to_eq_sim.h"

struct TimeToEqParamsRecord {
    float finalRpm = 15000;     // rpm
    float initialRpm = 0;       // speed of an initial equilibrium (rpm); 0 = none
    float simDuration = 50000;  // duration of every optimisation simulation (s)
    float acceleration = 280;   // rpm/s
    float deceleration = 280;   // rpm/s
    float historyDuration = 0;  // length of the run history to continue (s)
    // The record is copied whole (a planner run that fails gives back the one
    // it started from): the profile and the simulations are shared, never
    // changed once they are in the record.
    std::shared_ptr<CRotorSpeedProfile> historyProfile;
    float stepInterval = 900;         // base interval of generated speed steps (s)
    float programmeDuration = 30000;  // duration of the overspeed programme (s)
    float bottom = 7.2f;              // cm
    float meniscus = 6.75f;           // cm
    float rightLimit = 7.15f;         // outer end of the evaluation window (cm)
    float initialStepRadius = 0;      // radius of a layered loading (cm); 0 = uniform
    float leftLimit = 6.77f;          // inner end of the evaluation window (cm)
    int speciesCount = 1;             // species of the last optimisation
    std::vector<float> speciesS, speciesD, speciesConc;  // [1..speciesCount]
    float vbar = 0;                                      // ml/g
    float temperature = 20;                              // degrees C
    float targetRmsd = 0.001f;  // rms difference to equilibrium that counts as reached
    int profileParamCount = 5;
    float maxOverConc = 1.5f;  // allowed bottom concentration over its equilibrium; 0 = no limit
    std::uint8_t distributionModel = 0;
    std::uint8_t continueHistory = 0;
    std::uint8_t extrapolateData = 0;
    int repeats = 1;
    std::uint8_t saveScans = 1;
    std::uint8_t saveEquMethod = 1;
    std::uint8_t runSpeedFile = 0;
    float density = 0;    // g/ml
    float viscosity = 0;  // poise
    float s1 = 4.31f, m1 = 65000, ff0_1 = 1.4f;
    std::uint8_t useFf0_1 = 1;
    std::uint8_t secondSpecies = 0;
    float fraction2 = 0;
    float s2 = 6.5f, m2 = 130000, vbar2 = 0, ff0_2 = 1.4f;
    std::uint8_t useFf0_2 = 1;
    float d1 = 0, d2 = 0;              // cm^2/s
    float tOpt = 0;                    // h
    std::vector<float> profileParams;  // [1..profileParamCount]; empty until first used
    std::shared_ptr<CApproachToEqSim> pEqSimResult, pEqSimWork;
    float rpmRoundingStep = 1.0f;
    float maxSimTime = 0;  // h
    float tConst = 0;      // h
    float lastObjective = 0;
    float plotScale = 0.1f;
    float plotRpmScale = 35000;
    float decayTimeFactor = 5.0f;
    float minFirstParam = 0.2f;
    std::uint8_t exponentialProfile = 1;
    // Lamm grid and scan spacing of the planner's simulations (not in the
    // file).
    int gridSetting = 320;
    float scanInterval = 1800;  // s
};

extern TimeToEqParamsRecord TimeToEqParams;

// The rotor speed file of "just run a rotor speed params file", the
// "simparams.txt" that goes with it, and the result file of the current run.
extern std::string szPlannerSpeedFile;
extern std::string szPlannerSpeedParamsFile;
extern std::string szPlannerResultPath;
// The parameters were saved since start-up.
extern std::uint8_t bPlannerParamsSaved;

inline constexpr int kTimeToEqParamLines = 41;
// Counts (species, profile parameters, repeats) a parameter file may hold.
inline constexpr int kPlannerMaxCount = 100;

// The 41 numbers of the parameter file in file order.
std::vector<float> TimeToEqParamValues(const TimeToEqParamsRecord& p);
// Why the 41 values cannot be taken (a non-finite value, a count outside
// 1..100, a final speed, acceleration, deceleration, step interval or radius
// not above 0), or empty.
std::string TimeToEqValuesProblem(const std::vector<float>& v);

// The companions: the name with "_iniduration" or "_speedsteps" before the
// extension.
std::string PlannerCompanionPath(const std::string& path, const char* suffix);

// Writes the file (and, with continueHistory, the companions). Nothing is
// written for a record whose values could not be read back; true when the
// main file (with continueHistory: the "_iniduration" file) was written.
bool SaveTimeToEqParams(TimeToEqParamsRecord& p, const std::string& path);
// Reads the file (and the companions with continueHistory). False, nothing
// changed, for a missing, short or unusable file; one that is there but
// short or unusable is said in the error box (the file and the line); a
// missing or corrupt companion is said and gives false with the main values
// kept.
bool LoadTimeToEqParams(TimeToEqParamsRecord& p, const std::string& path);
// A new profileParams count discards the vector.
void SetProfileParamCount(TimeToEqParamsRecord& p, int n);

// Meniscus (cm) of a volume (ul) in a 12 mm centerpiece with the bottom b (cm);
// a negative number when the volume does not fit above the bottom.
float MeniscusFromVolume(float volume, float bottom);

// s, f/f0 and D of both species from their molar masses, partial specific
// volumes, the solvent and whichever of s or f/f0 is given (the sphere's s in
// the solvent over f/f0); species 2 only with a positive molar mass and f/f0.
void DerivePlannerHydrodynamics(TimeToEqParamsRecord& p);
