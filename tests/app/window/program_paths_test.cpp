#include "app/window/program_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_globals_guard.h"
#include "app/shell_fixture.h"
#include "app/wiring/txla_app.h"
#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;
using platform::headless::Session;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<Event> ErrorBoxes(const Session& session) {
    std::vector<Event> boxes;
    for (const Event& e : session.events(Event::Kind::Box)) {
        if (e.caption == "ERROR") {
            boxes.push_back(e);
        }
    }
    return boxes;
}

class StartUp : public ::testing::Test {
  protected:
    fs::path folder() { return fs::path(session.programFolder()); }

    AppGlobalsGuard guard;
    Session session;
};

TEST_F(StartUp, FreshStartCreatesTempLastFolderFileAndDefaultPreferences) {
    EXPECT_EQ(RunApplication(), 0);

    const std::string programFolder = folder().string() + "/";
    EXPECT_TRUE(fs::is_directory(folder() / "temp"));
    EXPECT_EQ(ReadAll(folder() / "velmor.ini"), programFolder);
    // The defaults, and entry 20: the user was told about the sibling.
    EXPECT_EQ(ReadAll(folder() / "velmorparams.ini"), std::string(kDefaultPreferenceFile) + "1\n");

    const std::vector<Event> errors = ErrorBoxes(session);
    ASSERT_EQ(errors.size(), 1u) << session.transcriptText();
    EXPECT_EQ(errors[0].text, "could not find " + programFolder + "corvane");
    EXPECT_EQ(errors[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(errors[0].owner, platform::Owner::None);
    EXPECT_EQ(session.window().title(), "Sedimentation Analysis");
    EXPECT_EQ(session.window().menu().size(), 12u);
}

// The missing sibling program is told once, not at every start; a file of 19
// entries (an earlier one, or one whose note was lost) tells it again once.
TEST_F(StartUp, TheMissingSiblingIsToldOnce) {
    EXPECT_EQ(RunApplication(), 0);
    ASSERT_EQ(ErrorBoxes(session).size(), 1u);
    session.clearTranscript();
    bSiblingMissingNoted = 0;

    EXPECT_EQ(RunApplication(), 0);
    EXPECT_TRUE(ErrorBoxes(session).empty()) << session.transcriptText();

    std::ofstream(folder() / "velmorparams.ini", std::ios::binary) << kDefaultPreferenceFile;
    bSiblingMissingNoted = 0;
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_EQ(ErrorBoxes(session).size(), 1u);
    EXPECT_EQ(ReadAll(folder() / "velmorparams.ini"), std::string(kDefaultPreferenceFile) + "1\n");
}

TEST_F(StartUp, ExistingFilesBesideTheProgramAreKept) {
    std::ofstream(folder() / "velmor.ini", std::ios::binary) << "/data/run7/cell1";
    std::ofstream(folder() / "corvane") << "sibling";
    std::ofstream(folder() / "velmorparams.ini") << kDefaultPreferenceFile;
    fs::create_directory(folder() / "temp");

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_EQ(ReadAll(folder() / "velmor.ini"), "/data/run7/cell1");
    EXPECT_TRUE(ErrorBoxes(session).empty()) << session.transcriptText();
}

TEST_F(StartUp, AnEntryNamedTempIsNotReplaced) {
    std::ofstream(folder() / "temp") << "a file, not a folder";
    SetProgramFolder(folder().string());
    InitProgramPaths();
    EXPECT_TRUE(fs::is_regular_file(folder() / "temp"));
    for (const Event& e : ErrorBoxes(session)) {
        EXPECT_EQ(e.text.find("could not create"), std::string::npos);
    }
    EXPECT_EQ(szTempFolder, folder().string() + "/temp/");
}

// A program folder where nothing can be written (here: below a plain file)
// reports the temp folder and still builds every path.
TEST_F(StartUp, UnwritableProgramFolderStillBuildsEveryPath) {
    std::ofstream(folder() / "plain") << "x";
    const std::string programFolder = (folder() / "plain").string() + "/";
    SetProgramFolder(programFolder);
    InitProgramPaths();

    EXPECT_FALSE(fs::exists(programFolder + "velmor.ini"));
    EXPECT_TRUE(session.shownBox("could not create " + programFolder + "temp"));
    const std::pair<const std::string*, std::string> expected[] = {
        {&szPrefsFile, programFolder + "velmorparams.ini"},
        {&szLammPrefsFile, programFolder + "velmorlammparams.ini"},
        {&szPlannerPrefsFile, programFolder + "velmorsimappeqparams.ini"},
        {&szCorvaneExe, programFolder + "corvane"},
        {&szLastFolderFile, programFolder + "velmor.ini"},
        {&szMofsFile, programFolder + "mofs.dat"},
        {&szWormChainMofsFile, programFolder + "~WormChain_mofs.dat"},
        {&szViscosityFile, programFolder + "viscosity.dat"},
        {&szDensityFile, programFolder + "density.dat"},
        {&szSNonidFile, programFolder + "snonid.dat"},
        {&szDNonidFile, programFolder + "dnonid.dat"},
        {&szDistribScratch, programFolder + "temp/distrib.dat"},
        {&szBoundaryFractsScratch, programFolder + "temp/ppBoundaryFracts.dat"},
        {&szNonIdCtotScratch, programFolder + "temp/ppNonIdCtotTable.dat"},
        {&szIntegrRangeFile, programFolder + "integratrangefile.txt"},
        {&szIntegrRangeFile2, programFolder + "integratrangefile.txt"},
        {&szMLResultFile, programFolder + "mlfitresult.txt"},
        {&szSoundFiles[SoundError], programFolder + "sounds/error.wav"},
        {&szSoundFiles[SoundBeer], programFolder + "sounds/beer.wav"},
    };
    for (const auto& [path, want] : expected) {
        EXPECT_EQ(*path, want);
    }
}

TEST_F(StartUp, ProgramFolderIsAbsoluteAndNormalized) {
    SetProgramFolder("relative/bin");
    EXPECT_EQ(szProgramFolder, (fs::current_path() / "relative/bin").string() + "/");
    SetProgramFolder("/opt/velmor/lib/../bin");
    EXPECT_EQ(szProgramFolder, "/opt/velmor/bin/");
    EXPECT_EQ(szPrefsFile, "/opt/velmor/bin/velmorparams.ini");
    SetProgramFolder("/opt/velmor/bin/");
    EXPECT_EQ(szProgramFolder, "/opt/velmor/bin/");
}

}  // namespace
