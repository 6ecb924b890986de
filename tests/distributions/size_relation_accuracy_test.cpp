// Accuracy of the continuous models that tie D to s or M by a relation:
// data of two species that obey the model's relation (3 and 6 S, loadings
// 0.4 and 0.6, each species' D computed here in double from its s and the
// relation) made by the per-species solver over 40 scans of 600 radii with
// noise 0.005, run by the model with the relation's true values: both peaks
// at their s (or M), their loadings and a residual of the noise's size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/scratch_paths.h"
#include "tests/distributions/velocity_run_fixture.h"
#include "tests/support/size_relations_truth.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace size_truth;
using velocity_data::Species;

constexpr double kVbar = velocity_data::kVbar;
constexpr double kFf0 = velocity_data::kFf0;  // the frictional ratio of the c(s) slots
constexpr double kSpeciesS[2] = {3.0, 6.0};
constexpr double kLoading[2] = {0.4, 0.6};

// One model: its flag, whether its grid is over M, the values of its own
// slots and settings, its grid, and the (s, M, D) of a species of s that
// obeys its relation.
struct RelationCase {
    int item;
    std::uint8_t* flag;
    bool massGrid;
    std::map<int, float> slots;
    std::function<void()> settings;
    float gridMin, gridMax;
    std::function<Species(double s)> species;  // loading left 0
    std::function<double(double s)> mass;      // M of that species (mass grids)
};

// The species of s at M by the Svedberg relation.
Species AtMass(double s, double mass, double vbar = kVbar) {
    return {s, SvedbergD(s, mass, vbar), 0};
}

// vbar(M) = 0.70 + 0.05 (M / 1e5)^(1/3), and the mass of a compact
// particle of f/f0 1.25 with that vbar and the given s.
double VbarOfMass(double mass) {
    return 0.70 + 0.05 * std::cbrt(mass / 1e5);
}
double VbarOfMassMass(double s) {
    return MassGiving([](double m) { return CompactS(m, kFf0, VbarOfMass(m)); }, s, 1e3, 1e8);
}

constexpr Chain kChain{23, 10, 9000, 0.4};
constexpr double kRodMassPerLength = 10000;  // Da/nm: 3 S is the sphere, 6 S a rod
constexpr double kInvariantD = 5;            // 1e-7 cm^2/s

const std::vector<RelationCase>& Cases() {
    static const std::vector<RelationCase> cases = {
        // c(M) with an invariant D: M is the buoyant mass, s = M D / (R T).
        {277,
         &bModelCMInvariantD,
         true,
         {{11, float(kInvariantD)}},
         [] {},
         4000,
         60000,
         [](double s) {
             return Species{s, kInvariantD * 1e-7, 0};
         },
         [](double s) { return s * 1e-13 * kR * kT / (kInvariantD * 1e-7); }},
        // c(M) with the power law s = 0.0159 M^0.47.
        {278,
         &bModelPowerLaw,
         true,
         {},
         [] {
             dPowerLawA = 0.0159;
             dPowerLawB = 0.47;
         },
         20000,
         600000,
         [](double s) { return AtMass(s, std::pow(s / 0.0159, 1 / 0.47)); },
         [](double s) { return std::pow(s / 0.0159, 1 / 0.47); }},
        // c(M) of compact particles whose vbar grows with M.
        {279,
         &bModelVbarM,
         true,
         {},
         [] {
             dVbarOfMOffset = 0.70;
             dVbarOfMIncrement = 0.05;
             iVbarOfMScale = 5;
         },
         10000,
         200000,
         [](double s) {
             const double m = VbarOfMassMass(s);
             return Species{s, CompactD(m, kFf0, VbarOfMass(m)), 0};
         },
         VbarOfMassMass},
        // c(M) with the scaling law s = 0.003 M^0.667.
        {887,
         &bModelFMScaling,
         true,
         {{11, 0.003f}, {18, 0.667f}},
         [] { bFMNoDiffusion = 0; },
         10000,
         200000,
         [](double s) { return AtMass(s, std::pow(s / 0.003, 1 / 0.667)); },
         [](double s) { return std::pow(s / 0.003, 1 / 0.667); }},
        // A fixed mass of 150 kDa between 5 and 7 S, compact particles
        // outside.
        {514,
         &bModelConformational,
         false,
         {{10, 150000}, {6, 5}, {8, 7}},
         [] {},
         0.1f,
         10,
         [](double s) {
             return AtMass(s, s >= 5 && s <= 7 ? 150000 : CompactMass(s, kFf0, kVbar));
         },
         nullptr},
        // f/f0 2.0 between 5 and 7 S, 1.25 outside.
        {548,
         &bModelBimodal,
         false,
         {{10, 2.0f}, {6, 5}, {8, 7}},
         [] {},
         0.1f,
         10,
         [](double s) { return AtMass(s, CompactMass(s, s >= 5 && s <= 7 ? 2.0 : kFf0, kVbar)); },
         nullptr},
        // Compact particles of f/f0 1.5 and vbar 0.70.
        {602,
         &bModelFixFf0FloatVbar,
         false,
         {{11, 0.70f}, {3, 1.5f}},
         [] {},
         0.1f,
         10,
         [](double s) { return AtMass(s, CompactMass(s, 1.5, 0.70), 0.70); },
         nullptr},
        // The scaling law s = 0.003 M^0.667 over an s grid.
        {872,
         &bModelScalingLaw,
         false,
         {{11, 0.003f}, {18, 0.667f}},
         [] {},
         0.1f,
         10,
         [](double s) { return AtMass(s, std::pow(s / 0.003, 1 / 0.667)); },
         nullptr},
        // Worm-like chains of persistence length 10 nm: 3 S in the rod
        // limit, 6 S a short chain.
        {603,
         &bModelWormlike,
         false,
         {{10, float(kChain.crossSection)},
          {11, float(kChain.persistence)},
          {6, float(kChain.monomer)},
          {8, float(kChain.hydration)}},
         [] {},
         0.1f,
         10,
         [](double s) {
             return AtMass(s, MassGiving([](double m) { return WormS(m, kChain, kVbar); }, s,
                                         kChain.monomer, 1e9));
         },
         nullptr},
        // One D for every s.
        {526,
         &bModelContiSInvariantD,
         false,
         {{11, float(kInvariantD)}},
         [] {},
         0.1f,
         10,
         [](double s) {
             return Species{s, kInvariantD * 1e-7, 0};
         },
         nullptr},
        // Rigid rods of 10,000 Da/nm: 3 S shorter than wide (the sphere), 6
        // S a rod.
        {521,
         &bModelLinearRods,
         false,
         {{11, float(kRodMassPerLength)}},
         [] {},
         0.1f,
         10,
         [](double s) {
             return AtMass(s, MassGiving([](double m) { return RodS(m, kRodMassPerLength, kVbar); },
                                         s, 1e3, 1e9));
         },
         nullptr},
    };
    return cases;
}

class SizeRelationAccuracy : public VelocityRunFixture {
  protected:
    SizeRelationAccuracy() {
        szWormChainMofsFile = session.programFolder() + "/~WormChain_mofs.dat";
    }
    ~SizeRelationAccuracy() override {
        for (const RelationCase& c : Cases()) {
            *c.flag = 0;
        }
    }

    // The model of the case with 100 grid points over its range, at f/f0
    // 1.25 and P 0.95, with its own values.
    static void Select(const RelationCase& c) {
        velocity_data::SelectCs(100);
        bModelContinuousInS = 0;
        *c.flag = 1;
        ModelParams.pValue[1] = c.gridMin;
        ModelParams.pValue[5] = c.gridMax;
        for (const auto& [slot, value] : c.slots) {
            ModelParams.pValue[slot] = value;
            ModelParams.pFloated[slot] = 0;
        }
        c.settings();
        ApplyModelParams();
    }
};

// Each model on the data of its own relation: the peaks within 1 % of their
// s or 2 % of their M, the loadings within 3 %, and a residual of the
// noise's size.
TEST_F(SizeRelationAccuracy, EachModelFindsTwoSpeciesThatObeyItsRelation) {
    velocity_data::Shape shape;
    for (const RelationCase& c : Cases()) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        session.clearTranscript();
        std::vector<Species> species;
        for (int k = 0; k < 2; ++k) {
            Species sp = c.species(kSpeciesS[k]);
            sp.loading = kLoading[k];
            species.push_back(sp);
        }
        velocity_data::Make(shape, species);
        Select(c);
        bDataChanged = 1;
        RunContiSed(nullptr);
        ASSERT_EQ(nKernelComponents, 100);
        double position[2];
        for (int k = 0; k < 2; ++k) {
            position[k] = c.massGrid ? c.mass(kSpeciesS[k]) : kSpeciesS[k];
        }
        // The peaks apart at the geometric middle between the species.
        const double middle = std::sqrt(position[0] * position[1]);
        const float bounds[3] = {c.gridMin, float(middle), c.gridMax};
        const double tolerance = c.massGrid ? 0.02 : 0.01;
        for (int k = 0; k < 2; ++k) {
            float area = 0, mean = 0, total = 0;
            IntegrateDistribution(bounds[k], bounds[k + 1], &area, &mean, &total);
            std::printf(
                "%d: species %d (s %.1f S, D %.4e cm^2/s): peak %.5g (true %.5g), "
                "loading %.4f\n",
                c.item, k + 1, species[k].s, species[k].d, mean, position[k], area);
            EXPECT_NEAR(mean, position[k], tolerance * position[k]) << "species " << k + 1;
            EXPECT_NEAR(area, kLoading[k], 0.03 * kLoading[k]) << "species " << k + 1;
        }
        const double rmsd = Rmsd();
        std::printf("%d: rmsd %.5f\n", c.item, rmsd);
        EXPECT_GE(rmsd, 0.97 * shape.noise);
        EXPECT_LE(rmsd, 1.03 * shape.noise);
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
            << session.transcriptText();
        *c.flag = 0;
    }
}

// The truths themselves: the masses found give back their s, every D is
// one of a macromolecule, and a compact sphere's Stokes-Einstein D obeys the
// Svedberg relation.
TEST(SizeRelationTruth, MassesGiveBackTheirS) {
    for (const RelationCase& c : Cases()) {
        for (double s : kSpeciesS) {
            const Species sp = c.species(s);
            EXPECT_GT(sp.d, 1e-8) << c.item << " " << s;
            EXPECT_LT(sp.d, 1e-5) << c.item << " " << s;
        }
    }
    const double m = 66000;
    EXPECT_NEAR(SvedbergD(CompactS(m, 1.0, kVbar), m, kVbar), CompactD(m, 1.0, kVbar),
                1e-9 * CompactD(m, 1.0, kVbar));
    for (double s : kSpeciesS) {
        const double rod = MassGiving([](double x) { return RodS(x, 10000, kVbar); }, s, 1e3, 1e9);
        EXPECT_NEAR(RodS(rod, 10000, kVbar), s, 1e-6 * s);
        const double chain =
            MassGiving([](double x) { return WormS(x, kChain, kVbar); }, s, 9000, 1e9);
        EXPECT_NEAR(WormS(chain, kChain, kVbar), s, 1e-6 * s);
        const double vbarMass = VbarOfMassMass(s);
        EXPECT_NEAR(CompactS(vbarMass, kFf0, VbarOfMass(vbarMass)), s, 1e-6 * s);
    }
}

}  // namespace
