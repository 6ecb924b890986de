// Every ordered pair (A, B) of the continuous models the Model menu offers
// for sedimentation data, from the program's start-up with scans of one
// species of known s and M loaded by Load New Files: A chosen, its
// Parameters confirmed with a coarse grid, a Run of A or none, then B
// chosen. Every field B's Parameters dialog offers holds B's quantity: the
// range in B's unit (taken over where A's range is of the same quantity,
// converted by an independent sphere relation between s and molar mass,
// else B's default), the frictional ratio, vbar and the solution values of
// the start, and B's own values as B's own settings hold them. A chosen
// again offers the range it was left with. For a set of B, B is run as
// offered: the Run ends and finds the species.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/one_species_at_startup.h"
#include "state/continuous_model_settings.h"
#include "state/solution_params.h"

namespace conti_model_pairs {

using platform::headless::Event;

enum class Unit { S, MolarMass, BuoyantMass, Velocity };

constexpr int kCofMInvariantD = 277, kCofSInvariantD = 526, kCofSMsTable = 587;
constexpr int kSizeShape = 595, kSizeShapePlusDiscrete = 598;
constexpr int kFf0Count = 428;  // the field of the size-and-shape models' f/f0 resolution
// The Lamm equation's grid: coarse enough for cheap solves, fine enough
// that the models run find the species.
constexpr int kLammGridPoints = 150;
const std::string kDLabel = "D (1e-7 cm^2/s)";
// c(M) with invariant D starts from D = 1e-7 cm^2/s.
constexpr double kCofMStartD = 1;

struct Model {
    int item;
    const char* name;
    Unit unit;
    double defaultMin, defaultMax;
    // A Run of the model as offered finds the species (the models that need
    // no table or relation the data do not obey).
    bool runChecked = false;
    // The frictional ratio the model holds as its own in place of the one
    // of the start (the bands of zone ls-g*(s) do not diffuse); 0: none.
    double ownRatio = 0;
};

const std::vector<Model>& Models() {
    static const std::vector<Model> models = {
        {235, "CofM", Unit::MolarMass, 10000, 500000, true},
        {277, "CofMInvariantD", Unit::BuoyantMass, 10000, 500000},
        {279, "CofMVbarOfM", Unit::MolarMass, 10000, 500000},
        {887, "FofM", Unit::MolarMass, 10000, 500000},
        {275, "CofS", Unit::S, 0, 15, true},
        {587, "CofSMsTable", Unit::S, 2, 20},
        {531, "CofSPlusDiscrete", Unit::S, 0, 20},
        {514, "Conformational", Unit::S, 0, 20},
        {548, "BimodalFf0", Unit::S, 0, 20, true},
        {870, "BimodalFf0PlusDiscrete", Unit::S, 0, 20},
        {602, "FixFf0FloatVbar", Unit::S, 2, 20, true},
        {872, "ScalingLaw", Unit::S, 0.5, 20},
        {603, "Wormlike", Unit::S, 2, 20},
        {595, "SizeShape", Unit::S, 2, 20},
        {598, "SizeShapePlusDiscrete", Unit::S, 0.1, 20},
        {526, "CofSInvariantD", Unit::S, 2, 20},
        {288, "LsgStar", Unit::S, 1, 20},
        {539, "LsgStarPlusDiscrete", Unit::S, 1, 20},
        {950, "Hybrid", Unit::S, 0, 20},
        {511, "ZoneCofS", Unit::S, 2, 20},
        {510, "ZoneLsgStar", Unit::S, 1, 20, false, 1.0},
        {501, "LsgOfV", Unit::Velocity, 1, 20},
    };
    return models;
}

struct Pair {
    const Model* a;
    const Model* b;
    bool runA;
};

void PrintTo(const Pair& p, std::ostream* out) {
    *out << p.a->name << (p.runA ? "Run" : "") << "Then" << p.b->name;
}

std::vector<Pair> Pairs() {
    std::vector<Pair> pairs;
    for (const Model& a : Models()) {
        for (const Model& b : Models()) {
            if (a.item != b.item) {
                for (bool run : {false, true}) {
                    pairs.push_back({&a, &b, run});
                }
            }
        }
    }
    return pairs;
}

// The range a model holds after the start selection (c(M) from 10000 to
// 500000 g/mol) or after another model's range, by the switch rule with the
// independent sphere relation.
struct Range {
    Unit unit;
    double min, max;
};

Range Following(const Range& from, const Model& to) {
    if (from.unit == to.unit) {
        return {to.unit, from.min, from.max};
    }
    if (from.unit == Unit::S && to.unit == Unit::MolarMass) {
        return {to.unit, one_species::MassOfS(from.min), one_species::MassOfS(from.max)};
    }
    if (from.unit == Unit::MolarMass && to.unit == Unit::S) {
        return {to.unit, one_species::SOfMass(from.min), one_species::SOfMass(from.max)};
    }
    return {to.unit, to.defaultMin, to.defaultMax};
}

// The field's text is the value to the digits it shows (and to the float
// rounding of a conversion).
void ExpectShown(const std::string& text, double value) {
    const auto point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    EXPECT_NEAR(std::stod(text), value, 0.5 * std::pow(10.0, -decimals) + 2e-3 * value) << text;
}

class ContiModelPairs : public OneSpeciesAtStartup, public ::testing::WithParamInterface<Pair> {
  protected:
    void SetUp() override {
        OneSpeciesAtStartup::SetUp();
        // What the fields should show: the settings as the program starts.
        startValues_ = {{"frictional ratio f/f0", fContiFf0},
                        {"f/f0", fContiFf0},
                        {"vbar (ml/g)", SolutionParams.fVbar},
                        {"density (g/ml)", SolutionParams.fBufferDensity},
                        {"viscosity (P)", SolutionParams.fRelViscosity * 0.01002f},
                        {"hydration (g/g)", SolutionParams.fHydration},
                        {kDLabel, fInvariantD},
                        {"Ks", fScalingKs},
                        {"bs", fScalingBs},
                        {"persistence length (nm)", fWormPersistenceLength},
                        {"second f/f0", fBimodalFf0},
                        {"f/f0 min", fFf0Min},
                        {"f/f0 max", fFf0Max}};
    }

    // Every shown field of the dialog holds the quantity its label names.
    void ExpectOfferedQuantities(const Event& shown, const Range& range, double invariantD,
                                 double ownRatio) {
        ExpectShown(ParamsText(shown.before, 406), range.min);
        ExpectShown(ParamsText(shown.before, 407), range.max);
        for (const platform::ControlTemplate& c : shown.dialog.controls) {
            if (c.hidden || c.kind != platform::Ctl::Edit) {
                continue;
            }
            const auto start = startValues_.find(c.text);
            if (start == startValues_.end()) {
                continue;
            }
            const double expected = c.text == kDLabel ? invariantD
                                    : c.text == "frictional ratio f/f0" && ownRatio != 0
                                        ? ownRatio
                                        : start->second;
            const double value = std::stod(ParamsText(shown.before, c.id));
            EXPECT_NEAR(value, expected, 1e-4 + 1e-3 * std::fabs(expected))
                << "field \"" << c.text << "\"";
        }
    }

    std::map<std::string, float> startValues_;
};

TEST_P(ContiModelPairs, OfferedFieldsHoldTheNewModelsQuantities) {
    const Pair& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadSpecies());
    ASSERT_NO_FATAL_FAILURE(Choose(p.a->item));
    ASSERT_NO_FATAL_FAILURE(CoarseLammGrid(kLammGridPoints));
    // A coarse grid, which B takes over: twelve points where B is run and
    // must find the species; else the coarsest grid every model takes (a
    // discrete point and three of the distribution), since a Run of A
    // matters by what it leaves behind, not by what it resolves, and each
    // grid point is a solve of the Lamm equation. Every other field as
    // offered. A's range as the user confirmed it untouched: the values
    // held, not their rounded text.
    const bool runB = p.runA && p.b->runChecked;
    ASSERT_NO_FATAL_FAILURE(EnterParameters([&p, runB](platform::Transfer& record) {
        ParamsText(record, 405) = runB ? "12" : "4";
        if (p.a->item == kSizeShape || p.a->item == kSizeShapePlusDiscrete) {
            ParamsText(record, kFf0Count) = "3";
        }
    }));
    const Range range{p.a->unit, fContiMin, fContiMax};
    if (p.runA) {
        // c(s) with an M(s) table has none in the new program folder: the
        // user declines to choose one.
        if (p.a->item == kCofSMsTable) {
            session.answer(platform::IdNo, "Choose the table file?");
        }
        Run(213);
    }
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(Choose(p.b->item));
    const Range offered = Following(range, *p.b);
    // The invariant D of c(M) and of c(s) is one quantity: taken over from
    // the other model, else the model's own.
    const double startD = p.b->item == kCofMInvariantD ? kCofMStartD : startValues_[kDLabel];
    const double invariantD = p.a->item == kCofMInvariantD   ? kCofMStartD
                              : p.a->item == kCofSInvariantD ? startValues_[kDLabel]
                                                             : startD;
    ExpectOfferedQuantities(Offered(), offered, invariantD, p.b->ownRatio);
    if (!runB) {
        // A chosen again offers its own range: taken back from B, converted
        // back, or kept from when the user left it.
        session.clearTranscript();
        ASSERT_NO_FATAL_FAILURE(Choose(p.a->item));
        const Event again = Offered();
        ExpectShown(ParamsText(again.before, 406), range.min);
        ExpectShown(ParamsText(again.before, 407), range.max);
        return;
    }
    session.clearTranscript();
    Run(213);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    // s within 5 %, or the molar mass within the 7.5 % that makes as M grows
    // as s^1.5.
    const bool overMasses = p.b->unit != Unit::S;
    const double truth = overMasses ? one_species::kMass : one_species::SOfMass(one_species::kMass);
    EXPECT_NEAR(Mean(overMasses), truth, (overMasses ? 0.075 : 0.05) * truth)
        << session.transcriptText();
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ContiModelPairs, ::testing::ValuesIn(Pairs()),
                         [](const auto& info) {
                             const Pair& p = info.param;
                             return std::string(p.a->name) + (p.runA ? "Run" : "") + "Then" +
                                    p.b->name;
                         });

}  // namespace conti_model_pairs
