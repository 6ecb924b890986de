// Calls of the fits into the main window and the distributions, which are
// built above them: the window's diagnostics log, the common reset of the
// model selection, the model commands that a restored analysis selects again,
// and the prior of the regularization that the fit information names.
// Start-up installs them; a hook left empty is skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "state/model_flags.h"

class TXLAWindow;

struct FitWindowHookTable {
    // Appends the text to the window's diagnostics log.
    std::function<void(TXLAWindow*, const std::string&)> writeDebugLog;
    // Clears the whole model selection and its check marks.
    std::function<void(TXLAWindow*)> resetModelFlags;
    // Selects the continuous model of a restored analysis by its code in the
    // temporary parameter file (1 c(s), 2 c(s) with one discrete component,
    // 3 c(s,ff0), 4 c(s,ff0) with one discrete component, 5 c(s) with a
    // scaling law, 6 f(M) with a scaling law). A code whose model command is
    // not there selects nothing.
    std::function<void(TXLAWindow*, int code)> selectContinuousModel;
    // The prior the maximum-entropy regularization uses: its file name (empty
    // for a prior not read from a file), nothing while it uses none. Left
    // empty, the fit information names no prior.
    std::function<std::optional<std::string>()> priorInUse;
    // The kind of the data loaded, as one DataKind bit of
    // app/commands/loaded_data_kind.h (0 when no data are loaded), and the
    // name of a kind ("DLS data"). Left empty, the parameter file records no
    // kind.
    std::function<unsigned()> loadedDataKind;
    std::function<std::string(unsigned)> dataKindName;
    // Why the model the flags as read select (the model a parameter file
    // holds, read as the flags its read would leave) does not run on the
    // data loaded, naming the model and the kind; empty when it does, when
    // the flags select none or when no data are loaded. Left empty, a file
    // that names no kind is taken by any model.
    std::function<std::string(const ModelFlagReader& on)> modelRefusal;
};

extern FitWindowHookTable FitWindowHooks;
