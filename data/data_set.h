// The loaded data set.
#pragma once

// The number of scans of the loaded data set.
extern int nScans;
