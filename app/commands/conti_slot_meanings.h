// What the continuous models keep in the parameter vector and the grid
// record they share: for each model the quantity of its grid range and of
// slots 3 and 11, the slots whose meaning changes from model to model. The
// other slots hold the same in every model (2 confidence level, 4 hydration,
// 7 buffer density, 9 resolution, 12 viscosity in poise) or a quantity of
// the model's own that its command presets from its own setting (6, 8, 10,
// 16, 17, 18). A model switch reads this table to carry each value over to
// the slot that holds the same quantity and to nothing else.
#pragma once

#include <cstdint>
#include <span>

enum class Quantity : std::uint8_t {
    // A quantity of the model's own: its command presets it from the
    // model's own setting; it is never taken over by another model.
    Own,
    S,             // sedimentation coefficients (S)
    MolarMass,     // g/mol
    BuoyantMass,   // g/mol
    StokesRadius,  // nm
    Diffusion,     // diffusion coefficients of a grid (1e-7 cm^2/s)
    Velocity,      // electrophoretic velocities
    FrictionalRatio,
    Vbar,        // partial specific volume (cm^3/g)
    InvariantD,  // the one D of every grid point (1e-7 cm^2/s)
};

struct ContiSlotMeaning {
    int item;  // the model's menu command
    const char* name;
    bool (*selected)();  // the model flags say this model is selected
    Quantity range;
    float defaultMin, defaultMax;  // the range where none is taken over
    Quantity slot3 = Quantity::Vbar;
    Quantity slot11 = Quantity::FrictionalRatio;
};

// The table, one row per continuous model (and the transform analysis,
// whose range and slots are its own).
std::span<const ContiSlotMeaning> ContiSlotMeanings();
// The row of the selected continuous model; null when none is selected.
const ContiSlotMeaning* SelectedContiModel();
// The row of a model command; null for another command.
const ContiSlotMeaning* FindContiSlotMeaning(int item);
// The slot (3 or 11) in which the selected continuous model holds the
// partial specific volume; 0 when none is selected or it holds none.
int SelectedModelVbarSlot();
