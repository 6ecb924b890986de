// The Inhomogeneous Solvent dialog's record as a user fills it for a static
// gradient: a solvent of density 1.1 g/ml and viscosity 0.012024 P (1.2
// times water's), the macromolecule's vbar as given, the model switched on
// or off.
#pragma once

#include "app/dialogs/inhomogeneous_solvent_dialog.h"

inline void FillStaticGradient(platform::Transfer& r, bool on, const char* vbar) {
    DensgradField(r, 857).checked = on;
    DensgradField(r, 838).text = vbar;
    DensgradField(r, 840).checked = true;
    DensgradField(r, 844).checked = false;
    DensgradField(r, 842).text = "1.1";
    DensgradField(r, 843).text = "0.012024";
}
