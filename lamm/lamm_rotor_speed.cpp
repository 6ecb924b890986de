// The rotor-speed model of the solver: acceleration from rest estimated from
// the first scan, or a schedule of speed steps with linear ramps; the
// effective speed of a time step; the automatic scheme choice and the bound on
// the step length.
#include <cmath>
#include <cstdio>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"

namespace {

// Ramps shorter than this are taken as jumps to the step's speed.
constexpr double kShortestRamp = 10.0;  // s

double Omega(double rpm) {
    return rpm * 2.0 * M_PI / 60.0;
}

}  // namespace

// The arrays are read from index 1 to n. Only a refused schedule returns false; missing scans or
// speeds that disagree with the data are reported, yet the schedule stays in force. Check mode 1
// reports scans more than 100 rpm off, mode 2 overwrites their header speeds.
bool CLammIdeal::SetSpeedSchedule(int n, const float* start, const float* rpm, const float* accel,
                                  int checkMode) {
    // The old schedule goes before the new one is tested, so a refusal leaves none, and
    // SettingsRefusal then stops the solve through bScheduleRefused.
    FreeSchedule();
    nSpeedSteps = 0;
    bSpeedSchedule = 0;
    char text[200];
    text[0] = 0;
    if (n < 1 || start == nullptr || rpm == nullptr || accel == nullptr) {
        std::snprintf(text, sizeof text, "invalid rotor speed schedule: no steps");
    }
    for (int i = 1; text[0] == 0 && i <= n; ++i) {
        // A ramp at acceleration 0 would never end.
        if (accel[i] == 0 || !std::isfinite(accel[i]) || !std::isfinite(rpm[i]) ||
            !std::isfinite(start[i])) {
            std::snprintf(text, sizeof text,
                          "invalid rotor speed schedule: step %d has acceleration %g", i, accel[i]);
        }
    }
    if (text[0] != 0) {
        bScheduleRefused = 1;
        ErrorBox(text, 0);
        return false;
    }
    bScheduleRefused = 0;
    nSpeedSteps = n;
    pStepStart = dvector(1, n);
    pStepRampEnd = dvector(1, n);
    pStepRpm = dvector(1, n);
    pStepAccel = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        pStepStart[i] = start[i];
        pStepRpm[i] = rpm[i];
        pStepAccel[i] = std::fabs(accel[i]);  // decelerations may be written as negative rates
    }
    // Step 1 starts from rest at time 0, so 40000 rpm at 200 rpm/s is reached at 200 s.
    pStepRampEnd[1] = pStepRpm[1] / pStepAccel[1];
    for (int i = 2; i <= n; ++i) {
        pStepRampEnd[i] = pStepStart[i] + std::fabs(pStepRpm[i] - pStepRpm[i - 1]) / pStepAccel[i];
    }
    // A ramp still running when the next step starts is cut to end 1 s before it. With the next
    // start at 150 s, a ramp due to end at 200 s ends at 149 s, and ScheduledRotorSpeed jumps to
    // the full speed after that.
    for (int i = 1; i < n; ++i) {
        if (pStepRampEnd[i] > pStepStart[i + 1]) {
            pStepRampEnd[i] = pStepStart[i + 1] - 1.0;
        }
    }
    bSpeedSchedule = 1;
    // RefuseSlowAcceleration judges the rate estimated from the first scan, which a schedule
    // replaces.
    bCheckAcceleration = 0;
    fFinalRpm = pStepRpm[n];
    bAtPlateau = bFinalPlateau = 0;
    iSpeedStep = 1;
    if (checkMode < 1) {
        return true;
    }
    if (!bGeometryValid || pScanHeaders == nullptr || piScanOrder == nullptr || nScans < 1) {
        ErrorBox("can't check rotor speeds - data not loaded", 0);
        return true;
    }
    for (int k = 1; k <= nScans; ++k) {
        ScanHeader& header = pScanHeaders[piScanOrder[k]];
        const double t = header.dRecordedTime;
        const double scheduled = ScheduledRotorSpeed(t);
        if (checkMode == 1 && std::fabs(header.fRpm - scheduled) > 100) {
            std::snprintf(text, sizeof text,
                          "\nrotor speed scan #%d is %f, incompatible with schedule at time %f "
                          "predicting %.0f",
                          k, header.fRpm, t, scheduled);
            ErrorBox(text, 0);
        } else if (checkMode == 2) {
            // This changes the caller's own headers, and SpeedFactor later reads the last scan's
            // speed from them.
            header.fRpm = static_cast<float>(scheduled);
        }
    }
    return true;
}

// Runs before every attempt, retries included, because stepping through time changes the speed
// step and plateau flags. At least one scan is needed even with a schedule, as the headers are
// looked up first.
void CLammIdeal::InitRotorSpeed() {
    bAccelerating = bRotorAcceleration || bSpeedSchedule;
    fFirstAccelStep = 10;
    const ScanHeader& first = pScanHeaders[piScanOrder[1]];
    const ScanHeader& last = pScanHeaders[piScanOrder[nScans]];
    if (!bSpeedSchedule) {
        fAccelRate = first.dEstAcceleration;
        fFinalRpm = last.fRpm;
        fRpm = fFinalRpm;
        fAccelDuration = 0;
        if (bRotorAcceleration && first.dEstAccelDuration >= kShortestRamp) {
            fAccelDuration = first.dEstAccelDuration;
        } else {
            bAccelerating = 0;
        }
    } else {
        fAccelDuration = pStepRampEnd[1];
        fAccelRate = pStepAccel[1];
        fFinalRpm = pStepRpm[nSpeedSteps];
        iSpeedStep = 1;
        if (pStepRampEnd[1] - pStepStart[1] < kShortestRamp) {
            fAccelDuration = 0;
        }
        bAtPlateau = bFinalPlateau = 0;
        const double S = ScheduledRotorSpeed(fFirstAccelStep);
        // Root mean square of rest and the speed after the first 10 s: at 200 rpm/s that is 2000
        // rpm, giving 1414 rpm.
        fRpm = std::sqrt(0.5 * S * S);
    }
    const double omega = Omega(fFinalRpm);
    // The factor 1e-13 turns s from S into seconds. At 50000 rpm and 5 S the product is about
    // 1.37e-5 per second.
    fOmega2S = omega * omega * fS * 1e-13;
}

// Later steps overwrite earlier ones, so the highest step already started decides. If 40000 rpm is
// followed at 1000 s by 20000 rpm at 100 rpm/s, time 1100 s gives 30000 rpm.
double CLammIdeal::ScheduledRotorSpeed(double t) const {
    double rpm = 0;
    for (int i = 1; i <= nSpeedSteps; ++i) {
        // Step 1 ramps from rest beginning at time 0, whatever start it names.
        const double stepStart = i == 1 ? 0.0 : pStepStart[i];
        if (t < stepStart) {
            continue;
        }
        if (t > pStepRampEnd[i]) {
            rpm = pStepRpm[i];
            continue;
        }
        const double tau = t - stepStart;
        if (i == 1) {
            rpm = tau * pStepAccel[1];
        } else if (pStepRpm[i] > pStepRpm[i - 1]) {
            rpm = pStepRpm[i - 1] + tau * pStepAccel[i];
        } else {
            rpm = pStepRpm[i - 1] - tau * pStepAccel[i];
        }
    }
    return rpm;
}

// Sedimentation goes with the square of the speed, so the squares at both ends of the step are
// averaged: 2000 and 4000 rpm give 3162, not 3000. With a schedule, iSpeedStep must already match
// t, which AdvanceSpeedStep sees to.
double CLammIdeal::RotorSpeedForStep(double t, double dt) {
    if (bSpeedSchedule) {
        const int e = iSpeedStep;
        const double rampStart = e == 1 ? 0.0 : pStepStart[e];
        if (pStepRampEnd[e] - rampStart < kShortestRamp) {
            return pStepRpm[e];
        }
        const double a = ScheduledRotorSpeed(t);
        const double b = ScheduledRotorSpeed(t + dt);
        double v = std::sqrt((a * a + b * b) / 2.0);
        // The end of the time step may reach into the next speed step, so the mean is held at the
        // current step's speed, from above on a rising ramp and from below on a falling one.
        if (e == 1 || pStepRpm[e] > pStepRpm[e - 1]) {
            v = std::fmin(v, pStepRpm[e]);
        } else if (pStepRpm[e] < pStepRpm[e - 1]) {
            v = std::fmax(v, pStepRpm[e]);
        }
        return v;
    }
    if (fAccelDuration < kShortestRamp || t >= fAccelDuration) {
        bAccelerating = 0;
        return fFinalRpm;
    }
    const double a = fAccelRate * t;
    const double b = fAccelRate * (t + dt);
    // The cap matters for the time step that crosses the end of the ramp, where the rate times t +
    // dt exceeds the final speed.
    return std::fmin(std::sqrt((a * a + b * b) / 2.0), fFinalRpm);
}

// Once the final plateau is reached this returns at once, so going back in time needs
// InitRotorSpeed to clear the flag first.
void CLammIdeal::AdvanceSpeedStep(double t) {
    if (!bSpeedSchedule || bFinalPlateau) {
        return;
    }
    bAccelerating = 0;
    bAtPlateau = 1;
    for (int i = 1; i <= nSpeedSteps; ++i) {
        if (t >= (i == 1 ? 0.0 : pStepStart[i])) {
            iSpeedStep = i;
            const bool ramped = t >= pStepRampEnd[i];
            bAccelerating = !ramped;
            bAtPlateau = ramped;
        }
    }
    if (bAtPlateau && iSpeedStep == nSpeedSteps) {
        bFinalPlateau = 1;
    }
}

bool CLammIdeal::SpeedNeverDrops(double t) const {
    if (!bSpeedSchedule) {
        return false;
    }
    if (t >= pStepStart[nSpeedSteps]) {
        return true;
    }
    // Before the first step the rotor rests, so step 1 counts as in force.
    int current = 1;
    for (int i = 1; i <= nSpeedSteps; ++i) {
        if (t >= pStepStart[i]) {
            current = i;
        }
    }
    for (int i = current + 1; i <= nSpeedSteps; ++i) {
        if (pStepRpm[i] < pStepRpm[current]) {
            return false;
        }
    }
    return true;
}

namespace {

// Scales with the square of the speed, so at 60000 rpm the factor is 4 and a switch at 5 S moves
// to 1.25 S.
double SpeedFactor(const CLammIdeal& lamm) {
    const double lastRpm = lamm.pScanHeaders[lamm.piScanOrder[lamm.nScans]].fRpm;
    return (lastRpm / 30000.0) * (lastRpm / 30000.0);
}

}  // namespace

void CLammIdeal::ChooseScheme() {
    if (bNonidealModel) {
        bMainScheme = 1;
        bFixedStep = 0;
        bAltScheme = 0;
        bSpreadingGrid = 0;
        bAutoGrid = 0;
        return;
    }
    if (!bAutoScheme) {
        return;
    }
    double threshold =
        bSpreadingGrid && bAutoGrid && !bZoneLoading ? fSchemeSwitchSSpread : fSchemeSwitchS;
    if (fS < 0 && fD < 1e-8) {
        threshold *= 0.1;
    }
    const double f = SpeedFactor(*this);
    // A speed schedule keeps the default scheme however large s is.
    if (!bSpeedSchedule && std::fabs(fS) >= threshold / f) {
        if (!bAltScheme) {
            bMainScheme = 0;
            bAltScheme = 1;
            bFrameFollowsSpecies = 1;
        }
    } else if (!bMainScheme) {
        // Reached only when another scheme was set; a default scheme already chosen keeps its
        // bFixedStep.
        bMainScheme = 1;
        bFixedStep = 0;
        bAltScheme = 0;
    }
}

// Must follow InitRotorSpeed, which resets the first step to 10 s, and ChooseScheme, which may
// change bMainScheme.
void CLammIdeal::ChooseFirstAccelStep() {
    if (!bRotorAcceleration || !bMainScheme || bAutoScheme) {
        return;
    }
    const double threshold = bSpreadingGrid && bAutoGrid ? fSchemeSwitchSSpread : fSchemeSwitchS;
    if (std::fabs(fS) > threshold / SpeedFactor(*this)) {
        fFirstAccelStep = 1;
    }
}

void CLammIdeal::SetStepLengthBound() {
    constexpr double kLongest = 1000;
    constexpr double kShortest = 10;
    // A given bound is used as it stands, without the 10 to 1000 s limits.
    if (bMaxDtGiven) {
        fMaxDt = fMaxDtGiven;
        return;
    }
    fMaxDt = fS == 0 ? kLongest : 0.5 * fRpm * fRpm * fD / fS;
    fMaxDt = std::fmax(kShortest, std::fmin(kLongest, fMaxDt));
}
