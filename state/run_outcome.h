// How the last Run ended, beyond the fits it computed.
#pragma once

#include <cstdint>

// The Run's engine ended without a result and has said why: the Run command
// then shows neither fit curves nor fit information. Cleared by the Run
// command before it calls the engine.
extern std::uint8_t bRunEndedWithoutResult;
