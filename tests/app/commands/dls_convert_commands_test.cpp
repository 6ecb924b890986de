/*
 * Runs the commands that convert exported light-scattering data to .dlsdat files, with the message
 * answers, file choices and typed constants queued in the order the command asks for them. The
 * tests check the prompts and dialogs shown and which files appear in the folder. Some then load
 * the output with command 298 and read pDlsHeaders, so that the written file is judged by what the
 * loader makes of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "data/dls_data_set.h"
#include "tests/support/dls_exports.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Adds to the load fixture the writing of export files and short queries on the prompts shown and
// the files present.
class DlsConvertCommands : public LoadFixture {
  protected:
    // Returns the full path, which is what session.choose takes.
    std::string Export(const std::string& name, const std::string& text) const {
        WriteFile(folder + name, text);
        return folder + name;
    }
    // Texts of the typed-value prompts in the order shown; message boxes are another kind of event
    // and do not appear here.
    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& event : session.events(Event::Kind::Prompt)) {
            texts.push_back(event.text);
        }
        return texts;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder + name); }
};

TEST_F(DlsConvertCommands, BicConvertsEverySelectedFileUnderItsOwnName) {
    const std::string a = Export("a.dat", dls_exports::Bic(true, 1000));
    const std::string b = Export("b.dat", dls_exports::Bic(true, 2000));
    std::filesystem::create_directories(folder + "out");
    // The name picked in the save dialog gives only the folder: a.dat becomes out/a.dlsdat and
    // b.dat becomes out/b.dlsdat, and no 00001.dlsdat is written.
    session.choose({a, b}).choose({folder + "out/00001.dlsdat"});
    Command(527);
    EXPECT_TRUE(Exists("out/a.dlsdat"));
    EXPECT_TRUE(Exists("out/b.dlsdat"));
    EXPECT_FALSE(Exists("out/00001.dlsdat"));
    // No confirmation; the dialogs as the command describes them.
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    const auto open = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].caption, "select data file");
    EXPECT_EQ(open[0].initial, "*.dat");
    const auto save = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].caption, "select filename for saving velmor formatted data file");
    EXPECT_EQ(save[0].initial, "00001.dlsdat");
    // Both outputs load.
    session.choose({folder + "out/a.dlsdat", folder + "out/b.dlsdat"});
    Command(298);
    EXPECT_EQ(nScans, 2);
}

// The wavelength is entered as 825, questioned, and then entered again as 660, so six answers
// serve five constants.
TEST_F(DlsConvertCommands, WyattAsksTheConstantsAndTheWavelengthTwice) {
    const std::string in = Export("w.csv", dls_exports::Wyatt(true));
    session.answer(IdYes, "Wyatt")
        .choose({in})
        .choose({folder + "w.dlsdat"})
        .enter("0.01")
        .enter("1.33")
        .enter("825")
        .enter("660")
        .enter("90")
        .enter("25");
    Command(897);
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{"absolute viscosity of solvent (Poise)",
                                        "refractive index of solvent", "laser wavelength (nm)",
                                        "laser wavelength (nm)", "scattering angle (degrees)",
                                        "temperature (C)"}));
    const auto prompts = session.events(Event::Kind::Prompt);
    EXPECT_EQ(prompts[3].initial, "825.000000");  // the value just entered
    EXPECT_EQ(prompts[0].caption, "MAKE DLS DATA");
    EXPECT_TRUE(session.shownBox("are you sure about the wavelength?"));
    EXPECT_EQ(CaptionOf("needs data of Wyatt DLS"), "MAKE DLS DATA");
    session.choose({folder + "w.dlsdat"});
    Command(298);
    ASSERT_EQ(nScans, 1);
    // The second answer is the one stored, converted from nm to m: 660 becomes 660e-9.
    EXPECT_FLOAT_EQ(pDlsHeaders[1].fWavelength, 660e-9f);
    EXPECT_EQ(pDlsHeaders[1].fTemperature, 25.0f);
}

TEST_F(DlsConvertCommands, TimeCourseDeclinedWritesOnlyTheAverage) {
    const std::string in = Export("ps.txt", dls_exports::Ps99v52638());
    session.answer(IdYes, "5.26.38")
        .choose({in})
        .choose({folder + "00001.dlsdat"})
        .enter("0.01002")
        .enter("1.333")
        .enter("3.7")
        .answer(IdNo, "time-course");
    Command(543);
    // The average goes under a fixed name in the chosen folder; the file name picked in the dialog
    // stays unused when the time course is declined.
    EXPECT_TRUE(Exists("average.dlsdat"));
    EXPECT_FALSE(Exists("00001.dlsdat"));
    EXPECT_EQ(PromptTexts().back(), "# of channels");
}

TEST_F(DlsConvertCommands, DeclinedOrCancelledCommandsWriteNothing) {
    const std::string in = Export("g2.txt", dls_exports::TwoColumnG2());
    // Declining the first question ends the command before a file dialog opens.
    session.answer(IdNo, "two-column");
    Command(532);
    EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty());
    // Here both files are chosen and the first question after them is cancelled; the output must
    // not exist even though its name was already given.
    session.answer(IdYes, "two-column").choose({in}).choose({folder + "g2.dlsdat"}).cancel();
    Command(532);
    EXPECT_FALSE(Exists("g2.dlsdat"));
    // Help mode: the help prompt instead of the command.
    window->bHelpMode = 1;
    // This answers the help prompt. Help mode lasts for one command, so the flag is 0 again
    // afterwards.
    session.answer(IdNo);
    Command(583);
    EXPECT_EQ(window->bHelpMode, 0);
    // The transcript is not cleared in this test, so the one open dialog is that of the second
    // attempt above; the help request added none.
    EXPECT_TRUE(session.events(Event::Kind::OpenDialog).size() == 1u);
}

// Each typed value differs from the others, so a swapped pair of prompts would show in the list or
// in the loaded header.
TEST_F(DlsConvertCommands, TwoColumnG2Minus1UsesItsPromptsInOrder) {
    const std::string in = Export("g.txt", "1 0.9\n2 0.8\n");
    session.answer(IdYes, "g(2)-1")
        .choose({in})
        .choose({folder + "g.dlsdat"})
        .enter("25")
        .enter("7.9")
        .enter("1.333")
        .enter("0.01002")
        .enter("173")
        .enter("632.8");
    Command(600);
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{"temperature (C)", "time (sec)", "refractive index",
                                        "absolute viscosity of solvent (Poise)",
                                        "scattering angle (degrees)", "wavelength (nm)"}));
    session.choose({folder + "g.dlsdat"});
    Command(298);
    ASSERT_EQ(nScans, 1);
    // The time is cut to whole seconds and not rounded: 7.9 is loaded as 7.
    EXPECT_EQ(pDlsHeaders[1].dTime, 7.0);
    // None of the six prompts asks for a count rate; the loaded header has 1.
    EXPECT_FLOAT_EQ(pDlsHeaders[1].fCountRate, 1.0f);
    EXPECT_FLOAT_EQ(pDlsHeaders[1].fAngle, 173.0f);
}

}  // namespace
