#include "app/dialogs/lamm_options_dialog.h"

#include <limits>
#include <string>
#include <vector>

#include "app/dialogs/entry_refusal.h"
#include "app/dialogs/template_controls.h"
#include "app/window/lamm_preference_file.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The controls in the order of their fields in the record.
constexpr int kTransferOrder[] = {612, 613, 614, 615, 616, 617, 619, 618, 620, 621,
                                  924, 944, 622, 623, 624, 625, 626, 627, 628, 629,
                                  630, 639, 640, 641, 643, 832, 833, 834, 835, 948};

constexpr const char* kDialogName = "Lamm options dialog";

int Slot(int id) {
    return TransferSlot(kTransferOrder, id, kDialogName);
}

ControlTemplate Edit(int id, std::string label, int row, int col) {
    return EditField(id, std::move(label), row, col, 14);
}

// Edit fields that take sizes, levels and tolerances, with the names the
// refusal gives them and their largest values (grid sizes) where they have
// one.
struct CheckedField {
    int id;
    const char* name;
    double high;
};
constexpr double kNoBound = std::numeric_limits<double>::infinity();
constexpr CheckedField kNonNegativeFields[] = {
    {612, "normalized s for automatic change", kNoBound},
    {614, "back-diffusion level", kNoBound},
    {616, "default FE grid size", kLargestLammGridSize},
    {617, "points per sigma", kNoBound},
    {619, "upper limit", kLargestLammGridSize},
    {618, "lower limit", kLargestLammGridSize},
    {627, "s_grid", kNoBound},
    {628, "Tolerance", kNoBound},
    {629, "max dc/c", kNoBound},
    {835, "scan velocity (cm/min)", kNoBound},
    {834, "radial range of convolution (cm)", kNoBound},
};

}  // namespace

platform::DialogTemplate LammOptionsDialog() {
    platform::DialogTemplate d{.id = kLammOptionsDialogId,
                               .title = "Numerical Control of Lamm Equation Solution",
                               .controls = {}};
    auto& c = d.controls;
    AddGroup(c, "Finite Element Algorithm", 0, 0,
             {RadioButton(622, "automatic finite element algorithm", 0, 0, true),
              Edit(612, "normalized s for automatic change", 1, 0),
              Edit(639, "when optimized", 2, 0), RadioButton(624, "Claverie algorithm", 3, 0),
              RadioButton(625, "moving hat algorithm", 4, 0),
              CheckBox(626, "automatic s_grid", 5, 0), Edit(627, "", 5, 1)});
    AddGroup(
        c, "Finite Element Spatial Discretization", 1, 0,
        {Edit(616, "default FE grid size", 0, 0),
         CheckBox(615, "automatic dynamic grid size", 1, 0), Edit(617, "points per sigma", 2, 0),
         Edit(619, "upper limit ", 3, 0), Edit(618, "lower limit", 4, 0),
         CheckBox(640, "optimize time-invariant grid spacing", 5, 0),
         CheckBox(641, "dynamically truncate grid", 6, 0), Edit(643, "", 6, 1)});
    AddGroup(
        c, "Temporal Discretization", 0, 1,
        {CheckBox(924, "check rotor acceleration", 0, 0),
         RadioButton(620, "times from wwt", 1, 0, true), RadioButton(621, "ramp rotor speed", 2, 0),
         RadioButton(944, "using speedsteps", 3, 0),
         CheckBox(623, "fix Lamm Eq. simulation timestep", 4, 0), Edit(629, "max dc/c", 5, 0)});
    AddGroup(c, "Shut Off Diffusion", 1, 1,
             {CheckBox(613, "shut off back-diffusion", 0, 0), Edit(614, "level", 1, 0),
              Edit(948, "Variable Speed D shut off at x-fold grid dist", 2, 0)});
    AddGroup(
        c, "Account for Finite Resolution in ABS", 2, 1,
        {CheckBox(832, "simulate time resolution", 0, 0), Edit(835, "scan velocity (cm/min)", 1, 0),
         CheckBox(833, "simulate radial resolution", 2, 0),
         Edit(834, "radial range of convolution (cm)", 3, 0)});
    c.push_back(CheckBox(630, "Experimental Initial Distribution", 3, 0));
    c.push_back(Edit(628, "Tolerance", 3, 1));
    AddOkCancel(c);
    AssignTransferSlots(c, kTransferOrder, kDialogName);
    return d;
}

void ClearLammPBoxTransfer(platform::Transfer& record) {
    record.fields.assign(std::size(kTransferOrder), platform::TransferField{});
}

platform::TransferField& LammField(platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(Slot(id)));
}

const platform::TransferField& LammField(const platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(Slot(id)));
}

bool LammOptionsCanClose(const platform::Transfer& record) {
    for (const CheckedField& f : kNonNegativeFields) {
        const NumberField field{.name = f.name, .low = 0, .high = f.high};
        const std::string& text = LammField(record, f.id).text;
        if (!NumberRefusal(field, text.c_str()).empty() || !IsNonNegativeNumber(text.c_str())) {
            return RefuseEntry(field, text);
        }
    }
    const std::string& exponent = LammField(record, 643).text;
    if (!IsNumber(exponent.c_str())) {
        return RefuseEntry("truncation threshold (log10)", false, exponent);
    }
    return true;
}
