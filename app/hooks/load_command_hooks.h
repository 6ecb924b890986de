// Calls of the load commands into subsystems that are installed later: the
// equilibrium displays, the model fits and the rotor-speed tools. Each owner
// installs its hooks at start-up; a hook left empty is skipped (a parameter
// file dropped on the window is then ignored, since nothing can read it).
#pragma once

#include <functional>
#include <string>

class TXLAWindow;

struct LoadCommandHookTable {
    // Equilibrium tools: ends the M* transformation display when it is
    // shown, so that the data display comes back for the set a load brings.
    std::function<void()> endMstarDisplay;
    // Equilibrium tools: ends the EQ TEST display when it is shown.
    std::function<void(TXLAWindow*)> endEqTestDisplay;
    // Model fits: reads a temporary parameter file back (model, menus and
    // parameters) and opens the parameter dialog of the restored model.
    std::function<void(TXLAWindow*, const std::string&)> loadTemporaryParameters;
    // Model fits: equilibrium data take the discrete species by M and s; does
    // nothing when they already are.
    std::function<void(TXLAWindow*)> parameterizeByMandS;
    // Model fits: light-scattering data take the discrete species by s and D;
    // does nothing when they already are.
    std::function<void(TXLAWindow*)> parameterizeBySandD;
    // Rotor-speed tools: shows the rotor-speed plot of the loaded scans.
    std::function<void(TXLAWindow*)> showRotorSpeedPlot;
    // Rotor-speed tools: undoes the rotor stretch of the loaded scans; true
    // when the corrected scans make the set now loaded.
    std::function<bool(TXLAWindow*)> undoRotorStretch;
};

extern LoadCommandHookTable LoadCommandHooks;
