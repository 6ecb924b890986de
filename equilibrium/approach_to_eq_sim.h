// CApproachToEqSim: the approach of one or two non-interacting species to
// sedimentation equilibrium in a sector-shaped cell while the rotor follows a
// speed programme, and, scan by scan, how far the profile still is from the
// equilibrium profile at the final speed.
//
// Call order: Setup, optionally SetInitialState and SetSpeedSteps, Solve,
// Evaluate; then read, plot or save the results. Concentrations are relative
// to the total loading (uniform loading = 1). All arrays are 1-based.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "data/scan_header.h"

class TXLAWindow;

// Reduced buoyant molar mass s w^2 / (2 D) at the speed (1/cm^2).
double ReducedBuoyantMass(double rpm, double s, double D);
// Normalisation of exp(sigma (r^2 - b^2)) to unit loading in the sector from
// m to b; 1 in the limit sigma = 0.
double EquilibriumAmplitude(double sigma, double meniscus, double bottom);

// Longest simulation a planner run asks for (h).
inline constexpr double kLongestApproachHours = 10000;

class CApproachToEqSim {
  public:
    CApproachToEqSim() = default;
    CApproachToEqSim(const CApproachToEqSim&) = delete;
    CApproachToEqSim& operator=(const CApproachToEqSim&) = delete;

    // Species, scans every scanInterval up to the duration, their headers, the
    // radial grid from meniscus to bottom (ending at the bottom), the
    // evaluation window and the equilibrium profile cEq. False (nothing set)
    // for a duration not positive, not finite or over 10000 h, a column
    // without room, a grid over 20000 points or more than 2e7 stored values,
    // or no species.
    bool Setup(TXLAWindow* window, double hours, float bottom, float meniscus, float limitA,
               float limitB, int nSpecies, const float* concs, const float* sValues,
               const float* dValues, float vbar, float temperature, float rpm);
    // The initial state: equilibrium at speed n, the layered loading with its
    // boundary at stepRadius, or the continued run history (historyDuration >
    // 0: the history profile, when it has steps, simulated from rest up to that
    // time, the last scan's speed historyRpm in the header). False without a
    // grid or when a history solve fails.
    bool SetInitialState(float n, float stepRadius, const CRotorSpeedProfile* history,
                         float historyDuration, float historyRpm);
    // Copies the speed-step table (1-based) with the solver's check mode.
    int SetSpeedSteps(int n, const float* start, const float* rpm, const float* acc, int checkMode);
    // Solves every species on the Lamm worker threads, whole: a key press
    // does not interrupt it (the planner polls between simulations). True
    // when the solver reported no failure.
    bool Solve();
    // The rms and largest difference to equilibrium of every scan over the
    // open window leftLimit < r < rightLimit, and the first scan time below
    // each threshold; bReached says whether any scan reached the rms one.
    void Evaluate(float rmsThreshold, float maxDevThreshold);
    // Largest outermost concentration of all scans over cEq there.
    float MaxBottomRatio() const;
    // Integral of c(r) r dr for c linear between grid points.
    double RadialIntegral(const std::vector<float>& c) const;
    // Vertices (h, rpm) of the programme's speed course: 2n + 1 of them.
    bool GetProgrammeCurve(std::vector<float>& times, std::vector<float>& speeds) const;

    // Results files into the folder of path (approach_to_eq_files.cpp). A
    // file that cannot be written is said ("\n\aAttention: could not open
    // %s" with the reason). The simulated scans, the equilibrium scan, the
    // initial profiles and their speed steps are one set, written whole or
    // not at all after one question when files of their names exist.
    bool SaveDeltaEq(const std::string& path, const char* name) const;
    void SaveSimulatedScans(const std::string& path);
    bool SaveRpmTimeCourse(const std::string& path) const;
    // The step table, its time course and a copy of paramFile as "simparams".
    bool SaveSpeedSteps(const std::string& path, const std::string& paramFile) const;
    bool SaveEquMethod(const std::string& path, float cycle, int temperature, int finals,
                       int perStep) const;

    // Solver settings.
    float scanInterval = 1800;  // s
    float radialStep = 0.002f;  // cm, nominal; the grid ends at the bottom
    int gridSetting = 320;      // nominal grid size of the Lamm solutions
    float maxTimeStep = 100;    // s

    // Geometry and sample.
    int scanCount = 0;
    int pointCount = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    float leftLimit = 0, rightLimit = 0;
    float meniscus = 6.75f, bottom = 7.2f;
    float vbar = 0.73f;
    float temperature = 4.0f;
    float rpm = 10000;
    int speciesCount = 1;
    std::vector<double> conc, s, D;  // [1..speciesCount]
    TXLAWindow* window = nullptr;

    std::vector<float> radii;                               // [1..pointCount]
    std::vector<float> cEq;                                 // [1..pointCount]
    std::vector<std::vector<float>> cTotal;                 // [1..scanCount][1..pointCount]
    std::vector<std::vector<float>> initialProfiles;        // [1..speciesCount][1..pointCount]
    std::vector<std::vector<std::vector<float>>> cSpecies;  // [species][scan][point]
    std::vector<ScanHeader> scanHeaders;                    // [1..scanCount]
    ScanHeader initialHeader{};
    std::unique_ptr<CRotorSpeedProfile> historyCopy;
    float initialTime = 0;
    // The initial state is a layered loading: Evaluate compares at equal mass.
    bool steppedStart = false;
    int errorCode = 0;

    // Evaluation.
    float rmsdThreshold = 0.001f;
    float maxDevThreshold = 0.001f;
    float tEqRmsd = -1;    // s
    float tEqMaxDev = -1;  // s
    int idxRmsd = 1, idxMaxDev = 1;
    bool bReached = false;  // a scan before the last reached the rms threshold
    std::vector<float> scanTime, scanTimeHours, maxDevCurve, rmsdCurve;  // [1..scanCount]

    // Speed steps.
    bool hasSteps = false;
    int stepCount = 0;
    std::vector<float> stepStart, stepRpm, stepAcc;  // [1..stepCount]
    int checkMode = 0;

    // The profile of one species for unit loading after the run history,
    // times factor; empty when the solve failed.
    std::vector<float> SimulateHistory(float factor, double sValue, double dValue);

  private:
    void ConfigureSolver(class CLammIdeal& lamm, double sValue, double dValue) const;
    float MassFactor(int scan) const;
};
