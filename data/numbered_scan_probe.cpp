// The walk over numbered scan files (see data/numbered_scan_probe.h).
#include "data/numbered_scan_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "data/file_list.h"

namespace {

constexpr auto kSettled = std::chrono::seconds(5);

}  // namespace

// Pads to five digits and appends the extension as given, dot included: 7 with ".ra1" gives
// "00007.ra1".
std::string NumberedScanName(int k, const std::string& extension) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", k);
    return number + extension;
}

// A file counts as finished once it looks the same as on the previous call, or its last write is
// at least five seconds old. One written two seconds ago is refused at first and accepted next
// time if size and write time match.
bool NumberedScanProbe::Complete(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return false;
    }
    const std::filesystem::file_time_type write = std::filesystem::last_write_time(path, error);
    if (error) {
        return false;
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto before = seen_.find(path);
    const bool unchanged =
        before != seen_.end() && before->second.size == size && before->second.write == write;
    // Stored even when the answer is false, since the next call compares against it.
    seen_[path] = {size, write};
    return unchanged || now - write >= kSettled;
}

std::vector<std::string> NumberedScanProbe::Walk(const std::string& folder,
                                                 const std::string& extension, int from) {
    std::vector<std::string> paths;
    const std::string prefix = WithTrailingSeparator(folder);
    // Negative starts become 0. The first missing or unfinished number ends the walk, so later
    // files wait behind a gap.
    for (int k = std::max(from, 0);; ++k) {
        const std::string path = prefix + NumberedScanName(k, extension);
        if (!Complete(path)) {
            break;
        }
        paths.push_back(path);
    }
    return paths;
}
