// The parameter dialog of the models: its transfer record of 55 fields (the
// controls 401-455 in creation order), the record's start values, the dialog
// layouts of the models built so far and the check of the entries on OK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/dialogs/field_text.h"
#include "platform/ui.h"

// Fields of the record and the characters an edit field takes.
inline constexpr int kParamsFields = 55;
inline constexpr int kParamsEditChars = static_cast<int>(kEditFieldChars);

// The Parameters command opened its dialog and the user did not cancel it;
// commands that run the Parameters command go on only while it is set.
extern std::uint8_t bParamsDialogAccepted;

// Position (0-based) of a control's field in the record: 401-428 first, then
// 429, 430, 431, 455 and 432-454.
int ParamsField(int controlId);

// The text of an edit field and the state of a button, by control id.
std::string& ParamsText(platform::Transfer& record, int controlId);
const std::string& ParamsText(const platform::Transfer& record, int controlId);
bool& ParamsState(platform::Transfer& record, int controlId);
bool ParamsState(const platform::Transfer& record, int controlId);

// The start values: every edit empty; species 1-4 present with concentration
// and s floated; the constant initial distribution, time-invariant noise and
// the fixed-grid solver on.
void InitParamsBoxTransfer(platform::Transfer& record);

// A control of the dialog by its id (a logic error when there is none).
platform::ControlTemplate& ParamsControl(platform::DialogTemplate& dialog, int id);
// The boxes of the standard layout, in the order they are made.
enum class ParamsBox { Species, Boundaries, Solver };
// Shows a control in a box of the standard layout (the species box is the
// distribution box of the continuous layout), enabled, labelled and at
// (row, col) of the box. A control of another box moves to the end of this
// one as a check box or edit field, every bound control keeping its field of
// the record, and the box it leaves keeps its end.
void ShowInParamsBox(platform::DialogTemplate& dialog, ParamsBox box, int id, std::string label,
                     int row, int col);
// The continuous distributions keep their grid and solution constants in the
// species fields: only those fields show, each with its own label; `unit`
// names the grid's quantity.
platform::DialogTemplate ContinuousParamsDialog(int resource, std::string title, const char* unit);
// The standard layout of the species models: four species columns (present
// box, floated boxes labelled "c", mOrDLabel and "s", three fields), the
// noise choices, the boundary box and the Lamm-solver box.
platform::DialogTemplate StandardParamsDialog(int resource, std::string title,
                                              const char* mOrDLabel);
// The rapidly self-associating component's dialog
// (app/dialogs/association_params_dialogs.cpp): the standard layout with the
// species fields relabelled as its slots.
// The nonideal single species (325) also shows three switches in floated
// boxes of the hidden species and the signal per mg/ml in the field of the
// largest change per step.
platform::DialogTemplate AssociationParamsDialog(int resource);
inline constexpr int kRepulsiveBox = 410;
inline constexpr int kPolynomialLawsBox = 411;
inline constexpr int kCsClLawsBox = 424;
inline constexpr int kSignalPerConcField = 440;
// The monomer-dimer by M (308): the switch of the nonideal dimer and its
// log10 ks, in species 4's s box and field.
inline constexpr int kNonidealDimerBox = 425;
inline constexpr int kNonidealDimerKsField = 428;
// The discrete species by D (400, 573) offer a nonideal first component in
// the place of the hidden bottom choice.
inline constexpr int kNonidealComponentBox = 450;

// The dialog for the selected model, with its resource id and title; nothing
// for the models whose dialog is not built yet.
std::optional<platform::DialogTemplate> ParamsDialogForModel();

// The check on OK: false (the dialog stays open) after telling the user what
// is wrong with the entries. A field that holds a physical quantity (vbar,
// density, viscosity, f/f0, hydration, the lamella width and a present
// species' concentration) must lie within the quantity's range, the one its
// prompt checks; the refusal names the field and the range.
bool ParamsBoxCanClose(const platform::Transfer& record);

// The distribution grid settings are usable with the selected model; a
// log-spaced grid that starts at 0 or below is switched off after saying so,
// and the f/f0 grid of c(s,f/f0) needs a positive minimum below its maximum
// and more than one point (false: the Parameters command opens its dialog
// again).
bool bCofSff0();

// The ls-g*(s) area extrapolation's dialog (324) made from the continuous
// layout, and its two switches ("slide frame", "fit boundary fractions")
// into and out of the record (app/dialogs/gs_extrapolation_dialog.cpp).
platform::DialogTemplate GsExtrapolationParamsDialog(platform::DialogTemplate continuous);
void FillGsExtrapolationSwitches(platform::Transfer& record);
void ParseGsExtrapolationSwitches(const platform::Transfer& record);

// The light-scattering distributions' dialogs, I(Rh) (333), I(D) (334) and
// I(Rh,t) (335), and their grid spacing and integration scale into and out of
// the record (app/dialogs/dls_params_dialog.cpp); their baseline's
// local/global pair (447/448) carries the integration scale.
platform::DialogTemplate DlsParamsDialog(int resource);
void FillDlsGridSwitches(platform::Transfer& record);
void ParseDlsGridSwitches(const platform::Transfer& record);
// The discrete light-scattering models' dialogs, Stokes radii (339) and
// cumulants (891) (app/dialogs/dls_discrete_params_dialogs.cpp).
platform::DialogTemplate DlsDiscreteParamsDialog(int resource);
