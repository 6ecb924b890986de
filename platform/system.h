// Services outside the windows: clipboard, printing, other programs, files and
// their times, the program's folders, sound, clocks and the end of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/replace_file.h"

namespace platform {

// Clipboard (write only). Each returns whether the clipboard took the data.
bool clipboardText(std::string_view text);
bool clipboardPicture(const Metafile& picture);
bool clipboardBitmap(const Bitmap& bitmap);

// Printing one page: draw gets the page's canvas (device units, nothing
// mapped) and the size of its printable area.
enum class PrintResult { Printed, Cancelled, Failed };
// What a print came to. A page that failed says where it was to go (the PDF
// file; empty for a printer) and why it did not get there (the system's
// reason for a file, "the printer ... did not take the page" for a printer).
struct PrintOutcome {
    PrintResult result = PrintResult::Printed;
    std::string file;
    std::string reason;
};
using PageDrawer = std::function<void(Canvas&, Size)>;
// Shows the print dialog of the program's printer (made at the first call and
// kept until the program ends), then prints the page on the printer chosen,
// or into the PDF file the dialog names. The dialog offers suggestedFile as
// that file until the user has named one. A PDF file is replaced whole
// (replaceFileWhole): a failed write leaves an earlier file as it was.
PrintOutcome printPage(std::string_view jobName, const PageDrawer& draw,
                       std::string_view suggestedFile);
// Shows the page set-up dialog of that printer; false, showing nothing,
// before the first printPage made it, and when the user cancelled.
bool printerSetup();
// Writes the page into a PDF file without asking anything (landscape, the
// printer's default paper), replacing the file whole.
PrintOutcome printPageToPdf(std::string_view path, std::string_view jobName,
                            const PageDrawer& draw);

// Starts a program without waiting; argv[0] is the program. No shell is used.
bool startProgram(const std::vector<std::string>& argv, std::string_view workDir = {});
// Starts a program in workDir and waits for it; returns its exit status, or
// -1 when it could not be started.
int runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir);
// Opens a text file in the user's viewer, a web address in the browser.
bool openTextFile(std::string_view path);
bool openUrl(std::string_view url);

// Creation (birth where the file system keeps one), last access and last
// write, in 100 ns units since 1601-01-01 as the scan files' records keep them.
struct FileTimes {
    std::uint64_t creation = 0, access = 0, write = 0;
    friend bool operator==(const FileTimes&, const FileTimes&) = default;
};
bool getFileTimes(std::string_view path, FileTimes& times);
// Sets access and write times (creation cannot be set on most file systems
// here and is left as it is). Returns whether the times were set.
bool setFileTimes(std::string_view path, const FileTimes& times);
std::uint64_t fileTimeFromUnixSeconds(double seconds);
double unixSecondsFromFileTime(std::uint64_t fileTime);

// True when the path names something other than a folder that can be opened
// for reading.
bool fileExists(std::string_view path);
// Copies a file with its permission bits, replacing an earlier copy at the
// target whole (replaceFileWhole): a failed copy leaves the target as it was
// and gives the system's reason.
WriteResult copyFile(std::string_view from, std::string_view to);
// Moves (renames) a file; fails when the target exists.
bool moveFile(std::string_view from, std::string_view to);
// Creates the folder and any missing parents; true when the folder exists
// afterwards.
bool createFolder(std::string_view path);
// Names (not paths) of the files in a folder matching a pattern like "*.ra1"
// (case-insensitive), sorted by name (ignoring case, ties in byte order).
std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern = "*");
// Whether a file name matches one of the ';'-separated patterns ("*.ra1;*.ra2"):
// '*' and '?' wildcards, case-insensitive; "*.*" also matches names without a dot.
bool matchesPattern(std::string_view name, std::string_view patterns);

// Absolute folder of the running program, and the system's folder for
// temporary files; both end without a separator.
std::string programFolder();
std::string tempFolder();
// The user's folders for settings and for files that may be thrown away:
// $XDG_CONFIG_HOME (else $HOME/.config) and $XDG_CACHE_HOME (else
// $HOME/.cache). A variable holding a relative path is ignored, as the
// base-directory convention asks. Absolute, without a trailing separator;
// empty when neither the variable nor HOME is set.
std::string userConfigFolder();
std::string userCacheFolder();

// Plays a wave file, returning at once or when it has ended. Silent when
// there is no player or device, or the file does not exist.
void playWave(std::string_view path, bool waitToEnd);

// Milliseconds of a steady clock (not processor time).
std::uint32_t tickCountMs();
// Pauses the calling thread; under the scripted back end the virtual clock
// advances by the pause instead, so waits on the clock end there too.
void sleepMs(std::uint32_t ms);

// Ends the program with the exit code; never returns.
[[noreturn]] void endProgram(int exitCode);

}  // namespace platform
