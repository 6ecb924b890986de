/*
 * Describes the dialog of the Lamm-equation options and gives access to its transfer record by
 * control id. The position of an id in kTransferOrder is its slot, both for the template and for
 * LammField, and the length of that list is the size ClearLammPBoxTransfer gives the record. A
 * record therefore has to be cleared, or otherwise sized, before LammField is used on it.
 */
#include "app/dialogs/lamm_options_dialog.h"

#include <string>
#include <vector>

#include "app/dialogs/template_controls.h"
#include "app/window/lamm_preference_file.h"
#include "numerics/physical_ranges.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The controls in the order of their fields in the record.
constexpr int kTransferOrder[] = {612, 613, 614, 615, 616, 617, 619, 618, 620, 621,
                                  924, 944, 622, 623, 624, 625, 626, 627, 628, 629,
                                  630, 639, 640, 641, 643, 832, 833, 834, 835, 948};

constexpr const char* kLammOptionsDialogName = "Lamm options dialog";

// The grid sizes the dialog takes are those the preference file takes.
static_assert(kLammGridSizeRange.high == kLargestLammGridSize);

// The list is not sorted, for instance 619 stands before 618 and 924 before 622, so a slot cannot
// be worked out from the id.
int LammOptionsSlot(int id) {
    return TransferSlot(kTransferOrder, id, kLammOptionsDialogName);
}

// An edit field of a number within the range; name: what a refusal calls it
// where its label does not say it.
ControlTemplate LammOptionsEdit(int id, std::string label, int row, int col,
                                const PhysicalRange& range, std::string name = {}) {
    return NumberEdit(EditField(id, std::move(label), row, col, 14), range, std::move(name));
}

}  // namespace

platform::DialogTemplate LammOptionsDialog() {
    platform::DialogTemplate d{.id = kLammOptionsDialogId,
                               .title = "Numerical Control of Lamm Equation Solution",
                               .controls = {}};
    auto& c = d.controls;
    // Buttons 622, 624 and 625 are one choice of algorithm. Field 627 has an empty label because
    // check box 626 on its row carries the text, so it is given the name "s_grid" for a refusal to
    // use.
    AddGroup(
        c, "Finite Element Algorithm", 0, 0,
        {RadioButton(622, "automatic finite element algorithm", 0, 0, true),
         LammOptionsEdit(612, "normalized s for automatic change", 1, 0, kSolverSValueRange),
         LammOptionsEdit(639, "when optimized", 2, 0, kSolverSValueRange),
         RadioButton(624, "Claverie algorithm", 3, 0),
         RadioButton(625, "moving hat algorithm", 4, 0), CheckBox(626, "automatic s_grid", 5, 0),
         LammOptionsEdit(627, "", 5, 1, kSolverSValueRange, "s_grid")});
    // Field 643 likewise takes its visible text from check box 641 beside it and is named
    // separately. The two limits stand upper first on the screen, which has no bearing on their
    // slots or on the order declared below.
    AddGroup(c, "Finite Element Spatial Discretization", 1, 0,
             {LammOptionsEdit(616, "default FE grid size", 0, 0, kLammGridSizeRange),
              CheckBox(615, "automatic dynamic grid size", 1, 0),
              LammOptionsEdit(617, "points per sigma", 2, 0, kPointsPerSigmaRange),
              LammOptionsEdit(619, "upper limit ", 3, 0, kLammGridSizeRange),
              LammOptionsEdit(618, "lower limit", 4, 0, kLammGridSizeRange),
              CheckBox(640, "optimize time-invariant grid spacing", 5, 0),
              CheckBox(641, "dynamically truncate grid", 6, 0),
              LammOptionsEdit(643, "", 6, 1, kLogThresholdRange, "truncation threshold (log10)")});
    // Buttons 620, 621 and 944 are one choice of where the run's timing comes from, though 944 is
    // numbered far from the others.
    AddGroup(
        c, "Temporal Discretization", 0, 1,
        {CheckBox(924, "check rotor acceleration", 0, 0),
         RadioButton(620, "times from wwt", 1, 0, true), RadioButton(621, "ramp rotor speed", 2, 0),
         RadioButton(944, "using speedsteps", 3, 0),
         CheckBox(623, "fix Lamm Eq. simulation timestep", 4, 0),
         LammOptionsEdit(629, "max dc/c", 5, 0, kMaxDcOverCRange)});
    // "level" alone would not tell a user which entry was refused, hence the longer name for field
    // 614.
    AddGroup(c, "Shut Off Diffusion", 1, 1,
             {CheckBox(613, "shut off back-diffusion", 0, 0),
              LammOptionsEdit(614, "level", 1, 0, kBackDiffusionLevelRange, "back-diffusion level"),
              LammOptionsEdit(948, "Variable Speed D shut off at x-fold grid dist", 2, 0,
                              kGridDistanceFactorRange)});
    AddGroup(c, "Account for Finite Resolution in ABS", 2, 1,
             {CheckBox(832, "simulate time resolution", 0, 0),
              LammOptionsEdit(835, "scan velocity (cm/min)", 1, 0, kScanVelocityRange),
              CheckBox(833, "simulate radial resolution", 2, 0),
              LammOptionsEdit(834, "radial range of convolution (cm)", 3, 0, kRadialWidthRange)});
    c.push_back(CheckBox(630, "Experimental Initial Distribution", 3, 0));
    c.push_back(LammOptionsEdit(628, "Tolerance", 3, 1, kToleranceRange));
    AddOkCancel(c);
    // Comes after the last control is added, since it works on the finished list; a control added
    // later would be left without a slot.
    AssignTransferSlots(c, kTransferOrder, kLammOptionsDialogName);
    // Pairs the lower grid limit with the upper one, smaller first. Each field's own range cannot
    // express this, as it knows nothing of the other entry.
    d.orders = {{618, 619}};
    return d;
}

// assign, unlike resize, also overwrites fields that are already there, so nothing from an earlier
// use of the record survives.
void ClearLammPBoxTransfer(platform::Transfer& record) {
    record.fields.assign(std::size(kTransferOrder), platform::TransferField{});
}

// Hands out a reference into the record, which a later ClearLammPBoxTransfer may leave dangling,
// so fetch the field anew after clearing.
platform::TransferField& LammField(platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(LammOptionsSlot(id)));
}

const platform::TransferField& LammField(const platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(LammOptionsSlot(id)));
}
