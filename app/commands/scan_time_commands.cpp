// The tools that rebuild what the scans say about time and speed: "Restore
// Time and w^2t Entries" (922) takes every scan's time and w^2t from the file
// times relative to a reference scan, and "Create speedsteps.txt File From
// Loaded Scans" (947) derives the rotor-speed steps from the scans' speeds and
// w^2t and writes them beside the data.
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/speed_steps.h"
#include "data/time_stamps.h"
#include "numerics/number_prompts.h"

namespace {

constexpr const char* kSpeedStepsCaption = "EXTRACT SPEED SCHEDULE";
constexpr float kDefaultAcceleration = 280;  // rpm/s
constexpr float kDefaultDeceleration = 100;  // rpm/s

}  // namespace

void TXLAWindow::CmRestoreTimeAndW2t() {
    if (RestoreTimeAndW2t()) {
        CmSaveRawDataSet();
    }
}

void TXLAWindow::CmCreateSpeedsteps() {
    float acceleration = kDefaultAcceleration;
    float deceleration = kDefaultDeceleration;
    // A ramp takes time: no rotor is driven faster than 10000 rpm/s.
    const NumberField rate{.name = "the rate", .low = 0, .lowIncluded = false, .high = 10000};
    if (!EnterCheckedFloat(nullptr, rate, &acceleration, kDefaultAcceleration, true,
                           "acceleration rate (rpm/sec)", kSpeedStepsCaption) ||
        !EnterCheckedFloat(nullptr, rate, &deceleration, kDefaultDeceleration, true,
                           "deceleration rate (rpm/sec)", kSpeedStepsCaption)) {
        return;
    }
    if (!CreateSpeedstepsFromScans(acceleration, deceleration)) {
        return;
    }
    CallHook(LoadCommandHooks.showRotorSpeedPlot, this);
    if (bUseSpeedSteps) {
        CallHook(ModelResetHooks.switchOffTimesFromW2t);
    }
}
