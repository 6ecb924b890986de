// Values that real samples have, typed where the program asks for them from
// its start-up: the buffer viscosity of an exported experiment in
// centipoise, as its prompt says (water at 25 and 37 'C), written to the
// file in Pa s as before; the negative s of a floating particle in the
// boundary-broadening calculator and of a floating co-solute; and the
// extinction coefficient 0 of a partner that does not absorb, when sorted
// equilibrium data get their xp files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "plot/auxiliary_plots.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/file_lines.h"

namespace {

using platform::headless::Event;

class ValuesUsersType : public DataStatesFixture {};

TEST_F(ValuesUsersType, ExportTakesTheViscosityOfWaterInCentipoise) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    const struct {
        const char* typed;
        const char* written;  // Pa s
    } cases[] = {
        {"1.002", "0.001002 (fBufferViscosity)"},  // 20 'C
        {"0.89", "0.000890 (fBufferViscosity)"},   // 25 'C
        {"0.69", "0.000690 (fBufferViscosity)"},   // 37 'C
    };
    const std::string xp = session.tempFolder() + "/data.xp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SolutionParams.fRelViscosity = 1.0f;
        session.clearTranscript();
        session.choose({xp}).enterShown().enter(c.typed).enterShown().enterShown().enterShown();
        session.answer(platform::IdNo, "launch CORVANE with data?");
        Run(577);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
        // Water at 20 'C is offered as 1.002 cP.
        const std::vector<Event> asked = Prompts("buffer viscosity (cPoise)");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].initial, "1.002000");
        const std::vector<std::string> lines = FileLines(xp);
        ASSERT_GT(lines.size(), 4u);
        EXPECT_EQ(lines[4], c.written);
        EXPECT_NEAR(SolutionParams.fRelViscosity, std::stod(c.typed) / 1.002, 1e-5);
    }
}

// A particle of vbar 1.3 in water floats: its boundary leaves the bottom and
// spreads as a sinking particle's leaves the meniscus. The spread of the
// heterogeneity at mid-cell (6.7 cm) is delta-s/s times the distance the
// boundary travelled to it, 6.7 |ln(6.7 / start)|: from the meniscus at
// 6.2 cm 0.0052 cm, from the bottom at 7.2 cm 0.0048 cm. With s of the other
// sign than its buoyancy a particle has no positive D, which is said.
TEST_F(ValuesUsersType, BoundaryBroadeningTakesAFloatingParticle) {
    const struct {
        const char* s;
        const char* vbar;
        const char* said;
    } cases[] = {
        {"5", "0.73", "spread from heterogeneity in s = 0.0052cm"},
        {"-5", "1.3", "spread from heterogeneity in s = 0.0048cm"},
        {"-5", "0.73", "the values entered give no positive D"},
    };
    // The calculator takes the cell of the model.
    Meniscus.fValue = 6.2f;
    Bottom.fValue = 7.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " S, vbar " + c.vbar);
        session.clearTranscript();
        // Rotor speed and mass as offered, then vbar, density 1, 20 'C, s
        // and a ratio of 0.01.
        session.enterShown().enterShown().enter(c.vbar).enter("1");
        session.enterShown().enter(c.s).enter("0.01");
        Run(889);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find(c.said), std::string::npos) << boxes[0].text;
    }
}

TEST_F(ValuesUsersType, InhomogeneousSolventTakesAFloatingCosolute) {
    session.dialog([](platform::Transfer& record) { DensgradField(record, 864).text = "-0.5"; });
    Run(542);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    EXPECT_DOUBLE_EQ(SolventGradientParams.dCosoluteSed, -0.5);
}

// Each of the three extinction coefficients may be 0; a negative one is
// still refused.
TEST_F(ValuesUsersType, SortEqDataTakesAPartnerThatDoesNotAbsorb) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Equilibrium));
    session.choose({session.tempFolder() + "/eq.ra1"}).answer(platform::IdYes, "make xp files?");
    session.enterShown().enterShown().enter("0").enter("-1").enter("0").enter("0");
    // The sorting asks whether the data reached equilibrium and whether the
    // last scan is taken.
    session.answer(platform::IdYes, "was equilibrium attained")
        .answer(platform::IdYes, "accept EQ scan");
    Run(579);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> refusals = Refusals();
    ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
    EXPECT_EQ(refusals[0].text,
              "extinction coefficient B must be finite, at least 0 and at most 1e+12");
    EXPECT_EQ(Prompts("molar extinction coefficient A").size(), 1u);
    EXPECT_EQ(Prompts("molar extinction coefficient B").size(), 2u);
    EXPECT_EQ(Prompts("molar extinction coefficient C").size(), 1u);
    // The last scan the sorting showed goes with the test.
    FreeAuxiliaryDisplay();
}

}  // namespace
