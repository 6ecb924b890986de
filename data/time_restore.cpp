// Rebuilding the scans' times and w^2t from their file time stamps.
#include <cmath>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/speed_steps.h"
#include "data/time_stamp_files.h"
#include "data/time_stamps.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"

namespace {

constexpr double kRadiansPerSecondPerRpm = 0.10471975511965977;
constexpr const char* kCaption = "FIX TIME AND W2T";

// Asks whether list position a is the reference, and for another position
// until one is accepted. 0 when the user picks none.
int PickReference() {
    int a = 1;
    for (;;) {
        const std::string question =
            FormatText("using #%d (%s) as reference for t (%f), w^2t", a, ppListFiles[a].c_str(),
                       pScanHeaders[piScanOrder[a]].dRecordedTime);
        platform::BoxStyle style;
        style.buttons = platform::Buttons::YesNo;
        if (platform::messageBox(question, kCaption, style) == platform::IdYes) {
            return a;
        }
        // Cancel ends the command as 0 does. The next file is offered: the
        // one declined, kept, would only be asked about again.
        const int next = a < nScans ? a + 1 : 1;
        float entry = static_cast<float>(next);
        if (!EnterFloat(&entry, static_cast<float>(next), true, "pick file #", kCaption)) {
            return 0;
        }
        const double picked = std::floor(std::fabs(static_cast<double>(entry)));
        a = picked >= nScans ? nScans : static_cast<int>(picked);
        if (a == 0) {
            return 0;
        }
    }
}

}  // namespace

bool RestoreTimeAndW2t() {
    if (nScans < 2) {
        return false;
    }
    if (bUseSpeedSteps) {
        ErrorBox("sorry - this function is not for variable rotor speeed data", 0);
        return false;
    }
    RebuildFileListFromDataSet(0);
    const int a = PickReference();
    if (a == 0) {
        return false;
    }
    // Every file time is read before any scan changes: a file that cannot be
    // opened (said) leaves the whole data set on its old time base.
    std::vector<double> seconds(nScans + 1, 0.0);
    for (int i = 1; i <= nScans; ++i) {
        if (!ScanFileWriteSeconds(ppListFiles[i], &seconds[i])) {
            return false;
        }
    }
    const ScanHeader reference = pScanHeaders[piScanOrder[a]];
    const auto omega = static_cast<float>(reference.fRpm * kRadiansPerSecondPerRpm);
    const float omegaSquared = omega * omega;
    for (int i = 1; i <= nScans; ++i) {
        if (i == a) {
            continue;
        }
        const double delta = seconds[i] - seconds[a];
        ScanHeader& header = pScanHeaders[piScanOrder[i]];
        header.dTime = reference.dTime + delta;
        header.dRecordedTime = reference.dRecordedTime + delta;
        header.dReferenceTime = reference.dReferenceTime + delta;
        header.dW2t = reference.dW2t + omegaSquared * delta;
        bDataChanged = 1;
    }
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox("save new data?", kCaption, style) == platform::IdYes;
}
