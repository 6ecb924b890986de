#include "app/dialogs/params_field_contents.h"

#include <array>
#include <string_view>

#include "app/dialogs/entry_refusal.h"
#include "app/dialogs/loading_fields.h"
#include "app/dialogs/template_controls.h"
#include "data/data_set.h"
#include "fitting/species_value_ranges.h"
#include "numerics/physical_ranges.h"
#include "state/model_flags.h"

namespace {

using platform::ControlTemplate;
using platform::FieldContent;
using platform::Holds;

struct Named {
    std::string_view name;
    PhysicalRange range;
};

// The fields by their whole name (a species field by its row, "c" of "c of
// species 1").
constexpr std::array kNamed = {
    // The species columns (their c as every loading, LoadingContent, their
    // MW, D and s as the species' own declaration, SpeciesRange) and the
    // boundaries.
    Named{"I", kConcentrationRange},
    Named{"I tot", kConcentrationRange},
    Named{"v", kDriftVelocityRange},
    Named{"Rh (nm)", kStokesRadiusRange},
    Named{"baseline", kSignalRange},
    Named{"meniscus (cm)", kRadiusRange},
    Named{"bottom (cm)", kRadiusRange},
    Named{"column length (cm)", kColumnLengthRange},
    Named{"lamella (cm)", kRadialWidthRange},
    // The solver's settings as the dialog shows them.
    Named{"Tolerance (%)", kToleranceRange},
    Named{"Grid Size", kLammGridSizeRange},
    Named{"max dc/c (or dt)", kMaxDcOverCRange},
    Named{"s of the moving grid", kSolverSValueRange},
    Named{"signal per mg/ml", kSignalPerConcRange},
    // The distributions' grids and solution constants.
    Named{"s min", kSValueRange},
    Named{"s max", kSValueRange},
    Named{"M min", kMolarMassGridRange},
    Named{"M max", kMolarMassGridRange},
    Named{"Mb min", kBuoyantMassRange},
    Named{"Mb max", kBuoyantMassRange},
    Named{"v (um/s) min", kDriftVelocityRange},
    Named{"v (um/s) max", kDriftVelocityRange},
    Named{"Rh (nm) min", kStokesRadiusGridRange},
    Named{"Rh (nm) max", kStokesRadiusGridRange},
    Named{"D (1e-7 cm^2/s) min", kDiffusionRange},
    Named{"D (1e-7 cm^2/s) max", kDiffusionRange},
    Named{"resolution", kGridPointsRange},
    Named{"gofs resolution", kGridPointsRange},
    Named{"vHW resolution", kGridPointsRange},
    Named{"f/f0 resolution", kGridPointsRange},
    Named{"#scans for g*(s)", kCountRange},
    Named{"confidence level (F-ratio)", kConfidenceLevelRange},
    Named{"vbar (ml/g)", kVbarRange},
    Named{"density (g/ml)", kDensityRange},
    Named{"viscosity (P)", kViscosityPoiseRange},
    Named{"frictional ratio f/f0", kFrictionalRatioRange},
    Named{"f/f0", kFrictionalRatioRange},
    Named{"second f/f0", kFrictionalRatioRange},
    Named{"f/f0 min", kFrictionalRatioRange},
    Named{"f/f0 max", kFrictionalRatioRange},
    Named{"hydration (g/g)", kHydrationRange},
    Named{"chain hydration (g/g)", kHydrationRange},
    Named{"D (1e-7 cm^2/s)", kSpeciesDiffusionRange},
    Named{"time window (min)", kTimeWindowRange},
    // The variants' own fields.
    Named{"s min of second f/f0 (S)", kSValueRange},
    Named{"s max of second f/f0 (S)", kSValueRange},
    Named{"s min (S)", kSValueRange},
    Named{"s max (S)", kSValueRange},
    Named{"M (Da)", kMolarMassRange},
    Named{"discrete M (Da)", kMolarMassRange},
    Named{"discrete s (S)", kSValueRange},
    // A molar mass or a diffusion coefficient, as the model reads it: above 0.
    Named{"discrete M or D", {0.0, kMolarMassRange.high, false}},
    Named{"discrete D (1e-7 cm^2/s)", kSpeciesDiffusionRange},
    Named{"ls-g*(s) for s >", kSValueRange},
    Named{"2d reg", kRegularizationWeightRange},
    Named{"Ks", kScalingPrefactorRange},
    Named{"bs", kScalingExponentRange},
    Named{"cross-section (nm^2)", kChainLengthRange},
    Named{"persistence length (nm)", kChainLengthRange},
    Named{"monomer mass (Da)", kMolarMassRange},
    Named{"mass per length", kMassPerLengthRange},
    Named{"mu1/q^2 = Dz (1e-7 cm^2/s)", kSpeciesDiffusionRange},
    Named{"mu2/q^4 (1e-14 cm^4/s^2)", kCumulantRange},
    Named{"mu3/q^6 (1e-21 cm^6/s^3)", kCumulantRange},
    // The association and nonideal models' slots.
    Named{"total conc.", kConcentrationRange},
    Named{"A signal", kConcentrationRange},
    Named{"B signal", kConcentrationRange},
    Named{"AB conc. (derived)", kConcentrationRange},
    Named{"ext. coeff. A", kExtinctionRange},
    Named{"ext. coeff. B", kExtinctionRange},
    Named{"D0", kSpeciesDiffusionRange},
    Named{"s0", kSValueRange},
};

// The slots of the association models by the end of their name ("monomer
// M", "dimer M (derived)", "AB s"); the logarithms of their constants by the
// start ("log10(Ka)", "non-ideality log10(ks)").
struct Suffix {
    std::string_view end;
    PhysicalRange range;
};
constexpr std::array kSuffixes = {
    Suffix{" M", kMolarMassRange},        Suffix{" M (derived)", kMolarMassRange},
    Suffix{" D", kSpeciesDiffusionRange}, Suffix{" D (derived)", kSpeciesDiffusionRange},
    Suffix{" s", kSValueRange},
};

// The row of a species field's name: "c" of "c of species 1".
std::string_view Row(std::string_view name) {
    return name.substr(0, name.find(" of "));
}

// The fields whose label names what they hold only for the Lamm equation
// models: the equilibrium exponential from s and D divides by the species'
// D, and the concentration-dependent solver of several nonideal species needs
// species 1's diffusion, while the Lamm equation of a discrete species solves
// D = 0 as a sharp boundary.
std::optional<FieldContent> ForDataAndModel(std::string_view name) {
    if ((bModelSedEq[0] || bModelNonidealMultiple) && name == "D") {
        return NumberContent(kSpeciesDiffusionRange);
    }
    return std::nullopt;
}

// The rows of a species column beside its loading that hold the values of
// the species the simulation reads: the values Generate, Run, Fit and a
// restored parameter file take.
std::optional<FieldContent> SpeciesRange(std::string_view name) {
    const struct {
        std::string_view row;
        SpeciesQuantity quantity;
        bool byMass;
    } rows[] = {{"MW", SpeciesQuantity::MassOrD, true},
                {"D", SpeciesQuantity::MassOrD, false},
                {"s", SpeciesQuantity::S, false}};
    for (const auto& r : rows) {
        if (name == r.row) {
            return NumberContent(SpeciesValueRange(r.quantity, r.byMass));
        }
    }
    return std::nullopt;
}

// The lag-time window of light-scattering records, as measured.
std::optional<FieldContent> LagTimeContent(std::string_view name) {
    if (name != kFirstLagTimeLabel && name != kLastLagTimeLabel) {
        return std::nullopt;
    }
    return NumberContent(kLogLagTimeRange);
}

std::optional<FieldContent> Lookup(std::string_view name) {
    if (name == "c" || name == "loading conc.") {
        return LoadingContent();
    }
    if (std::optional<FieldContent> here = ForDataAndModel(name)) {
        return here;
    }
    if (std::optional<FieldContent> lagTime = LagTimeContent(name)) {
        return lagTime;
    }
    if (std::optional<FieldContent> species = SpeciesRange(name)) {
        return species;
    }
    for (const Named& n : kNamed) {
        if (name == n.name) {
            return NumberContent(n.range);
        }
    }
    if (name.starts_with("log10") || name.find(" log10") != std::string_view::npos) {
        return NumberContent(kLogConstantRange);
    }
    for (const Suffix& s : kSuffixes) {
        if (name.ends_with(s.end)) {
            return NumberContent(s.range);
        }
    }
    return std::nullopt;
}

ControlTemplate* Control(platform::DialogTemplate& dialog, int id) {
    for (ControlTemplate& c : dialog.controls) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// The species columns: controls 401-428, seven to a species, the first of
// each its present box as the standard layout labels it.
constexpr int kParamsFieldContentsFirstSpeciesControl = 401;
constexpr int kParamsFieldContentsLastSpeciesControl = 428;
constexpr int kParamsFieldContentsSpeciesStride = 7;

int PresentBoxOf(platform::DialogTemplate& dialog, int id) {
    if (id < kParamsFieldContentsFirstSpeciesControl ||
        id > kParamsFieldContentsLastSpeciesControl) {
        return -1;
    }
    const int box =
        kParamsFieldContentsFirstSpeciesControl +
        kParamsFieldContentsSpeciesStride *
            ((id - kParamsFieldContentsFirstSpeciesControl) / kParamsFieldContentsSpeciesStride);
    const ControlTemplate* present = Control(dialog, box);
    const bool species =
        present && present->kind == platform::Ctl::Check && !present->hidden &&
        (present->text.starts_with("species ") || present->text == "Comp. 4/Buffer");
    return species ? box : -1;
}

void AddOrders(platform::DialogTemplate& dialog) {
    for (const ControlTemplate& low : dialog.controls) {
        if (low.kind != platform::Ctl::Edit || low.hidden) {
            continue;
        }
        std::string name = FieldName(dialog, low.id);
        const std::size_t min = name.find("min");
        if (min == std::string::npos) {
            continue;
        }
        name.replace(min, 3, "max");
        for (const ControlTemplate& high : dialog.controls) {
            if (high.kind == platform::Ctl::Edit && !high.hidden &&
                FieldName(dialog, high.id) == name) {
                dialog.orders.push_back({low.id, high.id});
            }
        }
    }
    const bool radii =
        FieldName(dialog, 437) == "bottom (cm)" && FieldName(dialog, 435) == "meniscus (cm)";
    const bool lagTimes =
        FieldName(dialog, 437) == kLastLagTimeLabel && FieldName(dialog, 435) == kFirstLagTimeLabel;
    if (radii || lagTimes) {
        dialog.orders.push_back({435, 437});
    }
}

}  // namespace

std::optional<FieldContent> ParamsFieldContent(const std::string& name) {
    if (std::optional<FieldContent> whole = Lookup(name)) {
        return whole;
    }
    return Lookup(Row(name));
}

void DeclareParamsFields(platform::DialogTemplate& dialog) {
    for (ControlTemplate& c : dialog.controls) {
        if (c.kind != platform::Ctl::Edit || c.content.holds != Holds::Undeclared) {
            continue;
        }
        if (const std::optional<FieldContent> content =
                ParamsFieldContent(FieldName(dialog, c.id))) {
            c.content = *content;
            c.content.onlyWith = PresentBoxOf(dialog, c.id);
        }
    }
    AddOrders(dialog);
}
