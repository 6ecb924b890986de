// A load command as one step: what the command sets for its load before the
// new set is whole (the data mode it loads in, the step of its selection, the
// file list it loads, the mark of changed data and the caption) is put back as
// it was when no load of the command ends whole: a file that cannot be read,
// is empty or goes away, a Cancel, a No at any of the load's questions or a
// failure that passes on to the window leave the loaded set in the mode it
// was loaded in. The loaders say when a load ended whole; the files a command
// writes for its load (the list of the selection, the last data folder) are
// written after that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LoadAsOneStep {
  public:
    // Takes the mode, the step, the file list, the mark and the caption as
    // they are now.
    LoadAsOneStep();
    // Puts them back unless a load ended whole while the step was under way.
    ~LoadAsOneStep();
    LoadAsOneStep(const LoadAsOneStep&) = delete;
    LoadAsOneStep& operator=(const LoadAsOneStep&) = delete;

    // Whether a load of the command ended whole.
    bool LoadedWhole() const { return whole_; }

  private:
    friend void LoadEndedWhole();
    std::uint8_t equilibrium_;
    int step_;
    int listCount_;
    std::vector<std::string> list_;
    std::uint8_t dataChanged_;
    std::string title_;
    LoadAsOneStep* outer_;
    bool whole_ = false;
};

// Said by a loader whose new set took the place of the one loaded before:
// every load command under way keeps what it set.
void LoadEndedWhole();
