// The rotor-speed profile of a run: a short table of speed steps, each with
// the time it begins, the rotor speed it reaches and the acceleration of the
// linear ramp into it, with its text file ("speedsteps.txt"), its checks
// against the loaded scans and the rpm(t) course the rotor-speed plot draws.
//
// Step 1 ramps from rest beginning at time 0 at accel[1] and lasts
// |rpm[1] / accel[1]| s. Step k > 1 begins at start[k] with a linear ramp from
// rpm[k-1] to rpm[k] lasting |rpm[k] - rpm[k-1]| / accel[k] s (the sign of the
// acceleration is ignored) and holds its speed until the next step begins.
// Every acceleration of a profile is finite and nonzero: the file reader and
// SetSteps refuse anything else.
#pragma once

#include <cstdint>
#include <string>

#include "data/scan_header.h"

class CRotorSpeedProfile {
  public:
    // Longest path a profile keeps, with its terminating NUL.
    static constexpr int kPathSize = 260;

    CRotorSpeedProfile();
    ~CRotorSpeedProfile();
    CRotorSpeedProfile(const CRotorSpeedProfile&) = delete;
    CRotorSpeedProfile& operator=(const CRotorSpeedProfile&) = delete;

    // Takes other's steps, has-steps flag, scan-speed mode and file name; the
    // knot course is not copied.
    void CopyFrom(const CRotorSpeedProfile& other);
    // Frees the steps; the knot course stays.
    void Clear();
    // Copies n steps from 1-based arrays; returns bHasSteps (n > 1). A step
    // with a zero or non-finite value is refused with a message and leaves the
    // profile empty.
    bool SetSteps(int n, const float* start, const float* rpm, const float* accel);
    // Rotor speed of the last step; the profile must have steps.
    float GetFinalRpm() const;

    // Reads a speed-step file; returns bHasSteps, false on every failure. A
    // step with a value that is not finite, a rotor speed outside 0 to 1e6
    // rpm or no acceleration refuses the file ("bad speedstep data in"),
    // the step and its value named on the box's next line.
    bool Load(const char* path);
    // Load of szFileName.
    bool Reload();
    // Writes StepsText() as the file at path; true when written.
    bool Save(const char* path);
    // The file's text: one "%f\t%f\t%f\n" line (start, speed, acceleration)
    // per step.
    std::string StepsText() const;
    // Sets szFileName; false (name unchanged) when the path does not fit.
    bool SetFileName(const char* path);

    // True when every step begins only after the previous ramp has ended. With
    // fix, moves starts that are too early and writes "<file name>_fixed".
    bool CheckAndFixRamps(bool fix);
    // True when every scan (1-based headers[1..nScans]) was recorded at a time
    // (dRecordedTime) and speed (fRpm) the profile allows.
    bool CheckAgainstScans(int nScans, const ScanHeader* headers);
    // Replaces every step speed by the speed that keeps the centrifugal field
    // at refRadius (cm) after the rotor-stretch shift of stretchModulus cm per
    // (1000 rpm)^2. A stretch that reaches refRadius is reported and leaves
    // every speed as it was (false).
    bool CorrectRotorStretch(float refRadius, float stretchModulus);

    // Writes the profile as an instrument equilibrium method file (100 rows
    // of six lines: speed, acceleration, h:mm or "hold", temperature, scans,
    // "NO") with the table of its rows "<base>.MethodRows.txt" beside it; each
    // step becomes a ramp row that takes the scans and a hold row. With
    // convertBack the method is read again into "speedsteps.txt" in its
    // folder. False (nothing written) for 50 or more steps or no steps, or
    // when a file cannot be written (said in a box; each file is replaced
    // whole or left as it was).
    bool WriteEquMethodFile(const char* path, float scanCycleSeconds, int temperature,
                            int finalScans, int maxScansPerStep, bool convertBack);
    // Reads a method file into the steps: rows at one speed make one step,
    // whose start is the sum of the durations before it (less the scanning
    // time of method rows made at the instrument, after asking the scan cycle
    // time). True when at least one step was read; false without a message
    // when the cycle-time question is cancelled, false with a box when the
    // file cannot be opened or holds no row, and false with a box naming the
    // line and value when a row's speed, acceleration or scan count is
    // negative, not finite or above 1e6 (the steps are then left as they
    // were).
    bool ReadEquMethodFile(const char* path);

    // (Re)builds the 2n + 1 knots of the rpm(t) course from the steps.
    void BuildRpmTimeCourse();
    // The knots, 1-based; each builds the course first when it is not there.
    float* GetTimeKnots();
    float* GetRpmKnots();
    int GetKnotCount();

    char* szFileName;             // owned buffer of kPathSize characters
    char szMessage[kPathSize];    // text of the last message shown
    float* pKnotTimes = nullptr;  // [1..nKnots], s
    float* pKnotRpms = nullptr;   // [1..nKnots], rpm
    std::int32_t nKnots = 0;
    std::uint8_t bHasSteps = 0;  // more than one step
    std::int32_t nSteps = 0;
    float* pStepStart = nullptr;      // [1..nSteps], s
    float* pStepRpm = nullptr;        // [1..nSteps], rpm
    float* pStepAccel = nullptr;      // [1..nSteps], rpm/s
    std::int32_t iScanSpeedMode = 2;  // check mode handed to the solver with the steps

  private:
    void AllocateSteps(int n);
    void FreeKnots();
    // Duration of the ramp into step k (1-based), s.
    float RampSeconds(int k) const;
    bool RampsOverlap(bool fix);
    // Keeps the text (cut to fit) in szMessage and shows all of it with ErrorBox.
    void Report(const std::string& text);
};

// Reads the method file and saves its steps as a speed-step file; nothing is
// written when it cannot be read. Returns whether it was read.
bool ConvertEquToSpeedsteps(const char* equPath, const char* speedStepsPath);
// Loads the speed-step file and writes its steps as a method file; returns
// whether the method file was written.
bool ConvertSpeedstepsToEqu(const char* speedStepsPath, const char* equPath, float scanCycleSeconds,
                            int temperature, int finalScans, int maxScansPerStep);

// True as soon as a scan 2..nScans differs from scan 1 by 10 rpm or more.
bool IsVariableRotorSpeed(int nScans, const ScanHeader* headers);

// The variable-speed answer of IsVariableRotorSpeed. When the speeds vary,
// ramping says the speed never goes down with time and takes at least two
// values; equilibriumPattern says the scans come from several cells or
// wavelengths or a scan after 10 hours runs slower than an earlier speed.
// Both are false when the speeds do not vary.
bool AnalyzeScanSpeeds(int nScans, const ScanHeader* headers, bool& equilibriumPattern,
                       bool& ramping);
