#include "lamm/lamm_schemes.h"

const LammSchemeTable& LammSchemes() {
    // The schemes join this table as they are built.
    static const LammSchemeTable table{nullptr, nullptr, nullptr};
    return table;
}
