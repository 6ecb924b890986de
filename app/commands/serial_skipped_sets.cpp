#include "app/commands/serial_skipped_sets.h"

#include <cstddef>

#include "app/commands/serial_fit_series.h"
#include "platform/ui.h"

namespace {

// Names the box lists of one kind before it counts the rest.
constexpr std::size_t kNamesShown = 10;

// The heading and the names of one kind of skipped sets; empty when none.
std::string NamedSets(const char* heading, const std::vector<std::string>& names) {
    if (names.empty()) {
        return {};
    }
    std::string text = heading;
    for (std::size_t k = 0; k < names.size() && k < kNamesShown; ++k) {
        text += "\n" + names[k];
    }
    if (names.size() > kNamesShown) {
        text += "\nand " + std::to_string(names.size() - kNamesShown) + " more";
    }
    return text;
}

}  // namespace

std::string SerialSkippedSets::Text() const {
    std::string text;
    for (const std::string& kind :
         {NamedSets("sets that could not be loaded were skipped (nothing written for them):",
                    names_),
          NamedSets(
              "sets whose run ended without a result were skipped (nothing written for them):",
              withoutResult_),
          NamedSets("sets left when the series ended (nothing written for them):", left_)}) {
        if (!kind.empty()) {
            text += (text.empty() ? "" : "\n") + kind;
        }
    }
    return text;
}

void SerialSkippedSets::Say() const {
    if (const std::string text = Text(); !text.empty()) {
        platform::messageBox(text, serial_series::kCaption);
    }
}
