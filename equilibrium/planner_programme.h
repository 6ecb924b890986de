// Rotor-speed programmes of the planner: a few profile parameters describe an
// overspeed phase that falls back to the final speed, either as an
// exponential decay with one amplitude per equal time segment (a single
// parameter: the decay time alone, amplitude 1 throughout) or as one
// speed factor per segment; the programme becomes a table of speed steps
// (start s, speed rpm, acceleration rpm/s) on a time grid, limited by the
// rotor's acceleration and deceleration and merged where the speed stays.
#pragma once

#include <string>
#include <vector>

struct TimeToEqParamsRecord;

struct SpeedStepTable {
    int count = 0;
    std::vector<float> start, rpm, acc;  // [1..count]
};

// Lowest and highest speed a programme asks for (rpm).
inline constexpr float kProgrammeMinRpm = 3000;
inline constexpr float kProgrammeMaxRpm = 50000;

// The speed at time t (s) of the programme p[1..profileParamCount] (or
// none: the final speed), snapped to multiples of step when snap is set and
// clamped to 3000..50000 rpm; the final speed, unclamped, before 0 and after
// the programme.
float ProgrammeRpmAt(const TimeToEqParamsRecord& P, const float* p, float t, bool snap, float step);
// The step table of the programme, or of the rotor speed file speedFile while
// runSpeedFile is set; false when that file cannot be read or the record
// gives no usable time grid.
bool BuildProgrammeSteps(const TimeToEqParamsRecord& P, const float* p, bool snap, float step,
                         const std::string& speedFile, SpeedStepTable& out);
// Reads a speed-step file, or an instrument method file (extension beginning
// with 'E' or 'e') after converting it into "speedsteps.txt" beside it.
bool LoadProgrammeSteps(const std::string& path, SpeedStepTable& out);
