/*
 * Plays a wave file for each cue, drawn at random from its numbered variants. SetSoundFolder has
 * to build the paths before CountSoundVariants looks for the files, and cues stay silent while
 * szSoundVariantPath holds nothing. The cue functions go through PlayCue, which has the variant
 * chosen under the lock and starts playing after its release. bPlaySounds switches everything off,
 * including direct calls of PlaySoundAsync and PlaySoundSync.
 */
#include "numerics/sound_cues.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

#include "numerics/key_polling.h"
#include "platform/system.h"

std::string szSoundFiles[kSoundCueCount];
int nSoundVariants[kSoundCueCount] = {};
// -1 matches no variant, so the first choice of each cue is never drawn again.
int iLastSoundVariant[kSoundCueCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
std::optional<std::string> szSoundVariantPath;
float fInfoSoundChance = 0.2f;
std::uint8_t bPlaySounds = 0;

namespace {

constexpr const char* kSoundFileNames[kSoundCueCount] = {"error.wav",   "info.wav", "question.wav",
                                                         "fitdone.wav", "hi.wav",   "bye.wav",
                                                         "ok.wav",      "beer.wav"};

// The error box may be raised on a worker thread: the choice of a variant
// (the random generator and the last-variant memory) is made under this lock.
std::mutex soundChoiceMutex;

int DrawVariant(SoundCue sound) {
    // The test avoids a remainder by zero; a cue without counted files gets variant 0, its plain
    // file name.
    return nSoundVariants[sound] > 0 ? std::rand() % nSoundVariants[sound] : 0;
}

// Picks a variant of the sound, different from the last one when the second
// draw allows, and returns its file name; nothing before the variants have
// been counted.
std::optional<std::string> ChooseVariant(SoundCue sound) {
    std::lock_guard<std::mutex> lock(soundChoiceMutex);
    if (!szSoundVariantPath) {
        return std::nullopt;
    }
    // Seeding from the clock makes calls within one second start from the same random numbers, so
    // the comparison with the last variant matters below.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (sound == SoundHi) {
        // The greeting varies within the same second too.
        for (int i = 1; i <= std::rand() % 10; ++i) {
            if (nSoundVariants[sound] > 0) {
                std::rand();
            }
        }
    }
    int variant = DrawVariant(sound);
    // Just one more draw: a cue with a single variant would keep a loop going forever.
    if (variant == iLastSoundVariant[sound]) {
        variant = DrawVariant(sound);
    }
    iLastSoundVariant[sound] = variant;
    // Variants count from 0 but names from 1, so variant 0 is "ok.wav" and variant 1 is "ok2.wav".
    szSoundVariantPath = SoundVariantName(szSoundFiles[sound], variant + 1);
    return *szSoundVariantPath;
}

void PlayCue(SoundCue sound) {
    if (!bPlaySounds) {
        return;
    }
    const std::optional<std::string> file = ChooseVariant(sound);
    if (!file) {
        return;
    }
    if (sound == SoundBye) {
        PlaySoundSync(*file);
    } else {
        PlaySoundAsync(*file);
    }
}

}  // namespace

void SetSoundFolder(const std::string& programFolder) {
    std::string folder = programFolder;
    // An empty folder gets no slash, which leaves the relative path "sounds/" instead of one at
    // the root.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    folder += "sounds/";
    for (int sound = 0; sound < kSoundCueCount; ++sound) {
        szSoundFiles[sound] = folder + kSoundFileNames[sound];
    }
}

std::string SoundVariantName(const std::string& path, int k) {
    if (path.empty() || k == 0 || k == 1) {
        return path;
    }
    const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 without a folder
    std::size_t extensionStart = path.find_last_of('.');
    // A dot before the file name belongs to a folder: "/a.b/hi" with k = 2 becomes "/a.b/hi2",
    // while "hi.wav" becomes "hi2.wav".
    if (extensionStart == std::string::npos || extensionStart < nameStart) {
        extensionStart = path.size();
    }
    return path.substr(0, extensionStart) + std::to_string(k) + path.substr(extensionStart);
}

void CountSoundVariants() {
    std::lock_guard<std::mutex> lock(soundChoiceMutex);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // An empty string is enough to let ChooseVariant proceed; the lock makes it wait until the
    // counts are complete.
    szSoundVariantPath.emplace();
    for (int sound = 0; sound < kSoundCueCount; ++sound) {
        int count = 0;
        // Counting stops at the first gap: with "hi.wav", "hi2.wav" and "hi4.wav" present the
        // count is 2.
        while (FileExists(SoundVariantName(szSoundFiles[sound], count + 1).c_str())) {
            ++count;
        }
        nSoundVariants[sound] = count;
    }
}

void PlayErrorSound() {
    PlayCue(SoundError);
}
void PlayInfoSound() {
    PlayCue(SoundInfo);
}
void PlayQuestionSound() {
    PlayCue(SoundQuestion);
}
void PlayFitDoneSound() {
    PlayCue(SoundFitDone);
}
void PlayHiSound() {
    PlayCue(SoundHi);
}
void PlayByeSound() {
    PlayCue(SoundBye);
}
void PlayOkSound() {
    PlayCue(SoundOk);
}
void PlayBeerSound() {
    PlayCue(SoundBeer);
}

void MaybePlayInfoSound() {
    // r runs from 1 to 100, so a chance of 0.2 accepts 1..20 and a chance of 0 accepts nothing.
    const int r = std::rand() % 100 + 1;
    if (r * 0.01 <= fInfoSoundChance) {
        PlayInfoSound();
    }
}

void PlaySoundAsync(const std::string& file) {
    if (bPlaySounds && !file.empty()) {
        platform::playWave(file, false);
    }
}

void PlaySoundSync(const std::string& file) {
    if (bPlaySounds && !file.empty()) {
        platform::playWave(file, true);
    }
}

void EndSound() {}
