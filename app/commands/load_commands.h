// State the load commands share with painting and the other commands.
#pragma once

#include <cstdint>

// Set while a load command's dialog, prompt or load is under way: painting
// then draws nothing, so that a half-built data set is never shown.
extern std::uint8_t bLoadingData;

// Asks "load every n'th file:" (caption "LOAD FILES") with the default shown;
// the step is the answer, a whole number from 1 to 1000000 (the default,
// brought into that range, after Cancel).
int AskLoadStep(int defaultStep);

// The closing steps of every load, on every path, a drop of files too: the
// arrow cursor, the fluorescence tools' menu item and the marks that follow
// the kind and parametrization of the data now loaded.
void FinishLoadCommand();
