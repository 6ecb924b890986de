/*
 * Defines the one shared record; its defaults, power 1 and baseline 0, make T(y) = y.
 */
#include "state/nonlinear_detection.h"

NonlinearDetectionStateRecord NonlinearDetectionState;
