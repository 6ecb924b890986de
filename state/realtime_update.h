// State of the real-time update of files and of the EQ TEST mode that the
// data loaders consult.
#pragma once

#include <cstdint>

extern std::uint8_t bRealtimeUpdate;  // the real-time update mode is on
extern std::uint8_t bRealtimeStop;    // a failed load asks the real-time update to stop
extern std::uint8_t bEqTestMode;      // the EQ TEST mode is on
// The user zoomed the distribution plot while the real-time update ran: the
// s range re-applied after every new distribution.
extern std::uint8_t bKeepDistZoom;
extern float fDistZoomMin;
extern float fDistZoomMax;
