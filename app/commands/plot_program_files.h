// The text files the outside plotting programs read, written into the
// scratch folder (szTempFolder) unless a path is given. A file that cannot
// be written is said in a box and gives 0.
#pragma once

#include <string>

// One file "<p>.dat" per display position p = 1..nScans with the rows
// "%e %e" of radius and measured signal, and "times.dat" with the elapsed
// time of each scan in display order. Returns the number of scans.
int ExportScanData();
// One file "<p>.fit" per display position with radius and fitted signal.
int ExportFitCurves();
// The distribution as rows "%e %e" of grid value and value; with the end
// row "dist.txt" ending in "-999.999 -999.999", else "dist.dat" without it.
// Light-scattering grids (log10 of a radius in m) are written in log10 nm.
// 1 when written, 0 without a distribution.
int ExportDistribution(bool endRow, const std::string& path = {});
// "sasdist.dat": the two-dimensional distribution of a c(s,ff0) model in
// six columns per grid point. False, writing nothing, without one.
bool ExportSizeShapeDistribution();
// "svdfrdata.dat": the radius, time-invariant noise and radial-invariant
// offsets in the first three columns, then for each scan in display order
// radius, data and fit (data + 0.001 when nothing was fitted) within the
// fitting limits, the subtracted time-invariant noise added back; shorter
// blocks padded with 0. Returns the number of scans.
int ExportSvdfrData(const std::string& path = {});
// "SEdata.dat": per scan the data and the fit within the fitting limits
// (the subtracted time-invariant noise added back), each block closed by its
// marker; then the time-invariant and radial-invariant noise when they are
// fitted ("0 nan" otherwise). Returns the number of scans.
int ExportSedEqData();
// "dlsdata.dat": per data set the data, fit and residuals against the lag
// time within the fitting limits, each block closed by its marker. Returns
// the number of data sets.
int ExportDlsData();
