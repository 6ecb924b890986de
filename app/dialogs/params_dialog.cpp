#include "app/dialogs/params_dialog.h"

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/dls_floated_pairs.h"
#include "app/dialogs/entry_refusal.h"
#include "app/dialogs/nonideal_multiple_dialog.h"
#include "app/dialogs/params_field_contents.h"
#include "app/dialogs/params_resource.h"
#include "app/dialogs/template_controls.h"
#include "app/dialogs/variant_params_dialogs.h"
#include "data/data_set.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

std::uint8_t bParamsDialogAccepted = 0;

namespace {

using platform::ControlTemplate;
using platform::Ctl;
using platform::DialogTemplate;

// Controls of the four species columns: the present box, the three floated
// boxes and the three edit fields of species 1 start at 401, each later
// species 7 further on.
constexpr int kSpeciesStride = 7;
constexpr int kFirstSpeciesControl = 401;
constexpr int kLastSpeciesControl = 428;

ControlTemplate ParamsEdit(int id, std::string label, int row, int col) {
    return EditField(id, std::move(label), row, col, kParamsEditChars);
}

// The index of a control in dialog.controls (a logic error when there is
// none).
std::size_t ControlIndex(const DialogTemplate& dialog, int id) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].id == id) {
            return i;
        }
    }
    throw std::logic_error("the parameter dialog has no control " + std::to_string(id));
}

// The index in dialog.controls of the box's group control.
std::size_t BoxIndex(const DialogTemplate& dialog, ParamsBox box) {
    int groups = 0;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].kind == Ctl::Group && groups++ == static_cast<int>(box)) {
            return i;
        }
    }
    throw std::logic_error("the parameter dialog has no box " +
                           std::to_string(static_cast<int>(box)));
}

}  // namespace

ControlTemplate& ParamsControl(DialogTemplate& dialog, int id) {
    return dialog.controls[ControlIndex(dialog, id)];
}

void ShowInParamsBox(DialogTemplate& dialog, ParamsBox box, int id, std::string label, int row,
                     int col) {
    const std::size_t at = ControlIndex(dialog, id);
    ControlTemplate& control = dialog.controls[at];
    control.hidden = false;
    control.disabled = false;
    control.text = std::move(label);
    control.row = row;
    control.col = col;
    const std::size_t target = BoxIndex(dialog, box);
    if (platform::controlGroups(dialog)[at] == static_cast<int>(target)) {
        return;
    }
    auto& c = dialog.controls;
    // Each bound control keeps the field it has before the first move, or
    // the moved values would land in the controls after it (a discrete s in
    // the meniscus).
    int slot = 0;
    for (ControlTemplate& t : c) {
        if (t.bound && t.transferSlot < 0) {
            t.transferSlot = slot;
        }
        slot += t.bound ? 1 : 0;
    }
    ControlTemplate moved = c[at];
    if (moved.endsGroup && at > 0 && c[at - 1].kind != Ctl::Group) {
        c[at - 1].endsGroup = true;
    }
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(at));
    moved.groupStart = false;
    if (moved.kind == Ctl::Radio) {
        moved.kind = Ctl::Check;
    }
    // After the last control of the box, taking over its end.
    const std::vector<int> groups = platform::controlGroups(dialog);
    const std::size_t boxAt = BoxIndex(dialog, box);
    std::size_t last = boxAt;
    for (std::size_t i = boxAt + 1; i < c.size(); ++i) {
        if (groups[i] == static_cast<int>(boxAt)) {
            last = i;
        }
    }
    moved.endsGroup = last == boxAt || c[last].endsGroup;
    c[last].endsGroup = false;
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(last + 1), moved);
}

// The standard layout: the species box (present boxes on top, then per
// species a floated box beside each of its three fields), the initial
// distribution and the noise below it, the boundary box and the solver box
// (which shows the Lamm options and is not read back), and the local/global
// choices of the global fits, hidden in the models built so far.
DialogTemplate StandardParamsDialog(int resource, std::string title, const char* mOrDLabel) {
    DialogTemplate dialog{.id = resource, .title = std::move(title), .controls = {}};
    auto& c = dialog.controls;
    c.push_back({.kind = Ctl::Static,
                 .text = "A checked box beside a value floats it in the fit.",
                 .bound = false});
    // The species box takes a row of its own, across the columns of the
    // boundary and solver boxes below it: neither widens the other, and the
    // dialog stays narrower than a 1024-pixel screen.
    c.push_back(GroupBox("Species", -1, -1));
    const char* const rowLabels[] = {"c", mOrDLabel, "s"};
    for (int s = 0; s < 4; ++s) {
        const int base = kFirstSpeciesControl + kSpeciesStride * s;
        const std::string name = s == 3 ? "Comp. 4/Buffer" : "species " + std::to_string(s + 1);
        c.push_back(CheckBox(base, name, 0, 2 * s));
        for (int r = 0; r < 3; ++r) {
            c.push_back(CheckBox(base + 1 + r, rowLabels[r], r + 1, 2 * s));
        }
        for (int r = 0; r < 3; ++r) {
            c.push_back(ParamsEdit(base + 4 + r, "", r + 1, 2 * s + 1));
        }
    }
    c.back().endsGroup = true;
    // The initial distribution is chosen elsewhere; the command neither fills
    // nor reads these two.
    c.push_back(RadioButton(429, "Experimental Initial Distribution", 9, 0, true));
    c.push_back(RadioButton(430, "Constant Initial Distribution", 9, 1));
    c[c.size() - 2].hidden = c.back().hidden = true;
    c.push_back(CheckBox(431, "fit time-invariant noise", 2, 0));
    c.push_back(CheckBox(455, "fit radially invariant noise", 3, 0));
    AddGroup(c, "Boundaries", 4, 0,
             {CheckBox(432, "baseline", 0, 0), ParamsEdit(433, "", 0, 1),
              CheckBox(434, "meniscus (cm)", 1, 0), ParamsEdit(435, "", 1, 1),
              CheckBox(436, "bottom (cm)", 2, 0), ParamsEdit(437, "", 2, 1)});
    const std::size_t firstSolverControl = c.size() + 1;
    AddGroup(
        c, "Lamm equation solutions (Lamm options)", 4, 1,
        {ParamsEdit(438, "Tolerance (%)", 0, 0), ParamsEdit(439, "Grid Size", 1, 0),
         ParamsEdit(440, "max dc/c (or dt)", 2, 0),
         RadioButton(441, "Claverie Simulations", 0, 1, true), CheckBox(442, "auto method", 1, 1),
         ParamsEdit(443, "s of the moving grid", 3, 0), RadioButton(444, "move hat", 2, 1),
         CheckBox(445, "auto s hat", 3, 1), CheckBox(446, "fixed dt", 4, 1)});
    for (std::size_t i = firstSolverControl; i < c.size(); ++i) {
        c[i].disabled = true;
    }
    const char* const localChoices[] = {"baseline", "bottom", "meniscus", "conc"};
    for (int k = 0; k < 4; ++k) {
        const std::string what = localChoices[k];
        c.push_back(RadioButton(447 + 2 * k, what + " local", 10 + k, 0, true));
        c.push_back(RadioButton(448 + 2 * k, what + " global", 10 + k, 1));
        c[c.size() - 2].hidden = c.back().hidden = true;
    }
    AddOkCancel(c);
    return dialog;
}

namespace {

// The discrete species of a zone-loaded sample: species 4 gives way to the
// lamella width (its s field and floated box); by M (316) the solver box
// offers the inverted band instead of the fixed time step.
DialogTemplate ZoneParamsDialog(int resource) {
    DialogTemplate dialog = StandardParamsDialog(resource, ParamsResourceForModel().title,
                                                 resource == 316 ? "MW" : "D");
    for (int id = 422; id <= 427; ++id) {
        ParamsControl(dialog, id).hidden = true;
    }
    ParamsControl(dialog, 425).hidden = false;
    ParamsControl(dialog, 425).text = "fit lamella";
    ParamsControl(dialog, 428).text = "lamella (cm)";
    ControlTemplate& fixedDt = ParamsControl(dialog, 446);
    if (resource == 316) {
        fixedDt.text = "invert band (buffer lamella over sample)";
        fixedDt.disabled = false;
    } else {
        fixedDt.hidden = true;
    }
    return dialog;
}

// Electrophoresis of discrete species, by D (322) or by M (306): each
// species' drift velocity v (um/s) in the place of its s; the column length
// in the place of the bottom, as the record holds them.
void ShowDriftInColumn(DialogTemplate& dialog) {
    for (int s = 0; s < 4; ++s) {
        ControlTemplate& row = ParamsControl(dialog, 404 + kSpeciesStride * s);
        if (row.text == "s") {
            row.text = "v";
        }
    }
    ParamsControl(dialog, 436).text = "column length (cm)";
}

// Light-scattering records hold log10 lag times where scans hold radii: the
// meniscus and bottom fields show the first and last lag time of the
// measured range, which no fit moves and no typing changes (the fitted
// window is set by the fitting limits, as for scans). Their floated boxes
// give way to labels that name what the fields hold; the boxes keep their
// fields of the record in rows of their own below the shown ones.
void ShowLagTimeRange(DialogTemplate& dialog) {
    ParamsControl(dialog, 435).readOnly = true;
    ParamsControl(dialog, 437).readOnly = true;
    int hiddenRow = 10;
    const std::pair<const char*, const char*> labels[] = {{"meniscus (cm)", kFirstLagTimeLabel},
                                                          {"bottom (cm)", kLastLagTimeLabel}};
    auto& c = dialog.controls;
    for (std::size_t i = 0; i < c.size(); ++i) {
        for (const auto& [radius, lagTime] : labels) {
            if (c[i].kind != Ctl::Check || c[i].text != radius) {
                continue;
            }
            const ControlTemplate label = StaticLabel(lagTime, c[i].row, c[i].col);
            c[i].hidden = true;
            c[i].row = hiddenRow++;
            c[i].col = 0;
            c.insert(c.begin() + static_cast<std::ptrdiff_t>(i + 1), label);
            break;
        }
    }
}

}  // namespace

DialogTemplate ContinuousParamsDialog(int resource, std::string title, const char* unit) {
    DialogTemplate dialog = StandardParamsDialog(resource, std::move(title), "");
    // The hidden fields keep rows of their own below the shown ones.
    constexpr int kHiddenRows = 10;
    for (int id = kFirstSpeciesControl; id <= kLastSpeciesControl; ++id) {
        ControlTemplate& control = ParamsControl(dialog, id);
        control.hidden = true;
        control.row = kHiddenRows + id - kFirstSpeciesControl;
        control.col = 0;
    }
    dialog.controls[1].text = "Distribution";
    const std::string u = unit;
    const struct {
        int id;
        std::string label;
        int row, col;
    } shown[] = {
        {406, u + " min", 0, 0},        {407, u + " max", 0, 1},
        {405, "resolution", 0, 2},      {413, "confidence level (F-ratio)", 1, 0},
        {424, "log spaced grid", 1, 1}, {419, "frictional ratio f/f0", 2, 0},
        {416, "fit f/f0", 2, 1},        {427, "hydration (g/g)", 2, 2},
        {420, "vbar (ml/g)", 3, 0},     {421, "density (g/ml)", 3, 1},
        {426, "viscosity (P)", 3, 2},
    };
    for (const auto& s : shown) {
        ControlTemplate& control = ParamsControl(dialog, s.id);
        control.hidden = false;
        control.text = s.label;
        control.row = s.row;
        control.col = s.col;
    }
    return dialog;
}

namespace {

// The distributions of a zone-loaded sample (326 c(s), 327 ls-g*(s)): the
// lamella width and its floated box in species 4's s field and box (428,
// 425) below the distribution's fields.
DialogTemplate ZoneDistributionParamsDialog(int resource) {
    DialogTemplate dialog = ContinuousParamsDialog(resource, ParamsResourceForModel().title, "s");
    const struct {
        int id;
        const char* label;
        int col;
    } lamella[] = {{428, "lamella (cm)", 0}, {425, "fit lamella", 1}};
    for (const auto& l : lamella) {
        ControlTemplate& control = ParamsControl(dialog, l.id);
        control.hidden = false;
        control.text = l.label;
        control.row = 4;
        control.col = l.col;
    }
    return dialog;
}

// The distributions of electrophoresis over the drift velocity v (um/s):
// ls-g*(v) (323) and c(v) (328), neither with a frictional ratio or
// hydration; c(v) shows its constant D, fitted or not, where the others show
// the partial specific volume (slot 3).
DialogTemplate DriftDistributionParamsDialog(int resource) {
    DialogTemplate dialog =
        ContinuousParamsDialog(resource, ParamsResourceForModel().title, "v (um/s)");
    for (int id : {419, 416, 427}) {
        ParamsControl(dialog, id).hidden = true;
    }
    if (resource == 328) {
        ParamsControl(dialog, 420).text = "D (1e-7 cm^2/s)";
        ControlTemplate& fitD = ParamsControl(dialog, 417);
        fitD.hidden = false;
        fitD.text = "fit D";
        fitD.row = 2;
        fitD.col = 0;
    } else {
        ParamsControl(dialog, 420).hidden = true;
    }
    return dialog;
}

// The resource of the selected model (the command's table of model tests);
// the van Holde-Weischet transform alone has no dialog.
int ParamsResource() {
    if (bLsgAreaExtrapolation) {
        return 324;
    }
    if (bModelContinuous && bModelVanHoldeWeischet) {
        return 0;
    }
    return ParamsResourceForModel().resource;
}

bool Refuse(const char* text, const char* caption) {
    platform::messageBox(text, caption, {.owner = platform::Owner::TopDialog});
    return false;
}

}  // namespace

int ParamsField(int controlId) {
    if (controlId >= kFirstSpeciesControl && controlId <= 431) {
        return controlId - kFirstSpeciesControl;
    }
    if (controlId == 455) {
        return 31;
    }
    if (controlId >= 432 && controlId <= 454) {
        return controlId - 432 + 32;
    }
    throw std::out_of_range("no parameter dialog control " + std::to_string(controlId));
}

std::string& ParamsText(platform::Transfer& record, int controlId) {
    return record.fields.at(ParamsField(controlId)).text;
}
const std::string& ParamsText(const platform::Transfer& record, int controlId) {
    return record.fields.at(ParamsField(controlId)).text;
}
bool& ParamsState(platform::Transfer& record, int controlId) {
    return record.fields.at(ParamsField(controlId)).checked;
}
bool ParamsState(const platform::Transfer& record, int controlId) {
    return record.fields.at(ParamsField(controlId)).checked;
}

void InitParamsBoxTransfer(platform::Transfer& record) {
    record.fields.assign(kParamsFields, {});
    for (int s = 0; s < 4; ++s) {
        const int base = kFirstSpeciesControl + kSpeciesStride * s;
        ParamsState(record, base) = true;
        ParamsState(record, base + 1) = true;
        ParamsState(record, base + 3) = true;
    }
    for (int id : {430, 431, 441}) {
        ParamsState(record, id) = true;
    }
}

namespace {

std::optional<platform::DialogTemplate> ParamsDialogLayout() {
    const int resource = ParamsResource();
    if (resource != 0 && resource == VariantParamsResource()) {
        return VariantParamsDialog(resource);
    }
    switch (resource) {
        case 306:
        case 574:
            return StandardParamsDialog(resource, ParamsResourceForModel().title, "MW");
        case 573:
            return StandardParamsDialog(resource, ParamsResourceForModel().title, "D");
        case 400: {
            DialogTemplate dialog =
                StandardParamsDialog(resource, ParamsResourceForModel().title, "D");
            ControlTemplate& option = ParamsControl(dialog, kNonidealComponentBox);
            option.kind = Ctl::Check;
            option.text = "c1 nonideal";
            option.hidden = false;
            return dialog;
        }
        case 316:
        case 317:
            return ZoneParamsDialog(resource);
        case 322:
            return StandardParamsDialog(resource, ParamsResourceForModel().title, "D");
        case 339:
        case 891:
            return DlsDiscreteParamsDialog(resource);
        case 320:
            return ContinuousParamsDialog(resource, ParamsResourceForModel().title, "s");
        case 326:
        case 327:
            return ZoneDistributionParamsDialog(resource);
        case 323:
        case 328:
            return DriftDistributionParamsDialog(resource);
        case 324:
            return GsExtrapolationParamsDialog(ContinuousParamsDialog(resource, "", "s"));
        case 311:
            return ContinuousParamsDialog(resource, ParamsResourceForModel().title, "M");
        case 333:
        case 334:
        case 335:
            return DlsParamsDialog(resource);
        case 307:
        case 308:
        case 309:
        case 310:
        case 330:
        case 331:
        case 325:
        case 318:
            return AssociationParamsDialog(resource);
        case 892:
            return NonidealMultipleParamsDialog();
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<platform::DialogTemplate> ParamsDialogForModel() {
    std::optional<platform::DialogTemplate> dialog = ParamsDialogLayout();
    if (!dialog) {
        return dialog;
    }
    if (bModelDiscreteSpecies && bModelElectrophoresis) {
        ShowDriftInColumn(*dialog);
    }
    if (bDlsData) {
        ShowLagTimeRange(*dialog);
    }
    if (dialog->id == 573 || dialog->id == 574) {
        // With the buffer mismatch on, species 4's column is the buffer: its
        // signal (of either sign), its Mb or D and its s.
        const std::pair<int, PhysicalRange> buffer[] = {
            {426, kSignalRange}, {427, {0.0, kMolarMassRange.high}}, {428, kSValueRange}};
        for (const auto& [id, range] : buffer) {
            ParamsControl(*dialog, id).content = NumberContent(range);
        }
    }
    DeclareParamsFields(*dialog);
    return dialog;
}

bool ParamsBoxCanClose(const platform::Transfer& record) {
    FloatedPairs pairs{};
    for (std::size_t s = 0; s < pairs.size(); ++s) {
        const int mOrD = 403 + kSpeciesStride * static_cast<int>(s);
        pairs[s] = ParamsState(record, mOrD) && ParamsState(record, mOrD + 1);
    }
    if (const std::string refusal = DlsFloatedPairsRefusal(pairs); !refusal.empty()) {
        return Refuse(refusal.c_str(), kFloatedPairsCaption);
    }
    if (bModelContinuous && bModelContiSInvariantD &&
        !(std::strtod(ParamsText(record, 419).c_str(), nullptr) > 0)) {
        return Refuse("diffusion coefficient must be positive", "Parameter Error");
    }
    // The reacting system divides its loading signals by the extinction
    // coefficients (species 4's concentration and M-or-D fields).
    if ((bModelHeteroAB || bModelSedEq[1]) &&
        !(std::strtod(ParamsText(record, 426).c_str(), nullptr) > 0 &&
          std::strtod(ParamsText(record, 427).c_str(), nullptr) > 0)) {
        return Refuse("extinction coefficients must be positive", "Parameter Error");
    }
    return true;
}
