// The headless session's script: answers in order, unanswered questions
// fail loudly with the question and the transcript, everything is recorded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace platform::headless {
namespace {

using ::testing::HasSubstr;

// A Session installs itself as the back end when it is constructed and takes itself out when it is
// destroyed. After the inner block there is none, and the free functions throw a logic_error
// instead of returning a made-up result.
TEST(HeadlessSession, CallsWithoutAnInstalledBackEndFailLoudly) {
    {
        Session session;
        EXPECT_EQ(&backend(), &session);
    }
    EXPECT_EQ(installedBackend(), nullptr);
    try {
        messageBox("text", "caption");
        FAIL() << "a message box without a back end returned";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("no back end"));
    }
    EXPECT_THROW(tickCountMs(), std::logic_error);
}

TEST(HeadlessSession, UnansweredQuestionNamesTheQuestionAndTheTranscript) {
    Session session;
    // A box with a lone OK button needs no scripted answer, but it still goes into the transcript.
    // That is how its text gets into the error raised by the next question.
    messageBox("Scan files were loaded", "Info");
    try {
        // Yes or No is a real choice, so this box needs an entry from the script, and there is
        // none.
        messageBox("Overwrite the file?", "Saving", {Buttons::YesNo});
        FAIL() << "an unanswered question returned";
    } catch (const UnansweredQuestion& e) {
        EXPECT_THAT(e.what(), HasSubstr("Overwrite the file?"));
        EXPECT_THAT(e.what(), HasSubstr("Saving"));
        EXPECT_THAT(e.what(), HasSubstr("Scan files were loaded"));  // the transcript
    }
}

// An answer as offered takes what each question offers: the prompt's shown
// entry, the box's default button (the second where the box says so), OK in
// a dialog; a file dialog, which offers no file, is cancelled.
TEST(HeadlessSession, AnAnswerAsOfferedTakesWhatTheQuestionOffers) {
    Session session;
    // Six entries for the six questions below: a prompt, three boxes, a file dialog and a dialog.
    for (int k = 0; k < 6; ++k) {
        session.answerAsOffered();
    }
    EXPECT_EQ(promptLine("caption", "scale", "2.5", 14, Owner::None), "2.5");
    EXPECT_EQ(messageBox("Go on?", "", {Buttons::YesNo}), IdYes);
    // The last field, true, makes the second button the default. For Yes, No and Cancel that is
    // No, while the box before it offers its first button, Yes.
    EXPECT_EQ(
        messageBox("Delete?", "", {Buttons::YesNoCancel, Icon::None, Owner::MainWindow, true}),
        IdNo);
    EXPECT_EQ(messageBox("Start?", "", {Buttons::OkCancel}), IdOk);
    EXPECT_EQ(openFileDialog({}).status, FileDialogResult::Cancelled);
    Transfer record;
    EXPECT_EQ(runDialog(DialogTemplate{}, record, {}), IdOk);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    // The six entries are used up, so a seventh question is unanswered even though the prompt
    // shows an entry it could have offered.
    EXPECT_THROW(promptLine("caption", "one more", "", 14, Owner::None), UnansweredQuestion);
}

TEST(HeadlessSession, ADecliningAnswerSaysNoOrCancelsWhateverIsAsked) {
    Session session;
    for (int k = 0; k < 6; ++k) {
        session.answerDeclining();
    }
    EXPECT_EQ(promptLine("caption", "scale", "2.5", 14, Owner::None), std::nullopt);
    // This box has no Cancel button, so declining means No. Where a box has both, as in the next
    // one, Cancel is taken.
    EXPECT_EQ(messageBox("Go on?", "", {Buttons::YesNo}), IdNo);
    EXPECT_EQ(messageBox("Delete?", "", {Buttons::YesNoCancel}), IdCancel);
    EXPECT_EQ(messageBox("Start?", "", {Buttons::OkCancel}), IdCancel);
    EXPECT_EQ(openFileDialog({}).status, FileDialogResult::Cancelled);
    Transfer record;
    EXPECT_EQ(runDialog(DialogTemplate{}, record, {}), IdCancel);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A script entry that does not fit the question leaves it unanswered.
TEST(HeadlessSession, MismatchedScriptEntriesAreUnanswered) {
    struct Case {
        const char* name;
        std::function<void(Session&)> script;
        std::function<void()> question;
    };
    // A fragment given with an answer must occur in the box's text, and the answer must be one of
    // the box's buttons. The entry must also be of the kind the question takes, and a dialog for a
    // single file accepts no more than one path.
    const Case cases[] = {
        {"text fragment not in the box", [](Session& s) { s.answer(IdYes, "delete"); },
         [] { messageBox("Overwrite?", "", {Buttons::YesNo}); }},
        {"Yes for an OK/Cancel box", [](Session& s) { s.answer(IdYes); },
         [] { messageBox("Go on?", "", {Buttons::OkCancel}); }},
        {"prompt answered by a box answer", [](Session& s) { s.answer(IdOk); },
         [] { promptLine("enter float", "", "", 14, Owner::None); }},
        {"box answered by an entry", [](Session& s) { s.enter("3"); },
         [] { messageBox("Go on?", "", {Buttons::OkCancel}); }},
        {"two files for a single-file dialog",
         [](Session& s) {
             s.choose({"/a", "/b"});
         },
         [] { openFileDialog({}); }},
        {"nothing left for a file dialog", [](Session&) {}, [] { saveFileDialog({}); }},
    };
    for (const Case& c : cases) {
        // A new session for each row keeps an entry left over from one mismatch from answering the
        // next question. The questions need no session argument, because the free functions go to
        // the back end installed at that moment.
        Session session;
        c.script(session);
        EXPECT_THROW(c.question(), UnansweredQuestion) << c.name;
    }
}

TEST(HeadlessSession, AnswersQuestionsInOrderAndRecordsEveryBox) {
    Session session;
    // Each call returns the session, so the script reads in the order in which it will be used up.
    session.answer(IdNo, "Overwrite").enter("3.5").cancel().answer(IdOk);

    EXPECT_EQ(messageBox("Overwrite scan.ra1?", "Saving", {Buttons::YesNo, Icon::Exclamation}),
              IdNo);
    // The lone OK button takes nothing from the script, so the "3.5" is still next for the prompt.
    // Four entries thus serve five questions.
    EXPECT_EQ(messageBox("Fit finished", "Info", {Buttons::Ok, Icon::Information}), IdOk);
    EXPECT_EQ(promptLine("enter float", "s value", "1.000000", 14, Owner::MainWindow), "3.5");
    beep(Icon::Information);
    EXPECT_EQ(promptLine("enter float", "s value", "", 14, Owner::MainWindow), std::nullopt);
    EXPECT_EQ(messageBox("Go on?", "", {Buttons::OkCancel}), IdOk);
    EXPECT_EQ(session.pendingAnswers(), 0u);

    const std::vector<Event> shown = session.transcript();
    // Three boxes, two prompts and the beep, in the order of the calls.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].kind, Event::Kind::Box);
    EXPECT_EQ(shown[0].text, "Overwrite scan.ra1?");
    EXPECT_EQ(shown[0].caption, "Saving");
    EXPECT_EQ(shown[0].icon, Icon::Exclamation);
    // The call named no owner, so this is the default one.
    EXPECT_EQ(shown[0].owner, Owner::MainWindow);
    EXPECT_EQ(shown[0].answer, IdNo);
    EXPECT_EQ(shown[1].text, "Fit finished");
    EXPECT_EQ(shown[1].caption, "Info");
    EXPECT_EQ(shown[2].kind, Event::Kind::Prompt);
    EXPECT_EQ(shown[2].initial, "1.000000");
    EXPECT_EQ(shown[2].maxChars, 14);
    // The entry given back is kept in detail, apart from the text the prompt first showed, which
    // is in initial.
    EXPECT_EQ(shown[2].detail, "3.5");
    EXPECT_EQ(shown[3].kind, Event::Kind::Beep);
    // A cancelled prompt returns nullopt to its caller and is recorded with IdCancel.
    EXPECT_EQ(shown[4].answer, IdCancel);
    EXPECT_TRUE(session.shownBox("Fit finished"));
    EXPECT_FALSE(session.shownBox("never shown"));
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 3u);
    EXPECT_THAT(session.transcriptText(), HasSubstr("Overwrite scan.ra1?"));
}

TEST(HeadlessSession, LeftoverAnswersStayVisible) {
    Session session;
    session.answer(IdYes).enter("1").text("notes");
    EXPECT_EQ(messageBox("Really?", "", {Buttons::YesNo}), IdYes);
    // The count lets a test notice script entries that no question asked for. The first of three
    // is used here, which leaves the entry and the text.
    EXPECT_EQ(session.pendingAnswers(), 2u);
    EXPECT_EQ(promptLine("", "", "", 14, Owner::None), "1");
    EXPECT_EQ(session.pendingAnswers(), 1u);
    EXPECT_EQ(editText("Notes", "", 3), "not");  // cut to the size asked for
}

TEST(HeadlessSession, ShownEntriesAndUneditedTextWindowsGiveBackWhatTheyShowed) {
    Session session;
    session.enterShown().keepText().keepText();
    EXPECT_EQ(promptLine("", "number", "2.500000", 14, Owner::None), "2.500000");
    EXPECT_EQ(editText("Sequence", "initial text", 100), "initial text");
    // The size limit also applies to text handed back unedited: four characters of "initial text"
    // are "init".
    EXPECT_EQ(editText("Sequence", "initial text", 4), "init");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST(HeadlessSession, ProgramsRunAndWaitedForArePlayed) {
    Session session;
    EXPECT_EQ(runProgramAndWait({"/bin/tool", "-x"}, "/work"), 0);  // no player: exits with 0
    std::vector<std::string> seen;
    // What the player returns becomes the result of runProgramAndWait: two arguments give 3 and
    // one gives -1, the value the default service uses for a program that did not start. The
    // lambda refers to seen, which therefore has to outlive the calls.
    session.playPrograms([&](const std::vector<std::string>& argv, const std::string& workDir) {
        seen = argv;
        seen.push_back(workDir);
        return argv.size() > 1 ? 3 : -1;
    });
    EXPECT_EQ(runProgramAndWait({"/bin/tool", "-x"}, "/work"), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"/bin/tool", "-x", "/work"}));
    EXPECT_EQ(runProgramAndWait({"/bin/tool"}, "/work"), -1);
    // The run made before a player was set is recorded as well, which makes three.
    EXPECT_EQ(session.events(Event::Kind::RunProgram).size(), 3u);
}

TEST(HeadlessSession, PromptEntryIsCutToTheFieldLength) {
    Session session;
    // Eighteen characters are entered into a field of 14, and the last four are dropped.
    session.enter("123456789012345678");
    EXPECT_EQ(promptLine("", "", "", 14, Owner::None), "12345678901234");
}

TEST(HeadlessSession, FileDialogsGiveAbsolutePathsAndTheDefaultExtension) {
    Session session;
    const std::string folder = session.programFolder();
    // One entry for each dialog below: two files for the open dialog, then two names and a cancel
    // for the three save dialogs.
    session.choose({"a.ra1", "b.RA1"}).choose({"result"}).choose({"keep.txt"}).cancel();

    FileDialogSpec open;
    open.title = "Load scans";
    open.initialFolder = folder;
    open.multiSelect = true;
    const FileDialogResult loaded = openFileDialog(open);
    EXPECT_EQ(loaded.status, FileDialogResult::Ok);
    // Names without a folder are joined to the dialog's initial folder. The capitals in .RA1 are
    // kept as they were given.
    EXPECT_EQ(loaded.paths, (std::vector<std::string>{folder + "/a.ra1", folder + "/b.RA1"}));

    FileDialogSpec save;
    save.title = "Save";
    save.initialFolder = folder;
    save.defaultExt = "dat";
    // The name has no extension, so the default one is added with its dot. keep.txt already has
    // one and stays as it is.
    EXPECT_EQ(saveFileDialog(save).paths, std::vector<std::string>{folder + "/result.dat"});
    EXPECT_EQ(saveFileDialog(save).paths, std::vector<std::string>{folder + "/keep.txt"});
    EXPECT_EQ(saveFileDialog(save).status, FileDialogResult::Cancelled);
    // The cancelled dialog counts too, since a question is recorded whatever its answer.
    EXPECT_EQ(session.events(Event::Kind::SaveDialog).size(), 3u);
}

TEST(HeadlessSession, ProgramFolderIsFreshAndRemovedWithTheSession) {
    // Declared outside the block because the path is checked once both sessions are gone.
    std::string folder;
    {
        Session session;
        folder = programFolder();
        EXPECT_EQ(folder.front(), '/');
        EXPECT_TRUE(listFolder(folder, "*").empty());
        EXPECT_TRUE(createFolder(tempFolder()));
        // A search from the end limited to position 0 finds the text only at the very start, so
        // this tests for a prefix.
        EXPECT_EQ(tempFolder().rfind(folder, 0), 0u);  // inside the program folder
        // While both sessions exist the free functions go to the newer one, and its program folder
        // is a different one.
        Session other;
        EXPECT_NE(programFolder(), folder);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(HeadlessSession, ProgramsViewersAndSoundsAreRecordedNotRun) {
    Session session;
    EXPECT_TRUE(startProgram({"plotter", "data.txt"}, "/work"));
    // The recorded call reports success without looking for the program, where the default service
    // would give -1 for a missing one.
    EXPECT_EQ(runProgramAndWait({"missing-program"}, "/"), 0);
    EXPECT_TRUE(openTextFile("/tmp/log.txt"));
    EXPECT_TRUE(openUrl("https://example.org/help"));
    playWave("sounds/bye.wav", true);
    EXPECT_TRUE(clipboardText("1 2 3"));

    const std::vector<Event> shown = session.transcript();
    // Six calls give six events in the same order, and the indexes below rely on that.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].kind, Event::Kind::StartProgram);
    EXPECT_EQ(shown[0].argv, (std::vector<std::string>{"plotter", "data.txt"}));
    EXPECT_EQ(shown[0].workDir, "/work");
    EXPECT_EQ(shown[1].kind, Event::Kind::RunProgram);
    EXPECT_EQ(shown[2].text, "/tmp/log.txt");
    EXPECT_EQ(shown[3].kind, Event::Kind::OpenUrl);
    EXPECT_EQ(shown[4].kind, Event::Kind::Sound);
    EXPECT_EQ(shown[4].text, "sounds/bye.wav");
    // The flag is the second argument of playWave; the recording keeps it because no sound is
    // played that could be waited for.
    EXPECT_TRUE(shown[4].waitToEnd);
    EXPECT_EQ(shown[5].text, "1 2 3");
}

TEST(HeadlessSession, VirtualClockMovesOnlyWhenTold) {
    Session session;
    const std::uint32_t start = tickCountMs();
    // Two readings in a row are equal, since real time passing between them does not count. The
    // start value is read first rather than taken to be 0.
    EXPECT_EQ(tickCountMs(), start);
    session.advanceClock(250);
    EXPECT_EQ(tickCountMs(), start + 250);
}

}  // namespace
}  // namespace platform::headless
