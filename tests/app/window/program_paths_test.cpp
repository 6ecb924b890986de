#include "app/window/program_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/shell_fixture.h"
#include "app/wiring/txla_app.h"
#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"
#include "state/preference_settings.h"
#include "state/solvent_gradient_params.h"
#include "tests/app/startup_state_kept.h"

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

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class StartUp : public ::testing::Test {
  protected:
    fs::path folder() { return fs::path(session.programFolder()); }
    fs::path settings() { return fs::path(session.userConfigFolder()) / "velmor"; }

    StartupStateKept kept;
    Session session;
};

// The user's files go to the settings folder and the scratch folder, and
// nothing is written beside the program.
TEST_F(StartUp, FreshStartWritesIntoTheUsersFoldersOnly) {
    EXPECT_EQ(RunApplication(), 0);

    EXPECT_EQ(Entries(folder()),
              (std::set<std::string>{"cache-home", "config-home", "system-temp"}));
    EXPECT_TRUE(fs::is_directory(fs::path(session.userCacheFolder()) / "velmor/temp"));
    EXPECT_EQ(szTempFolder, session.userCacheFolder() + "/velmor/temp/");
    // The first file dialog opens where the program was started.
    EXPECT_EQ(ReadAll(settings() / "velmor.ini"), fs::current_path().string() + "/");
    // The defaults, and entry 20: the user was told about the sibling.
    EXPECT_EQ(ReadAll(settings() / "velmorparams.ini"),
              std::string(kDefaultPreferenceFile) + "1\n");

    const std::string programFolder = folder().string() + "/";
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

    std::ofstream(settings() / "velmorparams.ini", std::ios::binary) << kDefaultPreferenceFile;
    bSiblingMissingNoted = 0;
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_EQ(ErrorBoxes(session).size(), 1u);
    EXPECT_EQ(ReadAll(settings() / "velmorparams.ini"),
              std::string(kDefaultPreferenceFile) + "1\n");
}

// Settings an earlier version kept beside the program are taken over at the
// first start and read from the settings folder from then on; the old files
// are left as they were.
TEST_F(StartUp, OldSettingsBesideTheProgramAreReadOnce) {
    std::string preferences = kDefaultPreferenceFile;
    preferences.replace(0, preferences.find('\n'), "0.0100");
    std::ofstream(folder() / "velmorparams.ini", std::ios::binary) << preferences << "1\n";
    std::ofstream(folder() / "velmor.ini", std::ios::binary) << "/data/run7/cell1";
    std::ofstream(folder() / "integratrangefile.txt", std::ios::binary) << "2 4\n";
    std::ofstream(folder() / "corvane") << "sibling";

    EXPECT_EQ(RunApplication(), 0);
    EXPECT_FLOAT_EQ(fRadialResolution, 0.01f);
    EXPECT_EQ(ReadAll(settings() / "velmor.ini"), "/data/run7/cell1");
    EXPECT_EQ(ReadAll(settings() / "integratrangefile.txt"), "2 4\n");
    EXPECT_FALSE(fs::exists(settings() / "mofs.dat")) << "only files that were there";
    EXPECT_TRUE(ErrorBoxes(session).empty()) << session.transcriptText();

    // A later change of the old file is not taken over again.
    std::ofstream(folder() / "velmor.ini", std::ios::binary) << "/data/elsewhere";
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_EQ(ReadAll(settings() / "velmor.ini"), "/data/run7/cell1");
    EXPECT_EQ(ReadAll(folder() / "velmor.ini"), "/data/elsewhere");
}

// Something other than a folder where the scratch folder belongs is left
// alone, and the system's temporary folder serves instead.
TEST_F(StartUp, AFileWhereTheScratchFolderBelongsIsKept) {
    fs::create_directories(fs::path(session.userCacheFolder()) / "velmor");
    std::ofstream(fs::path(session.userCacheFolder()) / "velmor/temp") << "a file, not a folder";
    SetProgramFolder(folder().string());
    InitProgramPaths();
    EXPECT_TRUE(fs::is_regular_file(fs::path(session.userCacheFolder()) / "velmor/temp"));
    EXPECT_TRUE(ErrorBoxes(session).empty()) << session.transcriptText();
    EXPECT_EQ(szTempFolder, session.tempFolder() + "/velmor-temp/");
    EXPECT_TRUE(fs::is_directory(szTempFolder));
    EXPECT_EQ(szDistribScratch, szTempFolder + "distrib.dat");
}

// A settings folder that cannot be made (here: below a plain file) is told,
// and every path is built all the same.
TEST_F(StartUp, UnwritableSettingsFolderStillBuildsEveryPath) {
    std::ofstream(session.userConfigFolder()) << "x";
    SetProgramFolder(folder().string());
    InitProgramPaths();

    const std::string programFolder = folder().string() + "/";
    const std::string user = session.userConfigFolder() + "/velmor/";
    const std::string temp = session.userCacheFolder() + "/velmor/temp/";
    // The folder and the system's reason, once.
    EXPECT_EQ(ErrorBoxes(session).size(), 1u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("could not save settings in " + user + ": Not a directory"))
        << session.transcriptText();
    EXPECT_FALSE(fs::exists(user + "velmor.ini"));
    const std::pair<const std::string*, std::string> expected[] = {
        {&szSettingsFolder, user},
        {&szPrefsFile, user + "velmorparams.ini"},
        {&szLammPrefsFile, user + "velmorlammparams.ini"},
        {&szPlannerPrefsFile, user + "velmorsimappeqparams.ini"},
        {&szCorvaneExe, programFolder + "corvane"},
        {&szLastFolderFile, user + "velmor.ini"},
        {&szMofsFile, user + "mofs.dat"},
        {&szWormChainMofsFile, user + "~WormChain_mofs.dat"},
        {&szViscosityFile, user + "viscosity.dat"},
        {&szDensityFile, user + "density.dat"},
        {&SolventGradientParams.szSedCoefficientFile, user + "snonid.dat"},
        {&SolventGradientParams.szDiffCoefficientFile, user + "dnonid.dat"},
        {&szDistribScratch, temp + "distrib.dat"},
        {&szBoundaryFractsScratch, temp + "ppBoundaryFracts.dat"},
        {&szNonIdCtotScratch, temp + "ppNonIdCtotTable.dat"},
        {&szIntegrRangeFile, user + "integratrangefile.txt"},
        {&szIntegrRangeFile2, user + "integratrangefile.txt"},
        {&szMLResultFile, user + "mlfitresult.txt"},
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
    SetProgramFolder("/opt/velmor/bin/");
    EXPECT_EQ(szProgramFolder, "/opt/velmor/bin/");
    EXPECT_EQ(szPrefsFile, session.userConfigFolder() + "/velmor/velmorparams.ini");
}

// An installed program finds what it ships in share/velmor of its prefix; a
// program run where it was built finds it beside itself.
TEST_F(StartUp, ShippedFilesBesideTheProgramOrInShareVelmor) {
    const fs::path prefix = folder() / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/velmor");
    SetProgramFolder((prefix / "bin").string());
    InitProgramPaths();
    EXPECT_EQ(szProgramFolder, (prefix / "bin").string() + "/");
    EXPECT_EQ(szShippedFolder, (prefix / "share/velmor").string() + "/");
    EXPECT_EQ(szSoundFiles[SoundOk], (prefix / "share/velmor/sounds/ok.wav").string());
    EXPECT_EQ(szCorvaneExe, (prefix / "bin/corvane").string());

    SetProgramFolder(folder().string());
    EXPECT_EQ(szShippedFolder, folder().string() + "/");
}

}  // namespace
