// Calls of the save commands into the model fits, which are installed later:
// the temporary parameter file of the fitted c(s)-type model and the fit
// report. A hook left empty is skipped, and so is its step of the command.
#pragma once

#include <functional>
#include <string>

class TXLAWindow;

// What a save of the temporary parameter file came to. A file that could
// not be written has been reported by the writer.
enum class ParameterFileSave { NotForThisModel, Written, NotWritten };

struct SaveCommandHookTable {
    // Model fits: writes the temporary parameter file when the selected
    // model and the loaded data call for it.
    std::function<ParameterFileSave(TXLAWindow*)> saveTemporaryParameters;
    // Model fits: writes the report of the last fit to the path.
    std::function<void(TXLAWindow*, const std::string&)> writeFitReport;
};

extern SaveCommandHookTable SaveCommandHooks;
