#include "app/dialogs/planner_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/dialogs/field_text.h"
#include "app/dialogs/template_controls.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "equilibrium/planner_params.h"
#include "numerics/number_prompts.h"
#include "state/solution_params.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

ControlTemplate Edit(int id, std::string label, int row, int col, bool disabled = false) {
    return {.id = id,
            .kind = Ctl::Edit,
            .text = std::move(label),
            .limit = 14,
            .disabled = disabled,
            .row = row,
            .col = col};
}

ControlTemplate Button(Ctl kind, int id, std::string text, int row, int col,
                       bool groupStart = false) {
    return {.id = id,
            .kind = kind,
            .text = std::move(text),
            .groupStart = groupStart,
            .row = row,
            .col = col};
}

// Controls of the resource that take no part: hidden, disabled, unbound.
ControlTemplate Unused(Ctl kind, int id, std::string text) {
    return {.id = id,
            .kind = kind,
            .text = std::move(text),
            .hidden = true,
            .disabled = true,
            .bound = false};
}

int FieldIndex(int controlId) {
    static const std::vector<int> order = [] {
        std::vector<int> ids;
        for (const ControlTemplate& c : TimeToEqDialog().controls) {
            if (c.bound) {
                ids.push_back(c.id);
            }
        }
        return ids;
    }();
    return TransferSlot(order, controlId, "planner dialog");
}

float Number(const platform::Transfer& r, int id) {
    return static_cast<float>(std::atof(TimeToEqField(r, id).text.c_str()));
}

bool Checked(const platform::Transfer& r, int id) {
    return TimeToEqField(r, id).checked;
}

// Entries that must be numbers; only the two s fields may be negative.
bool FormatsValid(const platform::Transfer& r) {
    for (int id : kTimeToEqControls) {
        const platform::TransferField& f = TimeToEqField(r, id);
        const bool isEdit = id != 832 && id != 621 && id != 620 && id != 615 && id != 624 &&
                            id != 625 && id != 626 && id != 924 && id != 623 && id != 833 &&
                            id != 640;
        if (!isEdit) {
            continue;
        }
        const bool anySign = id == 412 || id == 405;
        if (!(anySign ? IsNumber(f.text.c_str()) : IsNonNegativeNumber(f.text.c_str()))) {
            return false;
        }
    }
    return true;
}

// Least depth of solution (cm) between meniscus and bottom.
constexpr float kLeastColumn = 0.05f;
// Least room (cm) between the meniscus and the right limit.
constexpr float kLeastWindow = 0.03f;
// Longest overspeed programme (h) and highest final speed (rpm) taken.
constexpr float kLongestProgramme = 10000;

}  // namespace

platform::DialogTemplate TimeToEqDialog() {
    platform::DialogTemplate d{.id = kTimeToEqDialogId,
                               .title = "Parameters For Optimizing Time To Equilibrium",
                               .controls = {}};
    auto& c = d.controls;
    c.push_back(GroupBox("Solution Column", 0, 0));
    c.push_back(Edit(628, "bottom (cm)", 0, 0));
    c.push_back(Edit(627, "meniscus (cm) or volume (ul) (12 mm CP)", 1, 0));
    c.push_back(Edit(407, "initial step (cm) ", 2, 0));
    c.push_back(StaticLabel("or 0 for uniform loading", 3, 0));
    c.back().endsGroup = true;
    c.push_back(GroupBox("Run Parameters", 1, 0));
    c.push_back(Button(Ctl::Radio, 832, "iniital EQ at (rpm)", 0, 0, true));
    c.push_back(Edit(612, "", 0, 1));
    c.push_back(Button(Ctl::Radio, 924, "continue current rpm(t) history", 1, 0));
    c.push_back(Edit(421, "up to [sec]", 2, 0));
    c.push_back(Edit(639, "final EQ (rpm)", 3, 0));
    c.back().endsGroup = true;
    c.push_back(GroupBox("Solvent", 2, 0));
    c.push_back(Edit(629, "temperature (C)", 0, 0));
    c.push_back(Edit(834, "density (g/ml)", 1, 0));
    c.push_back(Edit(835, "viscosity (P)", 2, 0));
    c.back().endsGroup = true;
    c.push_back(GroupBox("Sedimentation Parameters", 0, 1));
    c.push_back(Button(Ctl::Radio, 621, "use s (S)", 0, 0, true));
    c.push_back(Edit(412, "", 0, 1));
    c.push_back(Edit(428, "molar mass (Da)", 1, 0));
    c.push_back(Edit(426, "vbar (ml/g)", 2, 0));
    c.push_back(Button(Ctl::Radio, 620, "use ff0", 3, 0));
    c.push_back(Edit(413, "", 3, 1));
    c.push_back(Button(Ctl::Check, 615, "with 2nd species, fraction", 4, 0));
    c.push_back(Edit(406, "", 4, 1));
    c.push_back(Button(Ctl::Radio, 624, "use s2 (S)", 5, 0, true));
    c.push_back(Edit(405, "", 5, 1));
    c.push_back(Edit(414, "molar mass (Da)", 6, 0));
    c.push_back(Edit(420, "vbar (ml/g)", 7, 0, true));
    c.push_back(Button(Ctl::Radio, 625, "use ff02", 8, 0));
    c.push_back(Edit(427, "", 8, 1));
    c.back().endsGroup = true;
    c.push_back(GroupBox("EQ Criteria", 1, 1));
    c.push_back(Edit(616, "consider up to right fitting limit at (cm)", 0, 0));
    c.push_back(Edit(617, "target rmsd/loading signal", 1, 0));
    c.back().endsGroup = true;
    c.push_back(GroupBox("Optimization Parameters", 2, 1));
    c.push_back(Edit(614, "max overconc at bottom", 0, 0));
    c.push_back(Edit(643, "overspeed time (h)", 1, 0));
    c.push_back(Edit(619, "# of parameters", 2, 0));
    c.push_back(Button(Ctl::Check, 626, "exponential parameterization", 3, 0));
    c.push_back(Edit(618, "# of repeats", 4, 0));
    c.push_back(Button(Ctl::Check, 623, "save scan files for best prediction", 5, 0));
    c.push_back(Button(Ctl::Check, 833, "save in ZOV EQ Methods format", 6, 0));
    c.push_back(Button(Ctl::Check, 640, "just run a rotor speed params file", 7, 0));
    c.back().endsGroup = true;
    c.push_back(Unused(Ctl::Check, 613, "shut off back-diffusion"));
    c.push_back(Unused(Ctl::Check, 622, "automatic finite element algorithm"));
    c.push_back(Unused(Ctl::Check, 630, "Experimental Initial Distribution"));
    c.push_back(Unused(Ctl::Check, 641, "dynamically truncate grid"));
    c.push_back(Unused(Ctl::Edit, 419, ""));
    c.push_back({.id = 1, .kind = Ctl::Ok, .text = "OK", .bound = false});
    c.push_back({.id = 2, .kind = Ctl::Cancel, .text = "Cancel", .bound = false});
    return d;
}

platform::TransferField& TimeToEqField(platform::Transfer& record, int controlId) {
    return record.fields.at(FieldIndex(controlId));
}

const platform::TransferField& TimeToEqField(const platform::Transfer& record, int controlId) {
    return record.fields.at(FieldIndex(controlId));
}

void ClearTimeToEQPBoxTransfer(platform::Transfer& record) {
    record.fields.assign(kTimeToEqFields, platform::TransferField{});
}

void FillTimeToEQPBoxTransfer(const TimeToEqParamsRecord& p, platform::Transfer& r) {
    ClearTimeToEQPBoxTransfer(r);
    const auto text = [&r](int id, const char* format, double value) {
        TimeToEqField(r, id).text = FieldText(format, value);
    };
    const auto check = [&r](int id, bool on) { TimeToEqField(r, id).checked = on; };
    text(628, "%.3f", p.bottom);
    text(627, "%.3f", p.meniscus);
    text(616, "%.3f", p.rightLimit);
    text(407, "%.3f", p.initialStepRadius);
    text(612, "%.0f", p.initialRpm);
    text(639, "%.0f", p.finalRpm);
    text(421, "%.0f", p.historyDuration);
    text(629, "%.0f", p.temperature);
    text(834, "%.6f", p.density);
    text(835, "%.6f", p.viscosity * 10);
    check(832, !p.continueHistory);
    text(412, "%.3f", p.s1);
    text(428, "%.0f", p.m1);
    text(426, "%.3f", p.vbar);
    text(413, "%.2f", p.ff0_1);
    check(621, !p.useFf0_1);
    check(620, p.useFf0_1);
    check(615, p.secondSpecies);
    text(406, "%.2f", p.fraction2);
    text(405, "%.3f", p.s2);
    text(414, "%.0f", p.m2);
    text(420, "%.3f", p.vbar2);
    text(427, "%.2f", p.ff0_2);
    check(624, !p.useFf0_2);
    check(625, p.useFf0_2);
    text(614, "%.2f", p.maxOverConc);
    text(617, "%.4f", p.targetRmsd);
    text(643, "%.2f", p.programmeDuration / 3600);
    TimeToEqField(r, 619).text = std::to_string(p.profileParamCount);
    check(626, p.exponentialProfile);
    TimeToEqField(r, 618).text = std::to_string(p.repeats);
    check(924, p.continueHistory);
    check(623, p.saveScans);
    check(833, p.saveEquMethod);
    check(640, p.runSpeedFile);
}

std::string TimeToEQPBoxProblem(const platform::Transfer& r) {
    if (!FormatsValid(r)) {
        return "Invalid Entry";
    }
    const float bottom = Number(r, 628);
    float meniscus = Number(r, 627);
    if (meniscus > bottom) {
        meniscus = MeniscusFromVolume(meniscus, bottom);
        if (meniscus < 0) {
            return "Invalid Entry: the volume does not fit above the bottom";
        }
    }
    if (!(meniscus <= bottom - kLeastColumn)) {
        return "Invalid Entry: the meniscus must lie at least 0.05 cm inside the bottom";
    }
    if (!(Number(r, 616) > meniscus + kLeastWindow)) {
        return "Invalid Entry: the right fitting limit must lie beyond meniscus + 0.03 cm";
    }
    const float step = Number(r, 407);
    if (step != 0 && !(step > meniscus && step < bottom)) {
        return "Invalid Entry: the initial step must lie between meniscus and bottom, or be 0";
    }
    if (!(Number(r, 639) > 0)) {
        return "Invalid Entry: the final speed must be above 0";
    }
    if (!(Number(r, 428) > 0) || (Checked(r, 615) && !(Number(r, 414) > 0))) {
        return "Invalid Entry: a molar mass must be above 0";
    }
    if ((Checked(r, 620) && !(Number(r, 413) > 0)) ||
        (Checked(r, 615) && Checked(r, 625) && !(Number(r, 427) > 0))) {
        return "Invalid Entry: f/f0 must be above 0";
    }
    if (!(Number(r, 617) > 0)) {
        return "Invalid Entry: the target rmsd must be above 0";
    }
    const float params = std::floor(Number(r, 619));
    if (params < 2 || params > kPlannerMaxCount) {
        return "Invalid Entry: the # of parameters must be 2 to 100";
    }
    const float repeats = std::floor(Number(r, 618));
    if (repeats < 1 || repeats > kPlannerMaxCount) {
        return "Invalid Entry: the # of repeats must be 1 to 100";
    }
    if (Number(r, 643) > kLongestProgramme) {
        return "Invalid Entry: the overspeed time must not exceed 10000 h";
    }
    return {};
}

bool TimeToEQPBoxCanClose(const platform::Transfer& record) {
    const std::string problem = TimeToEQPBoxProblem(record);
    if (problem.empty()) {
        return true;
    }
    platform::beep(platform::Icon::Information);
    platform::messageBox(problem, "Input Error", {.owner = platform::Owner::TopDialog});
    return false;
}

void ReadTimeToEQPBoxTransfer(const platform::Transfer& r, TimeToEqParamsRecord& p) {
    p.finalRpm = Number(r, 639);
    p.bottom = Number(r, 628);
    p.meniscus = Number(r, 627);
    if (p.meniscus > p.bottom) {
        p.meniscus = MeniscusFromVolume(p.meniscus, p.bottom);
    }
    p.historyDuration = Number(r, 421);
    p.rightLimit = Number(r, 616);
    p.initialStepRadius = Number(r, 407);
    p.temperature = Number(r, 629);
    p.density = Number(r, 834);
    p.viscosity = Number(r, 835) * 0.1f;
    p.continueHistory = Checked(r, 924);
    if (Checked(r, 832)) {
        p.continueHistory = 0;
        p.initialRpm = Number(r, 612);
    }
    p.s1 = Number(r, 412);
    p.m1 = Number(r, 428);
    p.vbar = Number(r, 426);
    p.ff0_1 = Number(r, 413);
    p.useFf0_1 = !Checked(r, 621);
    p.secondSpecies = Checked(r, 615);
    p.fraction2 = Number(r, 406);
    p.s2 = Number(r, 405);
    p.m2 = Number(r, 414);
    p.vbar2 = Number(r, 420);
    p.ff0_2 = Number(r, 427);
    p.useFf0_2 = !Checked(r, 624);
    p.maxOverConc = Number(r, 614);
    p.targetRmsd = Number(r, 617);
    p.programmeDuration = Number(r, 643) * 3600;
    SetProfileParamCount(p, static_cast<int>(std::floor(Number(r, 619))));
    p.exponentialProfile = Checked(r, 626);
    p.repeats = static_cast<int>(std::floor(Number(r, 618)));
    p.saveScans = Checked(r, 623);
    p.saveEquMethod = Checked(r, 833);
    p.runSpeedFile = Checked(r, 640);
    p.leftLimit = p.meniscus + 0.02f;
}

bool RunTimeToEqParamsDialog(TXLAWindow*, platform::Transfer& record) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    const SolutionParamsRecord& solution = SolutionParams;
    if (p.density == 0) {
        p.density = solution.fBufferDensity;
    }
    if (p.viscosity == 0) {
        p.viscosity = solution.fRelViscosity * 0.001002f;
    }
    if (p.vbar == 0) {
        p.vbar = solution.fVbar;
    }
    if (nScans == 0) {
        p.extrapolateData = 0;
    }
    p.vbar2 = p.vbar;
    FillTimeToEQPBoxTransfer(p, record);
    if (platform::runDialog(TimeToEqDialog(), record, TimeToEQPBoxCanClose) != platform::IdOk) {
        return false;
    }
    ReadTimeToEQPBoxTransfer(record, p);
    DerivePlannerHydrodynamics(p);
    for (int n = 1;; ++n) {
        char name[160];
        std::snprintf(name, sizeof name,
                      "backupoptimizedoverspeedsteps%d/optimizedoverspeedsteps%d.txt", n, n);
        const std::filesystem::path path = std::filesystem::path(szTempFolder) / name;
        if (!std::filesystem::exists(path)) {
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            break;
        }
    }
    SaveTimeToEqParams(p, szPlannerPrefsFile);
    return true;
}
