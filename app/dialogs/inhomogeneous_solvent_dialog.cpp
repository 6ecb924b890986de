/*
 * Describes the inhomogeneous-solvent dialog as a template and gives access to its transfer record
 * by control id. One list, kSolventOrder, fixes the slots in the template, the size of an empty
 * record and the lookup in DensgradField, so the three agree only as long as all of them use it. A
 * caller makes the record with EmptyDensgradTransfer before it reaches for a field.
 */
#include "app/dialogs/inhomogeneous_solvent_dialog.h"

#include <iterator>
#include <string>

#include "app/dialogs/template_controls.h"
#include "numerics/physical_ranges.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The controls in the order of their fields in the record.
constexpr int kSolventOrder[] = {857, 838, 839, 840, 841, 842, 843, 844, 845, 846,
                                 863, 864, 865, 847, 848, 849, 850, 851, 852, 853,
                                 854, 855, 856, 858, 859, 860, 861, 862};

constexpr const char* kInhomogeneousSolventDialogName = "inhomogeneous solvent dialog";

// The slot is the id's position in kSolventOrder, which does not follow the numbers: 857 comes
// first, and 863 to 865 stand between 846 and 847.
int InhomogeneousSolventSlot(int id) {
    return TransferSlot(kSolventOrder, id, kInhomogeneousSolventDialogName);
}

// Every number field of this dialog is made here, so none is without a range.
ControlTemplate InhomogeneousSolventEdit(int id, std::string label, int row, int col,
                                         const PhysicalRange& range) {
    return NumberEdit(EditField(id, std::move(label), row, col, 14), range);
}

// A read-only field that shows a path.
ControlTemplate PathField(int id, std::string text, int row, int col) {
    ControlTemplate c = EditField(id, std::move(text), row, col, 999);
    c.readOnly = true;
    return c;
}

}  // namespace

platform::DialogTemplate InhomogeneousSolventDialog() {
    platform::DialogTemplate d{.id = kInhomogeneousSolventDialogId,
                               .title = "Inhomogeneous Solvent Parameters",
                               .controls = {}};
    auto& c = d.controls;
    c.push_back(CheckBox(857, "Use Inhomogeneous Solvent Model", 0, 0));
    c.push_back(InhomogeneousSolventEdit(838, "vbar (macromolecule)", 1, 0, kVbarRange));
    // Below the vbar rather than beside it: beside, it would widen the dialog
    // by its text past a 1024-pixel screen.
    c.push_back(CheckBox(839, "fit vbar (requires strong density gradients)", 2, 0));
    // Button 840 here and 844 in the next group are alternatives although they stand in different
    // boxes; only 840, the first of them, carries the trailing true.
    AddGroup(
        c, "static gradient", 3, 0,
        {RadioButton(840, "compressible solvent (static gradient)", 0, 0, true),
         InhomogeneousSolventEdit(841, "compressibility [1e-4/MPa]", 1, 0, kCompressibilityRange),
         InhomogeneousSolventEdit(842, "buffer density at 1 atm [g/ml]", 2, 0, kDensityRange),
         InhomogeneousSolventEdit(843, "buffer viscosity at 1 atm [Poise]", 3, 0,
                                  kViscosityPoiseRange)});
    // Buttons 863, 847 and 850 choose the kind of cosolute, again with true on the first alone.
    // Each "Load New" box shares a row with the path field it belongs to: 858 with 848, 859 with
    // 849, 860 with 854 and 861 with 855. Field 862 stands beside the save box 853 in the same
    // way.
    AddGroup(
        c, "dynamic gradient", 4, 0,
        {RadioButton(844, "sedimenting cosolute (dynamic gradient)", 0, 0),
         InhomogeneousSolventEdit(845, "vbar (macromolecule including solvation)", 1, 0,
                                  kVbarRange),
         InhomogeneousSolventEdit(846, "cosolute loading concentration [M]", 2, 0, kMolarityRange),
         RadioButton(863, "ideally sedimenting cosolute", 3, 0, true),
         InhomogeneousSolventEdit(864, "apparent s [S]", 4, 0, kSValueRange),
         InhomogeneousSolventEdit(865, "apparent D [1e-7 cm^2/sec]", 5, 0, kDiffusionRange),
         RadioButton(847, "nonideal cosolute", 6, 0),
         PathField(848, "", 7, 0),
         PathField(849, "", 8, 0),
         RadioButton(850, "CsCl at 25C", 9, 0),
         InhomogeneousSolventEdit(851, "radial grid size", 10, 0, kLammGridSizeRange),
         CheckBox(852, "plot cosolute data", 11, 0),
         CheckBox(853, "save cosolute data in ", 12, 0),
         PathField(854, "density(c) coefficients [g/ml], (c in [M])", 13, 0),
         PathField(855, "viscosity(c) coefficients [Poise], (c in [M])", 14, 0),
         CheckBox(856, "add H2O compressibility", 15, 0),
         CheckBox(858, "Load New Nonideal D(c) File", 7, 1),
         CheckBox(859, "Load New Nonideal s(c) File", 8, 1),
         CheckBox(860, "Load New DENSITY(c) File", 13, 1),
         CheckBox(861, "Load New VISCOSITY(c) File", 14, 1),
         PathField(862, "", 12, 1)});
    AddOkCancel(c);
    // Runs once the list is complete. A new bound control has to be added above this call and its
    // id to kSolventOrder, at the place its field is to have in the record.
    AssignTransferSlots(c, kSolventOrder, kInhomogeneousSolventDialogName);
    return d;
}

// Sizes the record from the same list that numbers the slots, so each listed id has a field.
platform::Transfer EmptyDensgradTransfer() {
    platform::Transfer record;
    record.fields.resize(std::size(kSolventOrder));
    return record;
}

// The record needs its full size first, as at() throws on a shorter one.
platform::TransferField& DensgradField(platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(InhomogeneousSolventSlot(id)));
}

const platform::TransferField& DensgradField(const platform::Transfer& record, int id) {
    return record.fields.at(static_cast<std::size_t>(InhomogeneousSolventSlot(id)));
}
