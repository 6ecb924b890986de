// Saving the result of a fit as scan files: the fitted curve and the
// residuals of every scan over its fitting range, the time-invariant noise as
// one scan file, and the radial-invariant noise as a two-column table. The
// files keep the source scans' header values, file times and time-check
// marks. An existing file is overwritten only after the user agreed; the
// per-scan files are not written when two scans' files would be one
// (RefuseOneFileForTwoScans).
#pragma once

// One file per scan in the folder of path: the scan's name with its first
// character replaced by 'f' (old file-name convention: the name of path) and
// the scan's extension, described "fitted to " and the scan's file name. For
// intensity data the third column goes along, and with convert each fitted
// value f becomes log10(third / f) (10.0 where that has no logarithm).
// Light-scattering fits are written as DLSDAT files with each measurement's
// constants, in g(2)-1 (a g(1) fit squared keeping its sign), after the
// questions whether and where to add noise of which level.
void SaveFittedCurves(const char* path, bool convertToAbsorbance);
// As SaveFittedCurves with the residuals, the letter 'r' and "residuals to ",
// no third column. Refuses light-scattering data.
void SaveResiduals(const char* path);
// With bFitRINoise: rows of recorded time and radial-invariant noise, scans in
// time order, to path with the extension of scan 1's file. Refuses
// light-scattering data.
void SaveNoiseTable(const char* path);
// With the time-invariant noise fitted: the whole TI noise (pTINoise +
// pTINoiseRemoved) over the grid fit range as a scan file named as path with
// the extension of scan 1's file (old convention: scan 1's name with the
// extension of path, in the current folder). Refuses light-scattering data.
void SaveTINoiseScan(const char* path);
