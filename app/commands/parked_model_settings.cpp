#include "app/commands/parked_model_settings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/commands/analysis_list.h"
#include "app/commands/solution_commands.h"
#include "app/window/txla_window.h"
#include "data/cell_in_data.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/load_steps.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/gs_extrapolation.h"
#include "fitting/mass_or_diffusion_slots.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/model_params_transfer.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// The menu item that carries the mark of the M and s parameterization.
constexpr int kFitMandSItem = 217;
// The menu items that carry the marks of the two regularizations.
constexpr int kTikhonovItem = 294;
constexpr int kMaxEntItem = 295;

using analysis_list::PutBackOf;

}  // namespace

ParkedModelSettings::ParkedModelSettings() {
#define VELMOR_PARK_SETTING(global) putBack_.push_back(PutBackOf(global));
    VELMOR_ANALYSIS(VELMOR_ANALYSIS_NO_ROW, VELMOR_PARK_SETTING, VELMOR_ANALYSIS_NO_ROW,
                    VELMOR_ANALYSIS_NO_ROW)
#undef VELMOR_PARK_SETTING
}

std::vector<std::string_view> ParkedModelSettings::Names() {
#define VELMOR_SETTING_NAME(global) #global,
    return {VELMOR_ANALYSIS(VELMOR_ANALYSIS_NO_ROW, VELMOR_SETTING_NAME, VELMOR_ANALYSIS_NO_ROW,
                            VELMOR_ANALYSIS_NO_ROW)};
#undef VELMOR_SETTING_NAME
}

namespace {

bool AlreadyParked(std::string_view name) {
    const std::vector<SettingMovedByModel>& moved = ContiModelsLeft.movedBySelection;
    return std::any_of(moved.begin(), moved.end(),
                       [name](const SettingMovedByModel& setting) { return setting.name == name; });
}

// Parks the setting unless it is parked already: the value it had before
// the model wrote it first is the one given back, however often the model's
// dialog or Run writes it again.
template <typename T>
void Park(std::string_view name, T& setting) {
    if (!AlreadyParked(name)) {
        ContiModelsLeft.movedBySelection.push_back({std::string(name), PutBackOf(setting)});
    }
}

// The loaded scans' fitting indexes follow the fitting limits as they are
// now.
void FollowFitLimits() {
    if (nScans > 0) {
        if (FitLeftLim != 0) {
            ApplyLeftFitLimit();
        }
        if (FitRightLim != 0) {
            ApplyRightFitLimit();
        }
    }
}

}  // namespace

void ParkForTheNextModel(std::string_view name, FitParam& setting) {
    Park(name, setting);
}
void ParkForTheNextModel(std::string_view name, float& setting) {
    Park(name, setting);
}
void ParkForTheNextModel(std::string_view name, std::uint8_t& setting) {
    Park(name, setting);
}

void ParkNoiseFitsForTheNextModel() {
    VELMOR_PARK_FOR_THE_NEXT_MODEL(FitControl.bFitTINoise);
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bFitRINoise);
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bLinearBaseline);
}

void LeaveTheLoadingsToTheModel() {
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bLinearAmplitudes);
    bLinearAmplitudes = 0;
}

void ParkParametrizationForTheNextModel() {
    // Under the setting's own name as written, as the other parked settings.
#define VELMOR_SETTING_NAME_OF(setting) #setting
    constexpr std::string_view kName = VELMOR_SETTING_NAME_OF(FitControl.bParamsAsM);
#undef VELMOR_SETTING_NAME_OF
    if (AlreadyParked(kName)) {
        return;
    }
    // Given back while the model that switched it is still selected, so the
    // conversion takes that model's slots, with the values it leaves there.
    // A slot whose value and s are still what the switch made of the value
    // typed gets the typed value back, not its conversion at the RT of data
    // loaded since: nothing changed the species while the model held them.
    const bool asM = FitControl.bParamsAsM != 0;
    // The switch that follows assumes 20 C without loaded scans.
    const float rt = nScans > 0 ? fRT : kRTAssumedWithoutScans;
    auto putBack = [asM, typed = ModelParams, rt, vRho = SolutionParams.fVRho] {
        if ((FitControl.bParamsAsM != 0) == asM) {
            return;
        }
        const double buoyancy = 1.0 - vRho;
        std::vector<int> untouched;
        for (const MassOrDiffusionSlot& slot : MassOrDiffusionSlots()) {
            const float value = typed.pValue[slot.massOrDiffusion];
            const float s = typed.pValue[slot.sedimentation];
            // The switch's own formula, at the RT and v*rho of the switch.
            const float switched = value > 0
                                       ? static_cast<float>(std::fabs(double(s)) * 1e-6 *
                                                            double(rt) / (buoyancy * double(value)))
                                       : 0.0f;
            if (ModelParams.pValue[slot.sedimentation] == s &&
                ModelParams.pValue[slot.massOrDiffusion] == switched) {
                untouched.push_back(slot.massOrDiffusion);
            }
        }
        SwitchSlotsBetweenMassAndDiffusion();
        if (untouched.empty()) {
            return;
        }
        for (const int k : untouched) {
            ModelParams.pValue[k] = typed.pValue[k];
        }
        ApplyModelParams();
        CollectModelParams();
    };
    ContiModelsLeft.movedBySelection.push_back({std::string(kName), putBack});
}

// The slots of the continuous models' confidence level and resolution,
// which their Run reads.
constexpr int kConfidenceSlot = 2;
constexpr int kResolutionSlot = 9;

void ParkConfidenceLevelForTheNextModel() {
    VELMOR_PARK_FOR_THE_NEXT_MODEL(fContiConfidenceLevel);
    VELMOR_PARK_FOR_THE_NEXT_MODEL(fConfidenceLevel);
    VELMOR_PARK_FOR_THE_NEXT_MODEL(ModelParams.pValue[kConfidenceSlot]);
}

void ParkResolutionForTheNextModel() {
    VELMOR_PARK_FOR_THE_NEXT_MODEL(fContiResolution);
    VELMOR_PARK_FOR_THE_NEXT_MODEL(ModelParams.pValue[kResolutionSlot]);
}

void KeepDiscreteSpeciesForAfterTheContinuousModels() {
    DiscreteSpeciesLeft& kept = ContiModelsLeft.discreteSpecies;
    kept.known = true;
    kept.species = DiscreteSpecies;
    for (int slot = 1; slot <= DiscreteSpeciesLeft::kSpeciesSlots; ++slot) {
        kept.value[slot] = ModelParams.pValue[slot];
        kept.floated[slot] = ModelParams.pFloated[slot];
    }
}

void GiveBackDiscreteSpecies() {
    const DiscreteSpeciesLeft& kept = ContiModelsLeft.discreteSpecies;
    if (!kept.known) {
        return;
    }
    DiscreteSpecies = kept.species;
    for (int slot = 1; slot <= DiscreteSpeciesLeft::kSpeciesSlots; ++slot) {
        ModelParams.pValue[slot] = kept.value[slot];
        ModelParams.pFloated[slot] = kept.floated[slot];
    }
}

void GiveBackWhatTheModelMoved(TXLAWindow& window) {
    std::vector<SettingMovedByModel> moved;
    moved.swap(ContiModelsLeft.movedBySelection);
    if (moved.empty()) {
        return;
    }
    // Latest first, so that a setting parked twice ends as it was first.
    for (auto setting = moved.rbegin(); setting != moved.rend(); ++setting) {
        setting->putBack();
    }
    const bool limitsMoved = std::any_of(moved.begin(), moved.end(), [](const auto& setting) {
        return setting.name == "FitLeftLim" || setting.name == "FitRightLim";
    });
    if (limitsMoved) {
        FollowFitLimits();
    }
    platform::mainWindow().checkItem(kFitMandSItem, FitControl.bParamsAsM != 0);
    platform::mainWindow().checkItem(kTikhonovItem, bRegTikhonov != 0);
    platform::mainWindow().checkItem(kMaxEntItem, bRegMaxEnt != 0);
    CallHook(LoadHooks.showNoiseButtons, &window, FitControl.bFitTINoise || bFitRINoise);
    window.RequestRedraw();
}

namespace {

// Whether a parked setting is part of the cell.
bool PartOfTheCell(std::string_view name) {
#define VELMOR_SETTING_NAME_OF(setting) #setting
    constexpr std::array<std::string_view, 4> kCell = {
        VELMOR_SETTING_NAME_OF(Bottom), VELMOR_SETTING_NAME_OF(ModelParams.pValue[kBottomSlot]),
        VELMOR_SETTING_NAME_OF(FitLeftLim), VELMOR_SETTING_NAME_OF(FitRightLim)};
#undef VELMOR_SETTING_NAME_OF
    return std::find(kCell.begin(), kCell.end(), name) != kCell.end();
}

// Parks a setting of the cell again as it is now, where it was parked.
template <typename T>
void ParkAgain(std::string_view name, T& setting) {
    for (SettingMovedByModel& moved : ContiModelsLeft.movedBySelection) {
        if (moved.name == name) {
            moved.putBack = PutBackOf(setting);
        }
    }
}
#define VELMOR_PARK_AGAIN(setting) ParkAgain(#setting, setting)

}  // namespace

void BringParkedCellToTheLoad() {
    std::vector<SettingMovedByModel>& moved = ContiModelsLeft.movedBySelection;
    if (nScans < 1 ||
        std::none_of(moved.begin(), moved.end(), [](const SettingMovedByModel& setting) {
            return PartOfTheCell(setting.name);
        })) {
        return;
    }
    // The model's cell, held while the parked one is brought to the scans.
    const FitParam bottom = Bottom;
    const float bottomSlot = ModelParams.pValue[kBottomSlot];
    const float left = FitLeftLim;
    const float right = FitRightLim;
    // The records' lag window is the one their load set from their files.
    if (!bDlsData) {
        for (const SettingMovedByModel& setting : moved) {
            if (PartOfTheCell(setting.name)) {
                setting.putBack();
            }
        }
        SetScansCellDefaults();
        if (!CellRefusal(CellAndLimitsNow()).empty()) {
            Bottom.fValue = 0;
            FitLeftLim = 0;
            FitRightLim = 0;
            SetScansCellDefaults();
        }
        ClampFitLimitsToTheScans();
    }
    VELMOR_PARK_AGAIN(Bottom);
    VELMOR_PARK_AGAIN(ModelParams.pValue[kBottomSlot]);
    VELMOR_PARK_AGAIN(FitLeftLim);
    VELMOR_PARK_AGAIN(FitRightLim);
    Bottom = bottom;
    ModelParams.pValue[kBottomSlot] = bottomSlot;
    FitLeftLim = left;
    FitRightLim = right;
    FollowFitLimits();
}

std::vector<std::string> SettingsTheModelMoved() {
    std::vector<std::string> names;
    for (const SettingMovedByModel& setting : ContiModelsLeft.movedBySelection) {
        names.push_back(setting.name);
    }
    return names;
}

void ParkedModelSettings::PutBack(TXLAWindow& window) const {
    for (const std::function<void()>& putBack : putBack_) {
        putBack();
    }
    // Parameters may have moved the limits with the cell: their indexes
    // follow the limits given back.
    FollowFitLimits();
    MarkParametrizationAndNoise(&window);
    window.RequestRedraw();
}

void MarkParametrizationAndNoise(TXLAWindow* window) {
    platform::mainWindow().checkItem(kFitMandSItem, FitControl.bParamsAsM != 0);
    CallHook(LoadHooks.showNoiseButtons, window, FitControl.bFitTINoise || bFitRINoise);
}
