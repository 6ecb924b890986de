// Prompts that refuse an answer which cannot be the field's value: a box
// names the field and its range, the prompt opens again with the answer as
// typed, and Cancel there ends the command with nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "fitting/meniscus_bottom_limits.h"
#include "state/preference_settings.h"

namespace {

using platform::IdOk;
using platform::IdYes;
using platform::headless::Event;

struct BadAnswer {
    const char* name;
    int command;
    std::vector<std::string> before;  // the answers that pass, in order
    const char* bad;
    const char* refusal;
};

class CheckedPrompts : public LoadFixture {};

TEST_F(CheckedPrompts, AbsurdAnswersAreRefusedNamingTheFieldAndItsRange) {
    const BadAnswer cases[] = {
        {"mirror radius at the centre of rotation",
         886,
         {},
         "-0",
         "the first reference radius must be finite, at least 3 and at most 7.2"},
        {"mirror radii equal",
         886,
         {"7.15"},
         "7.15",
         "the second reference radius must be finite, above the first reference radius and at "
         "most 14.4"},
        {"mirrored radii below 0",
         886,
         {"3.2"},
         "3.5",
         "the second reference radius must be finite, above 4 and at most 14.4"},
        {"scale factor 1e30",
         551,
         {},
         "1e30",
         "the scale factor must be finite, above 0 and at most 1000"},
        {"noise not a number",
         551,
         {"1"},
         "nan",
         "the magnitude of noise must be finite, at least 0 and at most 1000"},
        {"rotor speeds for no mass",
         875,
         {},
         "0",
         "the lowest Mw must be finite, at least 1 and at most 1e+13"},
        {"rotor speeds upside down",
         875,
         {"50000"},
         "1000",
         "the highest Mw must be finite, at least the lowest Mw and at most 1e+13"},
        {"highest Mw negative",
         875,
         {"10000"},
         "-5",
         "the highest Mw must be finite, at least the lowest Mw and at most 1e+13"},
        {"meniscus beyond the bottom",
         875,
         {"10000", "100000", "6.5"},
         "6.7",
         "the meniscus must be finite, above 0 and below the bottom"},
        {"meniscus below the bottom",
         875,
         {"10000", "100000", "7.2"},
         "7.3",
         "the meniscus must be finite, above 0 and below the bottom"},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDataSet();
        LoadDirectly(NumberedScans(2, "ra1"));
        const float radius = ppRadius[1][1], signal = ppData[1][1];
        session.clearTranscript();
        if (c.command == 886) {
            session.answer(IdOk, "mirror image");
        }
        for (const std::string& answer : c.before) {
            session.enter(answer);
        }
        session.enter(c.bad).cancel();
        Command(c.command);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_FALSE(boxes.empty()) << session.transcriptText();
        EXPECT_EQ(boxes.back().text, c.refusal);
        EXPECT_EQ(boxes.back().caption, "Input Error");
        const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
        ASSERT_GE(prompts.size(), 2u);
        EXPECT_EQ(prompts.back().initial, c.bad) << "asked again with the answer as typed";
        EXPECT_EQ(ppRadius[1][1], radius);
        EXPECT_EQ(ppData[1][1], signal);
    }
}

// Each lower limit of a variation range lies below its upper limit: an
// upper end below the lower is refused and asked again.
TEST_F(CheckedPrompts, AVariationRangeUpsideDownIsAskedAgain) {
    LoadDirectly(NumberedScans(2, "ra1"));
    session.enter("6.05").enter("6.1").enter("6.03").enter("7.25").enter("-1").enter("7.3").enter(
        "7.15");
    Command(240);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 3u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "lower limit must be finite, at least 0 and below the upper limit");
    EXPECT_EQ(boxes[1].text, "lower limit must be finite, at least 0 and below the upper limit");
    EXPECT_EQ(boxes[2].text, "lower limit must be finite, at least 0 and below the upper limit");
    EXPECT_EQ(FitControl.fMeniscusMax, 6.05f);
    EXPECT_EQ(FitControl.fMeniscusMin, 6.03f);
    EXPECT_EQ(FitControl.fBottomMax, 7.25f);
    EXPECT_EQ(FitControl.fBottomMin, 7.15f);
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 1);
    bMeniscusBottomRangesUserSet = 0;
}

// The time of the measurement and the solvent's viscosity lie within what
// runs and solvents have: 1e30 s and 0 P are asked for again.
TEST_F(CheckedPrompts, TheTwoColumnConverterRefusesATimeAndViscosityNoRunHas) {
    WriteFile(folder + "g.txt", "1 0.9\n2 0.8\n");
    session.answer(IdYes, "g(2)-1")
        .choose({folder + "g.txt"})
        .choose({folder + "g.dlsdat"})
        .enter("25")
        .enter("1e30")
        .enter("7.9")
        .enter("1.333")
        .enter("0")
        .cancel();
    Command(600);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("the time must be finite, at least 0 and at most 3.2e+08"));
    EXPECT_TRUE(session.shownBox("the viscosity must be finite, at least 0.0001 and at most 100"));
    EXPECT_FALSE(std::filesystem::exists(folder + "g.dlsdat"));
}

TEST_F(CheckedPrompts, TheTwoColumnConverterRefusesANegativeWavelength) {
    WriteFile(folder + "g.txt", "1 0.9\n2 0.8\n");
    session.answer(IdYes, "g(2)-1")
        .choose({folder + "g.txt"})
        .choose({folder + "g.dlsdat"})
        .enter("25")
        .enter("7.9")
        .enter("1.333")
        .enter("0.01002")
        .enter("173")
        .enter("-5")
        .cancel();
    Command(600);
    EXPECT_TRUE(session.shownBox("the wavelength must be finite, above 0 and at most 100000"));
    EXPECT_FALSE(std::filesystem::exists(folder + "g.dlsdat"));
}

}  // namespace
