#include "app/load_command_hooks.h"

LoadCommandHookTable LoadCommandHooks;
