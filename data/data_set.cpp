/*
 * Holds the storage of the loaded data set and the functions that size, empty and partly save it.
 * The per-scan arrays share one index, so AllocateScanArrays resizes them together. Several hold
 * raw float arrays that clearing does not free, so a loaded set must pass through FreeDataSet
 * before new arrays are allocated. LoaderBinWidth and the two sdist functions leave the scans
 * alone.
 */
#include "data/data_set.h"
#include "data/scan_format.h"

#include <cstdio>

#include "data/common_grid.h"
#include "data/load_hooks.h"
#include "numerics/arrays.h"
#include "numerics/write_failure.h"
#include "state/preference_settings.h"

int nScans = 0;
std::vector<ScanHeader> pScanHeaders;
std::vector<int> pnPoints;
// These vectors own only the pointers; the float arrays behind them are released one by one in
// FreeDataSet.
std::vector<float*> ppRadius;
std::vector<float*> ppData;
std::vector<float*> ppThirdColumn;
std::vector<float*> ppFit;
std::vector<float*> ppComponentSignal;
std::vector<float*> ppResiduals;
std::vector<int> piScanOrder;
std::vector<int> piFitFirst;
std::vector<int> piFitLast;
std::vector<std::string> ppFileNames;
std::vector<std::string> ppFilePaths;
std::vector<DlsHeader> pDlsHeaders;

// The curves are defined after the vectors they view, so at program end they are destroyed first.
std::vector<std::unique_ptr<CVector>> ppRadiusVectors;
std::vector<std::unique_ptr<CVector>> ppDataVectors;
std::vector<std::unique_ptr<CVector>> ppThirdVectors;
std::vector<std::unique_ptr<CVector>> ppFitVectors;
std::vector<std::unique_ptr<CVector>> ppResidualVectors;
std::vector<std::unique_ptr<CCurve>> ppDataCurves;
std::vector<std::unique_ptr<CCurve>> ppThirdCurves;
std::vector<std::unique_ptr<CCurve>> ppFitCurves;
std::vector<std::unique_ptr<CCurve>> ppResidualCurves;

double dSignalPerConc = 1.0;
std::uint8_t bDataChanged = 0;
std::uint8_t bEquilibriumData = 0;
std::uint8_t bMixedTypes = 0;
std::uint8_t bDlsData = 0;
std::uint8_t bAltScanFormat = 0;
// FreeDataSet itself resets bAltScanFormat but not this flag.
std::uint8_t bAltFormatLoadRequested = 0;
int nLoadEveryNth = 1;

std::string szDataFolder;
std::string szTmpParamsPath;
std::string szNotesPath;
std::string szSdistPath;

namespace {

template <typename T>
void Resize(std::vector<T>& array, int n) {
    // Clearing first makes each element start from its default; resize alone would keep old
    // values. The extra element allows indexes 1 to n.
    array.clear();
    array.resize(n + 1);
}

}  // namespace

// Leaves nScans and pDlsHeaders alone, so the caller must set those.
void AllocateScanArrays(int n) {
    Resize(pScanHeaders, n);
    Resize(pnPoints, n);
    Resize(ppRadius, n);
    Resize(ppData, n);
    Resize(ppThirdColumn, n);
    Resize(ppFit, n);
    Resize(ppComponentSignal, n);
    Resize(ppResiduals, n);
    Resize(piScanOrder, n);
    Resize(piFitFirst, n);
    Resize(piFitLast, n);
    Resize(ppFileNames, n);
    Resize(ppFilePaths, n);
    Resize(ppRadiusVectors, n);
    Resize(ppDataVectors, n);
    Resize(ppThirdVectors, n);
    Resize(ppFitVectors, n);
    Resize(ppResidualVectors, n);
    Resize(ppDataCurves, n);
    Resize(ppThirdCurves, n);
    Resize(ppFitCurves, n);
    Resize(ppResidualCurves, n);
}

void FreeDataSet() {
    bAltScanFormat = 0;
    CallHook(LoadHooks.freeNonlinearDetectionCopies);
    // Takes the count from the array size, so arrays allocated before nScans was set are freed
    // too. Before any allocation this is -1 and the loop does not run.
    const int scans = static_cast<int>(pnPoints.size()) - 1;
    // The curves view the vectors, which view the arrays: release in that order.
    ppDataCurves.clear();
    ppThirdCurves.clear();
    ppFitCurves.clear();
    ppResidualCurves.clear();
    ppRadiusVectors.clear();
    ppDataVectors.clear();
    ppThirdVectors.clear();
    ppFitVectors.clear();
    ppResidualVectors.clear();
    for (int i = 1; i <= scans; ++i) {
        const int n = pnPoints[i];
        for (std::vector<float*>* arrays :
             {&ppRadius, &ppData, &ppThirdColumn, &ppFit, &ppComponentSignal, &ppResiduals}) {
            free_vector((*arrays)[i], 1, n);
        }
    }
    // Needs the old scan count, so nScans is reset only further down.
    FreeCommonGrid(nScans);
    CallHook(LoadHooks.releaseContinuousAnalysis);
    CallHook(LoadHooks.deletePlots);
    // Fit curves go with the data they were computed for: nothing reads
    // them as a fit of data loaded later, or of none.
    CallHook(LoadHooks.clearFitCurves);
    // Drops the freed pointers, so a second call finds no scans and frees nothing twice.
    AllocateScanArrays(0);
    pDlsHeaders.clear();
    nScans = 0;
    bDataChanged = 1;
}

float LoaderBinWidth() {
    // The negated comparison also catches a resolution that is not a number; exactly 0.001 gives 0
    // as well.
    if (bEquilibriumData || !(fRadialResolution > 0.001f)) {
        return 0.0f;
    }
    return fRadialResolution;
}

void SaveSdistVector(const float* values, int n) {
    CVector vector(static_cast<std::uint32_t>(n));
    for (int i = 1; i <= n; ++i) {
        // Shifts from the 1-based input to the vector's 0-based storage.
        vector.Data()[i - 1] = values[i];
    }
    const platform::WriteResult result = vector.WriteWhole(szSdistPath.c_str());
    if (!result) {
        // The failure is only shown to the user; the caller gets no result.
        SayCompanionWriteFailed("Attention: could not open " + szSdistPath, "Error", szSdistPath,
                                result);
    }
}

float* LoadSdistVector(int* count) {
    // Opened only to test that the file can be read; the vector reads it again by name.
    std::FILE* file = std::fopen(szSdistPath.c_str(), "r");
    if (!file) {
        return nullptr;
    }
    std::fclose(file);
    CVector vector;
    vector.Read(szSdistPath.c_str());
    const int n = static_cast<int>(vector.Count());
    if (n == 0) {
        return nullptr;
    }
    // The local variable hides the allocator of the same name, hence the leading colons. The
    // caller owns the result and releases it with free_vector.
    float* values = ::vector(1, n);
    for (int i = 1; i <= n; ++i) {
        values[i] = vector.Data()[i - 1];
    }
    *count = n;
    return values;
}
