/*
 * Holds the prior's settings as globals and resizes the imported pair, whose two arrays share one
 * length and count from 1.
 */
#include "distributions/prior_settings.h"

#include "numerics/arrays.h"

std::string szPriorFileName;
std::string szChosenPriorFile;
std::uint8_t bPriorFileIsQz = 0;
std::uint8_t bQzPriorLoaded = 0;
int nQzProfileRows = 0;
double pPriorPeakLocation[nPriorPeaks + 1] = {};
// Entries 1 to 10 start at -1, as a 0 would already mean a delta peak; index 0 is unused.
double pPriorPeakWidth[nPriorPeaks + 1] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
double pPriorPeakAmplitude[nPriorPeaks + 1] = {};
double* pImportedPriorAbscissa = nullptr;
double* pImportedPriorValues = nullptr;
int nImportedPrior = 0;
double pFf0GaussPosition[nPriorPeaks + 1] = {};
double pFf0GaussHalfWidth[nPriorPeaks + 1] = {};
double pFf0GaussEnhancement[nPriorPeaks + 1] = {};

void AllocImportedPrior(int n) {
    // The stored count is both the sign that arrays exist and the bound they are freed with, so it
    // must match their allocation.
    if (nImportedPrior > 0) {
        free_dvector(pImportedPriorAbscissa, 1, nImportedPrior);
        free_dvector(pImportedPriorValues, 1, nImportedPrior);
    }
    pImportedPriorAbscissa = pImportedPriorValues = nullptr;
    nImportedPrior = 0;
    if (n < 1) {
        return;
    }
    pImportedPriorAbscissa = dvector(1, n);
    pImportedPriorValues = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        pImportedPriorAbscissa[i] = pImportedPriorValues[i] = 0;
    }
    nImportedPrior = n;
}
