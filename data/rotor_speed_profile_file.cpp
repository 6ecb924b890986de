// The speed-step file: one step per line, start time (s), rotor speed (rpm)
// and acceleration (rpm/s), separated by white space; no header.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/rotor_speed_profile.h"
#include "numerics/arrays.h"
#include "numerics/write_failure.h"

namespace {

// Lines are counted in pieces of this many characters (with the NUL), so a
// longer line counts as more than one.
constexpr int kLineBufferSize = 100;

int CountLines(std::FILE* file) {
    char line[kLineBufferSize];
    int lines = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        ++lines;
    }
    return lines;
}

// The fastest rotor speed a step may hold, far beyond any rotor (rpm).
constexpr float kFastestRpm = 1e6f;

// Why step k cannot be a step of a run: a value that is not finite, or a
// rotor speed outside 0 to 1e6 rpm. Empty when it can.
std::string StepRefusal(int k, float start, float rpm, float accel) {
    char text[96];
    for (const float value : {start, rpm, accel}) {
        if (!std::isfinite(value)) {
            std::snprintf(text, sizeof text, "step %d: %g is not a finite number", k,
                          static_cast<double>(value));
            return text;
        }
    }
    if (rpm < 0 || rpm > kFastestRpm) {
        std::snprintf(text, sizeof text, "step %d: %g rpm lies outside 0 to 1e6 rpm", k,
                      static_cast<double>(rpm));
        return text;
    }
    return {};
}

}  // namespace

bool CRotorSpeedProfile::Load(const char* path) {
    Clear();
    std::FILE* file = SetFileName(path) ? std::fopen(path, "r") : nullptr;
    if (file == nullptr) {
        Report(std::string("\n\aAttention: could not open ") + path);
        return false;
    }
    const int n = std::max(CountLines(file), 1);
    AllocateSteps(n);
    std::rewind(file);
    for (int k = 1; k <= n; ++k) {
        float start = 0, rpm = 0, accel = 0;
        if (std::fscanf(file, "%f %f %f", &start, &rpm, &accel) != 3) {
            break;
        }
        pStepStart[k] = start;
        pStepRpm[k] = rpm;
        pStepAccel[k] = accel;
    }
    std::fclose(file);
    for (int k = 1; k <= n; ++k) {
        const std::string why = StepRefusal(k, pStepStart[k], pStepRpm[k], pStepAccel[k]);
        if (!why.empty() || pStepAccel[k] == 0.0f) {
            Clear();
            Report(std::string("\n\aAttention: bad speedstep data in ") + path +
                   (why.empty() ? "" : "\n" + why));
            return false;
        }
    }
    CheckAndFixRamps(true);
    bHasSteps = nSteps > 1;
    return bHasSteps;
}

bool CRotorSpeedProfile::Reload() {
    return Load(szFileName);
}

bool CRotorSpeedProfile::Save(const char* path) {
    if (!SetFileName(path)) {
        Report("\n\aAttention: could not open " + std::string(path ? path : ""));
        return false;
    }
    const platform::WriteResult result = platform::replaceFileWhole(path, [this](std::FILE* file) {
        for (int k = 1; k <= nSteps; ++k) {
            std::fprintf(file, "%f\t%f\t%f\n", pStepStart[k], pStepRpm[k], pStepAccel[k]);
        }
    });
    if (!result) {
        const std::string text = "\n\aAttention: could not open " + std::string(path);
        std::snprintf(szMessage, sizeof szMessage, "%s\n%s", text.c_str(), result.reason.c_str());
        SayWriteFailed(text, "Error", result);
        return false;
    }
    return true;
}
