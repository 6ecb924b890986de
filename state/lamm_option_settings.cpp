#include "state/lamm_option_settings.h"

std::uint8_t bTimesFromW2t = 0;
std::uint8_t bSimulateTimeResolution = 0;
