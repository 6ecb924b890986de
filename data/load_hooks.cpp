/*
 * Holds the one hook table the loaders share, every hook empty until installed.
 */
#include "data/load_hooks.h"

DataSetHooks LoadHooks;
