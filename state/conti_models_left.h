// What the user left behind in the models during this session: for each
// continuous model (by its menu command) its grid range and its slots 3 and
// 11 as it was when another model was chosen, the model left last, and the
// frictional ratio the last model that held one had. A model switch reads
// them (app/commands/conti_model_switch.h). Beside them, the settings shared
// by every model that the selected model's selection wrote, as they were
// before, given back when another model is chosen
// (app/commands/parked_model_settings.h). The start-up begins afresh.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "state/model_params.h"

struct ContiModelValues {
    int item = 0;  // the model's command; 0: none
    float min = 0, max = 0;
    float slot3 = 0, slot11 = 0;
    int floated11 = 0;
    // Slot 3's flag is a fit switch only where slot 3 holds c(v)'s D;
    // elsewhere it chooses the grid file and is not kept (0).
    int floated3 = 0;
};

// A shared setting a model's selection wrote: its name, and what gives back
// the value it had before.
struct SettingMovedByModel {
    std::string name;
    std::function<void()> putBack;
};

// The last conversion of a grid range between sedimentation coefficients
// and molar masses: the range it took and the range it made.
struct ConvertedContiRange {
    bool known = false;
    bool madeMolarMasses = false;  // s into molar masses, else the reverse
    float fromMin = 0, fromMax = 0;
    float madeMin = 0, madeMax = 0;
};

// The discrete species and the slots that hold them (1-12) as the
// continuous models found them when they were entered from another model:
// the continuous models write their grid and solution values there, and the
// model chosen after them gets the species back.
struct DiscreteSpeciesLeft {
    static constexpr int kSpeciesSlots = 12;
    bool known = false;
    DiscreteSpeciesRecord species;
    float value[kSpeciesSlots + 1] = {};
    std::int32_t floated[kSpeciesSlots + 1] = {};
};

struct ContiModelsLeftRecord {
    std::map<int, ContiModelValues> kept;
    // In the order the selection parked them.
    std::vector<SettingMovedByModel> movedBySelection;
    ContiModelValues lastLeft;  // item 0 before any continuous model was left
    ConvertedContiRange lastConversion;
    DiscreteSpeciesLeft discreteSpecies;
    bool frictionalRatioKnown = false;
    float frictionalRatio = 0;
    int frictionalRatioFloated = 0;
};
extern ContiModelsLeftRecord ContiModelsLeft;
