// The loaded data set: the scans of one experiment that every analysis reads,
// held in 1-based per-scan arrays (element 0 unused), with the paths of the
// companion files in the data folder. Loaders write it; FreeDataSet empties it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/dls_header.h"
#include "data/scan_header.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"

// Most scans one load takes.
inline constexpr int kMaxScansPerLoad = 1000;

// The number of scans of the loaded data set; 0 = no data.
extern int nScans;

// Per scan i = 1..nScans. The float arrays are 1-based [1..pnPoints[i]]
// (numerics/arrays.h vectors) and belong to the data set.
extern std::vector<ScanHeader> pScanHeaders;
extern std::vector<int> pnPoints;
extern std::vector<float*> ppRadius;           // cm
extern std::vector<float*> ppData;             // signal (intensity data: the file's third column)
extern std::vector<float*> ppThirdColumn;      // standard deviations (intensity: the signal column)
extern std::vector<float*> ppFit;              // model signal, zero after loading
extern std::vector<float*> ppComponentSignal;  // signal of the species being computed
extern std::vector<float*> ppResiduals;        // data minus fit; the data after loading
extern std::vector<int> piScanOrder;           // element k: index of the k-th scan in time
extern std::vector<int> piFitFirst;            // first point inside the fitting limits
extern std::vector<int> piFitLast;             // last point inside the fitting limits
extern std::vector<std::string> ppFileNames;   // name and extension, without folder
// The file each scan was read from, folder and name: scans added from
// another folder keep theirs, so that every reload, write and check of a
// scan's file reaches the file it came from.
extern std::vector<std::string> ppFilePaths;
// Light-scattering sets: one header per measurement [1..nScans] in place of
// pScanHeaders; ppRadius then holds log10 of the lag time (s) and ppData the
// correlation values. Empty for scans.
extern std::vector<DlsHeader> pDlsHeaders;

// Plot views of the scan arrays and the curves the data plots draw; the
// third-column objects exist only for intensity data.
extern std::vector<std::unique_ptr<CVector>> ppRadiusVectors;
extern std::vector<std::unique_ptr<CVector>> ppDataVectors;
extern std::vector<std::unique_ptr<CVector>> ppThirdVectors;
extern std::vector<std::unique_ptr<CVector>> ppFitVectors;
extern std::vector<std::unique_ptr<CVector>> ppResidualVectors;
extern std::vector<std::unique_ptr<CCurve>> ppDataCurves;
extern std::vector<std::unique_ptr<CCurve>> ppThirdCurves;
extern std::vector<std::unique_ptr<CCurve>> ppFitCurves;
extern std::vector<std::unique_ptr<CCurve>> ppResidualCurves;

extern double dSignalPerConc;          // signal per mg/ml: 3.3 for interference data, else 1.0
extern std::uint8_t bDataChanged;      // data or limits changed since the last distribution set-up
extern std::uint8_t bEquilibriumData;  // single files may be loaded, no radial binning
extern std::uint8_t bMixedTypes;       // the last load found interference files mixed with others
extern std::uint8_t bDlsData;          // the set holds light-scattering measurements
extern int nLoadEveryNth;              // only the first of every n selected or listed names loads

// The data folder (ending in '/') and the companion files in it.
extern std::string szDataFolder;
extern std::string szTmpParamsPath;  // temporary parameter file
extern std::string szNotesPath;      // notes file
extern std::string szSdistPath;      // sdist vector file

// Sizes every per-scan array for n scans: headers empty, counts, orders and
// fit indexes zero, array pointers null, no plot objects.
void AllocateScanArrays(int n);

// Frees every scan's arrays, plot objects and names, the common grid and
// what the other subsystems keep for the set; nScans = 0, bDataChanged = 1.
void FreeDataSet();

// Radial bin width the loaders hand the scan reader: the common grid's
// resolution, or 0 in equilibrium mode or when it is not above 0.001 cm.
float LoaderBinWidth();

// The sdist vector file (szSdistPath): values[1..n] written one per line;
// read back as a new vector [1..*count], or null (count untouched) when the
// file is missing or empty.
void SaveSdistVector(const float* values, int n);
float* LoadSdistVector(int* count);
