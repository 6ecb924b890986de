#include "state/nonlinear_detection.h"

NonlinearDetectionStateRecord NonlinearDetectionState;

float GetNonlinearDetectionRmsd() {
    return NonlinearDetectionState.fRmsdUntransformed;
}
