/*
 * Simulates how a mixture of ideal species approaches sedimentation equilibrium and finds the
 * first scan close enough to the calculated equilibrium profile. Setup comes first, since it sizes
 * the grid and tables and computes cEq; SetInitialState and SetSpeedSteps may follow, then Solve,
 * then Evaluate. Species are solved and started at unit loading, and conc enters only when Solve
 * sums them into cTotal, which Evaluate compares with cEq. Arrays are 1-based with element 0
 * unused, and a changed grid needs its initial state set again.
 */
#include "equilibrium/approach_to_eq_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fitting/simulation_progress.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_threads.h"
#include "numerics/error_box.h"
#include "state/lamm_solver_state.h"

namespace {

constexpr double kOmegaPerRpm = 2 * M_PI / 60;
// The acceleration the simulated scans are recorded with (rpm/s).
constexpr double kHeaderAcceleration = 280;
// Time stamp of an initial equilibrium: long before the programme (s).
constexpr float kEquilibriumStartTime = 100000;
// Largest grid and largest table of scans x grid points a simulation keeps.
constexpr double kMostGridPoints = 20000;
// The limit is on one table; cSpecies holds a table of that size for each species, so memory grows
// with their number too.
constexpr double kMostStoredValues = 2e7;

// Gives (rad/s) squared: 60 rpm is 6.283 rad/s and yields 39.48.
double Omega2(double rpm) {
    const double w = rpm * kOmegaPerRpm;
    return w * w;
}

// Elapsed time t at set speed rpm after a ramp at 280 rpm/s from rest: the
// header's speed, ramp duration and w2t; a scan inside the ramp takes the
// speed reached at t.
void SetRampTimes(ScanHeader& h, double t, double rpm) {
    h.dRecordedTime = h.dTime = h.dReferenceTime = t;
    h.dEstAcceleration = kHeaderAcceleration;
    double ramp = rpm / kHeaderAcceleration;
    if (t >= ramp) {
        // Speed rises linearly from rest, so the integral of omega squared over the ramp is a
        // third of its final value times the ramp time. At 28000 rpm the ramp lasts 100 s, and a
        // scan at 300 s gets omega squared x (33.3 + 200).
        h.dW2t = Omega2(rpm) * ramp / 3 + Omega2(rpm) * (t - ramp);
    } else {
        // The ramp is still running, so its duration so far is t: at 50 s the header says 14000
        // rpm and 50 s of acceleration, whatever higher speed was set.
        ramp = t;
        h.fRpm = static_cast<float>(kHeaderAcceleration * t);
        h.dW2t = Omega2(h.fRpm) * t / 3;
    }
    h.dEstAccelDuration = ramp;
}

void SimulatedHeader(ScanHeader& h, float temperature, float rpm, int points) {
    // Clears every field first, so this must run before SetRampTimes, whose times and possibly
    // lowered speed it would wipe out.
    h = ScanHeader{};
    std::snprintf(h.szDescription, sizeof h.szDescription, "simulated");
    h.cType = 'R';
    h.iCell = 1;
    h.fTemperature = temperature;
    h.fRpm = rpm;
    h.nPoints = points;
    h.bTimeChecked = 1;
}

// Row pointers [0..n] of a table of rows [1..n], entry 0 null.
std::vector<float*> RowPointers(std::vector<std::vector<float>>& rows) {
    // The pointers lead into the row vectors themselves, so they hold only while no row is resized
    // or destroyed.
    std::vector<float*> p(rows.size(), nullptr);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        p[i] = rows[i].data();
    }
    return p;
}

}  // namespace

// Gives sigma = omega squared x s / (2D), the factor of r squared in the equilibrium exponential,
// with s in units of 1e-13 s. At 10000 rpm, s = 5 and D = 5e-7 give about 0.548 per square cm. A D
// of zero or less gives 0, which means a flat profile.
double ReducedBuoyantMass(double rpm, double s, double D) {
    if (D <= 0) {
        return 0;
    }
    return Omega2(rpm) * s * 1e-13 / (2 * D);
}

// Returns the concentration at the bottom for a loading of 1, chosen so that C exp(sigma (r^2 -
// bottom^2)) averages 1 over the sector-shaped cell. With x = 2 it is 2 / (1 - 0.135) = 2.31.
double EquilibriumAmplitude(double sigma, double meniscus, double bottom) {
    const double x = sigma * (bottom * bottom - meniscus * meniscus);
    // The formula tends to 1 as x goes to 0 but would divide zero by zero there.
    if (std::fabs(x) < 1e-12) {
        return 1;
    }
    // expm1 keeps the digits that 1 - exp(-x) would lose for small x.
    return x / -std::expm1(-x);
}

bool CApproachToEqSim::Setup(TXLAWindow* w, double hours, float b, float m, float limitA,
                             float limitB, int nSpecies, const float* concs, const float* sValues,
                             const float* dValues, float v, float temp, float speed) {
    // The comparisons are written negated so that a NaN fails them as well. scanInterval and
    // radialStep are read here, so they must be set before the call. Nothing has been changed yet
    // when this returns false.
    if (!std::isfinite(hours) || hours <= 0 || hours > kLongestApproachHours || !(b > m) ||
        !(m > 0) || nSpecies < 1 || !(scanInterval > 0) || !(radialStep > 0)) {
        return false;
    }
    window = w;
    speciesCount = nSpecies;
    conc.assign(nSpecies + 1, 0);
    s.assign(nSpecies + 1, 0);
    D.assign(nSpecies + 1, 0);
    // The input arrays are 1-based as well and need nSpecies + 1 elements.
    for (int j = 1; j <= nSpecies; ++j) {
        conc[j] = concs[j];
        s[j] = sValues[j];
        D[j] = dValues[j];
    }
    vbar = v;
    temperature = temp;
    rpm = speed;
    // The smallest whole number of scans that covers the duration.
    const double total = hours * 3600;
    scanCount = static_cast<int>(std::ceil(total / scanInterval));
    // Takes back a scan that rounding in the quotient may have added. One hour at 700 s gives
    // 5.14, hence 6 scans, and stays so because 5 x 700 = 3500 s falls short of 3600 s.
    while (scanCount > 1 && (scanCount - 1) * static_cast<double>(scanInterval) >= total) {
        --scanCount;
    }
    scanCount = std::max(scanCount, 1);
    meniscus = m;
    bottom = b;
    leftLimit = std::min(limitA, limitB);
    rightLimit = std::max(limitA, limitB);
    // A limit outside the cell is moved a little inside it and not onto the edge: with the
    // meniscus at 6.0, a left limit of 5.9 becomes 6.01.
    if (leftLimit < meniscus) {
        leftLimit = meniscus + 0.01f;
    }
    if (rightLimit > bottom) {
        rightLimit = bottom - 0.05f;
    }
    // A uniform grid of about radialStep that ends exactly at the bottom.
    const double wanted = std::ceil((double(b) - m) / radialStep - 1e-6);
    // Tested before the conversion to int and before any table is allocated. 10000 intervals with
    // 2000 scans just pass at 2e7 and one more scan is refused. By now the scalar settings and
    // species have already been replaced, even when this returns false.
    if (!(wanted <= kMostGridPoints) ||
        wanted * std::ceil(hours * 3600 / scanInterval) > kMostStoredValues) {
        return false;
    }
    // At least two intervals, hence three points, so that the grid has an interior point.
    const int intervals = std::max(2, static_cast<int>(wanted));
    pointCount = intervals + 1;
    radii.assign(pointCount + 1, 0);
    for (int i = 1; i <= pointCount; ++i) {
        radii[i] = static_cast<float>(m + (double(b) - m) * (i - 1) / intervals);
    }
    // Set directly because the rounded formula need not give exactly b.
    radii[pointCount] = b;
    // firstIndex is the first point beyond the left limit and lastIndex the last one not beyond
    // the right. On a grid 6.0, 6.1, ... 7.0 with limits 6.25 and 6.75 they are 4 (6.3) and 8
    // (6.7).
    for (int i = 1; i <= pointCount; ++i) {
        if (radii[i] > leftLimit) {
            firstIndex = i;
            break;
        }
    }
    for (int i = 1; i <= pointCount; ++i) {
        if (radii[i] > rightLimit) {
            lastIndex = i - 1;
            break;
        }
    }
    cTotal.assign(scanCount + 1, std::vector<float>(pointCount + 1, 0.0f));
    // Copies the zeroed cTotal once per species, so cTotal must have its new size first.
    cSpecies.assign(speciesCount + 1, cTotal);
    scanHeaders.assign(scanCount + 1, ScanHeader{});
    for (int i = 1; i <= scanCount; ++i) {
        SimulatedHeader(scanHeaders[i], temperature, rpm, pointCount);
        // Scan i is stamped i intervals after the start, so the first one comes at scanInterval
        // and not at zero.
        SetRampTimes(scanHeaders[i], double(i) * scanInterval, rpm);
    }
    cEq.assign(pointCount + 1, 0.0f);
    for (int j = 1; j <= speciesCount; ++j) {
        const double sigma = ReducedBuoyantMass(rpm, s[j], D[j]);
        const double C = EquilibriumAmplitude(sigma, meniscus, bottom);
        for (int i = 1; i <= pointCount; ++i) {
            const double r = radii[i];
            // The unit-loading profiles are scaled by conc and added up, so cEq holds the same
            // total mass as uniformly loaded cells of these concentrations.
            cEq[i] += static_cast<float>(conc[j] * C * std::exp(sigma * (r * r - double(b) * b)));
        }
    }
    return true;
}

// Shared by SimulateHistory and Solve, so a history and the run that continues from it use the
// same grid, tolerances and step limit and differ only in what their callers set afterwards.
void CApproachToEqSim::ConfigureSolver(CLammIdeal& lamm, double sValue, double dValue) const {
    const LammSolverStateRecord& state = LammSolverState;
    lamm.SetIdealModel();
    lamm.SetGeometryAndSpecies(sValue, dValue, meniscus, bottom, 1.0, leftLimit, rightLimit);
    // A uniform grid of gridSetting points; no steady stop, no depleted-window
    // stop and no neglect of diffusion: the runs are meant to reach
    // equilibrium and go on there.
    lamm.SetNumericalControl(gridSetting / 2, 2 * gridSetting, 5.0f, false, 1e-4, false, false,
                             false, 1.0f, true, false, 0, 0.0, 1.0, true, false, false,
                             state.dStepTolerance, state.dStepGrowBelow, state.dStepTarget,
                             state.dMaxDcOverC, gridSetting, 0, false, true, 0.0f, 1e-6, false,
                             state.dStepBlend, state.dStepFactor, 5.0, 60.0);
    lamm.bKeepSmallDiffusion = 1;
    // The planner polls the keyboard between its simulations: a key pressed
    // during one must not leave a species unsolved, whose zeros would read as
    // a run far from equilibrium.
    lamm.bKeyInterrupts = 0;
    lamm.SetSolvent(temperature, vbar, 1.0, 1.0);
    lamm.SetMaxTimeStep(maxTimeStep);
}

// Runs one species through the earlier history and returns its profile at the single time held in
// initialHeader, which the caller must have filled. The two-element arrays serve the 1-based
// output with one scan; the header is copied, so initialHeader itself stays as it was.
std::vector<float> CApproachToEqSim::SimulateHistory(float factor, double sValue, double dValue) {
    std::vector<float> row(pointCount + 1, 0.0f);
    std::vector<ScanHeader> headers(2, initialHeader);
    float* rows[2] = {nullptr, row.data()};
    int order[2] = {0, 1};
    CLammIdeal lamm;
    ConfigureSolver(lamm, sValue, dValue);
    lamm.SetOutput(window, nullptr, headers.data(), rows, radii.data(), pointCount, nullptr,
                   nullptr, false, order, 1, 1, true, true, false, 0, false, 0, false);
    if (historyCopy && historyCopy->nSteps > 0 && historyCopy->pStepStart) {
        lamm.SetSpeedSchedule(historyCopy->nSteps, historyCopy->pStepStart, historyCopy->pStepRpm,
                              historyCopy->pStepAccel, historyCopy->iScanSpeedMode);
    }
    errorCode = lamm.Solve();
    ReportSimulationError(window, errorCode);
    // Only positive codes count as failure here, as in Solve; the empty vector tells the caller.
    if (errorCode > 0) {
        return {};
    }
    for (int i = 1; i <= pointCount; ++i) {
        row[i] *= factor;
    }
    return row;
}

// Picks one of three starts, the first that applies: the end of a simulated history, a step at
// stepRadius, or the equilibrium at n rpm. A historyDuration above zero therefore overrides a
// stepRadius. All profiles are for unit loading, since Solve applies conc later.
bool CApproachToEqSim::SetInitialState(float n, float stepRadius, const CRotorSpeedProfile* history,
                                       float historyDuration, float historyRpm) {
    if (pointCount < 2) {
        return false;
    }
    SimulatedHeader(initialHeader, temperature, n, pointCount);
    initialProfiles.assign(speciesCount + 1, std::vector<float>(pointCount + 1, 0.0f));
    steppedStart = false;
    const double b2 = double(bottom) * bottom;
    if (historyDuration > 0) {
        initialHeader.fRpm = historyRpm;
        initialTime = historyDuration;
        historyCopy = std::make_unique<CRotorSpeedProfile>();
        if (history && history->bHasSteps && history->nSteps > 0) {
            historyCopy->CopyFrom(*history);
        }
        // Needed before the loop, because SimulateHistory takes the time and speed of its scan
        // from this header.
        SetRampTimes(initialHeader, initialTime, initialHeader.fRpm);
        for (int j = 1; j <= speciesCount; ++j) {
            initialProfiles[j] = SimulateHistory(1.0f, s[j], D[j]);
            if (initialProfiles[j].empty()) {
                // Drops the species already done as well, so that Solve cannot start from a
                // partial set.
                initialProfiles.clear();
                return false;
            }
        }
    } else if (stepRadius > radii[1]) {
        initialTime = 1;
        // Makes MassFactor rescale the scans, as the plateau and its softened edge need not hold
        // the same mass as cEq.
        steppedStart = true;
        int k = 1;
        for (int i = 1; i <= pointCount; ++i) {
            if (radii[i] > stepRadius) {
                k = i;
                break;
            }
        }
        for (int j = 1; j <= speciesCount; ++j) {
            const double sigma = ReducedBuoyantMass(n, s[j], D[j]);
            const double C = EquilibriumAmplitude(sigma, meniscus, bottom);
            const double H = EquilibriumAmplitude(sigma, radii[k], bottom);
            // Confined between radii[k] and the bottom, a plateau K would reach K x H at the
            // bottom, which this ratio makes equal to the C of the full cell. With sigma = 1,
            // meniscus 6, bottom 7 and the step at 6.5, C is 13.0 and H 6.76, so K is 1.92.
            const float K = static_cast<float>(C / H);
            std::vector<float>& p = initialProfiles[j];
            for (int i = k + 1; i <= pointCount; ++i) {
                p[i] = K;
            }
            // Softens the jump to 0.2, 0.5 and 0.8 of K over three points. It follows the plateau
            // loop because that loop also writes p[k + 1].
            p[k] = 0.5f * K;
            if (k > 1) {
                p[k - 1] = 0.2f * K;
            }
            if (k < pointCount) {
                p[k + 1] = 0.8f * K;
            }
        }
    } else {
        initialTime = kEquilibriumStartTime;
        for (int j = 1; j <= speciesCount; ++j) {
            const double sigma = ReducedBuoyantMass(n, s[j], D[j]);
            const double C = EquilibriumAmplitude(sigma, meniscus, bottom);
            for (int i = 1; i <= pointCount; ++i) {
                const double r = radii[i];
                initialProfiles[j][i] = static_cast<float>(C * std::exp(sigma * (r * r - b2)));
            }
        }
    }
    // A history comes through here a second time with the same outcome: if 50 s had lowered the
    // speed to 14000 rpm, its ramp is now just 50 s and w2t is unchanged.
    SetRampTimes(initialHeader, initialTime, initialHeader.fRpm);
    return true;
}

int CApproachToEqSim::SetSpeedSteps(int n, const float* start, const float* speeds,
                                    const float* acc, int mode) {
    stepCount = n;
    // Copies n + 1 elements from each array, so the unused element 0 must exist. With n = 0
    // hasSteps becomes false and Solve sets no schedule.
    stepStart.assign(start, start + n + 1);
    stepRpm.assign(speeds, speeds + n + 1);
    stepAcc.assign(acc, acc + n + 1);
    checkMode = mode;
    hasSteps = n > 0;
    return checkMode;
}

bool CApproachToEqSim::Solve() {
    if (scanCount < 1 || pointCount < 2) {
        return false;
    }
    std::vector<int> order(scanCount + 1);
    for (int i = 0; i <= scanCount; ++i) {
        order[i] = i;
    }
    std::vector<std::vector<float*>> rows(speciesCount + 1);
    std::vector<float**> out(speciesCount + 1, nullptr);
    for (int j = 1; j <= speciesCount; ++j) {
        // Old results are cleared so that a species the solver does not finish shows zeros and not
        // values of an earlier run.
        for (auto& row : cSpecies[j]) {
            std::fill(row.begin(), row.end(), 0.0f);
        }
        rows[j] = RowPointers(cSpecies[j]);
        // The solver writes through these pointers straight into cSpecies, so rows must live until
        // the runs below have ended.
        out[j] = rows[j].data();
    }
    CLammIdeal tmpl;
    ConfigureSolver(tmpl, s[1], D[1]);
    tmpl.SetOutput(window, nullptr, scanHeaders.data(), out[1], radii.data(), pointCount, nullptr,
                   nullptr, false, order.data(), scanCount, 1, true, true, false, 0, false, 0,
                   false);
    const bool withProfiles = !initialProfiles.empty();
    // A refused profile is reported without ending the call, whereas a refused speed schedule
    // below returns false before any species is solved.
    if (withProfiles &&
        !tmpl.SetInitialProfile(pointCount, radii.data(), initialProfiles[1].data())) {
        ErrorBox(
            "\n\aAttention: the initial concentration profile cannot be used: it needs "
            "at least 5 points reaching from the meniscus to the bottom; load one that "
            "does",
            0);
    }
    if (hasSteps && !tmpl.SetSpeedSchedule(stepCount, stepStart.data(), stepRpm.data(),
                                           stepAcc.data(), checkMode)) {
        errorCode = kLammInvalidSettings;
        return false;
    }
    std::vector<float*> profiles(speciesCount + 1, nullptr);
    if (withProfiles) {
        for (int j = 1; j <= speciesCount; ++j) {
            profiles[j] = initialProfiles[j].data();
        }
        errorCode = CLRunMTListWithProfileConstVbar(
            &tmpl, speciesCount, s.data(), D.data(), vbar, out.data(), radii.data(), pointCount,
            nullptr, nullptr, pointCount, radii.data(), profiles.data());
    } else {
        errorCode = CLRunMTListConstVbar(&tmpl, speciesCount, s.data(), D.data(), vbar, out.data(),
                                         radii.data(), pointCount, nullptr, nullptr);
    }
    ReportSimulationError(window, errorCode);
    for (int i = 1; i <= scanCount; ++i) {
        for (int k = 1; k <= pointCount; ++k) {
            // Ideal species do not influence each other, so their unit runs can simply be scaled
            // and added: with conc 0.3 and 0.7, values of 1.2 and 0.5 give 0.36 + 0.35 = 0.71. The
            // sum is kept in double and rounded once.
            double sum = 0;
            for (int j = 1; j <= speciesCount; ++j) {
                sum += conc[j] * cSpecies[j][i][k];
            }
            cTotal[i][k] = static_cast<float>(sum);
        }
    }
    return errorCode <= 0;
}

// Integrates c(r) r dr exactly for a c that is linear between grid points, relying on the uniform
// spacing of Setup. The end points carry half-hat weights and the inner ones d x r. For c = 1 on
// 6, 6.5 and 7 it gives 1.542 + 3.25 + 1.708 = 6.5 = (49 - 36) / 2.
double CApproachToEqSim::RadialIntegral(const std::vector<float>& c) const {
    if (c.size() < static_cast<std::size_t>(pointCount + 1) || pointCount < 2) {
        return 0;
    }
    const double d = double(radii[2]) - radii[1];
    const int n = pointCount;
    double sum =
        (3 * double(radii[1]) + d) * d / 6 * c[1] + (3 * double(radii[n]) - d) * d / 6 * c[n];
    for (int k = 2; k < n; ++k) {
        sum += d * radii[k] * c[k];
    }
    return sum;
}

float CApproachToEqSim::MassFactor(int scan) const {
    if (!steppedStart) {
        return 1.0f;
    }
    const double mass = RadialIntegral(cTotal[scan]);
    // Scales the scan to the mass of cEq, so 5.2 against 6.5 gives 1.25. A scan without positive
    // mass, such as one left at zero, keeps the factor 1.
    return mass > 0 ? static_cast<float>(RadialIntegral(cEq) / mass) : 1.0f;
}

void CApproachToEqSim::Evaluate(float rmsThreshold, float devThreshold) {
    rmsdThreshold = rmsThreshold;
    maxDevThreshold = devThreshold;
    scanTime.assign(scanCount + 1, 0.0f);
    scanTimeHours.assign(scanCount + 1, 0.0f);
    maxDevCurve.assign(scanCount + 1, 0.0f);
    rmsdCurve.assign(scanCount + 1, 0.0f);
    for (int i = 1; i <= scanCount; ++i) {
        // The factor is found for each scan separately, so that a mass difference is not mistaken
        // for a distance from equilibrium.
        const float f = MassFactor(i);
        scanTime[i] = static_cast<float>(scanHeaders[i].dRecordedTime);
        scanTimeHours[i] = scanTime[i] / 3600;
        double sum = 0, largest = 0;
        int n = 0;
        for (int k = 1; k <= pointCount; ++k) {
            // Points on the limits themselves are excluded, and deviations near the meniscus and
            // bottom outside the limits do not count.
            if (radii[k] > leftLimit && radii[k] < rightLimit) {
                const double e = double(f) * cTotal[i][k] - cEq[k];
                sum += e * e;
                largest = std::max(largest, std::fabs(e));
                ++n;
            }
        }
        maxDevCurve[i] = static_cast<float>(largest);
        rmsdCurve[i] = n > 0 ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
    }
    // Every scan is tested, the last one too; whether any reached the
    // threshold is kept, since the last scan's time also stands for "not
    // reached".
    tEqRmsd = tEqMaxDev = scanCount > 0 ? scanTime[scanCount] : 0;
    idxRmsd = idxMaxDev = scanCount;
    // bReached follows the rmsd alone; the largest deviation has only the local flag and reports
    // through tEqMaxDev and idxMaxDev.
    bReached = false;
    bool devReached = false;
    for (int j = 1; j <= scanCount; ++j) {
        // The first scan below the threshold wins, even if a later one rises again: 0.05, 0.009,
        // 0.02 against 0.01 gives scan 2. A value equal to the threshold does not count.
        if (!bReached && rmsdCurve[j] < rmsThreshold) {
            bReached = true;
            tEqRmsd = scanTime[j];
            idxRmsd = j;
        }
        if (!devReached && maxDevCurve[j] < devThreshold) {
            devReached = true;
            tEqMaxDev = scanTime[j];
            idxMaxDev = j;
        }
    }
}

// Shows how far the bottom concentration overshoots equilibrium during the run: a peak of 1.5 over
// an equilibrium value of 1.2 gives 1.25. It uses the scans as solved, without MassFactor, and
// returns 0 when there is no positive equilibrium value to divide by.
float CApproachToEqSim::MaxBottomRatio() const {
    float m = 0;
    for (int i = 1; i <= scanCount; ++i) {
        m = std::max(m, cTotal[i][pointCount]);
    }
    return cEq.empty() || cEq[pointCount] <= 0 ? 0.0f : m / cEq[pointCount];
}

bool CApproachToEqSim::GetProgrammeCurve(std::vector<float>& times,
                                         std::vector<float>& speeds) const {
    const int n = stepCount;
    // Entry 0 is a filler that keeps the curve 1-based; without steps it is all the caller gets.
    times.assign(1, 0.0f);
    speeds.assign(1, 0.0f);
    if (n < 1) {
        return false;
    }
    times.push_back(0);
    speeds.push_back(0);
    // The first ramp starts at time 0 from rest, so 28000 rpm at 280 rpm/s is reached after 100 s.
    times.push_back(stepRpm[1] / stepAcc[1]);
    speeds.push_back(stepRpm[1]);
    for (int i = 2; i <= n; ++i) {
        // Each further step adds two corners, the end of the old speed and the end of the ramp.
        // Going from 28000 to 14000 rpm at 3600 s with 280 rpm/s gives (3600, 28000) and (3650,
        // 14000); fabs lets slowing down take time as well.
        times.push_back(stepStart[i]);
        speeds.push_back(stepRpm[i - 1]);
        times.push_back(stepStart[i] + std::fabs(stepRpm[i] - stepRpm[i - 1]) / stepAcc[i]);
        speeds.push_back(stepRpm[i]);
    }
    // The last speed is held until the last scan, or without scans for half as long again as the
    // curve so far, so that the hold is visible.
    const float last = scanCount > 0 ? static_cast<float>(scanHeaders[scanCount].dRecordedTime)
                                     : 1.5f * times.back();
    times.push_back(last);
    speeds.push_back(stepRpm[n]);
    // Converted to hours only now, because starts, ramps and scan times are all in seconds.
    for (std::size_t k = 1; k < times.size(); ++k) {
        times[k] /= 3600;
    }
    return true;
}
