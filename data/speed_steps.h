// The rotor-speed profile of the loaded data set: read from "speedsteps.txt"
// in the data folder on every load or when the simulations are told to use
// it, derived from the scan headers, or written for a run with a low-speed
// phase before full acceleration.
#pragma once

#include <cstdint>
#include <string>

#include "data/rotor_speed_profile.h"

// The profile of the loaded data, null when there is none. Whoever deletes it
// leaves it null.
extern CRotorSpeedProfile* pSpeedProfile;
// The simulations follow pSpeedProfile; set only while it holds steps.
extern std::uint8_t bUseSpeedSteps;
// What AnalyzeScanSpeeds found in the last loaded set: an equilibrium series
// of several speeds, and a run whose speed only ever rose.
extern std::uint8_t bEquilibriumSpeedPattern;
extern std::uint8_t bRampingSpeedData;

// Attaches "speedsteps.txt" of the data folder to the freshly loaded scans
// and checks it against them. Always true: the load goes on whatever it finds.
bool LoadSpeedstepsForDataSet(const std::string& folder);

// Reads "speedsteps.txt" of the data folder when the simulations are switched
// to speed steps; a profile that does not fit the scans is dropped. Returns
// bUseSpeedSteps.
bool LoadSpeedstepsForLammOptions();

// Releases the profile of the loaded data: the simulations no longer follow
// speed steps.
void ReleaseSpeedSteps();

// Derives the steps from the scan headers in time order, with these rates
// (rpm/s) for the ramps up and down, and writes them as "speedsteps.txt" in
// the data folder. Returns bUseSpeedSteps.
bool CreateSpeedstepsFromScans(float accelerationRate, float decelerationRate);

// The time (s) at which a run that accelerated from rest to lowRpm at
// acceleration (rpm/s), held it and accelerated at the same rate to the
// scan's speed must have left the low speed to reach the scan's recorded w^2t
// at its recorded time. 0 when no such run exists (a zero acceleration, or a
// scan at the low speed).
float TwoStepSwitchTime(float lowRpm, float acceleration, const ScanHeader* header);

// Makes the two-step profile (0 s, lowRpm, acceleration), (switchTime, the
// scan's speed, acceleration) the profile of the loaded data and writes it as
// "speedsteps.txt" in the data folder.
void WriteTwoStepSpeedsteps(float switchTime, float lowRpm, const ScanHeader* header,
                            float acceleration);
