// The rmsd of the loaded scans' data against their fits, which the fits
// minimize and the reports and the help wizard show.
#pragma once

// sqrt(sum of (data - fit)^2 / count) over every scan's points from its first
// to its last fit index, leaving out the earliest scan while it is the
// measured initial profile; 0 without data or points. Stores the result and
// the count in FitControl.fRmsd and FitControl.fRmsdPoints.
float CalculateRmsd();
