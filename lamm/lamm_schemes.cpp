/*
 * Hands out one shared constant table, filled in the struct's member order.
 */
#include "lamm/lamm_schemes.h"

#include "lamm/lamm_ideal.h"

const LammSchemeTable& LammSchemes() {
    static const LammSchemeTable table{LammRunNonidealScheme, LammRunMainScheme, LammRunAltScheme};
    return table;
}
