/*
 * Defines the program's one hook table, whose hooks all start out empty.
 */
#include "fitting/fit_window_hooks.h"

FitWindowHookTable FitWindowHooks;
