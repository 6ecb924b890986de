// Scan time stamps: the elapsed times recorded in the scan files against the
// times at which the operating system wrote the files. Some instruments count
// the elapsed time with a clock that runs at a slightly wrong rate; the ratio
// of the file-time span to the recorded span measures that dilation, and the
// correction rescales every scan's time and w^2t by it, writes corrected
// copies "tcorr_<name>" whose descriptions carry "[TIMESTAMP CORRECTED %f]",
// and lists them in "list_corr" so that the data set can be reloaded from
// them. Everything runs on the main window's thread.
#pragma once

// True when the check has nothing to do: no scans; fluorescence data while
// dTimestampThreshold is above 1.001; or the earliest and the latest scan
// both carry a time-check mark. *mixed becomes 1 when the earliest scan
// carries a mark and some scan between the earliest and the latest does not,
// else 0.
bool SurveyTimeStampTags(int* mixed);

// Compares the file-time span of the earliest and latest scan with their
// recorded span and returns the dilation factor (file span / recorded span),
// 0 when the recorded span is under 60 s, 1.0 with one scan or fewer. When
// the factor exceeds dTimestampThreshold the report (one line per scan, with
// outliers whose file time is more than 60 s off the projection) is written
// as "timestampanalysis" with the data extension in the data folder and, with
// show, opened in the text viewer. A scan file or report that cannot be
// opened is reported; *failed is then 1 and the result 1.0, else *failed is
// 0. Rebuilds the file list for the analysis and frees it afterwards.
double WriteTimeStampAnalysis(bool show, int* failed);

// Runs the analysis, asks for a factor by hand when the files give none, and,
// when the factor exceeds dTimestampThreshold and the user agrees, writes the
// corrected copies and "list_corr". Returns true only when every copy was
// written and the file list now names the copies: the caller then reloads the
// data set from the file list. Equilibrium data are only marked time-checked.
// *cancelled (when given) tells whether the user cancelled the factor's
// prompt, which writes nothing.
bool CheckTimeStamps(bool* cancelled = nullptr);

// Rebuilds every scan's time and w^2t from the file times, relative to a
// reference scan the user picks: time = reference time + file-time
// difference, w^2t = reference w^2t + omega^2 * difference at the reference's
// rotor speed. Refused for data with a rotor-speed profile in use. Returns
// true when the times were changed and the user asked to save the data set.
bool RestoreTimeAndW2t();
