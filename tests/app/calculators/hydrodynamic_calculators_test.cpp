/*
 * Runs the hydrodynamic calculators through their menu commands and checks what the user would
 * see. A test first queues the answers in the session, then calls Command with the menu id, which
 * runs the calculator against that script, and last reads the recorded prompts and boxes. One
 * table of eight calculators drives both the run on defaults and the cancel test; the s(20,w)
 * conversion, command 582, has tests of its own. The solution parameters, meniscus, bottom and
 * frictional ratio are globals, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/solution_params.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class HydrodynamicCalculators : public ShellFixture {
  protected:
    // The order matters: the reset follows the start of the window, so the calculators meet these
    // values whatever the start put there, and the transcript is cleared last, so that earlier
    // boxes are not counted.
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        Reset();
        session.clearTranscript();
    }
    // The globals outlive the fixture; without this, values such as the 0.72 that one s(20,w) test
    // leaves in fVbar20 would reach later tests in the same process.
    void TearDown() override { Reset(); }
    static void Reset() {
        SolutionParams = SolutionParamsRecord{};
        Meniscus = FitParam{};
        Bottom = FitParam{};
        fContiFf0 = 1.2f;
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::vector<Event> Prompts() const { return session.events(Event::Kind::Prompt); }
};

// Each calculator run on its defaults: its prompts in order with their
// defaults and captions, the result caption and a piece of the result.
struct CalculatorOnDefaults {
    int id;
    std::vector<std::pair<std::string, std::string>> prompts;  // text, default shown
    std::string promptCaption;
    std::string resultCaption;
    // Looked for anywhere in the box text. The pieces stop where the calculated results begin, so
    // they pin the echo of the input, not the calculation.
    std::string resultPiece;
};

// Prompts stand in the order they are asked, and defaults are compared as text: 1.2 must read
// 1.200000. Commands 270 and 276 ask the viscosity in Poise but echo it relative to water, so
// 0.010020 gives 1.0000. Command 889 has nine prompts because the reset leaves no meniscus and
// bottom to take over, and 606 asks two values yet echoes v-bar, density and viscosity as well.
const std::vector<CalculatorOnDefaults> kCalculatorsOnDefaults = {
    {547,
     {{"enter frictional ratio", "1.200000"},
      {"enter partial specific volume (ml/g)", "0.730000"},
      {"enter hydration (g/g)", "0.300000"}},
     "CALCULATE SHAPES FROM FRICTIONAL RATIO",
     "CALCULATE SHAPES FROM FRICTIONAL RATIO",
     "for f/fo =1.200, v-bar =0.730 ml/g, hydration =0.30 g/g:\n a/b(oblate)="},
    {578,
     {{"enter s-value [S]", "5.000000"},
      {"enter radius position [cm]", "7.000000"},
      {"enter frictional ratio", "1.200000"},
      {"enter rotor speed [rpm]", "50000.000000"},
      {"enter molar mass [Da]", "100000.000000"},
      {"enter part.-spec. volume [ml/g]", "0.730000"},
      {"enter solution relative viscosity", "1.000000"}},
     "CALCULATE HYDRODYNAMIC FRICTIONAL FORCE",
     "CALCULATE HYDRODYNAMIC FRICTIONAL FORCE",
     "at 50000 rpm and 7.00 cm --> F = "},
    {270,
     {{"enter molar mass [Da]", "100000.000000"},
      {"enter sedimentation coefficient [S]", "7.000000"},
      {"enter partial specific volume [ml/g]", "0.730000"},
      {"enter hydration [g/g]", "0.300000"},
      {"enter temperature [C]", "20.000000"},
      {"enter buffer density [g/ml]", "1.006700"},
      {"enter absolute viscosity (Poise)", "0.010020"}},
     "CALCULATE FRICTIONAL AND AXIAL RATIOS",
     "CALCULATE FRICTIONAL AND AXIAL RATIOS",
     "for M=100000 Da, s=7.0000 S, v=0.730 ml/g, hydration = 0.300 g/g, density=1.0067 g/ml, "
     "rel. viscosity=1.0000:\n r0 = "},
    {889,
     {{"enter meniscus (cm)", "6.200000"},
      {"enter bottom (cm)", "7.200000"},
      {"enter rotor speed (rpm)", "50000.000000"},
      {"enter molar mass [kDa]", "1000.000000"},
      {"enter partial specific volume [ml/g]", "0.730000"},
      {"enter buffer density [g/ml]", "1.000000"},
      {"enter temperature [C]", "20.000000"},
      {"enter s-value [S]", "100.000000"},
      {"enter ratio delta-s/s", "1.000000e-02"}},
     "BOUNDARY BROADENING ANALYSIS",
     "BOUNDARY BROADENING ANALYSIS",
     "for M=1000 kDa, s = 100.00 S (D = "},
    {276,
     {{"enter molar mass [Da]", "100000.000000"},
      {"enter partial specific volume [ml/g]", "0.730000"},
      {"enter temperature [C]", "20.000000"},
      {"enter buffer density [g/ml]", "1.000000"},
      {"enter absolute viscosity (Poise)", "0.010020"}},
     "CALCULATE SEDCOEFFICIENT OF SPHERE",
     "CALCULATE SEDCOEFFICIENT OF SPHERE",
     "a compact, smooth sphere of M=100000 Da, v=0.730 ml/g, in density=1.0000 g/ml, rel. "
     "viscosity=1.0000 \nhas the following properties:\n s="},
    {830,
     {{"enter particle radius [nm]", "10.000000"},
      {"enter partial specific volume [ml/g]", "0.730000"},
      {"enter temperature [C]", "20.000000"},
      {"enter buffer density [g/ml]", "1.000000"},
      {"enter absolute viscosity (Poise)", "0.010020"}},
     "CALCULATE SEDCOEFFICIENT OF SPHERE",
     "CALCULATE SEDCOEFFICIENT OF SPHERE",
     "a sphere of R = 10.00 nm, at v=0.730 ml/g has a mass of M="},
    {831,
     {{"enter s-value [S]", "100.000000"},
      {"enter partial specific volume [ml/g]", "0.730000"},
      {"enter temperature [C]", "20.000000"},
      {"enter buffer density [g/ml]", "1.000000"},
      {"enter absolute viscosity (Poise)", "0.010020"}},
     "CALCULATE RADIUS OF SPHERE",
     "CALCULATE RADIUS OF SPHERE",
     "a spherical particle with s = 100.00 S, at v=0.730 ml/g\n"},
    {606,
     {{"enter s-value [S]", "7.000000"}, {"enter hydrated frictional ratio", "1.200000"}},
     "CALCULATE M FROM S",
     "CALCULATE M FROM S",
     "for s=7.000 S, f/f0(hydrated) = 1.200 \n(with v=0.730 ml/g, density=1.0000 g/ml, rel. "
     "viscosity=1.0000)\n M="},
};

// Every prompt gets its offered value. No reset runs between the rows, so the defaults of a row
// must also hold after the calculators above it have run.
TEST_F(HydrodynamicCalculators, PromptsDefaultsCaptionsAndResults) {
    for (const CalculatorOnDefaults& c : kCalculatorsOnDefaults) {
        session.clearTranscript();
        for (std::size_t i = 0; i < c.prompts.size(); ++i) {
            session.enterShown();
        }
        Command(c.id);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.id;
        const auto prompts = Prompts();
        // Has to end the test on a mismatch, because the loop below uses the position of a
        // recorded prompt as an index into the row.
        ASSERT_EQ(prompts.size(), c.prompts.size()) << c.id << session.transcriptText();
        for (std::size_t i = 0; i < prompts.size(); ++i) {
            EXPECT_EQ(prompts[i].text, c.prompts[i].first) << c.id;
            EXPECT_EQ(prompts[i].initial, c.prompts[i].second) << c.id << " " << prompts[i].text;
            EXPECT_EQ(prompts[i].caption, c.promptCaption) << c.id;
        }
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.id << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, c.resultCaption) << c.id;
        EXPECT_NE(boxes[0].text.find(c.resultPiece), std::string::npos) << c.id << "\n"
                                                                        << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("nan"), std::string::npos) << c.id;
    }
}

// Cancels each prompt of each row in turn. The value of at is the number of prompts answered
// before the cancel, so the three prompts of command 547 give three runs and the whole table 43.
TEST_F(HydrodynamicCalculators, CancelAtAnyPromptEndsSilently) {
    for (const CalculatorOnDefaults& c : kCalculatorsOnDefaults) {
        for (std::size_t at = 0; at < c.prompts.size(); ++at) {
            session.clearTranscript();
            for (std::size_t i = 0; i < at; ++i) {
                session.enterShown();
            }
            session.cancel();
            Command(c.id);
            EXPECT_TRUE(Boxes().empty()) << c.id << " at " << at;
            EXPECT_EQ(session.pendingAnswers(), 0u);
        }
    }
}

TEST_F(HydrodynamicCalculators, FrictionForceVelocityAt5S7cm50000rpm) {
    session.enter("5").enter("7").enterShown().enter("50000");
    session.enterShown().enterShown().enterShown();
    Command(578);
    const std::string text = Boxes().at(0).text;
    const std::size_t at = text.find("v = ");
    ASSERT_NE(at, std::string::npos);
    // Skips the four characters of the label; stod stops at the first character after the number.
    // The calculator shows m/s: with omega = 5236 rad/s, 5e-13 s * 5236^2 * 7 cm is 9.6e-5 cm/s,
    // or 9.6e-7 m/s.
    const double v = std::stod(text.substr(at + 4));
    // s omega^2 r with omega = 50000 x 2 pi / 60.
    EXPECT_NEAR(v, 9.6e-7, 0.005e-6);
}

TEST_F(HydrodynamicCalculators, BoundaryBroadeningAsksNoGeometryTheModelHas) {
    // With both ends of the solution column set, the first two of the nine prompts fall away and
    // seven remain, the rotor speed first.
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    for (int i = 0; i < 7; ++i) {
        session.enterShown();
    }
    Command(889);
    EXPECT_EQ(Prompts().front().text, "enter rotor speed (rpm)");
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(HydrodynamicCalculators, S20wOfStandardConditionsIsUnchangedAndLoops) {
    // The values are s, the two v-bars, density and viscosity. The v-bars differ so that the check
    // of fVbar20 at the end can tell that the third value, 0.72, was stored and not the second.
    session.enter("5").enter("0.73").enter("0.72").enter("0.99823").enter("0.01002");
    session.answer(IdYes, "transform another s-value under same conditions?").enter("7");
    session.answer(IdNo, "transform another s-value under same conditions?");
    Command(582);
    const auto boxes = Boxes();
    // Questions are recorded as boxes too: 0 and 2 are the results of the two rounds, 1 and 3 the
    // questions after them.
    ASSERT_EQ(boxes.size(), 4u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "CALCULATE s(xp) TO s(20,w)");
    EXPECT_NE(boxes[0].text.find("s(xp) of 5.000 S converts to s(20,w) = "), std::string::npos);
    EXPECT_EQ(boxes[1].caption, "CALCULATE s(xp) TO s(20,w)");
    // The second prompt for s proposes the previous one.
    EXPECT_EQ(Prompts().back().initial, "5.000000");
    EXPECT_NE(boxes[2].text.find("s(xp) of 7.000 S"), std::string::npos);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.72f);
}

TEST_F(HydrodynamicCalculators, S20wOfWaterAt20CIsTheSValueItself) {
    // Equal v-bars and the density and viscosity of water at 20 C make the conversion factor 1.
    session.enter("5").enter("0.73").enter("0.73").enter("0.99823").enter("0.01002");
    session.answer(IdNo);
    Command(582);
    EXPECT_NE(Boxes().at(0).text.find("converts to s(20,w) = 5.000 "), std::string::npos)
        << Boxes().at(0).text;
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.73f);
}

TEST_F(HydrodynamicCalculators, ZeroVbarIsRefusedAtItsPromptAndAskedAgain) {
    // Eight entries serve seven prompts: five go to s through molar mass, 0 is refused at v-bar,
    // 0.73 answers the repeated prompt and the last goes to the viscosity. The values given before
    // the refusal are not asked for again.
    session.enterShown().enterShown().enterShown().enterShown().enterShown();
    session.enter("0").enter("0.73").enterShown();
    Command(578);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "the partial specific volume must be finite, at least 0.04 and at most 3");
    EXPECT_EQ(boxes[0].caption, "Input Error");
    EXPECT_EQ(boxes[1].caption, "CALCULATE HYDRODYNAMIC FRICTIONAL FORCE");
    EXPECT_EQ(boxes[1].text.find("F = 0.000e+00 N"), std::string::npos) << boxes[1].text;
}

// A particle lighter than its solvent floats: its s is negative. A positive s
// typed for it leaves no particle that could have it, and the axial-ratio
// calculator says so instead of showing a negative f/f0 and D.
TEST_F(HydrodynamicCalculators, AxialRatiosOfAnImpossibleParticleAreNotShown) {
    // The v-bar of 1.2 and the density of 1.1 give a buoyancy term of 1 - 1.2 * 1.1 = -0.32
    // against an s of +7 S. No prompt refuses either value; only their combination fails, so the
    // one box has the calculator's caption.
    session.enterShown().enter("7").enter("1.2").enterShown().enterShown().enter("1.1");
    session.enterShown();
    Command(270);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "the values entered give no positive f/f0");
    EXPECT_EQ(boxes[0].caption, "CALCULATE FRICTIONAL AND AXIAL RATIOS");
}

}  // namespace
