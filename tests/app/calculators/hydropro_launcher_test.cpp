/*
 * Runs the HYDROPRO launcher, command 876, in a scripted session that plays the external program.
 * The tests follow the launcher's path: find or locate the program, ask the introductory
 * questions, copy program and structure into a work folder, ask the parameters, write
 * hydropro.dat, run the copy and show what its .res file holds. Each test queues its answers, and
 * where needed the played program, before the command, then checks the recorded events and the
 * files on disk. The last test calls the parser and the message builder directly with odd texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/calculators/hydropro_launcher.h"
#include "app/calculators/hydropro_results.h"
#include "app/shell_fixture.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
namespace fs = std::filesystem;

constexpr const char* kSedimentation = "Sedimentation coefficient:      4.321E-13  sec";

class HydroProLauncher : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        session.clearTranscript();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    // A work folder is named after its structure and lies in the settings folder, not beside the
    // program.
    std::string Folder(const std::string& name) const {
        return szSettingsFolder + "HydroPro/" + name;
    }
    // The stand-in program and the test structure beside the program.
    void InstallStandIn() {
        // With both files in the program folder the launcher opens no file dialog. Their texts
        // serve as marks: finding them in the work folder shows that the files were copied there.
        WriteFile(szProgramFolder + "hydropro7cmsd", "stand-in");
        WriteFile(szProgramFolder + "teststruct.pdb", "ATOM      1  N   ALA A   1\n");
    }
    // The questions up to the parameters: cite Yes, guide and paper No.
    void AnswerIntroduction() {
        // Has to be queued in the order the launcher asks. A No to this first question would end
        // the command before any run.
        session.answer(IdYes, "If you use the HYDROPRO tool");
        session.answer(IdNo, "user guide").answer(IdNo, "paper");
    }
    // The seven parameters of NSIG -1, each its default.
    void AnswerParameters() {
        // Radius, NSIG, temperature, viscosity, mass, v-bar and density, in that order. An NSIG of
        // 2 adds two prompts after it.
        for (int i = 0; i < 7; ++i) {
            session.enterShown();
        }
    }
    // Plays HydroPro: writes "<name>.res" with the text into its folder.
    void PlayHydroPro(const std::string& result, int status = 0) {
        // The function is called later, from within Command, so it captures copies of result and
        // status. It takes the name from the first line of hydropro.dat, which the launcher must
        // therefore have written before it starts the program.
        session.playPrograms(
            [result, status](const std::vector<std::string>&, const std::string& workDir) {
                // A negative status plays a program that could not start, so nothing is read or
                // written.
                if (status < 0) {
                    return status;
                }
                std::ifstream input(workDir + "/hydropro.dat");
                std::string name;
                std::getline(input, name);
                // An empty text leaves no .res file, which leads the launcher to its "no results
                // file created" box.
                if (!result.empty()) {
                    std::ofstream(workDir + "/" + name + ".res") << result;
                }
                return status;
            });
    }
};

TEST_F(HydroProLauncher, WithoutTheProgramItAsksToLocateOrDownloadAndStops) {
    // Closes the file dialog without a choice, then accepts the download, which accounts for the
    // one URL opened.
    session.cancel().answer(IdYes, "download");
    Command(876);
    const auto boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Could not find HydroPro file \"hydropro7cmsd\" in folder " +
                                 szSettingsFolder + ".\nPlease locate this file!");
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Stop);
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "please locate the file \"hydropro7cmsd\"");
    EXPECT_EQ(boxes[1].caption, "no HYDROPRO file");
    EXPECT_EQ(session.events(Event::Kind::OpenUrl).size(), 1u);
    EXPECT_TRUE(session.events(Event::Kind::RunProgram).empty());
    EXPECT_NE(boxes[1].text.find("Please save it into the folder " + szSettingsFolder),
              std::string::npos);
    EXPECT_FALSE(fs::exists(szSettingsFolder + "HydroPro"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// The program's folder is read-only once installed: the located program and
// the work folders go to the user's settings folder.
TEST_F(HydroProLauncher, ALocatedProgramIsCopiedIntoTheSettingsFolder) {
    // Were both folders the same, the two checks below on where the copy went would contradict
    // each other.
    ASSERT_NE(szSettingsFolder, szProgramFolder);
    const std::string elsewhere = session.tempFolder() + "/hp";
    WriteFile(elsewhere, "stand-in");
    // The chosen file is called hp, yet its copy gets the name the launcher looks for. The No ends
    // the command after that copy, so nothing is run.
    session.choose({elsewhere}).answer(IdNo, "If you use the HYDROPRO tool");
    Command(876);
    EXPECT_EQ(ReadFile(szSettingsFolder + "hydropro7cmsd"), "stand-in");
    EXPECT_FALSE(fs::exists(szProgramFolder + "hydropro7cmsd"));
    EXPECT_TRUE(session.events(Event::Kind::RunProgram).empty());
}

TEST_F(HydroProLauncher, TheInputFileForTheDefaults) {
    InstallStandIn();
    PlayHydroPro("");
    AnswerIntroduction();
    AnswerParameters();
    const fs::path current = fs::current_path();
    Command(876);
    EXPECT_EQ(fs::current_path(), current) << "the program's own folder stays";
    EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty()) << "teststruct.pdb is taken";
    const std::string folder = Folder("teststruct");
    // The whole text is compared, tabs and trailing spaces included: three name lines, then the
    // seven parameters in the order they are asked. With NSIG at -1 the temperature follows it
    // directly.
    EXPECT_EQ(ReadFile(folder + "/hydropro.dat"),
              "teststruct\nteststruct\nteststruct.pdb\n"
              "3.20,\t\t!AER, radius of atomic elements\n"
              "-1,\t\t!NSIG\n"
              "293.1,\t\t!Temperature (K)\n"
              "0.01002,\t\t!Solvent viscosity (Poise)\n"
              "-1.0,\t\t!Mw (Da)\n"
              "0.7300,\t\t!vbar (ml/g)\n"
              "0.99823,\t\t!Solvent density (g/ml)\n"
              "0,\n0,\n0,\n0,\n*                   ");
    EXPECT_EQ(ReadFile(folder + "/teststruct.pdb"), "ATOM      1  N   ALA A   1\n");
    EXPECT_EQ(ReadFile(folder + "/hydropro7cmsd"), "stand-in");
    const auto runs = session.events(Event::Kind::RunProgram);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].argv, std::vector<std::string>{folder + "/hydropro7cmsd"});
    EXPECT_EQ(runs[0].workDir, folder);
    EXPECT_EQ(Boxes().back().text, "ERROR - no results file created");
    EXPECT_EQ(Boxes().back().caption, "ERROR");
}

TEST_F(HydroProLauncher, NsigIsAWholeNumberOfAtLeastTwoOrMinusOne) {
    HydroProParameters p;
    p.nsig = 2;
    const std::string two = HydroProInputFile("x", p);
    EXPECT_NE(two.find("2,\t\t!NSIG\n1.00,\t\t!NSIG\n2.00,\t\t!NSIG\n293.1,"), std::string::npos)
        << two;
    InstallStandIn();
    PlayHydroPro("");
    for (const auto& [typed, line] :
         {std::pair<std::string, std::string>{"1.7", "2,\t\t!NSIG\n1.00"},
          {"-0.5", "-1,\t\t!NSIG\n293.1"}}) {
        session.clearTranscript();
        AnswerIntroduction();
        session.enterShown().enter(typed);
        // 1.7 becomes 2 and brings two further values, so nine prompts are answered; -0.5 becomes
        // -1 and keeps the seven.
        if (typed == "1.7") {
            session.enterShown().enterShown();
        }
        for (int i = 0; i < 5; ++i) {
            session.enterShown();
        }
        Command(876);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        // Taken from the event because the second round works in a different folder, the first one
        // being in use already.
        const std::string folder = session.events(Event::Kind::RunProgram).at(0).workDir;
        EXPECT_NE(ReadFile(folder + "/hydropro.dat").find(line), std::string::npos) << typed;
    }
}

TEST_F(HydroProLauncher, ASecondRunGetsAFolderOfItsOwn) {
    InstallStandIn();
    PlayHydroPro("");
    // The transcript is not cleared between the runs, so both can be compared. The first folder
    // exists by the second run, which gets an underscore added to the name.
    for (int run = 0; run < 2; ++run) {
        AnswerIntroduction();
        AnswerParameters();
        Command(876);
    }
    const auto runs = session.events(Event::Kind::RunProgram);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].workDir, Folder("teststruct"));
    EXPECT_EQ(runs[1].workDir, Folder("teststruct_"));
}

TEST_F(HydroProLauncher, ResultsAreShownAndTheFileOpened) {
    InstallStandIn();
    for (const bool withErrors : {false, true}) {
        session.clearTranscript();
        // This heading also keeps the markers away from the first three characters of the text,
        // where the parser does not count them.
        std::string result = "HYDROPRO results\n";
        if (withErrors) {
            result += " *** too many beads\n *** SIGMIN too small\n";
        }
        result += std::string(kSedimentation) + "\nDiffusion coefficient: 5E-07\n";
        PlayHydroPro(result);
        AnswerIntroduction();
        AnswerParameters();
        Command(876);
        // A copy, because Boxes returns a temporary vector and a reference into it would dangle.
        const Event shown = Boxes().back();
        EXPECT_EQ(shown.caption, "HYDROPRO RESULTS");
        const std::string errors =
            "Error Messages:\n*** too many beads\n*** SIGMIN too small\n\n\n";
        // rfind limited to position 0 asks whether the text starts with the piece. The blank
        // before each marker is gone because an error line begins at its marker.
        EXPECT_EQ(shown.text.rfind(withErrors ? errors + kSedimentation : kSedimentation, 0), 0u)
            << shown.text;
        EXPECT_NE(shown.text.find("Please cite in your publication the original reference:"),
                  std::string::npos);
        const auto opened = session.events(Event::Kind::OpenTextFile);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(fs::path(opened[0].text).filename(), "teststruct.res");
    }
}

TEST_F(HydroProLauncher, AProgramThatCannotStartIsReported) {
    InstallStandIn();
    PlayHydroPro("", -1);
    AnswerIntroduction();
    AnswerParameters();
    Command(876);
    EXPECT_EQ(Boxes().back().text, "cannot start HYDROPRO");
    EXPECT_EQ(Boxes().back().icon, platform::Icon::Stop);
}

TEST_F(HydroProLauncher, AChosenStructureOfAnotherExtensionIsCopiedAsPdb) {
    // No teststruct.pdb is written here, so the launcher has to ask for a structure, which it does
    // between the citation question and those about guide and paper.
    WriteFile(szProgramFolder + "hydropro7cmsd", "stand-in");
    const std::string structure = session.tempFolder() + "/model.ent";
    WriteFile(structure, "ATOM\n");
    PlayHydroPro("");
    session.answer(IdYes, "If you use the HYDROPRO tool").choose({structure});
    session.answer(IdNo, "user guide").answer(IdNo, "paper");
    AnswerParameters();
    Command(876);
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "please select the pdb file");
    EXPECT_EQ(ReadFile(Folder("model") + "/model.pdb"), "ATOM\n");
}

TEST_F(HydroProLauncher, CancelEndsTheCommandAndKeepsTheCopies) {
    InstallStandIn();
    AnswerIntroduction();
    // Accepts the radius and cancels at NSIG. The structure is copied before the prompts and
    // hydropro.dat is written after them, so only the copy exists.
    session.enterShown().cancel();
    Command(876);
    EXPECT_TRUE(session.events(Event::Kind::RunProgram).empty());
    EXPECT_TRUE(fs::exists(Folder("teststruct") + "/teststruct.pdb"));
    EXPECT_FALSE(fs::exists(Folder("teststruct") + "/hydropro.dat"));
}

TEST(HydroProResults, OddFilesGiveABoundedMessage) {
    for (const std::string& text :
         {std::string(), std::string("***"), std::string("ab"), std::string("x***"),
          std::string("Sedimentation coefficient:")}) {
        const HydroProResults r = ParseHydroProResults(text);
        EXPECT_LE(HydroProResultMessage(r).size(), 5000u);
    }
    EXPECT_TRUE(ParseHydroProResults("***").errorLines.empty()) << "markers count from the 4th";
    EXPECT_EQ(ParseHydroProResults("x***").errorLines.size(), 0u);
    EXPECT_EQ(ParseHydroProResults("abc***").errorLines, std::vector<std::string>{"***"});
    // After a hit the search goes on behind its three characters, and each error line runs to the
    // end of the text line. Six asterisks from index 3 therefore give hits at 3 and 6, the second
    // line being the tail of the first.
    EXPECT_EQ(ParseHydroProResults("abc******\n").errorLines,
              (std::vector<std::string>{"******", "***"}));

    const HydroProResults none = ParseHydroProResults("no coefficient here\n");
    EXPECT_EQ(HydroProResultMessage(none).rfind(
                  "no line \"Sedimentation coefficient:\" found in the results file", 0),
              0u);

    // The error lines come to over 40000 characters. The parser keeps them all; the message has to
    // shorten the list, note that there are more, and still show the coefficient that comes after
    // them.
    std::string many = "head\n";
    for (int i = 0; i < 2000; ++i) {
        many += "*** error number " + std::to_string(i) + "\n";
    }
    many += std::string(kSedimentation) + "\n";
    const HydroProResults r = ParseHydroProResults(many);
    EXPECT_EQ(r.errorLines.size(), 2000u);
    const std::string message = HydroProResultMessage(r);
    EXPECT_LE(message.size(), 5000u);
    EXPECT_NE(message.find(" more error lines)"), std::string::npos);
    EXPECT_NE(message.find(kSedimentation), std::string::npos);

    // The first hit alone would run over 3000 characters to the end of the text, so the parser has
    // to cut each line to at most 999.
    const std::string longLine = "abc" + std::string(3000, '*');
    for (const std::string& line : ParseHydroProResults(longLine).errorLines) {
        EXPECT_LE(line.size(), 999u);
    }
}

}  // namespace
