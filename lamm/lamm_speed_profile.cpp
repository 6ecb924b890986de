// Hands a loaded rotor-speed profile to the solver as its speed schedule.
#include "data/rotor_speed_profile.h"
#include "lamm/lamm_ideal.h"

void CLammIdeal::SetRotorSpeedProfile(CRotorSpeedProfile* profile, int, int) {
    if (profile == nullptr) {
        SetSpeedSchedule(0, nullptr, nullptr, nullptr, 0);
        return;
    }
    SetSpeedSchedule(profile->nSteps, profile->pStepStart, profile->pStepRpm, profile->pStepAccel,
                     profile->iScanSpeedMode);
}
