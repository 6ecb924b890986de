// The signal per mg/ml of the loaded data as the nonideal models use it.
#pragma once

// The signal per mg/ml that turns constants entered per mg/ml into signal
// units: dSignalPerConc, or 1 while it is not positive.
double SignalPerConcUnit();
