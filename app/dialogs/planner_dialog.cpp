#include "app/dialogs/planner_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/field_text.h"
#include "app/dialogs/template_controls.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "equilibrium/planner_params.h"
#include "numerics/physical_ranges.h"
#include "state/solution_params.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// An edit field of a number within the range, counted only while the
// button onlyWith is checked when one is given.
ControlTemplate PlannerEdit(int id, std::string label, int row, int col, const PhysicalRange& range,
                            int onlyWith = -1) {
    ControlTemplate edit = NumberEdit(EditField(id, std::move(label), row, col, 14), range);
    edit.content.onlyWith = onlyWith;
    return edit;
}

// A meniscus (cm) or a filling volume (ul) that the bottom turns into one:
// above 0, up to beyond any cell's volume. A starting step of 0 loads the
// cell uniformly. The target rmsd is a fraction of the loading signal above
// 0; the overconcentration at the bottom a ratio from none upwards.
constexpr PhysicalRange kMeniscusOrVolume{0.0, 1e4, false};
// The speed of an initial equilibrium: 0 for none, else a rotor's speed.
constexpr PhysicalRange kInitialRpm{0.0, kRotorSpeedRange.high};
constexpr PhysicalRange kStepRadius{0.0, kRadiusRange.high};
constexpr PhysicalRange kTargetRmsd{0.0, 1.0, false};
constexpr PhysicalRange kOverconcentration{0.0, 1e6};
// Longest overspeed programme (h), and the counts of parameters (one for a
// programme of one segment) and repeats.
constexpr PhysicalRange kProgrammeHours{0.0, 10000.0};
constexpr PhysicalRange kParameterCount{1.0, kPlannerMaxCount};
constexpr PhysicalRange kRepeatCount{1.0, kPlannerMaxCount};

// Controls of the resource that take no part: hidden, disabled, unbound.
ControlTemplate Unused(Ctl kind, int id, std::string text) {
    return {.id = id,
            .kind = kind,
            .text = std::move(text),
            .hidden = true,
            .disabled = true,
            .bound = false};
}

int PlannerFieldIndex(int controlId) {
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

float PlannerFieldNumber(const platform::Transfer& r, int id) {
    return static_cast<float>(std::atof(TimeToEqField(r, id).text.c_str()));
}

bool Checked(const platform::Transfer& r, int id) {
    return TimeToEqField(r, id).checked;
}

// The entries that hold a parameter as it is, in the format each shows it
// in, and the check boxes that hold a switch as it is. The speed of an
// initial equilibrium, the viscosity (poise on screen), the overspeed time
// (h on screen), the counts and the choices between s and f/f0 are read and
// shown on their own.
using Params = TimeToEqParamsRecord;
struct PlainNumber {
    int id;
    float Params::*value;
    const char* format;
};
constexpr PlainNumber kPlainNumbers[] = {
    {628, &Params::bottom, "%.3f"},      {627, &Params::meniscus, "%.3f"},
    {616, &Params::rightLimit, "%.3f"},  {407, &Params::initialStepRadius, "%.3f"},
    {639, &Params::finalRpm, "%.0f"},    {421, &Params::historyDuration, "%.0f"},
    {629, &Params::temperature, "%.0f"}, {834, &Params::density, "%.6f"},
    {412, &Params::s1, "%.3f"},          {428, &Params::m1, "%.0f"},
    {426, &Params::vbar, "%.3f"},        {413, &Params::ff0_1, "%.2f"},
    {406, &Params::fraction2, "%.2f"},   {405, &Params::s2, "%.3f"},
    {414, &Params::m2, "%.0f"},          {420, &Params::vbar2, "%.3f"},
    {427, &Params::ff0_2, "%.2f"},       {614, &Params::maxOverConc, "%.2f"},
    {617, &Params::targetRmsd, "%.4f"},
};
struct PlainSwitch {
    int id;
    std::uint8_t Params::*on;
};
constexpr PlainSwitch kPlainSwitches[] = {
    {924, &Params::continueHistory},    {615, &Params::secondSpecies},
    {626, &Params::exponentialProfile}, {623, &Params::saveScans},
    {833, &Params::saveEquMethod},      {640, &Params::runSpeedFile},
};

// Least depth of solution (cm) between meniscus and bottom.
constexpr float kLeastColumn = 0.05f;
// Least room (cm) between the meniscus and the right limit.
constexpr float kLeastWindow = 0.03f;

}  // namespace

platform::DialogTemplate TimeToEqDialog() {
    platform::DialogTemplate d{.id = kTimeToEqDialogId,
                               .title = "Parameters For Optimizing Time To Equilibrium",
                               .controls = {}};
    auto& c = d.controls;
    AddGroup(c, "Solution Column", 0, 0,
             {PlannerEdit(628, "bottom (cm)", 0, 0, kRadiusRange),
              PlannerEdit(627, "meniscus (cm) or volume (ul) (12 mm CP)", 1, 0, kMeniscusOrVolume),
              PlannerEdit(407, "initial step (cm) ", 2, 0, kStepRadius),
              StaticLabel("or 0 for uniform loading", 3, 0)});
    AddGroup(c, "Run Parameters", 1, 0,
             {RadioButton(832, "initial EQ at (rpm)", 0, 0, true),
              PlannerEdit(612, "", 0, 1, kInitialRpm, 832),
              RadioButton(924, "continue current rpm(t) history", 1, 0),
              PlannerEdit(421, "up to [sec]", 2, 0, kDurationRange),
              PlannerEdit(639, "final EQ (rpm)", 3, 0, kRotorSpeedRange)});
    AddGroup(c, "Solvent", 2, 0,
             {PlannerEdit(629, "temperature (C)", 0, 0, kTemperatureRange),
              PlannerEdit(834, "density (g/ml)", 1, 0, kDensityRange),
              PlannerEdit(835, "viscosity (P)", 2, 0, kViscosityPoiseRange)});
    ControlTemplate vbar2 = PlannerEdit(420, "vbar (ml/g)", 7, 0, kVbarRange);
    vbar2.disabled = true;
    AddGroup(
        c, "Sedimentation Parameters", 0, 1,
        {RadioButton(621, "use s (S)", 0, 0, true), PlannerEdit(412, "", 0, 1, kSValueRange, 621),
         PlannerEdit(428, "molar mass (Da)", 1, 0, kMolarMassRange),
         PlannerEdit(426, "vbar (ml/g)", 2, 0, kVbarRange), RadioButton(620, "use ff0", 3, 0),
         PlannerEdit(413, "", 3, 1, kFrictionalRatioRange, 620),
         CheckBox(615, "with 2nd species, fraction", 4, 0),
         PlannerEdit(406, "", 4, 1, kFractionRange, 615),
         RadioButton(624, "use s2 (S)", 5, 0, true), PlannerEdit(405, "", 5, 1, kSValueRange, 624),
         PlannerEdit(414, "molar mass (Da)", 6, 0, kMolarMassRange, 615), vbar2,
         RadioButton(625, "use ff02", 8, 0),
         PlannerEdit(427, "", 8, 1, kFrictionalRatioRange, 625)});
    AddGroup(c, "EQ Criteria", 1, 1,
             {PlannerEdit(616, "consider up to right fitting limit at (cm)", 0, 0, kRadiusRange),
              PlannerEdit(617, "target rmsd/loading signal", 1, 0, kTargetRmsd)});
    AddGroup(c, "Optimization Parameters", 2, 1,
             {PlannerEdit(614, "max overconc at bottom", 0, 0, kOverconcentration),
              PlannerEdit(643, "overspeed time (h)", 1, 0, kProgrammeHours),
              PlannerEdit(619, "# of parameters", 2, 0, kParameterCount),
              CheckBox(626, "exponential parameterization", 3, 0),
              PlannerEdit(618, "# of repeats", 4, 0, kRepeatCount),
              CheckBox(623, "save scan files for best prediction", 5, 0),
              CheckBox(833, "save in ZOV EQ Methods format", 6, 0),
              CheckBox(640, "just run a rotor speed params file", 7, 0)});
    c.push_back(Unused(Ctl::Check, 613, "shut off back-diffusion"));
    c.push_back(Unused(Ctl::Check, 622, "automatic finite element algorithm"));
    c.push_back(Unused(Ctl::Check, 630, "Experimental Initial Distribution"));
    c.push_back(Unused(Ctl::Check, 641, "dynamically truncate grid"));
    c.push_back(Unused(Ctl::Edit, 419, ""));
    AddOkCancel(c);
    return d;
}

platform::TransferField& TimeToEqField(platform::Transfer& record, int controlId) {
    return record.fields.at(PlannerFieldIndex(controlId));
}

const platform::TransferField& TimeToEqField(const platform::Transfer& record, int controlId) {
    return record.fields.at(PlannerFieldIndex(controlId));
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
    for (const PlainNumber& n : kPlainNumbers) {
        text(n.id, n.format, p.*n.value);
    }
    for (const PlainSwitch& s : kPlainSwitches) {
        check(s.id, p.*s.on != 0);
    }
    text(612, "%.0f", p.initialRpm);
    text(835, "%.6f", p.viscosity * 10);
    text(643, "%.2f", p.programmeDuration / 3600);
    check(832, !p.continueHistory);
    check(621, !p.useFf0_1);
    check(620, p.useFf0_1);
    check(624, !p.useFf0_2);
    check(625, p.useFf0_2);
    TimeToEqField(r, 619).text = std::to_string(p.profileParamCount);
    TimeToEqField(r, 618).text = std::to_string(p.repeats);
}

std::string TimeToEQPBoxProblem(const platform::Transfer& r) {
    const float bottom = PlannerFieldNumber(r, 628);
    float meniscus = PlannerFieldNumber(r, 627);
    if (meniscus > bottom) {
        meniscus = MeniscusFromVolume(meniscus, bottom);
        if (meniscus < 0) {
            return "Invalid Entry: the volume does not fit above the bottom";
        }
    }
    if (!(meniscus <= bottom - kLeastColumn)) {
        return "Invalid Entry: the meniscus must lie at least 0.05 cm inside the bottom";
    }
    if (!(PlannerFieldNumber(r, 616) > meniscus + kLeastWindow)) {
        return "Invalid Entry: the right fitting limit must lie beyond meniscus + 0.03 cm";
    }
    const float step = PlannerFieldNumber(r, 407);
    if (step != 0 && !(step > meniscus && step < bottom)) {
        return "Invalid Entry: the initial step must lie between meniscus and bottom, or be 0";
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

void ReadTimeToEQPBoxTransfer(const platform::Transfer& r, const platform::Transfer& opened,
                              TimeToEqParamsRecord& p) {
    // An entry that reads as the dialog opened with it keeps the value held
    // exactly, which its text shows rounded.
    const auto typed = [&](int id) {
        return TimeToEqField(r, id).text != TimeToEqField(opened, id).text;
    };
    for (const PlainNumber& n : kPlainNumbers) {
        if (typed(n.id)) {
            p.*n.value = PlannerFieldNumber(r, n.id);
        }
    }
    for (const PlainSwitch& s : kPlainSwitches) {
        p.*s.on = Checked(r, s.id);
    }
    if (p.meniscus > p.bottom) {
        p.meniscus = MeniscusFromVolume(p.meniscus, p.bottom);
    }
    if (typed(835)) {
        p.viscosity = PlannerFieldNumber(r, 835) * 0.1f;
    }
    if (Checked(r, 832)) {
        p.continueHistory = 0;
        if (typed(612)) {
            p.initialRpm = PlannerFieldNumber(r, 612);
        }
    }
    p.useFf0_1 = !Checked(r, 621);
    p.useFf0_2 = !Checked(r, 624);
    if (typed(643)) {
        p.programmeDuration = PlannerFieldNumber(r, 643) * 3600;
    }
    if (typed(619)) {
        SetProfileParamCount(p, static_cast<int>(std::floor(PlannerFieldNumber(r, 619))));
    }
    if (typed(618)) {
        p.repeats = static_cast<int>(std::floor(PlannerFieldNumber(r, 618)));
    }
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
    // The dialog opens with s and f/f0 as they follow from M, vbar and the
    // one of the two chosen, as its OK would make them, not as last held.
    TimeToEqParamsRecord shown = p;
    DerivePlannerHydrodynamics(shown);
    FillTimeToEQPBoxTransfer(shown, record);
    const platform::Transfer opened = record;
    if (RunCheckedDialog(TimeToEqDialog(), record, TimeToEQPBoxCanClose) != platform::IdOk) {
        return false;
    }
    ReadTimeToEQPBoxTransfer(record, opened, shown);
    DerivePlannerHydrodynamics(shown);
    p = std::move(shown);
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
