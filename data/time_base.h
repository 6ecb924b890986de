// The time base of the scans: the time every model uses is either the time
// recorded with the scan, or w^2t / omega^2 ("times from w^2t"), the time an
// instant acceleration to full speed would have taken to the same w^2t.
// Light-scattering measurements have no w^2t and keep their recorded times;
// a scan at rest keeps its recorded time, having no w^2t time base.
#pragma once

#include "data/scan_header.h"

// The scan's time from its w^2t while the time base "times from w^2t" is on;
// otherwise (or at rest) the time is left as it is.
void ApplyTimeBase(ScanHeader& header);

// Every loaded scan's time on the time base in place: from its w^2t while
// "times from w^2t" is on (a scan at rest keeping its recorded time), else
// its recorded time. Electrophoresis scans and records keep their times.
void PutScansOnTheTimeBase();

// "times from w^2t" on: the rotor acceleration is no longer simulated and
// every loaded scan takes its w^2t time.
void SwitchOnTimesFromW2t();
// "times from w^2t" off, when it is on: every loaded scan takes its recorded
// time again.
void SwitchOffTimesFromW2t();
// Every loaded scan at its recorded time, and "times from w^2t" off, whether
// it was on or not.
void UseRecordedScanTimes();
