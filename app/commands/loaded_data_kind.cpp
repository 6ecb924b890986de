/*
 * Reduces the load flags to a single kind by a chain of tests in which the first match wins, and
 * turns a kind into its wording for messages.
 */
#include "app/commands/loaded_data_kind.h"

#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/scan_format.h"

DataKind LoadedDataKind() {
    // Tested first, so a flag that is set while nScans is 0 cannot name a kind.
    if (nScans < 1) {
        return kNothingLoaded;
    }
    if (bDlsData) {
        return kLightScatteringData;
    }
    if (bAltScanFormat) {
        return kElectrophoresisData;
    }
    if (bEquilibriumData) {
        return kEquilibriumData;
    }
    // Reached only when the tests above fail: equilibrium scans with bFluorescenceData set still
    // count as equilibrium.
    return bFluorescenceData ? kFluorescenceData : kVelocityData;
}

const char* DataKindName(DataKind kind) {
    switch (kind) {
        case kVelocityData:
            return "sedimentation velocity data";
        case kEquilibriumData:
            return "sedimentation equilibrium data";
        case kLightScatteringData:
            return "DLS data";
        case kFluorescenceData:
            return "fluorescence data";
        case kElectrophoresisData:
            return "electrophoresis data";
        // Leaves the switch for the shared fallback, which also serves a value matching no case,
        // such as a set of two kinds (1 | 2 = 3).
        case kNothingLoaded:
            break;
    }
    return "no data";
}
