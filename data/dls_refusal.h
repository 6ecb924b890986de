// The refusal of the scan tools that do not apply to light-scattering data.
#pragma once

// With light-scattering data loaded: the info sound and "not implemented for
// DLS data" (caption "ERROR", no owner); returns true. Otherwise false.
bool RefuseDlsData();
