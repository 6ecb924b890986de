#include "data/speed_steps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/time_base.h"
#include "platform/ui.h"
#include "state/lamm_option_settings.h"

CRotorSpeedProfile* pSpeedProfile = nullptr;
std::uint8_t bUseSpeedSteps = 0;
std::uint8_t bEquilibriumSpeedPattern = 0;
std::uint8_t bRampingSpeedData = 0;

namespace {

constexpr const char* kSpeedStepsName = "speedsteps.txt";
constexpr const char* kInconsistentProfile =
    "oops - speedsteps.txt rotor speed profile inconsistent with data";
// (30/pi)^2: turns rpm^2 s into w^2t (rad^2/s).
constexpr float kStepRpmSquaredPerRadSquared = 91.18906527810401f;
// 2 pi / 60: rad/s per rpm.
constexpr float kStepRadPerSecPerRpm = 0.10471975511965977f;
// A derived switch keeps this distance (s) from the scans around it.
constexpr float kSwitchMargin = 1.0f;

void ShowLoadError(const char* text, platform::Owner owner = platform::Owner::MainWindow) {
    platform::messageBox(text, "LOAD ERROR",
                         {platform::Buttons::Ok, platform::Icon::None, owner, false});
}

void ReplaceProfile(CRotorSpeedProfile* profile) {
    delete pSpeedProfile;
    pSpeedProfile = profile;
}

void DropProfile() {
    ReplaceProfile(nullptr);
    bUseSpeedSteps = 0;
}

std::string SpeedStepsPath(const std::string& folder) {
    return WithTrailingSeparator(folder) + kSpeedStepsName;
}

// The steps of a profile as 1-based arrays, element 0 unused.
struct StepTable {
    std::vector<float> start{0}, rpm{0}, accel{0};
    void add(float stepStart, float stepRpm, float stepAccel) {
        start.push_back(stepStart);
        rpm.push_back(stepRpm);
        accel.push_back(stepAccel);
    }
    int count() const { return static_cast<int>(start.size()) - 1; }
};

// Makes the steps the profile of the loaded data and saves it in the folder.
// A schedule the profile refuses (reported by it) leaves the old profile in
// place and gives false.
bool InstallAndSave(const StepTable& steps, const std::string& folder) {
    auto profile = std::make_unique<CRotorSpeedProfile>();
    profile->SetSteps(steps.count(), steps.start.data(), steps.rpm.data(), steps.accel.data());
    if (profile->nSteps == 0) {
        return false;
    }
    profile->Save(SpeedStepsPath(folder).c_str());
    ReplaceProfile(profile.release());
    bUseSpeedSteps = pSpeedProfile->bHasSteps;
    return true;
}

// A rate of 0 never ends a ramp; a negative one would run it backwards.
bool IsUsableRate(float rate) {
    return std::isfinite(rate) && rate > 0.0f;
}

}  // namespace

bool LoadSpeedstepsForDataSet(const std::string& folder) {
    if (bLoadingMultiSpeed) {
        return true;
    }
    const std::string path = SpeedStepsPath(folder);
    bool equilibriumPattern = false, ramping = false;
    const bool variable =
        AnalyzeScanSpeeds(nScans, pScanHeaders.data(), equilibriumPattern, ramping);
    bEquilibriumSpeedPattern = equilibriumPattern;
    bRampingSpeedData = ramping;
    // A folder of that name is no profile, and is said to be none when read.
    std::error_code unknown;
    const bool fileThere = std::filesystem::exists(path, unknown);
    if (!variable && !fileThere) {
        DropProfile();
        return true;
    }
    if (equilibriumPattern && !fileThere) {
        // The previous data set's profile does not describe these scans.
        ShowLoadError(
            "detecting approach to equilibrium data without speedsteps file - please only sort, "
            "don't fit");
        DropProfile();
        return true;
    }
    ReplaceProfile(new CRotorSpeedProfile);
    pSpeedProfile->Load(path.c_str());
    // A profile that could not be read has already been reported; only one
    // with steps can disagree with the scans.
    if (pSpeedProfile->nSteps > 0 &&
        !pSpeedProfile->CheckAgainstScans(nScans, pScanHeaders.data())) {
        ShowLoadError(kInconsistentProfile);
    }
    bUseSpeedSteps = pSpeedProfile->bHasSteps;
    UseRecordedScanTimes();
    return true;
}

void ReleaseSpeedSteps() {
    DropProfile();
}

bool LoadSpeedstepsForLammOptions() {
    if (nScans == 0 || bDlsData || bLoadingMultiSpeed) {
        return false;
    }
    ReplaceProfile(new CRotorSpeedProfile);
    pSpeedProfile->Load(SpeedStepsPath(szDataFolder).c_str());
    if (pSpeedProfile->CheckAgainstScans(nScans, pScanHeaders.data())) {
        bUseSpeedSteps = pSpeedProfile->bHasSteps;
        if (bUseSpeedSteps) {
            UseRecordedScanTimes();
        }
    } else {
        ShowLoadError(kInconsistentProfile, platform::Owner::None);
        DropProfile();
    }
    return bUseSpeedSteps;
}

bool CreateSpeedstepsFromScans(float accelerationRate, float decelerationRate) {
    if (nScans == 0 || !IsVariableRotorSpeed(nScans, pScanHeaders.data())) {
        bUseSpeedSteps = 0;
        return false;
    }
    if (!IsUsableRate(accelerationRate) || !IsUsableRate(decelerationRate)) {
        ShowLoadError(
            "invalid speed schedule: acceleration and deceleration rates must be positive");
        return false;
    }
    StepTable steps;
    const ScanHeader& first = pScanHeaders[piScanOrder[1]];
    float s = first.fRpm;
    steps.add(0.0f, s, accelerationRate);
    for (int j = 2; j <= nScans; ++j) {
        const ScanHeader& previous = pScanHeaders[piScanOrder[j - 1]];
        const ScanHeader& scan = pScanHeaders[piScanOrder[j]];
        const float o = scan.fRpm;
        if (o == s) {
            continue;
        }
        // The ramp from s to o must begin at T for the w^2t between the two
        // scans (s until T, the ramp over E s, o afterwards) to match.
        const float c = o > s ? accelerationRate : -std::fabs(decelerationRate);
        const float e = std::fabs((o - s) / c);
        const float g = static_cast<float>(previous.dRecordedTime);
        const float tj = static_cast<float>(scan.dRecordedTime);
        const float dW = static_cast<float>(scan.dW2t - previous.dW2t);
        const float ramp = s * s * e + s * c * e * e + c * c * e * e * e / 3.0f;
        float t = (s * s * g + dW * kStepRpmSquaredPerRadSquared - o * o * (tj - e) - ramp) /
                  (s * s - o * o);
        t = std::min(std::max(t, g + kSwitchMargin), tj - e - kSwitchMargin);
        steps.add(t, o, std::fabs(c));
        s = o;
    }
    if (steps.count() > 1) {
        InstallAndSave(steps, FolderOfPath(szTmpParamsPath));
    }
    return bUseSpeedSteps;
}

float TwoStepSwitchTime(float lowRpm, float acceleration, const ScanHeader* header) {
    const float c = header->fRpm;
    const float c2 = c * c;
    const float r2 = lowRpm * lowRpm;
    if (!IsUsableRate(acceleration) || c2 == r2) {
        return 0.0f;
    }
    const float omega = kStepRadPerSecPerRpm * c;
    const float t = static_cast<float>(header->dRecordedTime);
    // A scan at rest has no w^2t time base: its recorded time stands.
    const float w2tTime = omega != 0.0f ? static_cast<float>(header->dW2t) / (omega * omega) : t;
    return c2 * (t - w2tTime) / (c2 - r2) + lowRpm / acceleration -
           2.0f * c2 * c / (3.0f * acceleration * (c2 - r2));
}

void WriteTwoStepSpeedsteps(float switchTime, float lowRpm, const ScanHeader* header,
                            float acceleration) {
    StepTable steps;
    steps.add(0.0f, lowRpm, acceleration);
    steps.add(switchTime, header->fRpm, acceleration);
    if (InstallAndSave(steps, szDataFolder) && bUseSpeedSteps) {
        UseRecordedScanTimes();
    }
}
