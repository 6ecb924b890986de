#include "app/commands/serial_skipped_sets.h"

#include <cstddef>

#include "app/commands/serial_fit_series.h"
#include "platform/ui.h"

namespace {

// Names the box lists before it counts the rest.
constexpr std::size_t kNamesShown = 10;

}  // namespace

void SerialSkippedSets::Say() const {
    if (names_.empty()) {
        return;
    }
    std::string text = "sets that could not be loaded were skipped (nothing written for them):";
    for (std::size_t k = 0; k < names_.size() && k < kNamesShown; ++k) {
        text += "\n" + names_[k];
    }
    if (names_.size() > kNamesShown) {
        text += "\nand " + std::to_string(names_.size() - kNamesShown) + " more";
    }
    platform::messageBox(text, serial_series::kCaption);
}
