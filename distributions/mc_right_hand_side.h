// The right-hand side of the normal equations for new data on the kernels of
// the last distribution run: the normal matrix depends on the kernels alone,
// so a series of synthetic data sets (the Monte-Carlo statistics) needs only
// A'y and y'y again for each.
#pragma once

#include <memory>
#include <vector>

#include "distributions/neq_centring.h"
#include "platform/threads.h"

class MCRightHandSide {
  public:
    // The treatment of the systematic noise, the unknowns and the scans of
    // the build the run used (the time window of the I(Rh,t) model, the
    // fixed buffer component, else the noise switches), over ContiKernel and
    // the current grid. The centred kernel is copied once here; `workers`
    // threads (1: the calling thread alone) stay for every later build.
    explicit MCRightHandSide(int workers);
    MCRightHandSide(const MCRightHandSide&) = delete;
    MCRightHandSide& operator=(const MCRightHandSide&) = delete;

    // Rebuilds pNormalRhs[1..rows] and dDataSumOfSquares from the data rows
    // [1..nScans][1..nGridPoints] (and the data means in the block). Worker w
    // owns the rows i with i mod workers = w - 1 and sums each in one fixed
    // order, so the result is the same to the last bit for any number of
    // workers. Allocates nothing.
    void build(const std::vector<float*>& rows);

    int rows() const { return rows_; }

  private:
    void buildRows(int worker);

    NEQVariant variant_;
    int rows_ = 0;
    int shift_ = 0;
    std::unique_ptr<CentredProblem> problem_;
    std::vector<double> workerSquares_;
    std::vector<std::unique_ptr<platform::JobThread>> threads_;
};
