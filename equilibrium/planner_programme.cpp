/*
 * Turns a few profile parameters into a table of rotor speed steps, or takes the table from a
 * speed file. For a generated programme, a time grid is laid out, the wanted speed is evaluated at
 * each grid time, the changes are limited to what the rotor can do in the interval, and rows that
 * hardly differ from their predecessor are dropped. A closing row then brings the rotor to the
 * final speed. Steps from a file bypass the grid, the limits and the merging. Arrays count from 1
 * throughout, with slot 0 as filler.
 */
#include "equilibrium/planner_programme.h"

#include <cmath>
#include <filesystem>

#include "data/rotor_speed_profile.h"
#include "equilibrium/planner_params.h"

namespace {

constexpr float kMinimumDecayHours = 0.5f;
// Rows of the time grid beyond which a programme is refused.
constexpr float kMostGridRows = 10000;

float Clamp(float rpm) {
    if (rpm < kProgrammeMinRpm) {
        return kProgrammeMinRpm;
    }
    return rpm > kProgrammeMaxRpm ? kProgrammeMaxRpm : rpm;
}

// The grid interval after time g: shorter in the first hour, longer after 3 h.
float GridInterval(float g, float interval) {
    // With a base interval of 900 s the grid advances by 600 s up to 1 h, by 900 s up to 3 h and
    // by 1800 s after that.
    if (g < 3600) {
        return 2.0f / 3.0f * interval;
    }
    return g < 10800 ? interval : 2 * interval;
}

}  // namespace

float ProgrammeRpmAt(const TimeToEqParamsRecord& P, const float* p, float t, bool snap,
                     float step) {
    const float T = P.programmeDuration / 3600;
    const float u = t / 3600;
    const int n = P.profileParamCount;
    const float R = P.finalRpm;
    if (t < 0 || p == nullptr || u > T || n < 1) {
        return R;
    }
    float speed = R;
    if (P.exponentialProfile) {
        // The sign of p[1] has no effect, and the floor keeps the division by tau valid when p[1]
        // is 0. With p[1] = 0.2 and a factor of 5, tau is 1 h.
        const float tau = std::fmax(kMinimumDecayHours, std::fabs(p[1]) * P.decayTimeFactor);
        // A single parameter sets only the decay time: the whole programme is
        // one segment of amplitude 1, from twice the final speed down.
        float A = 1.0f;
        if (n >= 2) {
            int i = 1;
            // p[1] is taken by the decay, so n parameters leave n - 1 segments and segment i uses
            // p[i + 1]. With n = 5 and T = 8 h, u = 3 h lies in segment 2 and uses p[3]. A time
            // exactly on a boundary belongs to the earlier segment.
            while (u > i * T / (n - 1)) {
                ++i;
            }
            A = i + 1 <= n ? p[i + 1] : 1.0f;
        }
        speed = R * (1 + A * std::exp(-u / tau));
    } else {
        int i = 1;
        while (u > i * T / n) {
            ++i;
        }
        speed = R * (i <= n ? p[i] : 1.0f);
    }
    if (snap && step > 0) {
        // Rounds to the nearest multiple: 5450 with a step of 100 becomes 5500. Clamping follows,
        // so rounding cannot carry the speed past the limits.
        speed = step * std::floor(speed / step + 0.5f);
    }
    return Clamp(speed);
}

bool LoadProgrammeSteps(const std::string& path, SpeedStepTable& out) {
    std::string stepsPath = path;
    const std::string ext = std::filesystem::path(path).extension().string();
    // The extension includes its dot, so its first letter is at index 1 and a lone dot must be
    // excluded by the size test.
    if (ext.size() > 1 && (ext[1] == 'E' || ext[1] == 'e')) {
        stepsPath = (std::filesystem::path(path).parent_path() / "speedsteps.txt").string();
        if (!ConvertEquToSpeedsteps(path.c_str(), stepsPath.c_str())) {
            return false;
        }
    }
    CRotorSpeedProfile profile;
    if (!profile.Load(stepsPath.c_str()) || profile.nSteps < 1) {
        return false;
    }
    out.count = profile.nSteps;
    // The profile's arrays count from 1; the table keeps an unused slot 0.
    const auto fromOne = [&](std::vector<float>& to, const float* from) {
        to.assign(1, 0.0f);
        to.insert(to.end(), from + 1, from + out.count + 1);
    };
    fromOne(out.start, profile.pStepStart);
    fromOne(out.rpm, profile.pStepRpm);
    fromOne(out.acc, profile.pStepAccel);
    return true;
}

bool BuildProgrammeSteps(const TimeToEqParamsRecord& P, const float* p, bool snap, float step,
                         const std::string& speedFile, SpeedStepTable& out) {
    if (P.runSpeedFile) {
        return LoadProgrammeSteps(speedFile, out);
    }
    // Written as negated comparisons so that NaN is refused too. Bounding the ratio also keeps the
    // interval large enough against t that adding it always moves the grid forward.
    if (!(P.stepInterval > 0) || !std::isfinite(P.programmeDuration) || !(P.acceleration > 0) ||
        !(P.deceleration > 0) || P.programmeDuration / P.stepInterval > kMostGridRows) {
        return false;
    }
    std::vector<float> g{0}, r{0}, a{0};
    for (float t = 0; t < P.programmeDuration; t += GridInterval(t, P.stepInterval)) {
        g.push_back(t);
    }
    const int rows = static_cast<int>(g.size()) - 1;
    r.resize(rows + 1);
    a.resize(rows + 1);
    for (int j = 1; j <= rows; ++j) {
        r[j] = ProgrammeRpmAt(P, p, g[j], snap, step);
        if (j == 1) {
            // The first row has no predecessor to limit it: it starts the rotor and takes its
            // speed as asked.
            a[j] = P.acceleration;
            continue;
        }
        const float dt = g[j] - g[j - 1];
        if (r[j] > r[j - 1]) {
            a[j] = P.acceleration;
            // The comparison uses the previous speed after its own limiting, so a ramp can stretch
            // over several rows. At 5 rpm/s over 600 s, a jump from 10000 to 15000 rpm is cut to
            // 13000.
            if ((r[j] - r[j - 1]) / dt > P.acceleration) {
                r[j] = r[j - 1] + dt * P.acceleration;
            }
        }
        if (r[j] < r[j - 1]) {
            a[j] = P.deceleration;
            if ((r[j - 1] - r[j]) / dt > P.deceleration) {
                r[j] = r[j - 1] - dt * P.deceleration;
            }
        }
        if (r[j] == r[j - 1]) {
            a[j] = 0;
        }
    }
    const float merge = snap && step > 0 ? step : 1.0f;
    out = SpeedStepTable{};
    out.start.push_back(0);
    out.rpm.push_back(0);
    out.acc.push_back(0);
    for (int j = 1; j <= rows; ++j) {
        if (j == 1 || std::fabs(r[j] - r[j - 1]) >= merge) {
            out.start.push_back(g[j]);
            out.rpm.push_back(r[j]);
            out.acc.push_back(a[j]);
        }
    }
    // A drop to the final speed needs the deceleration, a rise or no change the acceleration. If
    // the duration is not positive the grid is empty, and the table consists of this closing row
    // at time 0.
    const float lastRpm = out.rpm.size() > 1 ? out.rpm.back() : P.finalRpm;
    out.start.push_back(P.programmeDuration > 0 ? P.programmeDuration : 0);
    out.rpm.push_back(P.finalRpm);
    out.acc.push_back(P.finalRpm >= lastRpm ? P.acceleration : P.deceleration);
    out.count = static_cast<int>(out.start.size()) - 1;
    return true;
}
