/*
 * Holds a run's speed steps in 1-based arrays and works out from them when ramps end, whether
 * scans fit the schedule and how the speed runs over time. SetSteps, CopyFrom and Load each clear
 * the old steps before they allocate new ones; the ramp fix and the stretch correction then change
 * those arrays in place. The overlap check, the scan check and the rpm course share RampSeconds
 * for the length of a ramp. The knots are a separate copy of the course that a change of steps
 * does not refresh, so BuildRpmTimeCourse has to run again before the getters show it.
 */
#include "data/rotor_speed_profile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "numerics/arrays.h"
#include "numerics/error_box.h"

namespace {

// A scan may lie this close to a ramp's end (s) and still count as on time.
constexpr double kRampToleranceSeconds = 1.0;
// Scans whose speed differs from the step speed by this much (rpm) or more do
// not belong to the step.
constexpr double kSpeedTolerance = 10.0;
// The rpm(t) course draws the final speed this long beyond the last ramp, s.
constexpr float kFinalHoldSeconds = 600.0f;

// RampSeconds divides by the acceleration, so zero is refused here; a negative value passes
// because its sign is dropped there.
bool IsUsableStep(float start, float rpm, float accel) {
    return std::isfinite(start) && std::isfinite(rpm) && std::isfinite(accel) && accel != 0.0f;
}

}  // namespace

CRotorSpeedProfile::CRotorSpeedProfile() : szFileName(new char[kPathSize]) {
    std::snprintf(szFileName, kPathSize, "%s", "speedsteps.txt");
    szMessage[0] = '\0';
}

CRotorSpeedProfile::~CRotorSpeedProfile() {
    Clear();
    FreeKnots();
    delete[] szFileName;
}

// The old handles are overwritten, not freed, so Clear has to run first.
void CRotorSpeedProfile::AllocateSteps(int n) {
    nSteps = n;
    pStepStart = vector(1, n);
    pStepRpm = vector(1, n);
    pStepAccel = vector(1, n);
}

void CRotorSpeedProfile::Clear() {
    // Freed by their handles, whatever the count says (a null one is ignored).
    free_vector(pStepStart, 1, nSteps);
    free_vector(pStepRpm, 1, nSteps);
    free_vector(pStepAccel, 1, nSteps);
    pStepStart = pStepRpm = pStepAccel = nullptr;
    nSteps = 0;
    bHasSteps = 0;
}

void CRotorSpeedProfile::FreeKnots() {
    if (nKnots > 0) {
        free_vector(pKnotTimes, 1, nKnots);
        free_vector(pKnotRpms, 1, nKnots);
    }
    pKnotTimes = pKnotRpms = nullptr;
    nKnots = 0;
}

void CRotorSpeedProfile::CopyFrom(const CRotorSpeedProfile& other) {
    // The source must be a different object, since this frees the steps that are about to be
    // copied.
    Clear();
    if (other.nSteps > 0) {
        AllocateSteps(other.nSteps);
        for (int k = 1; k <= nSteps; ++k) {
            pStepStart[k] = other.pStepStart[k];
            pStepRpm[k] = other.pStepRpm[k];
            pStepAccel[k] = other.pStepAccel[k];
        }
    }
    bHasSteps = other.bHasSteps;
    iScanSpeedMode = other.iScanSpeedMode;
    std::memcpy(szFileName, other.szFileName, kPathSize);
}

bool CRotorSpeedProfile::SetSteps(int n, const float* start, const float* rpm, const float* accel) {
    Clear();
    // The inputs must not be the profile's own step arrays, which Clear has just freed. The checks
    // finish before storage is allocated, so no partly filled profile can remain.
    for (int k = 1; k <= n; ++k) {
        if (!IsUsableStep(start[k], rpm[k], accel[k])) {
            std::snprintf(szMessage, sizeof szMessage,
                          "\n\aAttention: invalid speed schedule, step %d (start %f s, %f rpm, "
                          "acceleration %f rpm/s)",
                          k, start[k], rpm[k], accel[k]);
            // Report takes a std::string, so the buffer is copied before Report writes into it
            // again.
            Report(szMessage);
            return false;
        }
    }
    if (n > 0) {
        AllocateSteps(n);
        for (int k = 1; k <= n; ++k) {
            pStepStart[k] = start[k];
            pStepRpm[k] = rpm[k];
            pStepAccel[k] = accel[k];
        }
    }
    // A single step is stored and usable, yet the result is false, so false alone does not mean
    // that the steps were refused.
    bHasSteps = n > 1;
    return bHasSteps;
}

float CRotorSpeedProfile::GetFinalRpm() const {
    return pStepRpm[nSteps];
}

bool CRotorSpeedProfile::SetFileName(const char* path) {
    if (std::strlen(path) >= static_cast<std::size_t>(kPathSize)) {
        return false;
    }
    // Reload hands szFileName itself to Load and so to this method; snprintf onto its own source
    // is undefined, so that case skips the copy.
    if (path != szFileName) {
        std::snprintf(szFileName, kPathSize, "%s", path);
    }
    return true;
}

void CRotorSpeedProfile::Report(const std::string& text) {
    std::snprintf(szMessage, sizeof szMessage, "%s", text.c_str());
    ErrorBox(text.c_str(), 0);
}

float CRotorSpeedProfile::RampSeconds(int k) const {
    // Step 1 starts from rest, so its whole speed is the change. Going from 3000 to 40000 rpm at
    // 400 rpm/s takes 37000 / 400 = 92.5 s, and slowing down by as much takes the same time.
    const float change = k == 1 ? pStepRpm[1] : pStepRpm[k] - pStepRpm[k - 1];
    return std::fabs(change) / std::fabs(pStepAccel[k]);
}

bool CRotorSpeedProfile::RampsOverlap(bool fix) {
    bool overlap = false;
    // Steps are taken in order because a moved start shifts the room left for the next ramp. With
    // starts 0, 10, 20 and ramps of 30 s and 15 s into steps 1 and 2, step 2 moves to 30 and step
    // 3 then to 45. The result tells what was found before the moves.
    for (int k = 1; k < nSteps; ++k) {
        const float ramp = RampSeconds(k);
        if (ramp > pStepStart[k + 1] - pStepStart[k]) {
            overlap = true;
            if (fix) {
                pStepStart[k + 1] = pStepStart[k] + ramp;
            }
        }
    }
    return overlap;
}

bool CRotorSpeedProfile::CheckAndFixRamps(bool fix) {
    if (nSteps <= 1) {
        return true;
    }
    if (!RampsOverlap(fix)) {
        return true;
    }
    if (!fix) {
        return false;
    }
    // Save makes its path the current file name, so the original name is kept here for the
    // messages.
    const std::string loadedFrom = szFileName;
    // A float sum can round so that the gap between two starts still comes out shorter than the
    // ramp; this second pass changes nothing and only looks for that.
    if (RampsOverlap(false)) {
        Report("ERROR: rotor speed profile " + loadedFrom + " could not be fixed");
        return false;
    }
    const std::string fixedPath = loadedFrom + "_fixed";
    if (Save(fixedPath.c_str())) {
        Report("ERROR: rotor speed profile " + loadedFrom + " fixed in " + fixedPath);
    }
    // The answer is about the steps in memory, so it is true even when the file could not be
    // written.
    return true;
}

bool CRotorSpeedProfile::CheckAgainstScans(int nScans, const ScanHeader* headers) {
    if (nSteps == 0) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        const double t = headers[i].dRecordedTime;
        const double om = headers[i].fRpm;
        if (nSteps == 1) {
            // The negated comparison also refuses a time that is not a number. With a single step
            // the scan's speed is not compared.
            if (!(t > static_cast<double>(pStepStart[1]) + RampSeconds(1))) {
                return false;
            }
            continue;
        }
        if (t <= pStepStart[1]) {
            continue;
        }
        int step = 1;
        // Finds the last step that began before the scan; a scan exactly at a step's start still
        // belongs to the step before.
        while (step < nSteps && t > pStepStart[step + 1]) {
            ++step;
        }
        const double rampEnd = static_cast<double>(pStepStart[step]) + RampSeconds(step);
        const bool outerStep = step == 1 || step == nSteps;
        // With a ramp that ends at 100 s, a scan in the first or last step passes from 101 s on,
        // one in a step between from 99 s on.
        const bool inRamp =
            outerStep ? t < rampEnd + kRampToleranceSeconds : t + kRampToleranceSeconds < rampEnd;
        if (inRamp) {
            std::snprintf(szMessage, sizeof szMessage,
                          "inconsistent file %d (t = %f, om = %f) with speed step %d", i, t, om,
                          step);
            Report(szMessage);
            return false;
        }
        // A difference of exactly 10 rpm already fails. Unlike a scan within a ramp, this returns
        // false without a message.
        if (std::fabs(om - pStepRpm[step]) >= kSpeedTolerance) {
            return false;
        }
    }
    return true;
}

bool CRotorSpeedProfile::CorrectRotorStretch(float refRadius, float stretchModulus) {
    // This pass changes nothing, so a refusal at a later step cannot leave earlier speeds already
    // corrected.
    for (int k = 1; k <= nSteps; ++k) {
        const double rpm = pStepRpm[k];
        const double stretchedRadius = refRadius - stretchModulus * rpm * rpm * 1e-6;
        if (!(stretchedRadius > 0.0)) {
            std::snprintf(szMessage, sizeof szMessage,
                          "rotor stretch of %g cm at %.0f rpm exceeds the reference radius %g cm",
                          stretchModulus * rpm * rpm * 1e-6, rpm, refRadius);
            Report(szMessage);
            return false;
        }
    }
    for (int k = 1; k <= nSteps; ++k) {
        const double rpm = pStepRpm[k];
        const double stretchedRadius = refRadius - stretchModulus * rpm * rpm * 1e-6;
        // The field goes with rpm squared times radius, hence the square root. For 7 cm, a modulus
        // of 1e-5 and 50000 rpm the shift is 0.025 cm, the radius 6.975 cm and the new speed 50089
        // rpm after rounding down.
        pStepRpm[k] = static_cast<float>(std::floor(rpm * std::sqrt(refRadius / stretchedRadius)));
    }
    return true;
}

void CRotorSpeedProfile::BuildRpmTimeCourse() {
    FreeKnots();
    if (nSteps == 0) {
        return;
    }
    // Two knots per step, one where its ramp begins and one where it ends, plus one for the final
    // hold. Two steps give five: rest at 0, end of ramp 1, start of step 2 still at the first
    // speed, end of ramp 2, and 600 s later.
    nKnots = 2 * nSteps + 1;
    pKnotTimes = vector(1, nKnots);
    pKnotRpms = vector(1, nKnots);
    pKnotTimes[1] = 0.0f;
    pKnotRpms[1] = 0.0f;
    pKnotTimes[2] = RampSeconds(1);
    pKnotRpms[2] = pStepRpm[1];
    for (int k = 2; k <= nSteps; ++k) {
        pKnotTimes[2 * k - 1] = pStepStart[k];
        pKnotRpms[2 * k - 1] = pStepRpm[k - 1];
        pKnotTimes[2 * k] = pStepStart[k] + RampSeconds(k);
        pKnotRpms[2 * k] = pStepRpm[k];
    }
    pKnotTimes[nKnots] = pKnotTimes[2 * nSteps] + kFinalHoldSeconds;
    pKnotRpms[nKnots] = pStepRpm[nSteps];
}

float* CRotorSpeedProfile::GetTimeKnots() {
    // A course that exists is returned as it is, even if the steps have changed since; without
    // steps the result stays null. The array belongs to the profile and is freed by the next
    // build.
    if (pKnotTimes == nullptr) {
        BuildRpmTimeCourse();
    }
    return pKnotTimes;
}

float* CRotorSpeedProfile::GetRpmKnots() {
    if (pKnotRpms == nullptr) {
        BuildRpmTimeCourse();
    }
    return pKnotRpms;
}

int CRotorSpeedProfile::GetKnotCount() {
    if (nKnots == 0) {
        BuildRpmTimeCourse();
    }
    return nKnots;
}
