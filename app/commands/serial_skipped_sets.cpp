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

void SerialSkippedSets::Say() const {
    const std::string unloaded =
        NamedSets("sets that could not be loaded were skipped (nothing written for them):", names_);
    const std::string withoutResult =
        NamedSets("sets whose run ended without a result were skipped (nothing written for them):",
                  withoutResult_);
    if (unloaded.empty() && withoutResult.empty()) {
        return;
    }
    const char* between = unloaded.empty() || withoutResult.empty() ? "" : "\n";
    platform::messageBox(unloaded + between + withoutResult, serial_series::kCaption);
}
