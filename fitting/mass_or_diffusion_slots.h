// Which slots of the parameter vector hold a molar mass or a diffusion
// coefficient under the selected model, each with the slot of the
// sedimentation coefficient that belongs to it. Switching between M and D
// converts these and nothing else.
#pragma once

#include <vector>

struct MassOrDiffusionSlot {
    int massOrDiffusion;
    int sedimentation;
};

// The pairs of the selected discrete-type model: the four species of the
// non-interacting model; the monomer and the oligomer of the rapid
// self-associations; the three species of the 1-2-4 and 1-4-8 series (the
// third species' mass sits in slot 12); A, B and AB of the reacting system;
// the single component of the nonideal models. The light-scattering Stokes
// radii and cumulants hold neither, nor do the continuous models' slots.
std::vector<MassOrDiffusionSlot> MassOrDiffusionSlots();

// Whether the Svedberg relation turns D into M and back: not with v*rho = 1.
bool MassAndDiffusionConvertible();

// Switches the parameterization between M and s and D and s, converting the
// slots MassOrDiffusionSlots names for the selected model by the Svedberg
// relation; nothing changes, and false, when the two cannot be converted.
bool SwitchSlotsBetweenMassAndDiffusion();
