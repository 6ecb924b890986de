/*
 * A failed write ends in SayWriteRefused, which shows a box or, in batch mode, sets the error code
 * and hands the text to the thread's innermost UnwrittenFiles. The other Say functions only build
 * the text for it. WriteFileWhole joins the write to that report, so a caller needs only the
 * returned outcome.
 */
#include "numerics/write_failure.h"

#include <filesystem>
#include <set>
#include <string>

#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/serial_fit.h"

namespace {

// Head of a chain linked through outer_, null while no collector lives on this thread.
thread_local UnwrittenFiles* unwrittenFiles = nullptr;

}  // namespace

std::set<std::string> CompanionWriteFoldersSaid;

// Collectors must end in reverse order of creation and on the thread that made them, since the
// destructor puts back the outer one saved here.
UnwrittenFiles::UnwrittenFiles() : outer_(unwrittenFiles) {
    unwrittenFiles = this;
}

UnwrittenFiles::~UnwrittenFiles() {
    unwrittenFiles = outer_;
}

void SayWriteRefused(const std::string& text, std::string_view caption, platform::Icon icon) {
    if (bBatchMode) {
        iFitErrorCode = kWriteFailedErrorCode;
        if (unwrittenFiles) {
            unwrittenFiles->texts_.push_back(text);
        }
        return;
    }
    PlayErrorSound();
    platform::messageBox(text, caption, {platform::Buttons::Ok, icon, platform::Owner::None});
    EndSound();
}

void SayWriteFailed(std::string_view path, const platform::WriteResult& result) {
    SayWriteRefused("could not write " + std::string(path) + ": " + result.reason, "Error",
                    platform::Icon::Exclamation);
}

void SayWriteFailed(std::string_view text, std::string_view caption,
                    const platform::WriteResult& result, platform::Icon icon) {
    std::string shown(text);
    // The caller's text may end in line breaks or blanks; they go, so that the reason stands
    // directly on the next line.
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) {
        shown.pop_back();
    }
    SayWriteRefused(shown + "\n" + result.reason, caption, icon);
}

void SayCompanionWriteFailed(std::string_view text, std::string_view caption, std::string_view path,
                             const platform::WriteResult& result) {
    // A failure while a series runs is recorded, not said: the folder is
    // still to be named to the user.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The batch test comes first so that a series does not mark the folder as named. After a box
    // for data/a.dat, a failure of data/b.dat finds "data" in the set and returns.
    if (!bBatchMode && !CompanionWriteFoldersSaid.insert(folder).second) {
        return;
    }
    SayWriteRefused(std::string(text) + "\n" + result.reason +
                        "\nthe program's files beside the data are not written in " + folder +
                        ": this is said once",
                    caption, platform::Icon::Exclamation);
}

bool WriteFileWhole(std::string_view path, const std::function<void(std::FILE*)>& write) {
    const platform::WriteResult result = platform::replaceFileWhole(path, write);
    if (!result) {
        SayWriteFailed(path, result);
    }
    return result.ok;
}

bool WriteFileWhole(std::string_view path, std::string_view contents) {
    const platform::WriteResult result = platform::replaceFileWhole(path, contents);
    if (!result) {
        SayWriteFailed(path, result);
    }
    return result.ok;
}
