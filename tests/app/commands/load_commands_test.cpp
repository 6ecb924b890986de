/*
 * Runs the load commands, the dropping of files and the timestamp check in the started program,
 * and compares the scans, lists, flags and messages they leave with what is expected. A test
 * usually writes small scan files into the fixture's folder, queues the answers to the coming
 * dialogs on the session, and only then runs Command or Drop, since the queued answers are used up
 * in order while the command runs. Results are read from the program's globals, such as nScans and
 * bLoadingData, and from the session's transcript. Where a step would hide what is tested, a hook
 * of LoadHooks or LoadCommandHooks is replaced by a counter, a recorder or a failing function.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "numerics/arrays.h"
#include "numerics/scoped_value.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

using LoadNewFiles = LoadFixture;

// One load is followed through its traces: the scans in memory, the two records of where they came
// from, the list file written beside them, the window title, and the dialogs shown on the way. The
// queued "1" answers the step prompt that follows the file dialog.
TEST_F(LoadNewFiles, LoadsASelectionRemembersItsFolderAndLeavesAListBehind) {
    const std::vector<std::string> paths = NumberedScans(3, "ra1");
    session.choose(paths).enter("1");
    Command(200);

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
    // The last-folder file holds the first chosen path without its extension, so 00001.ra1 leaves
    // the folder followed by 00001, while ReadLastDataDirectory gives the folder alone, with its
    // closing slash.
    EXPECT_EQ(ReadFile(szLastFolderFile), folder + "00001");
    std::string remembered;
    ASSERT_TRUE(ReadLastDataDirectory(remembered));
    EXPECT_EQ(remembered, folder);
    // The list is named after the scans' extension. Its first line gives the step, its second the
    // folder without the closing slash, and the names follow one to a line; the list tests further
    // down feed this same layout back in.
    EXPECT_EQ(ReadFile(folder + "list.ra1"), "newformat n=1\n" +
                                                 folder.substr(0, folder.size() - 1) +
                                                 "\n00001.ra1\n00002.ra1\n00003.ra1\n");
    EXPECT_EQ(menu().title(), "SEDIMENTATION ANALYSIS -> " + folder + "00001.ra1...");

    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select files to fit");
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "load every n'th file:");
    EXPECT_EQ(prompts[0].caption, "LOAD FILES");
    // The shared dialog record is given back; nothing is left blocking paint.
    EXPECT_EQ(window->ofnSelectFiles.title, "select files");
    EXPECT_EQ(bLoadingData, 0);
    EXPECT_EQ(bEquilibriumData, 0);
}

// Step 2 takes the first file and then every second one, so seven files give 1, 3, 5 and 7. The
// list still names all seven and carries n=2, because the step is applied again when a list is
// loaded; a list of the four names with n=2 would thin the set twice.
TEST_F(LoadNewFiles, EveryNthFileLoadsAndTheListKeepsAllNames) {
    const std::vector<std::string> paths = NumberedScans(7, "ra2");
    session.choose(paths).enter("2");
    Command(200);

    EXPECT_EQ(LoadedNames(),
              (std::vector<std::string>{"00001.ra2", "00003.ra2", "00005.ra2", "00007.ra2"}));
    EXPECT_EQ(nLoadEveryNth, 2);
    const std::string list = ReadFile(folder + "list.ra2");
    // The header with a one-digit step is 14 characters long, line break included, so the
    // comparison ends just before the folder.
    EXPECT_EQ(list.substr(0, 14), "newformat n=2\n");
    for (int k = 1; k <= 7; ++k) {
        EXPECT_NE(list.find("0000" + std::to_string(k) + ".ra2\n"), std::string::npos) << k;
    }
}

// A typed step is taken as it is, up to the upper limit of 1000000. Cancel gives the default
// passed in, so 4 stays 4, but a default of 0 comes back as 1, since a step below 1 could not
// advance through the files.
TEST_F(LoadNewFiles, StepPromptAnswers) {
    const struct {
        const char* entry;  // nullptr: cancelled
        int defaultStep;
        int step;
    } cases[] = {{"3", 1, 3}, {nullptr, 4, 4}, {"1000000", 1, 1000000}, {nullptr, 0, 1}};
    for (const auto& c : cases) {
        if (c.entry) {
            session.enter(c.entry);
        } else {
            session.cancel();
        }
        EXPECT_EQ(AskLoadStep(c.defaultStep), c.step) << (c.entry ? c.entry : "cancel");
    }
}

// An answer that is no whole number from 1 to 1000000 is refused with a word
// why, and the prompt opens again with it: no step of 0, -2 or 1e30 is
// brought into the range, and 2.7 is not taken for 2.
TEST_F(LoadNewFiles, StepPromptSaysWhyItAsksAgain) {
    constexpr const char* kRange = "n must be finite, at least 1 and at most 1000000";
    const struct {
        const char* refused;
        const char* why;
    } cases[] = {{"abc", kRange},
                 {"nan", kRange},
                 {"1e300", kRange},
                 {"0", kRange},
                 {"-2", kRange},
                 {"1e30", kRange},
                 {"2.7", "n must be a whole number, at least 1 and at most 1000000"}};
    // Text that is no number, values that are not finite and values out of range share one
    // message; 2.7 lies within the range and so gets the one about whole numbers. Each case queues
    // the refused entry and then a 3, which makes two prompts and one box, and the second prompt
    // must open with the refused text for the user to correct.
    for (const auto& [refused, why] : cases) {
        session.clearTranscript();
        session.enter(refused).enter("3");
        EXPECT_EQ(AskLoadStep(1), 3) << refused;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, why) << refused;
        EXPECT_EQ(boxes[0].caption, "Input Error");
        const auto prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[1].initial, refused);
    }
}

// A cancelled file dialog ends the command before the step prompt, so the transcript holds no
// prompt and the two scans loaded before are still there.
TEST_F(LoadNewFiles, CancelKeepsTheLoadedSet) {
    LoadDirectly(NumberedScans(2, "ra1"));
    session.cancel();
    Command(200);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bLoadingData, 0);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

// The broken file stands between two readable ones, so the load fails after a.ra3 could already
// have been read. The earlier set must come through whole, not mixed with or replaced by the new
// scans, and no plots may be built for the refused load.
TEST_F(LoadNewFiles, UnreadableFileRefusesTheLoadAndKeepsThePreviousSet) {
    LoadDirectly(NumberedScans(2, "ra1"));
    int plotsBuilt = 0;
    LoadHooks.buildDataPlots = [&] { ++plotsBuilt; };
    const std::vector<std::string> paths = {WriteScan("a.ra3"), folder + "broken.ra3",
                                            WriteScan("c.ra3")};
    WriteFile(folder + "broken.ra3", "not a scan\n");
    session.choose(paths).enter("1");
    Command(200);

    EXPECT_TRUE(session.shownBox(folder + "broken.ra3"));
    EXPECT_EQ(CaptionOf(folder + "broken.ra3"), "LOAD ERROR");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1"}));
    EXPECT_EQ(plotsBuilt, 0);
    EXPECT_EQ(bLoadingData, 0);
}

// A chosen list file brings its own step, so there is no prompt: n=3 over seven names gives 1, 4
// and 7. The upper-case LIST.RA1 is recognised as a list too, and its text must be the same after
// the load, as a rewritten list could lose names or the step.
TEST_F(LoadNewFiles, ListFileLoadsEveryNthListedName) {
    NumberedScans(7, "ra1");
    const std::string dir = folder.substr(0, folder.size() - 1);
    std::string list = "newformat n=3\n" + dir + "\n";
    for (int k = 1; k <= 7; ++k) {
        list += "0000" + std::to_string(k) + ".ra1\n";
    }
    WriteFile(folder + "LIST.RA1", list);
    session.choose({folder + "LIST.RA1"});
    Command(200);

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00004.ra1", "00007.ra1"}));
    EXPECT_EQ(nLoadEveryNth, 3);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_EQ(ReadFile(folder + "LIST.RA1"), list);
}

// The folder in the list does not exist, as when data were moved together with their list. The
// question names the first listed file under the missing folder and offers the folder the list
// itself lies in; after Yes, that folder is also the one remembered for the next load.
TEST_F(LoadNewFiles, ListWithAMissingFolderOffersTheListFilesOwnFolder) {
    NumberedScans(2, "ip2");
    WriteFile(folder + "list_corr.ip2", "newformat n=1\n/nowhere/run\n00001.ip2\n00002.ip2\n");
    session.choose({folder + "list_corr.ip2"})
        .answer(IdYes,
                "could not find files in /nowhere/run/00001.ip2 - use file from " + folder + " ?");
    Command(200);
    EXPECT_EQ(CaptionOf("could not find files"), "LOAD ERROR");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ip2", "00002.ip2"}));
    std::string remembered;
    ReadLastDataDirectory(remembered);
    EXPECT_EQ(remembered, folder);

    // No: the listed folder is tried anyway, and its missing file reported;
    // the scans loaded before stay.
    session.choose({folder + "list_corr.ip2"}).answer(IdNo, "could not find files");
    Command(200);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(CaptionOf("/nowhere/run/00001.ip2"), "LOAD ERROR");
}

// Three lists name no scan: an empty one, one with a header alone and one with just a comment. Two
// scans are loaded afresh before each, so that nScans staying at 2 shows that the refusal came
// before the old set was given up.
TEST_F(LoadNewFiles, MalformedListFilesAreRefusedWithoutLoading) {
    const struct {
        const char* text;
        const char* message;  // nullptr: nothing shown
    } cases[] = {
        {"", "no scan files listed in"},
        {"newformat n=2\n", "no scan files listed in"},
        {"% only a comment\n", "no scan files listed in"},
    };
    for (const auto& c : cases) {
        LoadDirectly(WriteScans({"x.ra1", "y.ra1"}));
        WriteFile(folder + "list.ra1", c.text);
        session.choose({folder + "list.ra1"});
        Command(200);
        EXPECT_TRUE(session.shownBox(c.message)) << c.text;
        EXPECT_EQ(nScans, 2) << c.text;
    }
    // The header and folder are well formed here, so it is the length of the single
    // 130000-character name that has the list refused, with a message of its own.
    WriteFile(folder + "list.ra1", "newformat n=1\n" + folder + "\n" + std::string(130000, 'a'));
    session.choose({folder + "list.ra1"});
    Command(200);
    EXPECT_TRUE(session.shownBox("list file " + folder + "list.ra1 is too long"));
    EXPECT_EQ(nScans, 2);
}

// The same text is written under two names. As run1.xp it is read as an experiment file, which
// lists its scans and needs no step prompt; as _run1.xp it is taken for a single scan, so the step
// prompt, the question about equilibrium mode and the remark on a single file appear.
TEST_F(LoadNewFiles, ExperimentFileLoadsThroughItsReaderAndAnUnderscoreNameIsAScan) {
    NumberedScans(2, "ra1");
    const std::string dir = folder.substr(0, folder.size() - 1);
    const std::string xp =
        "0 (ExperimentType: SEDVELOCITY)\nrun\n\"" + dir + "\" \" 00001.ra1 00002.ra1\"\n";
    WriteFile(folder + "run1.xp", xp);
    session.choose({folder + "run1.xp"});
    Command(200);
    EXPECT_EQ(nScans, 2);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());

    WriteFile(folder + "_run1.xp", xp);
    session.clearTranscript();
    session.choose({folder + "_run1.xp"})
        .enter("1")
        .answer(IdNo, "switch to Equilibrium Data Mode?");
    Command(200);
    EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 1u);
    EXPECT_TRUE(session.shownBox("only one file selected"));
}

// The load commands with the end of the M* display replaced by a counter,
// given back at the test's end (the program's own end of the display is
// tested from start-up with the display shown).
using LoadNewFilesWithTheDisplayEndCounted = LoadFixture;

// The M* display shows the set loaded now: Load New Files and Add More Files
// end it once files are chosen, before the set is read; a Cancel in their
// file dialog leaves it.
TEST_F(LoadNewFilesWithTheDisplayEndCounted, EndTheEquilibriumDisplayOnceFilesAreChosen) {
    LoadDirectly(NumberedScans(2, "ra1"));
    const std::string added = WriteScan("00003.ra1", 5000);
    int ended = 0;
    int scansAtTheEnd = -1;
    // The hook notes nScans at the moment it is called: 2 means the display ended while the old
    // set was still in place, before the added scan made it 3. The scoped value puts the former
    // hook back when the test leaves, which it must, as the lambda refers to locals of this test.
    const ScopedValue<std::function<void()>> counted(LoadCommandHooks.endMstarDisplay, [&] {
        ++ended;
        scansAtTheEnd = nScans;
    });
    // Both commands stop at their file dialog here, so the count must still be 0 after the loop;
    // the choice made below then goes through command 226.
    for (const int command : {200, 226}) {
        session.cancel();
        Command(command);
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 2u) << session.transcriptText();
    session.choose({added});
    Command(226);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scansAtTheEnd, 2);
    EXPECT_EQ(nScans, 3);
}

// Added scans join the set already loaded, so 2 and 1 make 3 and the dialog's caption names the
// set they go to. No step is asked for, and the command stays enabled so that more files can
// follow.
TEST_F(LoadNewFiles, AddMoreFilesAppendsToTheSet) {
    LoadDirectly(NumberedScans(2, "ra1"));
    const std::string added = WriteScan("00003.ra1", 5000);
    session.choose({added});
    Command(226);
    EXPECT_EQ(nScans, 3);
    EXPECT_EQ(session.events(Event::Kind::OpenDialog)[0].caption, "select files to add to set 1");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_TRUE(menu().isEnabled(226));
}

TEST_F(LoadNewFiles, EquilibriumDataLoadSingleFilesAndSwitchTheParameterization) {
    int switched = 0;
    LoadCommandHooks.parameterizeByMandS = [&](TXLAWindow*) { ++switched; };
    const std::string path = WriteScan("eq.ra4");
    // A step left over from an earlier load must not carry over: equilibrium loading asks for
    // none, sets it back to 1 and writes n=1 into the list.
    nLoadEveryNth = 3;
    session.choose({path});
    Command(515);
    EXPECT_EQ(bEquilibriumData, 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"eq.ra4"}));
    EXPECT_EQ(nLoadEveryNth, 1);
    EXPECT_EQ(ReadFile(folder + "list.ra4").substr(0, 14), "newformat n=1\n");
    EXPECT_EQ(menu().title(), "SEDIMENTATION EQUILIBRIUM ANALYSIS -> " + path + "...");
    EXPECT_EQ(switched, 1);

    // A Cancel loads nothing: the set loaded keeps its parametrization.
    session.cancel();
    Command(515);
    EXPECT_EQ(switched, 1);
}

// The started program whose undoing of the rotor stretch (installed by
// start-up) is replaced by one that counts its calls and succeeds; the
// fixture's guard gives the start-up hook back.
class MultiSpeedLoadCountingItsRotorStretch : public LoadFixture {
  protected:
    // The base SetUp has to come first, because the start-up it runs installs the hook; a counter
    // set before it would be replaced, and the assertion would have nothing to find.
    void SetUp() override {
        LoadFixture::SetUp();
        ASSERT_TRUE(LoadCommandHooks.undoRotorStretch) << "start-up installs the rotor stretch";
        LoadCommandHooks.undoRotorStretch = [this](TXLAWindow*) {
            ++undone;
            return true;
        };
    }
    int undone = 0;
};

// After a multi-speed load of 150 scans the residual bitmap is on as before, after one of 250 it
// is off; the limit lies between the two and is not pinned down here. The rotor stretch is undone
// once per load whatever the size, hence a count of 2 at the end.
TEST_F(MultiSpeedLoadCountingItsRotorStretch, ResidualBitmapStaysOffOnlyForLargeSets) {
    bCheckTimeStamps = 1;
    const struct {
        int scans;
        std::uint8_t bitmapAfter;
    } cases[] = {{150, 1}, {250, 0}};
    for (const auto& c : cases) {
        bShowResidualsBitmap = 1;
        // The remainder gives each set its own extension, 150 % 7 = 3 for ra3 and 250 % 7 = 5 for
        // ra5, so the files and list of the first set do not mix with those of the second.
        session.choose(NumberedScans(c.scans, "ra" + std::to_string(c.scans % 7)));
        session.enter("1");
        Command(949);
        EXPECT_EQ(nScans, c.scans);
        EXPECT_EQ(bShowResidualsBitmap, c.bitmapAfter) << c.scans;
        EXPECT_EQ(bLoadingData, 0);
        EXPECT_EQ(bLoadingMultiSpeed, 0);
    }
    EXPECT_EQ(undone, 2);
}

// The started program whose undoing of the rotor stretch (installed by
// start-up) is replaced by one that gives up, as a numerical routine does on
// data it cannot take; the fixture's guard gives the start-up hook back.
class MultiSpeedLoadWhoseRotorStretchFails : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        ASSERT_TRUE(LoadCommandHooks.undoRotorStretch) << "start-up installs the rotor stretch";
        LoadCommandHooks.undoRotorStretch = [](TXLAWindow*) -> bool {
            throw NumericalFailure("no convergence in the rotor stretch");
        };
    }
};

// A multi-speed load that a numerical failure ends on its way (the window
// refuses the command in its box) leaves no load under way: the window paints
// again, the next commands see no multi-speed load, and the residual bitmap
// is as it was. The scans it loaded, uncorrected, give way to the set before
// (none).
TEST_F(MultiSpeedLoadWhoseRotorStretchFails, LeavesNoLoadUnderWay) {
    bShowResidualsBitmap = 1;
    session.choose(NumberedScans(3, "ra1")).enter("1");
    Command(949);
    EXPECT_TRUE(session.shownBox("no convergence in the rotor stretch"))
        << session.transcriptText();
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(bLoadingData, 0);
    EXPECT_EQ(bLoadingMultiSpeed, 0);
    EXPECT_EQ(bShowResidualsBitmap, 1);
    EXPECT_TRUE(session.window().paint(*window, true));
}

// In help mode a command explains itself instead of running, and doing so uses the mode up:
// bHelpMode is back at 0, so the next command runs normally. No answer is queued for a file
// dialog, as none may open.
TEST_F(MultiSpeedLoadCountingItsRotorStretch, InHelpModeShowsTheHelpAndTouchesNothing) {
    LoadDirectly(NumberedScans(2, "ra1"));
    window->bHelpMode = 1;
    session.answer(IdNo, "On-line help");
    Command(949);
    EXPECT_EQ(window->bHelpMode, 0);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bLoadingData, 0);
}

using DroppedFiles = LoadFixture;

// Dropped files go through the same step prompt, which proposes 1. Step 3 over ten files takes 1,
// 4, 7 and 10, and nListFiles counts these four, not the ten dropped. The modal flag must be down
// again afterwards, or the window would still count as having a message open.
TEST_F(DroppedFiles, TenScansWithStepThreeLoadFilesOneFourSevenTen) {
    const std::vector<std::string> paths = NumberedScans(10, "ra2");
    session.enter("3");
    Drop(paths);
    EXPECT_EQ(LoadedNames(),
              (std::vector<std::string>{"00001.ra2", "00004.ra2", "00007.ra2", "00010.ra2"}));
    EXPECT_EQ(nListFiles, 4);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].initial, "1");
    EXPECT_EQ(window->bModalMessageUp, 0);
}

TEST_F(DroppedFiles, EraseQuestionAnsweredNoChangesNothing) {
    LoadDirectly(WriteScans({"old1.ra1", "old2.ra1"}));
    // Loading directly is followed by rebuilding the file list from the set, so that there is a
    // definite list to compare; No must leave both the scans and this list alone, which means the
    // question comes before the dropped names are stored.
    RebuildFileListFromDataSet(0);
    const std::vector<std::string> list = ppListFiles;
    const std::vector<std::string> dropped = NumberedScans(3, "ra1");
    session.answer(IdNo, "erase currently loaded data?");
    Drop(dropped);
    EXPECT_EQ(CaptionOf("erase currently loaded data?"), "DROPPING FILES");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"old1.ra1", "old2.ra1"}));
    EXPECT_EQ(ppListFiles, list);

    session.answer(IdYes, "erase currently loaded data?").enter("1");
    Drop(dropped);
    EXPECT_EQ(nScans, 3);
}

// None of these files is written to disk: the names alone decide that they are ignored. The empty
// transcript shows that not even a question or an error box came up, and the empty drop checks
// that no first name is looked at when there is none.
TEST_F(DroppedFiles, OtherKindsOfFilesAreIgnored) {
    const std::vector<std::vector<std::string>> drops = {
        {folder + "a.RI2", folder + "b.RI2"},
        {folder + "a.ra9", folder + "b.ra9"},
        {folder + "notes.txt"},
        {},
    };
    for (const auto& files : drops) {
        Drop(files);
    }
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
    EXPECT_EQ(nScans, 0);
    // A parameter file is no scan: declining the switch to it loads nothing.
    session.answer(platform::IdNo, "switch to parameter file");
    Drop({folder + "~tmppars.ra1"});
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(nScans, 0);
}

// An experiment file replaces the loaded set at once, without the erase question that dropped
// scans bring up; a box of any kind would fail the test.
TEST_F(DroppedFiles, ExperimentFileLoadsWithoutAQuestion) {
    LoadDirectly(WriteScans({"old1.ra1", "old2.ra1"}));
    NumberedScans(2, "ra1");
    const std::string dir = folder.substr(0, folder.size() - 1);
    WriteFile(folder + "set.xp", "0\nrun\n\"" + dir + "\" \" 00001.ra1 00002.ra1\"\n");
    Drop({folder + "set.xp"});
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1"}));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// The hook records the paths it is given in place of switching parameters. After No it must not
// have been called, and after Yes it gets the dropped path, unchanged and once.
TEST_F(DroppedFiles, TemporaryParameterFileAsksBeforeSwitching) {
    std::vector<std::string> loaded;
    LoadCommandHooks.loadTemporaryParameters = [&](TXLAWindow*, const std::string& path) {
        loaded.push_back(path);
    };
    const std::string path = folder + "~tmppars.ra1";
    session.answer(IdNo, "switch to parameter file " + path + "?");
    Drop({path});
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(CaptionOf("switch to parameter file"), "DROPPING FILES");

    session.answer(IdYes, "switch to parameter file " + path + "?");
    Drop({path});
    EXPECT_EQ(loaded, std::vector<std::string>{path});
}

using CheckTimestamps = LoadFixture;

// Entry k of the preference file.
std::string PreferenceEntry(int k) {
    // Entries count from 1 and each takes one line, so k reads end on line k. If the file cannot
    // be opened the result is empty, and std::stof in the calling tests then throws instead of
    // passing for a 0.
    std::ifstream file(szPrefsFile);
    std::string line;
    for (int i = 0; i < k && std::getline(file, line); ++i) {
    }
    return line;
}

// The answer has to reach three places that could drift apart: the flag in memory, entry 17 of the
// preference file, which the next start reads, and the check mark in the menu.
TEST_F(CheckTimestamps, NoSwitchesTheAutomaticCheckOff) {
    bCheckTimeStamps = 1;
    session.answer(IdNo, "Always Check Timestamps Automatically?");
    Command(902);
    EXPECT_EQ(bCheckTimeStamps, 0);
    EXPECT_EQ(std::stof(PreferenceEntry(17)), 0.0f);
    EXPECT_FALSE(menu().isChecked(902));
    EXPECT_EQ(CaptionOf("Always Check"), "SET PREFERENCE");
}

TEST_F(CheckTimestamps, YesSwitchesItOnAndStoresTheThreshold) {
    session.answer(IdYes, "Always Check Timestamps Automatically?").enter("1.002");
    Command(902);
    EXPECT_EQ(bCheckTimeStamps, 1);
    EXPECT_TRUE(menu().isChecked(902));
    EXPECT_DOUBLE_EQ(dTimestampThreshold, 1.002);
    EXPECT_EQ(std::stof(PreferenceEntry(17)), 1.0f);
    // Entry 18 keeps the threshold as its excess over 1 in hundred-thousandths: (1.002 - 1) *
    // 100000 = 200.
    EXPECT_EQ(std::stof(PreferenceEntry(18)), 200.0f);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "threshold for correction factor");
}

// A threshold whose hundred-thousandths an int cannot hold is refused at the
// prompt, which asks again.
TEST_F(CheckTimestamps, AThresholdBeyondTheEntrysRangeIsAskedAgain) {
    // For 1e6 the entry would be about 1e11, far above 2147483647, the largest 32-bit int; 1.5
    // gives 50000 and is stored.
    session.answer(IdYes, "Always Check Timestamps Automatically?").enter("1e6").enter("1.5");
    Command(902);
    EXPECT_DOUBLE_EQ(dTimestampThreshold, 1.5);
    EXPECT_EQ(std::stof(PreferenceEntry(18)), 50000.0f);
    EXPECT_EQ(CaptionOf("threshold for correction factor must be"), "Input Error");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// With no time stamps to compute a correction from, the user types the factor. The corrected scans
// go into new files with the prefix tcorr_, and these replace the loaded ones, so the originals
// stay on disk under their own names. The last answer declines the automatic check.
TEST_F(CheckTimestamps, CorrectedCopiesAreReloaded) {
    const std::vector<std::string> paths = {WriteScan("a.ra1", 1000, false),
                                            WriteScan("b.ra1", 4600, false)};
    LoadDirectly(paths);
    session.answer(IdYes, "no time stamp information available")
        .enter("1.01")
        .answer(IdYes, "save corrected files and reload?")
        .answer(IdNo, "Always Check Timestamps Automatically?");
    Command(902);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"tcorr_a.ra1", "tcorr_b.ra1"}));
    // 4600 s stretched by the factor, stored as whole seconds.
    EXPECT_NEAR(pScanHeaders[2].dRecordedTime, 4646.0, 1.0);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

}  // namespace
