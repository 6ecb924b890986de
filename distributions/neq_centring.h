// The data and kernel of the normal equations with the systematic noise of
// the variant projected out: the means each variant needs (left in the
// normal-equations block for the fit with its noise) and centred copies of
// the data and kernel over the grid fit range. The originals are never
// changed, so they come back bit for bit after every build.
#pragma once

#include <vector>

#include "data/common_grid.h"
#include "distributions/distribution_state.h"

#include "distributions/normal_equations.h"

// The loaded scans of the window firstScan..lastScan (-1: the last loaded):
// a window reaching below scan 1 or beyond the last loaded scan (one never
// set, 0..0) counts only its loaded part, and may hold none.
int LoadedScansOfWindow(int firstScan, int lastScan);

class CentredProblem {
  public:
    // Computes the means of the variant into the block (and dDataGrandMean)
    // and the centred values over the grid fit range, for n unknowns. The
    // plain variant subtracts the fixed Baseline from the data and uses the
    // kernel as it is. With subtractFirstComponent the data are first reduced
    // by component 1 with unit weight (a component of fixed amplitude). Only
    // the loaded scans of firstScan..lastScan enter (all loaded scans by
    // default); the per-scan means are then numbered from 1 for the first.
    CentredProblem(NEQVariant variant, int n, bool subtractFirstComponent = false,
                   int firstScan = 1, int lastScan = -1);

    int points() const { return points_; }  // points of the fit range
    int scans() const { return scans_; }
    // The values of unknown c (1..n) or of the data in scan s (1..scans(),
    // counted from the first scan used) over the fit range, 0-based.
    const float* kernel(int c, int s) const { return kernelRows_[(c - 1) * scans_ + (s - 1)]; }
    const float* data(int s) const { return data_.data() + std::size_t(s - 1) * points_; }

    // Centres other data on the same grid (rows [1..nScans][1..nGridPoints],
    // the loaded scans' numbering) in place of the data: their means go into
    // the block as the constructor's did, the kernel stays as it is. Nothing
    // is allocated.
    void recentreData(NEQVariant variant, const std::vector<float*>& rows);

  private:
    void computeDataMeans(NEQVariant variant);
    void computeKernelMeans(NEQVariant variant, int n);
    void centreData(NEQVariant variant);
    // The data value at scan s, grid point k, reduced when asked.
    float dataValue(int s, int k) const {
        const int scan = s + scanOffset_;
        const float y = (*rows_)[scan][k];
        return reduced_ ? y - ContiKernel[1][scan][k] : y;
    }
    float kernelValue(int c, int s, int k) const { return ContiKernel[c][s + scanOffset_][k]; }
    // The centred value of x at scan s, point k (grid index) for means of
    // the given kind.
    float centre(NEQVariant variant, float x, double grand, double pointMean,
                 double scanMean) const;

    const std::vector<float*>* rows_ = &ppGridData;
    bool reduced_ = false;
    int scanOffset_ = 0;  // loaded scan index less the problem's scan index
    int scans_ = 0;
    int first_ = 1;
    int points_ = 0;
    std::vector<float> kernelCopy_;
    std::vector<const float*> kernelRows_;
    std::vector<float> data_;
};
