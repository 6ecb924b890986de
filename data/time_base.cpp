/*
 * Sets each loaded scan's dTime in place, either from w^2t / omega^2 or from the recorded time.
 * Both switches set the flag before the pass over the scans, because ApplyTimeBase reads it for
 * each scan.
 */
#include "data/time_base.h"

#include "data/data_set.h"
#include "data/scan_format.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"

namespace {

constexpr double kRadPerSecPerRpm = 0.10471975511965977;  // 2 pi / 60

// Electrophoresis scans keep their recorded times: they have no w^2t.
bool ElectrophoresisScans() {
    return bAltScanFormat || bAltFormatLoadRequested;
}

}  // namespace

void ApplyTimeBase(ScanHeader& header) {
    if (!bTimesFromW2t || ElectrophoresisScans()) {
        return;
    }
    const double omega = header.fRpm * kRadPerSecPerRpm;
    if (omega > 0) {
        header.dTime = header.dW2t / (omega * omega);
    }
}

void PutScansOnTheTimeBase() {
    if (bDlsData || ElectrophoresisScans()) {
        return;
    }
    for (int i = 1; i <= nScans; ++i) {
        ScanHeader& header = pScanHeaders[i];
        // Starting from the recorded time lets the pass be repeated: ApplyTimeBase leaves dTime
        // alone when the flag is off or omega is 0.
        header.dTime = header.dRecordedTime;
        ApplyTimeBase(header);
    }
}

void SwitchOnTimesFromW2t() {
    bRampRotorSpeed = 0;
    bTimesFromW2t = 1;
    PutScansOnTheTimeBase();
}

void SwitchOffTimesFromW2t() {
    if (bTimesFromW2t) {
        UseRecordedScanTimes();
    }
}

void UseRecordedScanTimes() {
    bTimesFromW2t = 0;
    PutScansOnTheTimeBase();
}
