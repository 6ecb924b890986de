// How the last Run ended, beyond the fits it computed.
#pragma once

#include <cstdint>

// The Run's engine ended without a result and has said why: the Run command
// then shows neither fit curves nor fit information. Cleared by the Run
// command before it calls the engine.
extern std::uint8_t bRunEndedWithoutResult;
// The Fit's engine refused to begin (nothing to fit, a model that cannot be
// fitted) and has said why: the Fit command then ends as it began, without
// the fit-done sound or fit information. Cleared by Run and Fit before they
// call the engine.
extern std::uint8_t bFitRefused;
// The Run's engine finished with a result that holds no fits (a course of
// light-scattering windows, the approach-to-equilibrium test): the Run
// command keeps it although no fit is marked current. Any other engine that
// leaves no fit current has no result of its own. Cleared by Run and Fit
// before they call the engine.
extern std::uint8_t bRunResultWithoutFits;
