// The settings of the nonlinear-detection transform of fluorescence data: a
// power law T(y) = (y - b)^p + b above the baseline b, with the power floated
// by the fits and the choice of which version of the data is shown. The
// transformed and untransformed copies of data and fits belong to the
// transform itself.
#pragma once

#include <cstdint>

struct NonlinearDetectionStateRecord {
    std::uint8_t bNonlinearDetection = 0;  // the transform is on
    float fNLDPower = 1.0f;                // power coefficient p
    float fNLDBaseline = 0;                // baseline b
    std::uint8_t bFitNLDPower = 0;         // p is floated by the fits
    std::uint8_t bShowTransformed = 0;     // the user wants the transformed version shown
};
extern NonlinearDetectionStateRecord NonlinearDetectionState;
