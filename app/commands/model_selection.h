// The model selection shared by the model commands: which distribution model
// is selected, and the hooks through which the other subsystems ask for it.
#pragma once

#include <vector>

// The selected model is the c(M) distribution itself: a continuous model over
// molar masses that is none of the c(s) variants.
bool CofMModelSelected();

// Installs the M* display's question for the selected c(M) model and the
// switch-off of the time base that the reset calls.
void InstallModelSelectionHooks();

// The check mark of menu item id in the main window's menu.
void CheckItem(int id, bool on);
// The menu items of the models, whose check marks show the model chosen:
// every item of the main menu whose command's row holds the kinds of data
// its model runs on, in the menu's order (the Model menu's models, the
// transforms of the distribution options, the test of the approach to
// equilibrium, which marks no item).
const std::vector<int>& ModelMenuItems();

// The info sound and the message in an "ERROR" box: a model command refused.
void RefuseModel(const char* message);
// Light-scattering data take only the light-scattering continuous models:
// true, after saying so, when another model is chosen for them.
bool RefusedForDlsData();
// The equilibrium models are chosen with any data: without equilibrium
// scans they remind the user to load them, and go on.
void RemindOfEquilibriumData();
// The global solvers' arrays, when allocated, made again for the newly
// selected model.
void ReallocateLammArrays();
// Leaving the discrete Stokes-radii model: each positive Stokes radius (nm)
// of the species becomes its Stokes-Einstein D (1e-7 cm^2/s) at the
// solution's temperature, in the species and in its slot.
void StokesRadiiToDiffusion();
// The settings of c(M) into the slots it keeps them in: resolution (9),
// frictional ratio with its flag (11), vbar (3), buffer density (7),
// viscosity in poise (12), hydration (4) and confidence level (2).
void FillContinuousSlots();
// The solution values into their slots: buffer density (7), viscosity in
// poise (12) and hydration (4).
void FillSolutionSlots();
// The grid range into slots 1 (minimum) and 5 (maximum).
void CopyContiRangeToSlots();
// The second-derivative (Tikhonov-Phillips) regularization on, with its
// check mark, without a note or after a note captioned with the name of the
// model that switches it.
void SwitchToTikhonov();
void SwitchToTikhonovWithNote(const char* model);
// The confidence level of one standard deviation and resolution 100 of the
// ls-g* models, in the grid settings and their slots; their range is the
// switch rule's (their rows' default 1 to 20).
void SetLsgGrid();
// The ls-g*(s) variants of zone loading and electrophoresis after their
// ls-g*(s) set-up: every parameter fixed, slot 10 cleared and the ls-g* grid
// (SetLsgGrid), the range as the switch rule gave it.
void FixLsgVariantParams();
