#include "lamm/lamm_schemes.h"

#include "lamm/lamm_ideal.h"

const LammSchemeTable& LammSchemes() {
    // The schemes join this table as they are built.
    static const LammSchemeTable table{nullptr, LammRunMainScheme, nullptr};
    return table;
}
