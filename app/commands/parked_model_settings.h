// The cell and the model parameters as a command that changes them on its
// way (Generate places the cell of the set it makes, asks for association
// constants and opens Parameters; Parameters takes entries it may refuse)
// found them, so that a command that ends without its result leaves the
// loaded data's meniscus, bottom, fitting limits, variation ranges,
// parameters, the values the dialogs hold beside the parameter vector and the
// switches of the parameter dialogs as they were.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

class TXLAWindow;

class ParkedModelSettings {
  public:
    // Takes a copy of the settings as they are now.
    ParkedModelSettings();

    // Gives the copy back, with the menu mark of the M and s
    // parameterization, the noise buttons and the loaded scans' fitting
    // indexes following it, and has the window painted again with the cell
    // it shows.
    void PutBack(TXLAWindow& window) const;

    // The names of the globals the copy holds, in the order it takes them.
    static std::vector<std::string_view> Names();

  private:
    std::vector<std::function<void()>> putBack_;
};
