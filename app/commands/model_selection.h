// The model selection shared by the model commands: which distribution model
// is selected, and the hooks through which the other subsystems ask for it.
#pragma once

// The selected model is the c(M) distribution itself: a continuous model over
// molar masses that is none of the c(s) variants.
bool CofMModelSelected();

// Installs the M* display's question for the selected c(M) model.
void InstallModelSelectionHooks();
