// What every loading field of a dialog takes, declared once: a species' "c"
// and the loadings of the nonideal models ("loading conc.", "cload 2
// (weight)", "cload 3 (weight)") alike. Loadings a little below zero, as
// baselines and noise leave them, are taken where the simulation is linear
// in the loading. The concentration-dependent models refuse them in every
// loading field, saying why: their s and D follow the local concentration,
// and their solvers take a profile below zero for a depleted fitting range
// and stop at their first step.
#pragma once

#include <string>

#include "platform/ui.h"

// The content of a loading field of the selected model; name: what a refusal
// calls it where its label does not say it.
platform::FieldContent LoadingContent(std::string name = {});
