/*
 * Defines the one shared association record, starting from its member defaults.
 */
#include "state/association_params.h"

AssociationParamsRecord AssocParams;
