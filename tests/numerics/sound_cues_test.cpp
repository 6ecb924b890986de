/*
 * Checks how numbered variants of a sound file are named and counted, and which file each cue then
 * plays. The fixture points the sound folder into a headless session's program folder, and a test
 * creates the files it needs there. CountSoundVariants must run after the files exist and before a
 * cue is played, and bPlaySounds must be on for anything to sound. The session records played
 * sounds as events, which the tests read back. The settings are globals, so a guard saves and
 * restores them around each test that changes them.
 */
#include "numerics/sound_cues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "sound_globals_guard.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

struct VariantNameCase {
    const char* path;
    int k;
    const char* name;
};

// The number goes before the extension, and only a dot in the last path component starts one.
// Numbers 0 and 1 both give the plain name, so numbered files begin at 2; an empty path stays
// empty.
const VariantNameCase kVariantNames[] = {
    {"/opt/velmor/sounds/ok.wav", 12, "/opt/velmor/sounds/ok12.wav"},
    {"/opt/velmor/sounds/ok.wav", 2, "/opt/velmor/sounds/ok2.wav"},
    {"/opt/velmor/sounds/ok.wav", 0, "/opt/velmor/sounds/ok.wav"},
    {"/opt/velmor/sounds/ok.wav", 1, "/opt/velmor/sounds/ok.wav"},
    {"/opt/v1.2/sounds/bye", 3, "/opt/v1.2/sounds/bye3"},  // no extension; a dot in a folder
    {"hi.wav", 5, "hi5.wav"},
    {"", 4, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VariantNameCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const VariantNameCase& c, std::ostream* os) {
    *os << c.path << ", " << c.k;
}

class SoundVariantNames : public ::testing::TestWithParam<VariantNameCase> {};

TEST_P(SoundVariantNames, AppendTheNumberBeforeTheExtension) {
    const VariantNameCase c = GetParam();
    EXPECT_EQ(SoundVariantName(c.path, c.k), c.name);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundVariantNames, ::testing::ValuesIn(kVariantNames));

TEST(SoundFolder, HoldsTheEightFilesInOrder) {
    SoundGlobalsGuard soundGlobals;
    const std::vector<std::string> expected = {"/p/sounds/error.wav",    "/p/sounds/info.wav",
                                               "/p/sounds/question.wav", "/p/sounds/fitdone.wav",
                                               "/p/sounds/hi.wav",       "/p/sounds/bye.wav",
                                               "/p/sounds/ok.wav",       "/p/sounds/beer.wav"};
    // A trailing slash must make no difference to the stored paths.
    for (const char* folder : {"/p", "/p/"}) {
        SetSoundFolder(folder);
        EXPECT_EQ(std::vector<std::string>(std::begin(szSoundFiles), std::end(szSoundFiles)),
                  expected);
    }
}

class SoundCues : public ::testing::Test {
  protected:
    // Counting is left to the tests, because they create their files only after this has run. The
    // folder has to exist first, since an ofstream does not create directories.
    void SetUp() override {
        sounds = session.programFolder() + "/sounds";
        std::filesystem::create_directories(sounds);
        SetSoundFolder(session.programFolder());
        for (int& last : iLastSoundVariant) {
            // -1 stands for no variant chosen yet; 0 is already the base file.
            last = -1;
        }
        bPlaySounds = 0;
    }
    void makeFiles(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything counts it.
            std::ofstream(sounds + "/" + name) << "RIFF";
        }
    }
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const Event& e : session.events(Event::Kind::Sound)) {
            names.push_back(std::filesystem::path(e.text).filename().string());
        }
        return names;
    }

    // Declared first, so it saves the globals before the session is built and restores them after
    // the session is gone.
    SoundGlobalsGuard soundGlobals;
    Session session;
    std::string sounds;
};

TEST_F(SoundCues, CountingStopsAtTheFirstMissingVariant) {
    // error3.wav is left out, so error4.wav lies beyond a gap, and bye2.wav has no bye.wav to
    // start from.
    makeFiles({"error.wav", "error2.wav", "error4.wav", "ok.wav", "bye2.wav"});
    CountSoundVariants();
    EXPECT_EQ(nSoundVariants[SoundError], 2);
    EXPECT_EQ(nSoundVariants[SoundOk], 1);
    EXPECT_EQ(nSoundVariants[SoundBye], 0);  // no base file
    EXPECT_EQ(nSoundVariants[SoundInfo], 0);
    ASSERT_TRUE(szSoundVariantPath.has_value());
}

TEST_F(SoundCues, AVariantBeyondTheGapIsNeverPlayed) {
    makeFiles({"error.wav", "error2.wav", "error4.wav"});
    CountSoundVariants();
    bPlaySounds = 1;
    for (int i = 0; i < 20; ++i) {
        PlayErrorSound();
    }
    for (const std::string& name : played()) {
        EXPECT_TRUE(name == "error.wav" || name == "error2.wav") << name;
    }
    // Without this count the loop above would also pass if nothing had been played.
    EXPECT_EQ(played().size(), 20u);
}

TEST_F(SoundCues, WithOneVariantTheSameFileIsPlayedEveryTime) {
    makeFiles({"ok.wav"});
    CountSoundVariants();
    bPlaySounds = 1;
    for (int i = 0; i < 5; ++i) {
        PlayOkSound();
    }
    EXPECT_EQ(played(), std::vector<std::string>(5, "ok.wav"));
    EXPECT_EQ(iLastSoundVariant[SoundOk], 0);
}

TEST_F(SoundCues, WithNoFilesTheBaseNameIsPlayed) {
    // The count is 0 for each cue here, yet a cue still asks for its base file, and the session
    // records the request though no such file exists.
    CountSoundVariants();
    bPlaySounds = 1;
    PlayInfoSound();
    EXPECT_EQ(played(), std::vector<std::string>{"info.wav"});
}

TEST_F(SoundCues, EachPlayerPlaysItsOwnSound) {
    CountSoundVariants();
    bPlaySounds = 1;
    PlayErrorSound();
    PlayInfoSound();
    PlayQuestionSound();
    PlayFitDoneSound();
    PlayHiSound();
    PlayByeSound();
    PlayOkSound();
    PlayBeerSound();
    EXPECT_EQ(played(),
              (std::vector<std::string>{"error.wav", "info.wav", "question.wav", "fitdone.wav",
                                        "hi.wav", "bye.wav", "ok.wav", "beer.wav"}));
}

TEST_F(SoundCues, OnlyTheByeCuePlaysToItsEnd) {
    makeFiles({"bye.wav", "hi.wav"});
    CountSoundVariants();
    bPlaySounds = 1;
    PlayHiSound();
    PlayByeSound();
    // This local list hides the fixture's folder string of the same name.
    const std::vector<Event> sounds = session.events(Event::Kind::Sound);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_FALSE(sounds[0].waitToEnd);
    EXPECT_TRUE(sounds[1].waitToEnd);
    EXPECT_EQ(std::filesystem::path(sounds[1].text).filename(), "bye.wav");
}

TEST_F(SoundCues, SilentWhileTheSoundOptionIsOff) {
    makeFiles({"error.wav", "error2.wav"});
    CountSoundVariants();
    const std::string before = *szSoundVariantPath;
    PlayErrorSound();
    PlayByeSound();
    MaybePlayInfoSound();
    // The two direct players are given a file that exists, so only the option can keep them
    // silent.
    PlaySoundAsync(sounds + "/error.wav");
    PlaySoundSync(sounds + "/error.wav");
    EXPECT_TRUE(session.events(Event::Kind::Sound).empty());
    // No variant was chosen, so no file name was even formed.
    EXPECT_EQ(iLastSoundVariant[SoundError], -1);
    EXPECT_EQ(*szSoundVariantPath, before);
}

TEST_F(SoundCues, SilentBeforeTheVariantsAreCounted) {
    makeFiles({"error.wav"});
    // An empty optional is what marks the variants as uncounted; the global could still hold a
    // path from earlier. With sounds on and the file present, nothing else explains the silence.
    szSoundVariantPath.reset();
    bPlaySounds = 1;
    PlayErrorSound();
    EXPECT_TRUE(session.events(Event::Kind::Sound).empty());
}

TEST_F(SoundCues, TheInfoCueComesWithItsChance) {
    CountSoundVariants();
    bPlaySounds = 1;
    // The chances 0 and 1 make the outcome certain, so the test does not depend on random draws.
    fInfoSoundChance = 0;
    for (int i = 0; i < 50; ++i) {
        MaybePlayInfoSound();
    }
    EXPECT_TRUE(played().empty());
    fInfoSoundChance = 1;
    for (int i = 0; i < 5; ++i) {
        MaybePlayInfoSound();
    }
    EXPECT_EQ(played(), std::vector<std::string>(5, "info.wav"));
}

TEST_F(SoundCues, ThePlayedNameIsKeptInTheVariantPath) {
    makeFiles({"fitdone.wav"});
    CountSoundVariants();
    bPlaySounds = 1;
    PlayFitDoneSound();
    // The full path is kept here, while played() reduces it to the file name.
    EXPECT_EQ(*szSoundVariantPath, sounds + "/fitdone.wav");
}

}  // namespace
