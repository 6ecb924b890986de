#include "app/calculators/hydropro_results.h"

#include "app/calculators/hydropro_reference.h"

namespace {

// Longest line kept of the file, and longest message shown.
constexpr std::size_t kMaxLine = 999;
constexpr std::size_t kMaxMessage = 5000;
constexpr std::string_view kErrorMark = "***";
constexpr std::string_view kSedimentationMark = "Sedimentation coefficient:";

std::string LineFrom(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - at;
    return std::string(text.substr(at, length < kMaxLine ? length : kMaxLine));
}

}  // namespace

HydroProResults ParseHydroProResults(std::string_view text) {
    HydroProResults r;
    // The markers are looked for from the fourth character on, each time
    // again three characters past the last one found.
    for (std::size_t from = 3; from < text.size();) {
        const std::size_t at = text.find(kErrorMark, from);
        if (at == std::string_view::npos) {
            break;
        }
        r.errorLines.push_back(LineFrom(text, at));
        from = at + kErrorMark.size();
    }
    const std::size_t at = text.find(kSedimentationMark);
    if (at != std::string_view::npos) {
        r.sedimentationLine = LineFrom(text, at);
    }
    return r;
}

std::string HydroProResultMessage(const HydroProResults& r) {
    std::string tail = r.sedimentationLine.empty()
                           ? std::string(
                                 "no line \"Sedimentation coefficient:\" found in the "
                                 "results file")
                           : r.sedimentationLine;
    tail +=
        "\n\n(Compare experimental s-values at the same conditions, \ni.e. transform experimental "
        "s-values from VELMOR to s20w \n[see VELMOR Calculator function]\nif you used standard "
        "conditions in HYDROPRO)\n\n\nPlease cite in your publication the original reference:\n";
    tail += kHydroProReference;
    std::string message;
    if (!r.errorLines.empty()) {
        message = "Error Messages:\n";
        // Room for the error lines: what the rest leaves, less a line that
        // counts the ones left out.
        const std::size_t room = kMaxMessage - tail.size() - 64;
        std::size_t shown = 0;
        for (const std::string& line : r.errorLines) {
            if (message.size() + line.size() + 1 > room) {
                break;
            }
            message += line + "\n";
            ++shown;
        }
        if (shown < r.errorLines.size()) {
            message += "(" + std::to_string(r.errorLines.size() - shown) + " more error lines)\n";
        }
        message += "\n\n";
    }
    return message + tail;
}
