// The kind of data the program holds, derived in one place from the flags
// the loads set: what a command is for is declared in these kinds (see the
// command table's declaration of data kinds), and the window's dispatch
// compares it with the kind loaded.
#pragma once

// One bit per kind, so that a command's declaration is a set of them.
enum DataKind : unsigned {
    kVelocityData = 1u << 0,         // sedimentation velocity scans
    kEquilibriumData = 1u << 1,      // sedimentation equilibrium scans
    kLightScatteringData = 1u << 2,  // light-scattering (DLS) records
    kFluorescenceData = 1u << 3,     // fluorescence velocity scans
    kElectrophoresisData = 1u << 4,  // electrophoresis scans
    kNothingLoaded = 1u << 5,        // no scans or records are loaded
};

// Sets of kinds the declarations share.
inline constexpr unsigned kAnyScans =
    kVelocityData | kEquilibriumData | kFluorescenceData | kElectrophoresisData;
inline constexpr unsigned kAnyData = kAnyScans | kLightScatteringData;
inline constexpr unsigned kAnyState = kAnyData | kNothingLoaded;

// The kind of the loaded set: nothing when no scan or record is loaded;
// light-scattering records; electrophoresis scans (loaded by the
// electrophoresis load); equilibrium scans (loaded in equilibrium mode);
// fluorescence scans; else velocity scans.
DataKind LoadedDataKind();

// The kind as the refusals name it: "DLS data", "sedimentation velocity
// data"...
const char* DataKindName(DataKind kind);
