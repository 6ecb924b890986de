/*
 * Saves and loads the planner's record as a text file with one number per line, and derives the
 * meniscus and the hydrodynamic values that go into such a record. One table pairs each file line
 * with a writer and a reader, so saving and loading walk the same order. Both directions run the
 * same check on the values first, so a record that fails it is not written and a file that fails
 * it is not taken over. When a run history is continued, its duration and speed steps travel in
 * two companion files named after the main one.
 */
#include "equilibrium/planner_params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

#include "equilibrium/planner_hooks.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "numerics/write_failure.h"

TimeToEqParamsRecord TimeToEqParams;
std::string szPlannerSpeedFile;
std::string szPlannerSpeedParamsFile;
std::string szPlannerResultPath;
std::uint8_t bPlannerParamsSaved = 0;

namespace {

// 1-based file lines of the values that must be positive, and of the counts.
constexpr int kPositiveLines[] = {1, 3, 4, 5, 7, 8, 9, 10};
// These numbers are positions in kParamLines, counted from 1: 11 is the species count, 15 the
// profile parameter count and 19 the repeats. Inserting or moving a table line means renumbering
// here and in kPositiveLines, and the compiler does not notice a mismatch.
constexpr int kCountLines[] = {11, 15, 19};

bool Flag(float v) {
    return v > 0;
}

using Record = TimeToEqParamsRecord;

// A line of the parameter file: its field of the record as the file's
// number, and taken back from one.
struct ParamLine {
    // Plain function pointers are enough because the lambdas below capture nothing, and they let
    // the whole table be a compile-time constant.
    float (*write)(const Record&);
    void (*read)(Record&, float);
};

template <float Record::*F>
constexpr ParamLine Value() {
    return {[](const Record& p) { return p.*F; }, [](Record& p, float v) { p.*F = v; }};
}
// A count is read rounded down.
template <int Record::*F>
constexpr ParamLine Count() {
    // A file value of 2.9 is read as 2. The cast to int is defined only for values that fit, so
    // the range check in TimeToEqValuesProblem has to run before any reader does.
    return {[](const Record& p) { return static_cast<float>(p.*F); },
            [](Record& p, float v) { p.*F = static_cast<int>(std::floor(v)); }};
}
// A switch is written as 1 or 0 and read as on above 0.
template <std::uint8_t Record::*F>
constexpr ParamLine Switch() {
    return {[](const Record& p) { return static_cast<float>(p.*F != 0); },
            [](Record& p, float v) { p.*F = Flag(v); }};
}
// D (cm^2/s) is written in units of 1e-7 cm^2/s.
template <float Record::*F>
constexpr ParamLine Diffusion() {
    // The file is written with six decimals, so a D of 6e-7 would be stored as 0.000001. Scaled by
    // 1e7 it is stored as 6.000000 and keeps its digits.
    return {[](const Record& p) { return p.*F * 1e7f; },
            [](Record& p, float v) { p.*F = v * 1e-7f; }};
}
// A count of profile parameters that differs from the record's discards
// the parameters.
constexpr ParamLine ProfileParamCount() {
    return {[](const Record& p) { return static_cast<float>(p.profileParamCount); },
            [](Record& p, float v) { SetProfileParamCount(p, static_cast<int>(std::floor(v))); }};
}

// The lines of the file in file order.
constexpr ParamLine kParamLines[] = {
    Value<&Record::finalRpm>(),
    Value<&Record::initialRpm>(),
    Value<&Record::acceleration>(),
    Value<&Record::deceleration>(),
    Value<&Record::stepInterval>(),
    Value<&Record::programmeDuration>(),
    Value<&Record::bottom>(),
    Value<&Record::meniscus>(),
    Value<&Record::rightLimit>(),
    Value<&Record::leftLimit>(),
    Count<&Record::speciesCount>(),
    Value<&Record::vbar>(),
    Value<&Record::temperature>(),
    Value<&Record::targetRmsd>(),
    ProfileParamCount(),
    Value<&Record::maxOverConc>(),
    Switch<&Record::distributionModel>(),
    Switch<&Record::extrapolateData>(),
    Count<&Record::repeats>(),
    Switch<&Record::saveScans>(),
    Switch<&Record::saveEquMethod>(),
    Value<&Record::density>(),
    Value<&Record::viscosity>(),
    Value<&Record::s1>(),
    Value<&Record::m1>(),
    Value<&Record::ff0_1>(),
    Switch<&Record::useFf0_1>(),
    Switch<&Record::secondSpecies>(),
    Value<&Record::fraction2>(),
    Value<&Record::s2>(),
    Value<&Record::m2>(),
    Value<&Record::vbar2>(),
    Value<&Record::ff0_2>(),
    Switch<&Record::useFf0_2>(),
    Diffusion<&Record::d1>(),
    Diffusion<&Record::d2>(),
    Value<&Record::tOpt>(),
    Value<&Record::rpmRoundingStep>(),
    Switch<&Record::exponentialProfile>(),
    Switch<&Record::continueHistory>(),
    Value<&Record::initialStepRadius>(),
};
// This catches a line added or dropped without changing the constant, but not two lines swapped,
// which would silently give old files another meaning.
static_assert(std::size(kParamLines) == kTimeToEqParamLines);

}  // namespace

std::vector<float> TimeToEqParamValues(const TimeToEqParamsRecord& p) {
    std::vector<float> values;
    values.reserve(kTimeToEqParamLines);
    for (const ParamLine& line : kParamLines) {
        values.push_back(line.write(p));
    }
    return values;
}

// The checks build on each other: the size test makes the indexing valid, and the test for finite
// numbers comes before the comparisons and the rounding. Only the first problem found is reported,
// with the line number as counted in the file.
std::string TimeToEqValuesProblem(const std::vector<float>& v) {
    if (v.size() < kTimeToEqParamLines) {
        return "too few values";
    }
    char text[120];
    for (int line = 1; line <= kTimeToEqParamLines; ++line) {
        if (!std::isfinite(v[line - 1])) {
            std::snprintf(text, sizeof text, "line %d is not a finite number", line);
            return text;
        }
    }
    for (int line : kPositiveLines) {
        if (!(v[line - 1] > 0)) {
            std::snprintf(text, sizeof text, "line %d must be above 0", line);
            return text;
        }
    }
    for (int line : kCountLines) {
        // The limits apply to the rounded value, as the reader will take it: 0.9 becomes 0 and is
        // refused, while 100.7 becomes 100 and passes.
        const float n = std::floor(v[line - 1]);
        if (n < 1 || n > kPlannerMaxCount) {
            std::snprintf(text, sizeof text, "line %d must be a count from 1 to %d", line,
                          kPlannerMaxCount);
            return text;
        }
    }
    return {};
}

// The suffix goes between stem and last extension, and the folder is kept: "runs/plan.txt" with
// "_iniduration" gives "runs/plan_iniduration.txt", and "plan.v2.txt" gives
// "plan.v2_iniduration.txt".
std::string PlannerCompanionPath(const std::string& path, const char* suffix) {
    const std::filesystem::path p(path);
    std::filesystem::path name = p.stem();
    name += suffix;
    name += p.extension();
    return (p.parent_path() / name).string();
}

// The comparison must come before the assignment, or a change would never be seen. With an
// unchanged count the parameters survive, also when a file is loaded over the record.
void SetProfileParamCount(TimeToEqParamsRecord& p, int n) {
    if (n != p.profileParamCount) {
        p.profileParams.clear();
    }
    p.profileParamCount = n;
}

// The record is turned into file values before it is checked, so the check sees exactly what a
// later load would be judged by. The companions are attempted only after the main file was
// written.
bool SaveTimeToEqParams(TimeToEqParamsRecord& p, const std::string& path) {
    if (PlannerHooks.writeDebugLog) {
        PlannerHooks.writeDebugLog("\nEnter SaveLammEqParameterPreferences");
    }
    const std::vector<float> values = TimeToEqParamValues(p);
    if (const std::string problem = TimeToEqValuesProblem(values); !problem.empty()) {
        ErrorBox(("the planner parameters were not saved: " + problem).c_str(), 0);
        return false;
    }
    const auto lines = [](const std::vector<float>& v) {
        std::string text;
        char line[64];
        for (float x : v) {
            // The longest float in this format takes a sign, 39 digits, the point and six
            // decimals, which fits the buffer together with the line break.
            std::snprintf(line, sizeof line, "%f\n", x);
            text += line;
        }
        return text;
    };
    if (!WriteFileWhole(path, lines(values))) {
        return false;
    }
    if (!p.continueHistory) {
        return true;
    }
    const bool written =
        WriteFileWhole(PlannerCompanionPath(path, "_iniduration"), lines({p.historyDuration}));
    if (written && p.historyProfile) {
        p.historyProfile->Save(PlannerCompanionPath(path, "_speedsteps").c_str());
    }
    return written;
}

bool LoadTimeToEqParams(TimeToEqParamsRecord& p, const std::string& path) {
    // Opening the file just to close it separates a missing file, which returns false without a
    // message, from one that exists but cannot be used.
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        std::fclose(f);
    } else {
        return false;
    }
    CVector file;
    if (!file.Read(path.c_str())) {
        return false;  // the reader has named the line and the value
    }
    // Values beyond the expected lines pass the check and are ignored, since the loop below stops
    // at the last table line.
    const std::vector<float> v(file.Data(), file.Data() + file.Count());
    if (const std::string problem = TimeToEqValuesProblem(v); !problem.empty()) {
        ErrorBox(("the planner parameters of " + path + " were not loaded: " + problem).c_str(), 0);
        return false;
    }
    for (int line = 0; line < kTimeToEqParamLines; ++line) {
        kParamLines[line].read(p, v[line]);
    }
    if (!p.continueHistory) {
        return true;
    }
    const std::string durationPath = PlannerCompanionPath(path, "_iniduration");
    char text[1200];
    if (std::FILE* f = std::fopen(durationPath.c_str(), "r")) {
        std::fclose(f);
    } else {
        std::snprintf(text, sizeof text,
                      "error - auxillary duration parameter file %s is missing - please enter "
                      "new in parameter box ",
                      durationPath.c_str());
        ErrorBox(text, 0);
        return false;
    }
    CVector duration;
    duration.Read(durationPath.c_str());
    // The count is tested first, so At(0) is reached only when there is a value. A duration of 0
    // is accepted; negative and non-finite ones are not.
    if (duration.Count() < 1 || !std::isfinite(duration.At(0)) || duration.At(0) < 0) {
        std::snprintf(text, sizeof text,
                      "error - auxillary duration parameter file %s is corrupt - please enter new "
                      "in parameter box ",
                      durationPath.c_str());
        ErrorBox(text, 0);
        return false;
    }
    p.historyDuration = duration.At(0);
    // A new profile is filled instead of the one in the record, because copies of the record may
    // share that one. It replaces the old pointer only after loading succeeds.
    auto history = std::make_shared<CRotorSpeedProfile>();
    const std::string stepsPath = PlannerCompanionPath(path, "_speedsteps");
    if (!history->Load(stepsPath.c_str())) {
        std::snprintf(text, sizeof text,
                      "error - auxillary speedsteps parameter file %s is corrupt - please enter "
                      "new in parameter box ",
                      stepsPath.c_str());
        ErrorBox(text, 0);
        return false;
    }
    p.historyProfile = std::move(history);
    return true;
}

// Works in mm, where 1 ul is 1 mm^3: the volume of a sector is half its angle times its thickness
// times the difference of the squared radii, solved here for the inner radius. With a bottom of
// 7.2 cm and 400 ul, 5184 - 1600.9 leaves 3583.1, whose root of 59.86 mm gives 5.986 cm.
float MeniscusFromVolume(float volume, float bottom) {
    const double b10 = 10.0 * bottom;
    const double arg = b10 * b10 - volume / (0.5 * 12 * 0.04164258);
    if (!(arg > 0)) {
        return -1;
    }
    return static_cast<float>(0.1 * std::sqrt(arg));
}

namespace {

// s (S), f/f0 and D (cm^2/s) of a species of molar mass M with the sphere's
// s S in the solvent.
void DeriveSpecies(float S, float M, float vbar, const TimeToEqParamsRecord& p, bool useFf0,
                   float& s, float& ff0, float& D) {
    // The switch decides which of the two values is input and which is overwritten. With a
    // sphere's S of 6.034 and f/f0 of 1.4, s becomes 4.31. A divisor that cannot be used gives s =
    // 0 in the first case and leaves f/f0 as it was in the second.
    if (useFf0) {
        s = ff0 > 0 ? S / ff0 : 0;
    } else if (s != 0) {
        ff0 = S / s;
    }
    // The Svedberg equation, with s converted from Svedberg units to seconds and the temperature
    // to kelvin. For M = 65000, vbar = 0.73 and density 1 the buoyant mass is 17550. A species
    // matching the solvent density has none, and D is set to 0 instead of dividing by zero.
    const double buoyantMass = double(M) * (1 - double(vbar) * p.density);
    D = buoyantMass != 0 ? static_cast<float>(double(s) * 1e-13 * GASCONSTANT *
                                              (double(p.temperature) + 273.15) / buoyantMass)
                         : 0.0f;
}

}  // namespace

// Results are written back into the same record the inputs come from. With a distribution model
// the single-species values have no role here, and the record stays untouched.
void DerivePlannerHydrodynamics(TimeToEqParamsRecord& p) {
    if (p.distributionModel) {
        return;
    }
    const float relViscosity = p.viscosity / STANDARDVISCOSITY;
    const float S1 = CalculateSFromMff0(p.m1, p.vbar, p.temperature, p.density, relViscosity);
    DeriveSpecies(S1, p.m1, p.vbar, p, p.useFf0_1 != 0, p.s1, p.ff0_1, p.d1);
    if (p.m2 > 0 && p.ff0_2 > 0) {
        const float S2 = CalculateSFromMff0(p.m2, p.vbar2, p.temperature, p.density, relViscosity);
        DeriveSpecies(S2, p.m2, p.vbar2, p, p.useFf0_2 != 0, p.s2, p.ff0_2, p.d2);
    }
}
