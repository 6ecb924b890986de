// A fixture for the work done on a solved distribution: the grid-test
// stand-in of loaded scans, with a distribution of given abscissa and values
// laid into the grid arrays, and the display and light-scattering switches
// put back afterwards.
#pragma once

#include <vector>

#include "data/data_set.h"
#include "distributions/distribution_abscissa.h"
#include "grid_fixture.h"
#include "state/distribution_plot_axes.h"

namespace distribution_test {

class PostTest : public GridTest {
  protected:
    PostTest() {
        bModelContinuous = 1;
        bModelContinuousInS = 1;
        bDlsData = 0;
        bDlsLinearDistribution = 0;
    }
    ~PostTest() override {
        bDlsData = 0;
        bDlsLinearDistribution = 0;
        b2DPlotMvsS = b2DPlotRhvsS = b2DPlotDvsS = b2DPlotFf0vsM = 0;
    }

    // Grid x[1..n] in ContiArrays[0] (and the companion pContiGridAux), values
    // c in ContiArrays[1], second values c2 in [2] when given.
    void Lay(const std::vector<float>& x, const std::vector<float>& c,
             const std::vector<float>& c2 = {}) {
        const int n = int(x.size());
        AllocGridArrays(n);
        nKernelComponents = n;
        for (int i = 1; i <= n; ++i) {
            ContiArrays[0][i] = pContiGridAux[i] = x[i - 1];
            ContiArrays[1][i] = c[i - 1];
            ContiArrays[2][i] = c2.empty() ? 0.0f : c2[i - 1];
        }
    }

    static std::vector<float> Values(const float* a, int n) { return {a + 1, a + n + 1}; }
};

}  // namespace distribution_test
