// Saves the sound cues' globals and restores them at the end of a test, so
// that tests which switch sounds on or count variants leave no trace.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "numerics/sound_cues.h"

class SoundGlobalsGuard {
  public:
    SoundGlobalsGuard()
        : playSounds_(bPlaySounds),
          variantPath_(szSoundVariantPath),
          infoChance_(fInfoSoundChance) {
        std::copy(std::begin(szSoundFiles), std::end(szSoundFiles), files_);
        std::copy(std::begin(nSoundVariants), std::end(nSoundVariants), counts_);
        std::copy(std::begin(iLastSoundVariant), std::end(iLastSoundVariant), last_);
    }
    ~SoundGlobalsGuard() {
        bPlaySounds = playSounds_;
        szSoundVariantPath = variantPath_;
        fInfoSoundChance = infoChance_;
        std::copy(std::begin(files_), std::end(files_), szSoundFiles);
        std::copy(std::begin(counts_), std::end(counts_), nSoundVariants);
        std::copy(std::begin(last_), std::end(last_), iLastSoundVariant);
    }
    SoundGlobalsGuard(const SoundGlobalsGuard&) = delete;
    SoundGlobalsGuard& operator=(const SoundGlobalsGuard&) = delete;

  private:
    std::uint8_t playSounds_;
    std::optional<std::string> variantPath_;
    float infoChance_;
    std::string files_[kSoundCueCount];
    int counts_[kSoundCueCount];
    int last_[kSoundCueCount];
};
