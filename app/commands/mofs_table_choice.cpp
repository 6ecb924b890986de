/*
 * Loads the table at szMofsFile and, if that fails outside batch mode, gives the user one chance
 * to pick another file, whose path is kept only if it loads.
 */
#include "app/commands/mofs_table_choice.h"

#include <string>

#include "app/window/txla_window.h"
#include "distributions/mofs_table.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/model_flags.h"
#include "state/scratch_paths.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kMofsTableChoiceCaption = "M(s) TABLE";

}  // namespace

bool MofSTableReady(TXLAWindow& window) {
    if (!bModelContiSMsTable) {
        return true;
    }
    // A missing file is asked about at once; a file that is there but holds
    // no table has its own box from the reader first.
    const bool there = platform::fileExists(szMofsFile);
    // In batch mode the load is tried even when the file is missing, because no question can
    // follow there.
    if ((there || bBatchMode) && LoadMofSTable()) {
        return true;
    }
    if (bBatchMode) {
        return false;
    }
    const std::string why =
        there ? "could not read the M(s) table " + szMofsFile : "could not open " + szMofsFile;
    if (platform::messageBox(
            why + "\nThe model needs a table of s20,w (S) and M (kDa), one pair per "
                  "line.\nChoose the table file?",
            kMofsTableChoiceCaption, {.buttons = platform::Buttons::YesNo}) != platform::IdYes) {
        return false;
    }
    std::string chosen;
    if (!window.OpenFileDialog(chosen, "select the M(s) table")) {
        return false;
    }
    // LoadMofSTable takes no path, so the choice must be in szMofsFile before the call.
    const std::string kept = szMofsFile;
    szMofsFile = chosen;
    if (LoadMofSTable()) {
        return true;
    }
    // A failed choice is not asked about again; the earlier path returns for the next attempt.
    szMofsFile = kept;
    return false;
}
