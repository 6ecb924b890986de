/*
 * Defines the session's model memory, which starts with nothing kept or parked.
 */
#include "state/conti_models_left.h"

ContiModelsLeftRecord ContiModelsLeft;
