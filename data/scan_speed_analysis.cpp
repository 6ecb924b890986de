// Whether the loaded scans were taken at varying rotor speeds, and in which
// pattern.
#include <cmath>
#include <vector>

#include "data/rotor_speed_profile.h"

namespace {

// Speeds closer than this (rpm) count as one speed.
constexpr float kScanSpeedTolerance = 10.0f;
// Wavelengths further apart than this (nm) belong to different series.
constexpr float kWavelengthTolerance = 10.0f;
// A scan this late (s) that runs slower than an earlier speed marks an
// equilibrium series of several speeds.
constexpr double kEquilibriumSeriesSeconds = 36000.0;

}  // namespace

bool IsVariableRotorSpeed(int nScans, const ScanHeader* headers) {
    for (int i = 2; i <= nScans; ++i) {
        if (std::fabs(headers[i].fRpm - headers[1].fRpm) >= kScanSpeedTolerance) {
            return true;
        }
    }
    return false;
}

bool AnalyzeScanSpeeds(int nScans, const ScanHeader* headers, bool& equilibriumPattern,
                       bool& ramping) {
    equilibriumPattern = false;
    ramping = false;
    if (!IsVariableRotorSpeed(nScans, headers)) {
        return false;
    }
    ramping = true;
    std::vector<float> speeds{headers[1].fRpm};
    for (int q = 1; q <= nScans; ++q) {
        const ScanHeader& scan = headers[q];
        for (int r = 1; r <= nScans; ++r) {
            if (headers[r].fRpm > scan.fRpm && scan.dTime > headers[r].dTime) {
                ramping = false;
            }
        }
        bool known = false;
        bool slowerThanEarlier = false;
        for (const float speed : speeds) {
            known = known || speed == scan.fRpm;
            slowerThanEarlier = slowerThanEarlier || scan.fRpm < speed;
        }
        if (!known) {
            speeds.push_back(scan.fRpm);
        }
        if (scan.dTime > kEquilibriumSeriesSeconds && slowerThanEarlier) {
            equilibriumPattern = true;
        }
    }
    if (speeds.size() < 2) {
        ramping = false;
    }
    for (int i = 2; i <= nScans; ++i) {
        if (headers[i].iCell != headers[1].iCell ||
            std::fabs(headers[i].fWavelength - headers[1].fWavelength) > kWavelengthTolerance) {
            equilibriumPattern = true;
        }
    }
    return true;
}
