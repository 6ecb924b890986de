// The ends of the M* display's curves: the signal at the meniscus (A0) with
// the cell signal that M*(r) integrates, M*(r) at the bottom (Mwavg), and the
// two radial intervals the extrapolations use.
#include <algorithm>
#include <vector>

#include "data/common_grid.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_state.h"
#include "equilibrium/polyfit.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "state/model_params.h"

namespace {

constexpr int kMstarExtrapolateCurvePoints = 100;
constexpr float kIntervalInset = 0.01f;
constexpr const char* kOrderError = "Error: extrapolation order higher than number of data points";

float FloatQuotient(float numerator, float denominator) {
    return denominator != 0.0f ? numerator / denominator : 0.0f;
}

// Polynomial of the given order through y against the radius over the
// points of [a, b] of scan i, evaluated at xOut[1..100] into yOut; false,
// after the order error, when the interval holds too few points.
bool FitInterval(int i, const std::vector<float>& y, float a, float b, int order,
                 const std::vector<float>& xOut, std::vector<float>& yOut) {
    int first = 0;
    const int n = MstarIntervalPoints(i, a, b, &first);
    if (n <= order) {
        ErrorBox(kOrderError, 0);
        return false;
    }
    std::vector<double> x(n + 1, 0.0);
    std::vector<double> v(n + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
        x[k] = ppMstarRadius[i][first + k - 1];
        v[k] = y[first + k - 1];
    }
    PolyFit(order, x.data(), v.data(), n, xOut.data(), yOut.data(), kMstarExtrapolateCurvePoints);
    return true;
}

// The straight line from the meniscus value top at rm to the first point f
// of the fitting window, at radius r; its height at the meniscus when that
// point lies at the meniscus itself.
float LineFromMeniscus(int i, float r, float top) {
    const float rm = Meniscus.fValue;
    const int f = piMstarFirst[i];
    const float rf = ppMstarRadius[i][f];
    const float sf = ppMstarSignal[i][f];
    return FloatQuotient((sf - top) * (r - rm), rf - rm) + top;
}

// The cell signal of scan i: 0 outside the cell, the given left part
// between meniscus and left fitting limit, the data right of it; negative
// values become 0.
template <typename LeftPart>
void FillCellSignal(int i, LeftPart left) {
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    const std::vector<float>& r = ppMstarRadius[i];
    std::vector<float>& cell = ppMstarCellSignal[i];
    for (int j = 1; j <= pnMstarPoints[i]; ++j) {
        float value = 0.0f;
        if (r[j] >= rm && r[j] <= FitLeftLim) {
            value = left(j);
        } else if (r[j] > FitLeftLim && r[j] <= rb) {
            value = ppMstarSignal[i][j];
        }
        cell[j] = std::max(value, 0.0f);
    }
}

void ExtrapolateFitToMeniscus(int i) {
    const int n = pnMstarPoints[i];
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& fit = ppMstarFit[i];
    int p = 1;
    while (p <= n && !(fit[p] > 0.0f)) {
        ++p;
    }
    if (p > n) {
        p = 1;
    }
    float a0 = fit[p];
    // A fit with no point after its first positive one has no slope there.
    if (p < n) {
        a0 += FloatQuotient((fit[p + 1] - fit[p]) * (Meniscus.fValue - r[p]), r[p + 1] - r[p]);
    }
    pMstarA0[i] = std::max(a0 - MstarBaseline(i), 0.0f);
    FillCellSignal(i, [&](int j) { return fit[j]; });
}

}  // namespace

int MstarIntervalPoints(int i, float a, float b, int* first) {
    const std::vector<float>& r = ppMstarRadius[i];
    const int n = pnMstarPoints[i];
    int j = 1;
    while (j <= n && r[j] < a) {
        ++j;
    }
    *first = j;
    int last = j - 1;
    while (j <= n && r[j] <= b) {
        last = j++;
    }
    return last - *first + 1;
}

void SetDefaultMstarIntervals() {
    const float left = FitLeftLim;
    const float right = FitRightLim;
    vMeniscusExtrapRange[1] = left;
    vMeniscusExtrapRange[2] = left + 0.2f * (right - left);
    vBottomExtrapRange[1] = right - 0.005f - 0.2f * (right - left);
    vBottomExtrapRange[2] = right - 0.005f;
}

void ClampMstarIntervals() {
    for (std::array<float, 3>* interval : {&vMeniscusExtrapRange, &vBottomExtrapRange}) {
        float& a = (*interval)[1];
        float& b = (*interval)[2];
        if (b < a) {
            std::swap(a, b);
        }
        if (a < Meniscus.fValue) {
            a = Meniscus.fValue + kIntervalInset;
        }
        if (b > Bottom.fValue) {
            b = Bottom.fValue - kIntervalInset;
        }
        a = std::max(a, FitLeftLim);
        b = std::min(b, FitRightLim);
    }
}

void ExtrapolateToMeniscus(int i) {
    if (bCofMSmoothing) {
        ExtrapolateFitToMeniscus(i);
        return;
    }
    const float b = MstarBaseline(i);
    const std::vector<float>& radii = ppMeniscusExtrapR[i];
    std::vector<float>& curve = ppMeniscusExtrapS[i];
    if (bFixA0) {
        pMstarA0[i] = std::max(pMstarA0[i], 0.0f);
        const float top = pMstarA0[i] + b;
        InterpolateOntoGrid(kMstarExtrapolateCurvePoints, radii.data(), curve.data(),
                            pnMstarPoints[i], ppMstarRadius[i].data(), ppMstarSignal[i].data());
        for (int j = 1; j <= kMstarExtrapolateCurvePoints; ++j) {
            if (radii[j] < Meniscus.fValue) {
                curve[j] = 0.0f;
            } else if (radii[j] <= FitLeftLim) {
                curve[j] = LineFromMeniscus(i, radii[j], top);
            }
        }
    } else {
        if (!FitInterval(i, ppMstarSignal[i], vMeniscusExtrapRange[1], vMeniscusExtrapRange[2],
                         iMeniscusExtrapOrder, radii, curve)) {
            return;
        }
        pMstarA0[i] = std::max(curve[1] - b, 0.0f);
    }
    const float top = pMstarA0[i] + b;
    FillCellSignal(i, [&](int j) { return LineFromMeniscus(i, ppMstarRadius[i][j], top); });
}

void ExtrapolateMstarToBottom(int i) {
    if (!bCofMSmoothing) {
        if (FitInterval(i, ppMstar[i], vBottomExtrapRange[1], vBottomExtrapRange[2],
                        iBottomExtrapOrder, ppBottomExtrapR[i], ppBottomExtrapM[i])) {
            pMstarMwavg[i] = ppBottomExtrapM[i][kMstarExtrapolateCurvePoints];
        }
        return;
    }
    // The fit's M* is 0 at and beyond the bottom: the straight line through
    // the two points before the one nearest the bottom is taken there.
    const int n = pnMstarPoints[i];
    CVector x;
    CVector y;
    x.Attach(ppMstarRadius[i].data(), n, 1);
    y.Attach(ppMstarOfFit[i].data(), n, 1);
    const int q = CCurve(&x, &y).NearestIndex(Bottom.fValue);
    if (q < 2) {
        pMstarMwavg[i] = 0.0f;
        return;
    }
    const std::vector<float>& r = ppMstarRadius[i];
    const std::vector<float>& m = ppMstarOfFit[i];
    pMstarMwavg[i] =
        m[q - 1] + FloatQuotient((m[q] - m[q - 1]) * (Bottom.fValue - r[q - 1]), r[q] - r[q - 1]);
}
