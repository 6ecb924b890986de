/*
 * Defines the one shared hook table, whose entries start out empty.
 */
#include "app/hooks/load_command_hooks.h"

LoadCommandHookTable LoadCommandHooks;
