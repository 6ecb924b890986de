// The s20,w, Stokes-radius and polynomial transforms of the shown
// distribution.
#include "distributions/distribution_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

std::uint8_t bDistributionTransformed = 0;
std::uint8_t bDistributionInStokesRadii = 0;

namespace {

constexpr float kMetresToNm = 1e9f;

int gridPoints() {
    return ContiArrays[0] != nullptr && ContiArrays[1] != nullptr
               ? std::min(nKernelComponents, nGridArrayPoints)
               : 0;
}

// The distributions the transforms change: the first, and the second when
// both regularizations are shown.
std::vector<float*> distributions() {
    std::vector<float*> d{ContiArrays[1]};
    if (bRegShowBoth && ContiArrays[2] != nullptr) {
        d.push_back(ContiArrays[2]);
    }
    return d;
}

// Area of c over x with each point standing for half its neighbours' span.
double pointArea(const float* x, const float* c, int n) {
    if (n < 2) {
        return 0;
    }
    double area = c[1] * double(x[2] - x[1]) / 2 + c[n] * double(x[n] - x[n - 1]) / 2;
    for (int i = 2; i <= n - 1; ++i) {
        area += c[i] * double(x[i + 1] - x[i - 1]) / 2;
    }
    return area;
}

void redraw(const char* xLabel) {
    SetDistributionPlotXLabel(xLabel);
    RedrawDistributionPlot();
}

}  // namespace

bool DistributionIsOverS() {
    return (IsSTypeGridModel() && !bModelContiV) || bModelVanHoldeWeischet;
}

bool TransformDistributionToS20w(float vbar, float vbar20, float viscosity, float density) {
    const int n = gridPoints();
    if (!DistributionIsOverS() || n < 1) {
        return false;
    }
    const float f = SToS20w(1, viscosity, density, vbar, vbar20);
    // A particle as dense as the buffer (vbar x density = 1) has no s20,w.
    if (!std::isfinite(f) || f == 0) {
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        ContiArrays[0][i] *= f;
    }
    for (float* c : distributions()) {
        for (int i = 1; i <= n; ++i) {
            c[i] /= f;
        }
    }
    redraw("s20 [S]");
    return true;
}

bool TransformDistributionToStokesRadius(float vbar) {
    const int n = gridPoints();
    if (n < 1) {
        return true;
    }
    float* x = ContiArrays[0];
    const std::vector<float*> d = distributions();
    std::vector<double> areas;
    for (const float* c : d) {
        areas.push_back(pointArea(x, c, n));
    }
    for (int i = 1; i <= n; ++i) {
        x[i] = S20ToStokesRadius(x[i], vbar) * kMetresToNm;
        for (float* c : d) {
            c[i] = 2 * x[i] * c[i];
        }
    }
    for (std::size_t k = 0; k < d.size(); ++k) {
        // A distribution without area (all zero) has nothing to scale back.
        const double area = pointArea(x, d[k], n);
        if (area != 0) {
            for (int i = 1; i <= n; ++i) {
                d[k][i] = float(d[k][i] * areas[k] / area);
            }
        }
    }
    redraw("Rh [nm]");
    bDistributionInStokesRadii = 1;
    return true;
}

bool DivideDistributionByPolynomial(const std::string& path) {
    CVector q;
    // The reader says itself why it cannot read the file.
    if (!q.Read(path.c_str())) {
        return false;
    }
    if (q.Count() == 0) {
        ErrorBox(("the power series file " + path + " holds no coefficient: the distribution " +
                  "is left as it was")
                     .c_str(),
                 0);
        return false;
    }
    const int n = gridPoints();
    if (n < 1) {
        return true;
    }
    // Every quotient first: a power series that overflows, or a divisor so
    // small that a value leaves the range of a float, would leave a
    // distribution half divided and half infinite.
    const std::vector<float*> divided = distributions();
    std::vector<std::vector<float>> quotients(divided.size(), std::vector<float>(n + 1));
    for (int i = 1; i <= n; ++i) {
        double p = 0, power = 1;
        for (std::uint32_t k = 0; k < q.Count(); ++k) {
            p += q.Data()[k] * power;
            power *= ContiArrays[0][i];
        }
        for (std::size_t d = 0; d < divided.size(); ++d) {
            const float value = p == 0 ? divided[d][i] : float(divided[d][i] / p);
            if (!std::isfinite(p) || !std::isfinite(value)) {
                char text[160];
                std::snprintf(text, sizeof text,
                              " gives no finite quotient at %g: the distribution "
                              "is left as it was",
                              double(ContiArrays[0][i]));
                ErrorBox(("the power series of " + path + text).c_str(), 0);
                return false;
            }
            quotients[d][i] = value;
        }
    }
    for (std::size_t d = 0; d < divided.size(); ++d) {
        std::copy(quotients[d].begin() + 1, quotients[d].end(), divided[d] + 1);
    }
    return true;
}
