// Three orders of model switches a user takes, from the program's start-up
// with scans of one species loaded, each once a source of a value read as
// another quantity: a c(M) range after its Run taken by a c(s) model (it was
// converted to s twice), another model's slot 11 after its Run taken by
// c(s) as its frictional ratio, and c(s)'s molar masses offered by c(M)
// with invariant D as buoyant masses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/one_species_at_startup.h"
#include "fitting/conti_param_lines.h"
#include "state/continuous_model_settings.h"

namespace conti_switch_orders {

constexpr int kCofM = 235, kCofS = 275, kRun = 213, kCofMInvariantD = 277;

class ContiSwitchOrders : public OneSpeciesAtStartup {
  protected:
    // The model chosen and its Parameters confirmed with the frictional
    // ratio, a coarse grid and, when given, the range.
    void ChooseWith(int item, const char* ff0, const char* min = nullptr,
                    const char* max = nullptr) {
        ASSERT_NO_FATAL_FAILURE(Choose(item));
        ASSERT_NO_FATAL_FAILURE(EnterParameters([&](platform::Transfer& record) {
            ParamsText(record, 405) = "12";
            if (ff0 != nullptr) {
                ParamsText(record, 419) = ff0;
            }
            if (min != nullptr) {
                ParamsText(record, 406) = min;
                ParamsText(record, 407) = max;
            }
        }));
    }
};

// c(M) with f/f0 1.3 and its Run, then a model over s: the masses are the
// s of their ends at f/f0 1.3, the Run finds the species, and c(M) chosen
// again offers the masses it left.
class CofSModelAfterCofMRun : public ContiSwitchOrders,
                              public ::testing::WithParamInterface<int> {};

TEST_P(CofSModelAfterCofMRun, OffersTheMassesAsSOnceAndRunsToTheSpecies) {
    ASSERT_NO_FATAL_FAILURE(LoadSpecies());
    ASSERT_NO_FATAL_FAILURE(ChooseWith(kCofM, "1.3", "10000", "500000"));
    Run(kRun);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(Choose(GetParam()));
    const auto shown = Offered();
    EXPECT_NEAR(std::stod(ParamsText(shown.before, 406)), one_species::SOfMass(10000, 1.3), 0.051);
    EXPECT_NEAR(std::stod(ParamsText(shown.before, 407)), one_species::SOfMass(500000, 1.3), 0.051);
    Run(kRun);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    const double s = one_species::SOfMass(one_species::kMass);
    EXPECT_NEAR(Mean(false), s, 0.05 * s) << session.transcriptText();
    ASSERT_NO_FATAL_FAILURE(Choose(kCofM));
    const auto again = Offered();
    EXPECT_NEAR(std::stod(ParamsText(again.before, 406)), 10000, 50);
    EXPECT_NEAR(std::stod(ParamsText(again.before, 407)), 500000, 2500);
}

// c(s,f/f0), bimodal f/f0, 1 discrete component, general scaling law.
INSTANTIATE_TEST_SUITE_P(StartedProgram, CofSModelAfterCofMRun,
                         ::testing::Values(595, 548, 531, 872));

// c(s) with f/f0 1.3 and its Run, then a model whose slot 11 holds another
// quantity, its Parameters confirmed and its Run, then c(s): c(s) offers
// and runs with f/f0 1.3.
class CofSAfterAnotherSlot11 : public ContiSwitchOrders,
                               public ::testing::WithParamInterface<int> {};

TEST_P(CofSAfterAnotherSlot11, KeepsItsFrictionalRatio) {
    ASSERT_NO_FATAL_FAILURE(LoadSpecies());
    ASSERT_NO_FATAL_FAILURE(ChooseWith(kCofS, "1.3", "1", "15"));
    Run(kRun);
    ASSERT_NO_FATAL_FAILURE(Choose(GetParam()));
    ASSERT_NO_FATAL_FAILURE(EnterParameters([](platform::Transfer&) {}));
    Run(kRun);
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(Choose(kCofS));
    const auto shown = Offered();
    EXPECT_EQ(std::stod(ParamsText(shown.before, 419)), 1.3) << ParamsText(shown.before, 419);
    EXPECT_NEAR(std::stod(ParamsText(shown.before, 420)), 0.73, 1e-4);
    Run(kRun);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    EXPECT_NE(ContiShapeLine().find("frict ratio = 1.300000"), std::string::npos)
        << ContiShapeLine();
    const double s = one_species::SOfMass(one_species::kMass);
    EXPECT_NEAR(Mean(false), s, 0.05 * s) << session.transcriptText();
}

// f(M) with scaling law, c(s) with invariant D, with fixed f/f0 and floating
// vbar, for wormlike chains, with general scaling law.
INSTANTIATE_TEST_SUITE_P(StartedProgram, CofSAfterAnotherSlot11,
                         ::testing::Values(887, 526, 602, 603, 872));

// c(s) and its Run, then c(M) with invariant D: its buoyant masses are its
// own default range, not c(s)'s molar masses, and its D is no frictional
// ratio.
TEST_F(ContiSwitchOrders, BuoyantMassesAfterCofSRunAreNoMolarMasses) {
    ASSERT_NO_FATAL_FAILURE(LoadSpecies());
    ASSERT_NO_FATAL_FAILURE(ChooseWith(kCofS, "1.3", "1", "15"));
    Run(kRun);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(Choose(kCofMInvariantD));
    const auto shown = Offered();
    EXPECT_EQ(std::stod(ParamsText(shown.before, 406)), 10000);
    EXPECT_EQ(std::stod(ParamsText(shown.before, 407)), 500000);
    // Its invariant D is its own default, 1e-7 cm^2/s.
    EXPECT_EQ(std::stod(ParamsText(shown.before, 419)), 1);
    // Back in c(s) the frictional ratio and the range are c(s)'s.
    ASSERT_NO_FATAL_FAILURE(Choose(kCofS));
    const auto back = Offered();
    EXPECT_EQ(std::stod(ParamsText(back.before, 419)), 1.3);
    EXPECT_NEAR(std::stod(ParamsText(back.before, 406)), 1, 0.051);
    EXPECT_NEAR(std::stod(ParamsText(back.before, 407)), 15, 0.051);
}

}  // namespace conti_switch_orders
