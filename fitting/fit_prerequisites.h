// The checks every fit driver makes before it starts.
#pragma once

class TXLAWindow;

// False, after the error sound and a box captioned "ERROR", without loaded
// scans, data plot or per-scan fit indexes ("load data first") and, except
// for light-scattering data, without meniscus or bottom ("set meniscus and
// bottom first"). Otherwise a fitting limit that is 0 or outside the
// meniscus..bottom span is moved to the meniscus or bottom, said in a box
// with an empty caption, and applied to the data set; then true.
bool CheckFitPrerequisites(TXLAWindow* window);
