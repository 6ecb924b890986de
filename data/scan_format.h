// The kind of scans held beside the data-kind flags of the loaded set:
// electrophoresis scans are ordinary scan files, loaded by the electrophoresis
// load command and analysed in the linear column.
#pragma once

#include <cstdint>

// The set holds electrophoresis scans: set to the request of the
// electrophoresis load command when a load of new files replaces the set,
// kept when files are added or the file list is loaded again, cleared with
// the set and by the light-scattering loads. Their times are never taken
// from w^2t.
extern std::uint8_t bAltScanFormat;
// An electrophoresis load is under way.
extern std::uint8_t bAltFormatLoadRequested;
