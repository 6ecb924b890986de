/*
 * Defines the one shared hook table, whose hooks all start empty.
 */
#include "data/data_tool_hooks.h"

DataToolHookTable DataToolHooks;
