// Files written whole or not at all, and the one box that says a failed write.
#pragma once

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"
#include "platform/ui.h"

// The code a failed write records in iFitErrorCode while a series runs
// (bBatchMode), in place of the box.
inline constexpr int kWriteFailedErrorCode = 11;

// Shows the text of a write that failed or was refused in one box (error
// sound, no owner); in batch mode records kWriteFailedErrorCode instead, and
// the text in the UnwrittenFiles of the thread.
void SayWriteRefused(const std::string& text, std::string_view caption, platform::Icon icon);

// The texts of the writes that failed in batch mode on this thread while it
// lives (the innermost one takes them): a series tells by them whether a
// set's results were written, since no box said it.
class UnwrittenFiles {
  public:
    UnwrittenFiles();
    ~UnwrittenFiles();
    UnwrittenFiles(const UnwrittenFiles&) = delete;
    UnwrittenFiles& operator=(const UnwrittenFiles&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }

  private:
    friend void SayWriteRefused(const std::string&, std::string_view, platform::Icon);
    std::vector<std::string> texts_;
    UnwrittenFiles* outer_;
};

// Says that the file could not be written: "could not write <file>: <reason>"
// in the error box (caption "Error"). In batch mode records
// kWriteFailedErrorCode instead.
void SayWriteFailed(std::string_view path, const platform::WriteResult& result);
// As above with the caller's own text, caption and icon; the system's reason
// follows on a line of its own.
void SayWriteFailed(std::string_view text, std::string_view caption,
                    const platform::WriteResult& result,
                    platform::Icon icon = platform::Icon::Exclamation);

// As above for a file the program writes beside the data of its own accord
// (the list of the loaded scans, ScanRms.dat, the s grid of a Run), but once
// for each folder while the program runs: a data folder that cannot be
// written would otherwise give a box at every load and Run. The box ends with
// a line naming the folder; later failures in that folder are not said (the
// writes are still tried).
void SayCompanionWriteFailed(std::string_view text, std::string_view caption, std::string_view path,
                             const platform::WriteResult& result);
// The folders SayCompanionWriteFailed has named while the program runs.
extern std::set<std::string> CompanionWriteFoldersSaid;

// Replaces the file whole (platform::replaceFileWhole) and says a failure
// with SayWriteFailed. Returns whether the file was written.
bool WriteFileWhole(std::string_view path, const std::function<void(std::FILE*)>& write);
bool WriteFileWhole(std::string_view path, std::string_view contents);
