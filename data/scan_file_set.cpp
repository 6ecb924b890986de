/*
 * Writes a group of files so that the whole group goes in place or none of it does.
 * WriteScanFileSet runs the steps in a fixed order: clash check, a question per loaded scan,
 * reservation, one question for the other existing files, filling, commit, file times. ScanFileSet
 * holds the replacement state that Reserve, Write and Commit share, so they must run on one object
 * in that order. A failure is said in a box and comes back as false, and the caller then stops.
 */
#include "data/scan_file_set.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "data/file_list.h"
#include "data/loaded_scan_guard.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/serial_fit.h"

ScanFileSet::ScanFileSet(std::string caption, std::string noun)
    : caption_(std::move(caption)), noun_(std::move(noun)) {}

void ScanFileSet::SayNotWritten(const std::string& path,
                                const platform::WriteResult& result) const {
    SayWriteFailed("\n\aAttention: could not open " + path, caption_, result);
}

bool ScanFileSet::AskBeforeReplacing(const std::vector<std::string>& paths) const {
    int existing = 0;
    // The folders the replaced files lie in, each once: a set written beside
    // scans of two folders replaces files in both.
    std::vector<std::string> folders;
    for (const std::string& path : paths) {
        // The error_code overload does not throw: a path whose status cannot be read gives false
        // and counts as not existing.
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            continue;
        }
        ++existing;
        std::string folder = FolderOfPath(path);
        // Trailing slashes go so that one folder has one spelling in the list: "/data/run1/"
        // becomes "/data/run1". The size test keeps the root "/" from becoming empty.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    if (existing == 0) {
        return true;
    }
    if (bBatchMode) {
        // Nobody is there to answer: nothing is replaced, and the series
        // learns that the set was not written.
        iFitErrorCode = kWriteFailedErrorCode;
        return false;
    }
    std::string where;
    for (const std::string& folder : folders) {
        where += (where.empty() ? "" : " and ") + folder;
    }
    // Only an "s" is added for a plural, so noun_ has to be a singular that takes one.
    const std::string text = "overwrite " + std::to_string(existing) + " existing " + noun_ +
                             (existing == 1 ? "" : "s") + " in " + where + "?";
    // Any answer other than Yes refuses the set.
    return platform::messageBox(text, caption_,
                                {platform::Buttons::YesNo, platform::Icon::Exclamation,
                                 platform::Owner::MainWindow, true}) == platform::IdYes;
}

bool ScanFileSet::Reserve(const std::vector<std::string>& paths,
                          const std::vector<std::size_t>& bytes) {
    // Sizes are matched to paths by index, and the first refusal ends the loop, leaving later
    // paths unreserved.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const platform::WriteResult result =
            set_.reserve(paths[i], i < bytes.size() ? bytes[i] : 0);
        if (!result) {
            SayNotWritten(set_.failedPath(), result);
            return false;
        }
    }
    return true;
}

bool ScanFileSet::Write(const std::string& path, std::string_view text) {
    // An empty text is a scan the formatter refused (no type letter the
    // reader knows): an empty file could not be loaded again.
    if (text.empty()) {
        SayWriteRefused("could not write " + path +
                            ": there is no scan to write (a scan needs a type letter R, W, I, V, "
                            "P or F), and an empty file could not be loaded again",
                        caption_, platform::Icon::Exclamation);
        return false;
    }
    if (const platform::WriteResult result = set_.write(path, text); !result) {
        SayNotWritten(path, result);
        return false;
    }
    return true;
}

bool ScanFileSet::Commit() {
    // The commit covers all targets at once, so only set_ can tell which path failed.
    if (const platform::WriteResult result = set_.commit(); !result) {
        SayNotWritten(set_.failedPath(), result);
        return false;
    }
    return true;
}

namespace {

// The first path that two files of the set share; empty when none does.
std::string SharedPath(const std::vector<ScanSetFile>& files) {
    std::set<std::string> seen;
    for (const ScanSetFile& file : files) {
        // Paths are compared as absolute, normalized text, so "run/a" and "run/../run/a" count as
        // one, and the files need not exist yet. The insert reports false for a path already seen.
        if (!seen.insert(std::filesystem::absolute(file.path).lexically_normal().string()).second) {
            return file.path;
        }
    }
    return {};
}

}  // namespace

bool WriteScanFileSet(std::vector<ScanSetFile> files, const ScanSetSave& how) {
    // Checked first, so that the user answers no question about a set that cannot be written.
    if (const std::string shared = SharedPath(files); !shared.empty()) {
        SayWriteRefused("two files of the set would be written as " + shared + " - nothing written",
                        how.caption, platform::Icon::Exclamation);
        return false;
    }
    std::vector<ScanSetFile> kept;
    std::vector<std::string> unasked;
    for (ScanSetFile& file : files) {
        switch (AskBeforeOverwritingLoadedScan(file.path)) {
            case LoadedScanAnswer::Skip:
                if (how.everyFile) {
                    return false;
                }
                // Leaves the switch and goes to the next file: the skipped one never enters kept,
                // so no later step touches it.
                continue;
            case LoadedScanAnswer::Cancel:
                return false;
            case LoadedScanAnswer::Write:
                // A loaded scan's file the user agreed to replace is not
                // asked about again.
                if (!IsLoadedScanFile(file.path)) {
                    unasked.push_back(file.path);
                }
                // The path is read above before the move empties the entry; from here on only kept
                // may be used, not files.
                kept.push_back(std::move(file));
                break;
        }
    }
    // An empty list, or one whose files were all left out, counts as success.
    if (kept.empty()) {
        return true;
    }
    std::vector<std::string> paths;
    std::vector<std::size_t> bytes;
    for (const ScanSetFile& file : kept) {
        paths.push_back(file.path);
        bytes.push_back(file.text.size());
    }
    ScanFileSet set(how.caption, how.noun);
    // Reserving before the question spares the user a Yes to a set that some target would refuse
    // anyway.
    if (!set.Reserve(paths, bytes)) {
        return false;
    }
    // A caller's own question replaces the built-in one, including its batch-mode check, and is
    // called only when at least one file exists.
    if (how.ask) {
        std::vector<std::string> existing;
        for (const std::string& path : unasked) {
            std::error_code error;
            if (std::filesystem::exists(path, error)) {
                existing.push_back(path);
            }
        }
        if (!existing.empty() && !how.ask(existing)) {
            return false;
        }
    } else if (!set.AskBeforeReplacing(unasked)) {
        return false;
    }
    for (const ScanSetFile& file : kept) {
        if (!set.Write(file.path, file.text)) {
            return false;
        }
    }
    if (!set.Commit()) {
        return false;
    }
    // Access and write times are restored as WriteScanFile restores them.
    for (const ScanSetFile& file : kept) {
        // This has to follow the commit, since until then the path still names the old file. The
        // stamps do not affect the returned result.
        if (file.times && file.times->bFileTimesValid) {
            platform::setFileTimes(file.path, {file.times->ftCreation, file.times->ftLastAccess,
                                               file.times->ftLastWrite});
        }
    }
    return true;
}
