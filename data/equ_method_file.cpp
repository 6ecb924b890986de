// Instrument equilibrium method files: the writer of a rotor-speed profile as
// 100 method rows with their table, the reader back into speed steps, and the
// conversions between speed-step files and method files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/file_list.h"
#include "data/rotor_speed_profile.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"

namespace {

constexpr int kMethodRows = 100;
// A step needs two rows: 49 steps fill at most 98.
constexpr int kMaxMethodSteps = 49;
// Margin on the ramp time, and the share of a scan cycle a scan needs.
constexpr double kRampMargin = 1.5;
constexpr double kScanCycleShare = 1.3;

// The whole number below a value, held in an int: a value beyond the range
// of int (or not a number) is written as the nearest one that fits (or 0).
int WholeBelow(double value) {
    if (!(value == value)) {
        return 0;
    }
    const double limit = 2147483647.0;
    return static_cast<int>(std::clamp(std::floor(value), -limit, limit));
}

struct HoursMinutes {
    int hours = 0, minutes = 0;
    double Seconds() const { return 3600.0 * hours + 60.0 * minutes; }
};

// Whole hours and minutes of a duration; a negative duration is 0:00.
HoursMinutes Split(double seconds) {
    HoursMinutes t;
    if (!(seconds > 0)) {
        return t;
    }
    t.hours = seconds >= 3600 ? WholeBelow(seconds / 3600) : 0;
    t.minutes = WholeBelow((seconds - 3600.0 * t.hours) / 60);
    if (t.minutes == 60) {
        t.minutes = 0;
        ++t.hours;
    }
    return t;
}

// Everything the rows are made of, formatted once for both files.
// Both texts are made in memory and then written whole, one file after the
// other.
class MethodWriter {
  public:
    explicit MethodWriter(int temperature) : temperature_(temperature) {}

    void Row(int rpm, int accel, HoursMinutes t, int scans) {
        Append(method, "%d\n%d\n%d:%02d\n%d\n%d\n", rpm, accel, t.hours, t.minutes, temperature_,
               scans);
        Append(table, "%d\t%d\t%d:%02d\t%d\t%d\n", rpm, accel, t.hours, t.minutes, temperature_,
               scans);
    }
    void FinalHold(int rpm, int accel) {
        Append(method, "%d\n%d\nhold\n%d\n0\n", rpm, accel, temperature_);
        Append(table, "%d\t%d\thold\t%d\t0\n", rpm, accel, temperature_);
    }
    void Filler() { Append(method, "0\n400\n0:00\n%d\n0\n", temperature_); }
    void Close(int row) { method += row < kMethodRows ? "NO\n" : "NO"; }

    std::string method, table;

  private:
    template <class... Args>
    static void Append(std::string& text, const char* format, Args... args) {
        char line[160];
        std::snprintf(line, sizeof line, format, args...);
        text += line;
    }
    int temperature_;
};

// One row of a method file as read: speed, acceleration, duration (s, -1 for
// "hold") and scans.
struct MethodRow {
    double rpm = 0, accel = 0, duration = 0, scans = 0;
    // The first words of the speed, acceleration, duration and scan lines as
    // written: a value may be followed by further text on its line.
    std::string rpmText, accelText, durationText, scansText;
};

// A duration line: "hold", or hours and minutes as "h:mm" (seconds after a
// second colon are not used), or hours alone. Empty why when the line is one;
// else why and the part of the line that is not a number.
struct Duration {
    double seconds = 0;
    std::string_view why, part;
};

Duration ReadDuration(std::string_view line) {
    Duration d;
    if (line.find("hold") != std::string_view::npos) {
        d.seconds = -1;
        return d;
    }
    double factor = 3600.0;
    for (std::size_t begin = 0; begin <= line.size(); factor /= 60.0) {
        const std::size_t colon = std::min(line.find(':', begin), line.size());
        const std::string_view part = line.substr(begin, colon - begin);
        const FieldNumber number = ReadFieldNumber(part);
        if (!number.why().empty()) {
            d.why = number.why();
            d.part = part;
            return d;
        }
        if (factor >= 60.0) {
            d.seconds += factor * number.value;
        }
        begin = colon + 1;
    }
    return d;
}

// The rows of the text: six lines each, at most 100, the first five needed;
// a "hold" row is the last one read.
std::vector<MethodRow> ParseMethodRows(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    std::vector<MethodRow> rows;
    for (std::size_t first = 0; first + 5 <= lines.size() && rows.size() < kMethodRows;
         first += 6) {
        MethodRow row;
        row.rpmText = FirstWord(lines[first]);
        row.accelText = FirstWord(lines[first + 1]);
        row.durationText = FirstWord(lines[first + 2]);
        row.scansText = FirstWord(lines[first + 4]);
        row.rpm = ReadFieldNumber(row.rpmText).value;
        row.accel = ReadFieldNumber(row.accelText).value;
        row.duration = ReadDuration(row.durationText).seconds;
        row.scans = ReadFieldNumber(row.scansText).value;
        rows.push_back(row);
        if (row.duration < 0) {
            break;
        }
    }
    return rows;
}

// The rows' speeds, accelerations and scan counts must be measurements: each
// line one number, not negative, finite and at most a million; a duration
// "hold" or numbers of hours and minutes. A value that is not is said in a
// box naming the file, its line and the value; false.
bool RowsAreMeasurements(const std::vector<MethodRow>& rows, const char* path) {
    constexpr double kLargest = 1e6;
    const auto refuse = [path](int line, std::string_view value, std::string_view why) {
        ErrorBox(("\n\aAttention: " + RefusedValueText(path, line, value, why)).c_str(), 0);
        return false;
    };
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int first = static_cast<int>(6 * j) + 1;
        const struct {
            const std::string& text;
            int line;
            const char* range;
        } fields[] = {{rows[j].rpmText, first, "lies outside 0 to 1e6 rpm"},
                      {rows[j].accelText, first + 1, "lies outside 0 to 1e6 rpm/s"},
                      {rows[j].scansText, first + 4, "lies outside 0 to 1e6 scans"}};
        for (const auto& field : fields) {
            const FieldNumber number = ReadFieldNumber(field.text);
            // 1e300 is a number beyond the range, not one that is not finite.
            if (!number.isNumber || !std::isfinite(number.value)) {
                return refuse(field.line, field.text, number.why());
            }
            if (!(number.value >= 0 && number.value <= kLargest)) {
                return refuse(field.line, field.text, field.range);
            }
        }
        const Duration duration = ReadDuration(rows[j].durationText);
        if (!duration.why.empty()) {
            return refuse(first + 2, duration.part, duration.why);
        }
    }
    return true;
}

std::string MethodRowsPath(const char* path) {
    const std::string p = path;
    return FolderOfPath(p) + BaseOfName(NameOfPath(p)) + ".MethodRows.txt";
}

}  // namespace

bool CRotorSpeedProfile::WriteEquMethodFile(const char* path, float scanCycleSeconds,
                                            int temperature, int finalScans, int maxScansPerStep,
                                            bool convertBack) {
    const std::string tablePath = MethodRowsPath(path);
    if (nSteps > kMaxMethodSteps) {
        platform::messageBox("too many speed steps", "CALCULATE MINIMUM TIME TO EQ");
        return false;
    }
    if (nSteps < 1) {
        return false;
    }
    const float* start = pStepStart;
    const float* rpm = pStepRpm;
    const float* accel = pStepAccel;
    const double cycleMinutes = std::ceil(scanCycleSeconds / 60.0);
    int last = nSteps;
    while (last > 1 && rpm[last] == rpm[last - 1]) {
        --last;
    }
    MethodWriter writer(temperature);
    int i = 0;
    bool inHold = false;
    double ramp = 0;
    for (int row = 1; row <= kMethodRows; ++row) {
        if (i > 0 && i < last && !inHold) {
            if (start[i + 1] <= start[i]) {
                ++i;
            }
            if (i < last && rpm[i + 1] == rpm[i]) {
                ++i;
            }
        }
        if (i < last) {
            const int k = i + 1;
            const int speed = WholeBelow(rpm[k]);
            const int acceleration = WholeBelow(accel[k]);
            if (!inHold) {
                const double previous = k == 1 ? 0.0 : rpm[k - 1];
                const HoursMinutes t = Split(std::fabs(rpm[k] - previous) * kRampMargin / accel[k]);
                ramp = t.Seconds();
                int scans = finalScans;
                if (k < last) {
                    // The scans that fit into the step after its ramp, at most
                    // the maximum per step, none when the hold is too short.
                    const double available = start[k + 1] - start[k] - ramp;
                    const double perScan = kScanCycleShare * 60.0 * cycleMinutes;
                    const double fitting = perScan > 0 ? std::floor(available / perScan)
                                                       : (available > 0 ? maxScansPerStep : 0);
                    scans = WholeBelow(std::clamp(
                        fitting, 0.0, static_cast<double>(std::max(maxScansPerStep, 0))));
                }
                writer.Row(speed, acceleration, t, scans);
                inHold = true;
            } else if (k < last) {
                writer.Row(speed, acceleration, Split(start[k + 1] - start[k] - ramp), 0);
                inHold = false;
                i = k;
            } else {
                writer.FinalHold(speed, acceleration);
                inHold = false;
                i = k;
            }
        } else {
            writer.Filler();
        }
        writer.Close(row);
    }
    for (const auto& [file, text] :
         {std::pair<std::string, const std::string*>{path, &writer.method},
          std::pair<std::string, const std::string*>{tablePath, &writer.table}}) {
        const platform::WriteResult result = platform::replaceFileWhole(file, *text);
        if (!result) {
            std::snprintf(szMessage, sizeof szMessage, "\n\aAttention: could not open %s\n%s",
                          file.c_str(), result.reason.c_str());
            SayWriteFailed("\n\aAttention: could not open " + file, "Error", result);
            return false;
        }
    }
    return !convertBack ||
           ConvertEquToSpeedsteps(path, (FolderOfPath(path) + "speedsteps.txt").c_str());
}

bool CRotorSpeedProfile::ReadEquMethodFile(const char* path) {
    const TextFile file = ReadTextFile(path ? path : "");
    if (file.result == TextFileResult::NotOpened) {
        ErrorBox((std::string("\n\aAttention: could not open ") + (path ? path : "")).c_str(), 0);
        return false;
    }
    if (!file.read()) {
        ErrorBox(("\n\aAttention: " + file.whyWithPath(path)).c_str(), 0);
        return false;
    }
    std::string text = file.text;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::vector<MethodRow> rows = ParseMethodRows(text);
    if (rows.empty()) {
        ErrorBox(("\n\aAttention: " + std::string(path) +
                  " holds no speed: it is empty or not a method file")
                     .c_str(),
                 0);
        return false;
    }
    if (!RowsAreMeasurements(rows, path)) {
        return false;
    }
    const int n = static_cast<int>(rows.size());
    const auto R = [&](int j) { return rows[j - 1].rpm; };
    const auto S = [&](int j) { return rows[j - 1].scans; };
    const auto D = [&](int j) { return rows[j - 1].duration; };
    double cycle = 0;
    // Rows made at the instrument take their scans at the new speed: the
    // scanning time counts against the start of the next speed.
    if (n >= 2 && R(2) != R(1) && S(1) > 0) {
        float answer = 0;
        if (!EnterFloat(&answer, 0, true, "scan cycle time (sec)", "CREATE SPEEDSTEPS from EQU")) {
            return false;
        }
        cycle = answer;
    }
    std::vector<float> start{0.0f, 0.0f}, speed{0.0f, static_cast<float>(R(1))},
        acceleration{0.0f, static_cast<float>(rows[0].accel)};
    // The row of each step, for a refusal.
    std::vector<int> rowOfStep{0, 1};
    double t = D(1) + S(1) * cycle;
    for (int j = 2; j <= n; ++j) {
        if (R(j) == R(j - 1)) {
            t += D(j);
            continue;
        }
        start.push_back(static_cast<float>(t));
        speed.push_back(static_cast<float>(R(j)));
        acceleration.push_back(static_cast<float>(rows[j - 1].accel));
        rowOfStep.push_back(j);
        t += D(j) - S(j - 1) * cycle;
        if (j < n && R(j + 1) != R(j)) {
            t += S(j) * cycle;
        }
    }
    const int steps = static_cast<int>(start.size()) - 1;
    // A step reaches its speed at its acceleration: one of 0 never does.
    for (int k = 1; k <= steps; ++k) {
        if (acceleration[k] == 0.0f) {
            const int j = rowOfStep[k];
            ErrorBox(
                ("\n\aAttention: " + RefusedValueText(path, 6 * (j - 1) + 2, rows[j - 1].accelText,
                                                      "is no acceleration above 0 rpm/s"))
                    .c_str(),
                0);
            return false;
        }
    }
    SetSteps(steps, start.data(), speed.data(), acceleration.data());
    return nSteps > 0;
}

bool ConvertEquToSpeedsteps(const char* equPath, const char* speedStepsPath) {
    CRotorSpeedProfile profile;
    if (!profile.ReadEquMethodFile(equPath)) {
        return false;
    }
    return profile.Save(speedStepsPath);
}

bool ConvertSpeedstepsToEqu(const char* speedStepsPath, const char* equPath, float scanCycleSeconds,
                            int temperature, int finalScans, int maxScansPerStep) {
    CRotorSpeedProfile profile;
    profile.Load(speedStepsPath);
    return profile.WriteEquMethodFile(equPath, scanCycleSeconds, temperature, finalScans,
                                      maxScansPerStep, false);
}
