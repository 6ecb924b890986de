// Feeds arbitrary bytes to the preference reader as the content of
// "velmorparams.ini" (a file that lacks entries is asked about and written
// anew), sets one entry of it, and reads the last-folder file "velmor.ini"
// made of the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string prefs = fuzz_scratch::pathFor("preferences_fuzz", ".ini");
    static const std::string lastFolder = fuzz_scratch::pathFor("preferences_fuzz_last", ".ini");
    if (!fuzz_scratch::write(prefs, data, size) || !fuzz_scratch::write(lastFolder, data, size)) {
        return 0;
    }
    session.clearTranscript();
    // A short file asks Yes/No for up to two entries; answers left over
    // serve the next run's questions.
    while (session.pendingAnswers() < 2) {
        session.answer(session.pendingAnswers() == 0 ? platform::IdYes : platform::IdNo);
    }
    szPrefsFile = prefs;
    ReadProgramPreferences();
    SetProgramPreference(1 + static_cast<int>(size % 20), static_cast<int>(size));
    ReadProgramPreferences();
    szLastFolderFile = lastFolder;
    std::string folder;
    ReadLastDataDirectory(folder);
    return 0;
}
