// Which Parameters dialog a model gets: the resource and title of the
// selected model, by the first matching row of the model tests.
#pragma once

struct ParamsResourceChoice {
    int resource = 0;  // 0: no row matches, no dialog
    const char* title = "";
};

// The flags are tested in this order: the equilibrium model with buoyant
// mass; the discrete species (by M: zone, buffer mismatch, plain; else
// electrophoresis, zone, Stokes radii, cumulants, buffer mismatch or plain);
// the self-associating and nonideal models; the continuous family in the
// order of its variants down to c(M); A + B <--> AB and the equilibrium
// model from s and D.
ParamsResourceChoice ParamsResourceForModel();
