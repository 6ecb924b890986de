// The speed-step file: one step per line, start time (s), rotor speed (rpm)
// and acceleration (rpm/s), separated by white space; no header.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "numerics/arrays.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"

namespace {

// Lines are counted in pieces of 99 characters with their line end, so a
// longer line counts as more than one.
constexpr std::size_t kLinePiece = 99;

int CountLines(std::string_view text) {
    int lines = 0;
    for (const std::string_view line : TextLines(text)) {
        lines += static_cast<int>((line.size() + kLinePiece) / kLinePiece);
    }
    return lines;
}

// The fastest rotor speed a step may hold, far beyond any rotor (rpm).
constexpr float kFastestProfileStepRpm = 1e6f;

// A value of the file: the number, its characters as the file has them, and
// why it is not a finite number (empty when it is one).
struct StepValue {
    float value = 0;
    std::string_view text, why;
};

// The values of one step: start (s), rotor speed (rpm), acceleration (rpm/s).
struct StepValues {
    StepValue start, rpm, accel;
};

// Reads the white-space separated word at text[at] as a number and moves at
// past it; false at the end of the text.
bool NextNumber(const std::string& text, std::size_t& at, StepValue& out) {
    constexpr const char* kWhite = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kWhite, at);
    if (first == std::string::npos) {
        return false;
    }
    const std::size_t past = std::min(text.find_first_of(kWhite, first), text.size());
    out.text = std::string_view(text).substr(first, past - first);
    const FieldNumber number = ReadFieldNumber(out.text);
    out.why = number.why();
    out.value = static_cast<float>(number.value);
    at = past;
    return true;
}

// Why step k cannot be a step of a run: a value that is not a finite number,
// or a rotor speed outside 0 to 1e6 rpm, the value shown as the file writes
// it; a step the file holds no values for, or one without acceleration.
// Empty when it can.
std::string StepRefusal(int k, const StepValues& step) {
    const std::string which = "step " + std::to_string(k) + ": ";
    if (step.accel.text.empty()) {
        return which + "the file holds no start, speed and acceleration for it";
    }
    for (const StepValue& v : {step.start, step.rpm, step.accel}) {
        if (!v.why.empty()) {
            return which + ShownValue(v.text) + " " + std::string(v.why);
        }
    }
    if (step.rpm.value < 0 || step.rpm.value > kFastestProfileStepRpm) {
        return which + ShownValue(step.rpm.text) + " rpm lies outside 0 to 1e6 rpm";
    }
    if (step.accel.value == 0.0f) {
        return which + "an acceleration of " + ShownValue(step.accel.text) +
               " rpm/s never reaches the speed";
    }
    return {};
}

}  // namespace

bool CRotorSpeedProfile::Load(const char* path) {
    Clear();
    const TextFile file = SetFileName(path) ? ReadTextFile(path) : TextFile{};
    if (file.result == TextFileResult::NotOpened) {
        Report(std::string("\n\aAttention: could not open ") + (path ? path : ""));
        return false;
    }
    if (!file.read()) {
        Report("\n\aAttention: bad speedstep data in " + std::string(path) + "\n" + file.why());
        return false;
    }
    const std::string& text = file.text;
    const int n = std::max(CountLines(text), 1);
    // Steps the file does not fill stay at 0 and are refused below.
    std::vector<StepValues> steps(static_cast<std::size_t>(n) + 1);
    std::size_t at = 0;
    for (int k = 1; k <= n; ++k) {
        StepValues step;
        if (!NextNumber(text, at, step.start) || !NextNumber(text, at, step.rpm) ||
            !NextNumber(text, at, step.accel)) {
            break;
        }
        steps[k] = step;
    }
    for (int k = 1; k <= n; ++k) {
        const std::string why = StepRefusal(k, steps[k]);
        if (!why.empty()) {
            Report(std::string("\n\aAttention: bad speedstep data in ") + path + "\n" + why);
            return false;
        }
    }
    AllocateSteps(n);
    for (int k = 1; k <= n; ++k) {
        pStepStart[k] = steps[k].start.value;
        pStepRpm[k] = steps[k].rpm.value;
        pStepAccel[k] = steps[k].accel.value;
    }
    CheckAndFixRamps(true);
    bHasSteps = nSteps > 1;
    return bHasSteps;
}

bool CRotorSpeedProfile::Reload() {
    return Load(szFileName);
}

std::string CRotorSpeedProfile::StepsText() const {
    std::string text;
    for (int k = 1; k <= nSteps; ++k) {
        char line[256];
        std::snprintf(line, sizeof line, "%f\t%f\t%f\n", pStepStart[k], pStepRpm[k], pStepAccel[k]);
        text += line;
    }
    return text;
}

bool CRotorSpeedProfile::Save(const char* path) {
    if (!SetFileName(path)) {
        Report("\n\aAttention: could not open " + std::string(path ? path : ""));
        return false;
    }
    const platform::WriteResult result = platform::replaceFileWhole(path, StepsText());
    if (!result) {
        const std::string text = "\n\aAttention: could not open " + std::string(path);
        std::snprintf(szMessage, sizeof szMessage, "%s\n%s", text.c_str(), result.reason.c_str());
        SayWriteFailed(text, "Error", result);
        return false;
    }
    return true;
}
