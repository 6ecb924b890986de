// Short wave sounds that mark events for the user. Each sound has a base file
// and numbered variants (variant 1 is the base file "error.wav", variant k >= 2
// is "error<k>.wav"); a cue picks a variant at random and avoids repeating the
// one it played last. Every cue is silent while bPlaySounds is off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The sounds, in the order of their files in szSoundFiles.
enum SoundCue : int {
    SoundError,
    SoundInfo,
    SoundQuestion,
    SoundFitDone,
    SoundHi,
    SoundBye,
    SoundOk,
    SoundBeer,
    kSoundCueCount
};

// Base file of each sound, set by SetSoundFolder.
extern std::string szSoundFiles[kSoundCueCount];
// Number of variant files of each sound found by CountSoundVariants.
extern int nSoundVariants[kSoundCueCount];
// Variant index (0-based) each sound played last; -1 before its first cue.
extern int iLastSoundVariant[kSoundCueCount];
// File name of the cue being played; empty (no value) until CountSoundVariants
// has run, and no cue plays before.
extern std::optional<std::string> szSoundVariantPath;
// Chance with which MaybePlayInfoSound plays the info cue.
extern float fInfoSoundChance;
// The sound option (0 = silent).
extern std::uint8_t bPlaySounds;

// Sets the eight base files to programFolder + "/sounds/" + "error.wav",
// "info.wav", "question.wav", "fitdone.wav", "hi.wav", "bye.wav", "ok.wav" and
// "beer.wav".
void SetSoundFolder(const std::string& programFolder);

// The file name of variant k of the sound file path: the path itself for k 0
// or 1, else the path with the digits of k appended to the name before the
// extension. An empty path gives an empty name.
std::string SoundVariantName(const std::string& path, int k);

// Seeds the C library's random generator with the time, makes
// szSoundVariantPath ready and counts the variants 1, 2, 3 ... of each sound
// that can be opened, stopping at the first missing one.
void CountSoundVariants();

void PlayErrorSound();
void PlayInfoSound();
void PlayQuestionSound();
void PlayFitDoneSound();
void PlayHiSound();
// Plays to its end before returning, so that it is heard before the program
// ends.
void PlayByeSound();
void PlayOkSound();
// The cue of the hidden sound command.
void PlayBeerSound();
// Plays the info cue with the chance fInfoSoundChance.
void MaybePlayInfoSound();

// Start the file while bPlaySounds is on: returning at once, or when the sound
// has ended. A missing file is silent.
void PlaySoundAsync(const std::string& file);
void PlaySoundSync(const std::string& file);

// Called by boxes and prompts when they close. A cue is short and the next
// cue replaces it, so there is nothing to stop.
void EndSound();
