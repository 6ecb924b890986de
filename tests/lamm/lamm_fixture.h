// A small data set for the per-species solver: scan headers at given times
// and one rotor speed, common output radii, and output rows the solver fills.
#pragma once

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace lammtest {

// The rotor speed of most runs (rpm).
constexpr double kRpm = 50000;
// The 1.2 cm column of the cell and its 2 degree sector.
constexpr double kCellFactor = 1.2 * M_PI / 90;

inline double Omega(double rpm) {
    return rpm * 2 * M_PI / 60;
}

// w^2 s (1/s) of a species of s Svedberg.
inline double Omega2S(double s, double rpm = kRpm) {
    return Omega(rpm) * Omega(rpm) * s * 1e-13;
}

// n scan times, one every `every` seconds.
inline std::vector<double> Times(double every, int n) {
    std::vector<double> t;
    for (int k = 1; k <= n; ++k) {
        t.push_back(every * k);
    }
    return t;
}

// A value as a recorded test property.
inline std::string Figure(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", x);
    return text;
}

// The Escape key pressed and released at the session's first poll.
inline void PressEscapeAtFirstPoll(platform::headless::Session& session) {
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = platform::KeyEscape;
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    session.postAfterPolls(1, down);
    session.postAfterPolls(1, up);
}

class ScanSet {
  public:
    // Scans at the given times (s) at one rotor speed, with w2t of a rotor at
    // that speed from time 0; output radii from r1 to r2 in steps of dr.
    ScanSet(std::vector<double> times, double rpm, double r1, double r2, double dr)
        : nScans(static_cast<int>(times.size())),
          nPoints(static_cast<int>(std::lround((r2 - r1) / dr)) + 1),
          headers(nScans + 1) {
        for (int i = 1; i <= nScans; ++i) {
            ScanHeader& h = headers[i];
            h.cType = 'R';  // absorbance scans, as a written copy of one says
            h.fRpm = static_cast<float>(rpm);
            h.dTime = times[i - 1];
            h.dRecordedTime = times[i - 1];
            h.dW2t = Omega(rpm) * Omega(rpm) * times[i - 1];
            h.fTemperature = 20;
            h.dEstAcceleration = 400;
            h.dEstAccelDuration = 0;
        }
        radii = vector(1, nPoints);
        for (int j = 1; j <= nPoints; ++j) {
            radii[j] = static_cast<float>(r1 + (j - 1) * dr);
        }
        out = matrix(1, nScans, 1, nPoints);
        Fill(0);
    }
    ~ScanSet() {
        free_vector(radii, 1, nPoints);
        free_matrix(out, 1, nScans, 1, nPoints);
    }
    ScanSet(const ScanSet&) = delete;
    ScanSet& operator=(const ScanSet&) = delete;

    void Fill(float value) {
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= nPoints; ++j) {
                out[i][j] = value;
            }
        }
    }

    int nScans;
    int nPoints;
    std::vector<ScanHeader> headers;  // [1..nScans]
    float* radii;
    float** out;
};

// The root-mean-square difference of two sets' output in one scan, over the
// output radii up to rMax.
inline double RmsDifference(const ScanSet& a, const ScanSet& b, int scan,
                            double rMax = std::numeric_limits<double>::infinity()) {
    double sum = 0;
    int n = 0;
    for (int j = 1; j <= a.nPoints && a.radii[j] <= rMax; ++j) {
        const double d = a.out[scan][j] - b.out[scan][j];
        sum += d * d;
        ++n;
    }
    return std::sqrt(sum / n);
}

// The numerical controls in the order SetNumericalControl takes them.
struct NumericalControl {
    int minPoints = 100;
    int maxPoints = 2000;
    float gridFactor = 5;
    bool forceSteep = false;
    double steepThreshold = 1e-4;
    bool steepTest = true;
    bool spreadingGrid = true;
    bool autoGrid = true;
    float frictionalRatio = 1;
    bool rotorAcceleration = false;
    bool fixedStep = false;
    int showMass = 0;
    double steadyTolerance = 1e-6;
    double frameS = 1;
    bool frameFollowsSpecies = true;
    bool runPastLastScan = false;
    bool autoScheme = true;
    int fixedPoints = 1000;
    bool altScheme = false;
    bool mainScheme = true;
    float stopLevel = 1e-4f;

    void ApplyTo(CLammIdeal& lamm) const {
        lamm.SetNumericalControl(
            minPoints, maxPoints, gridFactor, forceSteep, steepThreshold, steepTest, spreadingGrid,
            autoGrid, frictionalRatio, rotorAcceleration, fixedStep, showMass, steadyTolerance,
            frameS, frameFollowsSpecies, runPastLastScan, autoScheme, 1.0, 0.1, 0.3, 1.0,
            fixedPoints, 0, altScheme, mainScheme, stopLevel, 1e-6, true, 1.0, 2.0, 5.0, 60.0);
    }
};

struct Species {
    double s = 4;
    double D = 0;
    double meniscus = 6.0;
    double bottom = 7.2;
    double c0 = 1;
    float fitLeft = 6.1f;
    float fitRight = 7.1f;
};

// The calling order of every caller: model, geometry, output, numerical control.
inline void Prepare(CLammIdeal& lamm, ScanSet& set, const Species& sp,
                    const NumericalControl& control = {}) {
    lamm.SetIdealModel();
    lamm.SetGeometryAndSpecies(sp.s, sp.D, sp.meniscus, sp.bottom, sp.c0, sp.fitLeft, sp.fitRight);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, false, 0, false, 0, false);
    control.ApplyTo(lamm);
}

}  // namespace lammtest
