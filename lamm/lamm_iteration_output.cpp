// The hand-over from a scheme to the output: after every step the progress
// is shown; once the time of the next scan is reached the scan is produced
// from the grid profile, the cursor moves to the next scan and the step
// control is told where to end its steps. After the last scan the run ends,
// or, when it runs on towards equilibrium, no scan is produced again.
#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/grid_interpolation.h"
#include "numerics/key_polling.h"
#include "state/run_state.h"

namespace {

// The run past the last scan ends at this time at the latest.
constexpr double kEndOfRunPastLastScan = 1e8;  // s
// Between scans the key is polled once in this many steps: often enough to
// stop within a fraction of a second on the finest grids, seldom enough to
// cost nothing against the steps.
constexpr int kStepsBetweenPolls = 100;

}  // namespace

bool CLammIdeal::PollInterrupt() const {
    if (bInWorkerThread) {
        return bAbortComputation;
    }
    return bKeyInterrupts && KeyPressed();
}

bool CLammIdeal::PollInterruptBetweenScans() {
    // A worker reads no keys; it ends at once when the window thread or
    // another worker has stopped the computation.
    if (bInWorkerThread) {
        return bAbortComputation;
    }
    if (!bKeyInterrupts) {
        return false;
    }
    if (++nStepsSincePoll < kStepsBetweenPolls) {
        return false;
    }
    nStepsSincePoll = 0;
    return KeyPressed();
}

double CLammIdeal::ScanElapsedTime(int position) const {
    const ScanHeader& header = pScanHeaders[piScanOrder[position]];
    return fTimeOffset +
           (bRotorAcceleration || bSpeedSchedule ? header.dRecordedTime : header.dTime);
}

void CLEachIterationOutput(CLammIdeal* lamm, double progress) {
    lamm->ShowIterationText(progress);
    if (lamm->fTime < lamm->fNextScanTime) {
        if (lamm->PollInterruptBetweenScans()) {
            lamm->bRunning = 0;
            lamm->bInterrupted = 1;
        }
        return;
    }
    if (lamm->bScansComplete) {
        lamm->bRunning = 0;
        return;
    }
    if (lamm->PollInterrupt()) {
        lamm->bRunning = 0;
        lamm->bInterrupted = 1;
    }
    if (!lamm->SampleScan(lamm->fTime)) {
        // The scanner is still on its way: the next piece is due later.
        lamm->bHitOutputTime = 1;
        lamm->fNextOutputTime = lamm->NextPieceTime();
        return;
    }
    lamm->DrawLiveScan(lamm->piScanOrder[lamm->iNextScan]);
    lamm->CosoluteScanOutput(lamm->piScanOrder[lamm->iNextScan]);
    if (lamm->iNextScan < lamm->nScans) {
        ++lamm->iNextScan;
        lamm->fNextScanTime = lamm->ScanElapsedTime(lamm->iNextScan);
        lamm->bHitOutputTime = 1;
        lamm->fNextOutputTime = lamm->fNextScanTime;
        return;
    }
    lamm->bScansComplete = 1;
    if (lamm->bRunPastLastScan) {
        lamm->fNextScanTime = kEndOfRunPastLastScan;
        lamm->bHitOutputTime = 0;
    } else {
        lamm->bRunning = 0;
    }
}

// The scans after an early stop are sampled from the profile at the moment
// of the stop. A copy of the last scan produced would be wrong after a
// depleted fitting window: that scan was taken before the stop and may
// still show the boundary inside the window, long gone by the later scans.
// After a steady stop the profile no longer changes, so both agree.
void CLammIdeal::FillUnproducedScans() {
    if (bScansComplete) {
        return;
    }
    for (int i = 1; i <= nGrid; ++i) {
        pOutputConc[i] = pConc[i];
    }
    if (bFiniteAperture) {
        AverageOverAperture(nGrid, fApertureWidth, pRadius, pOutputConc);
    }
    // A scan that was being assembled in pieces is taken whole.
    bScanPending = 0;
    for (int k = iNextScan; k <= nScans; ++k) {
        const int scan = piScanOrder[k];
        InterpolateOntoGridFromDouble(ScanPoints(scan), ScanRadii(scan), ScanRow(scan), nGrid,
                                      pRadius, pOutputConc);
    }
}
