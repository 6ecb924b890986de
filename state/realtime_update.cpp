/*
 * Defines the real-time flags, all off at start; the zoom range 0 to 0 is still unset.
 */
#include "state/realtime_update.h"

std::uint8_t bRealtimeUpdate = 0;
std::uint8_t bRealtimeStop = 0;
std::uint8_t bEqTestMode = 0;
std::uint8_t bKeepDistZoom = 0;
float fDistZoomMin = 0.0f;
float fDistZoomMax = 0.0f;
