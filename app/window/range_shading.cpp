// Shading the boundary region of an s range over the scans
// (app/window/range_shading.h).
#include "app/window/range_shading.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/plot_input/distribution_mass_readout.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "data/speed_steps.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/hydrodynamics.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// Weight below which a point lies outside the boundary region.
constexpr double kRegionThreshold = 0.05;

// Rounds down for negative values too, where a plain cast would round towards zero.
int Channel(double v) {
    return static_cast<int>(std::floor(v));
}

// Below the range: each channel floor((red - grey) v + grey).
platform::Rgb FadeBelow(double v) {
    // Weight 1 gives pure red (255, 0, 0) and weight 0 the grey (150, 150, 150); v = 0.5 gives
    // (202, 75, 75).
    return platform::rgb(Channel(105.0 * v + 150.0), Channel(-150.0 * v + 150.0),
                         Channel(-150.0 * v + 150.0));
}

// Above the range: each channel floor((red - grey) v) + grey.
platform::Rgb FadeAbove(double v) {
    // Adding the grey after the floor can differ by one step from FadeBelow: for v = 1e-20 the sum
    // there rounds to 150, while here the floor gives -1 and the channel 149.
    return platform::rgb(Channel(105.0 * v) + 150, Channel(-150.0 * v) + 150,
                         Channel(-150.0 * v) + 150);
}

// False for NaN as well, since the comparison with 0 fails.
bool PositiveFinite(double v) {
    return v > 0.0 && std::isfinite(v);
}

// The models whose distribution lies over s (or, for light scattering, is
// one the shading would refuse anyway by the data kind).
bool ShadableModel() {
    // These refusals come first, so they hold even when one of the flags below is set too.
    if (!bModelContinuous || bModelVanHoldeWeischet || bModelLsgStarPlusDiscrete) {
        return false;
    }
    return bModelContinuousInS || bModelHybrid || bModelDlsRh || bModelCsFf0 ||
           bModelCsFf0Discrete || bModelDlsRhTime || bModelConformational ||
           bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike ||
           bModelBimodalPlusDiscrete || bModelBimodal || bModelContiSPlusDiscrete ||
           BufferSedParams.bBufferMismatchOn || bModelContiSMsTable || bDiscreteComponentByMass ||
           bModelContiSInvariantD || bModelContiSDiscreteFromEst || bModelLinearRods;
}

}  // namespace

// The Gaussian's 4Dt, carried from radius to s through division by m2 and the square of w2t, and
// by 1e26 (4e7 * 1e19 holds it with the 4) into squared units of 1e-13 s. With a speed profile, w
// is the recorded w2t, not the angular velocity. Otherwise w2t is w2 * t and one t cancels: d =
// 5e-7, w2 = 2.74e7, t = 3600 and m2 = 36 give about 2.1. At t = 0 the result is not a positive
// finite number, which ShadeScan turns away.
double ShadeWidthTerm(double d, double w2, double t, double w, double m2, bool speedProfile) {
    return speedProfile ? 4e7 * d * 1e19 * t / (w * w * m2) : 4e7 * d * 1e19 / (w2 * w2 * t * m2);
}

ScanShade ShadeScan(const ScanShadeInput& in) {
    ScanShade out;
    out.colors.assign(static_cast<std::size_t>(std::max(in.points, 0)), kShadeGrey);
    // Points count from 1 but colors from 0; clamping both ends keeps j - 1 inside colors, and
    // points outside the fitting range stay grey.
    const int from = std::max(in.fitFirst, 1);
    const int to = std::min(in.fitLast, in.points);
    // A scan at time 0, without rotation or without a meniscus has no
    // apparent s: it stays grey and takes no part in the regions.
    if (!PositiveFinite(in.w2t) || !PositiveFinite(in.q) || !PositiveFinite(in.meniscus) ||
        in.radius == nullptr) {
        if (in.regions) {
            out.first = out.last = -1;
        }
        return out;
    }
    const double low = in.sLow * 1e-13;
    const double high = in.sHigh * 1e-13;
    // Red points leave v as it was, but the tests of v below are reached only for points outside
    // the range, where v has just been set.
    double v = 0.0;
    for (int j = from; j <= to; ++j) {
        const double sStar = std::log(in.radius[j] / in.meniscus) / in.w2t;
        if (low >= sStar) {
            const double d = in.sLow - sStar * 1e13;
            v = std::exp(-d * d / in.q);
            out.colors[j - 1] = FadeBelow(v);
        } else if (sStar <= high) {
            out.colors[j - 1] = kShadeRed;
        } else {
            // The distance is in units of 1e-13 s, to match q. With sHigh = 3, a point at 4 and q
            // = 1, v is exp(-1) = 0.368 and the colour (188, 94, 94).
            const double d = in.sHigh - sStar * 1e13;
            v = std::exp(-d * d / in.q);
            out.colors[j - 1] = FadeAbove(v);
        }
        if (!in.regions) {
            continue;
        }
        const bool lastPoint = j == to;
        if (low > sStar) {
            // Moves along with the points of negligible weight and so stops at the last one before
            // the boundary rises. The weight falls to 0.05 at a distance of about 1.73 times the
            // root of q.
            if (j == from || v <= kRegionThreshold) {
                out.first = j;
            }
        } else if (high < sStar) {
            if (lastPoint && v > kRegionThreshold) {
                // The region runs off the end of the fitting range.
                if (in.errorPropagation) {
                    out.first = out.last = -1;
                } else {
                    out.last = j;
                }
            } else if (v >= kRegionThreshold) {
                out.last = j;
            }
        }
        // The fitting range ends before the upper bound is passed: the region is cut off at the
        // last point, or dropped when even that point has negligible weight.
        if (lastPoint && !in.errorPropagation && sStar <= high) {
            if (sStar >= low) {
                out.last = j;
            } else if (v > kRegionThreshold) {
                out.last = j;
            } else {
                out.first = out.last = -1;
            }
        }
    }
    // The sum reads radius[k + 1], so the region must end before the scan's last point.
    if (in.regions && in.errorPropagation && in.residuals != nullptr && 0 < out.first &&
        out.first < out.last && out.last < in.points) {
        double sum = 0.0;
        for (int k = out.first; k <= out.last; ++k) {
            sum += static_cast<double>(in.residuals[k]) * in.radius[k] *
                   (in.radius[k + 1] - in.radius[k]);
        }
        const double rL = in.radius[out.last];
        const double m2 = in.meniscus * in.meniscus;
        // The rL terms cancel up to rounding, leaving sum / (w2 * m2): with rL = 7 and a meniscus
        // of 6, 49 * (36 / 49) is 36.
        out.error = static_cast<float>(sum / (in.w2 * rL * rL * (m2 / (rL * rL))));
    }
    return out;
}

// Colours each scan's fitted curve by ShadeScan and draws it straight onto the window. When the
// model or data cannot be shaded it returns before touching regions, so the caller's old contents
// remain.
void TXLAWindow::ShadeDistributionRange(float sLow, float sHigh, BoundaryRegions* regions) {
    const float* grid = ContiArrays[0];
    const int n = nKernelComponents;
    if (bDlsData || !ShadableModel() || grid == nullptr || n < 1 || nScans < 1) {
        return;
    }
    // The grid counts from 1 to n and must ascend, as std::clamp needs its lower limit first.
    const auto clamp = [&](float s) { return std::clamp(s, grid[1], grid[n]); };
    sLow = clamp(sLow);
    sHigh = clamp(sHigh);
    const double celsius = SolutionParams.fTemperature - 273.15;
    // Both fades take their width from the diffusion of the lower bound.
    const double d = CalculateDfromM(ModelMassOfS(sLow), static_cast<float>(celsius));
    const int lastScan = piScanOrder[nScans];
    // The last scan's speed stands for all scans; 50000 rpm gives about 5236 rad/s.
    const double w = pScanHeaders[lastScan].fRpm * 2.0 * M_PI / 60.0;
    const double w2 = w * w;
    const double meniscus = Meniscus.fValue;
    const double m2 = meniscus * meniscus;
    if (regions) {
        // One extra slot, because the entries are indexed by the scan number g from 1, not by the
        // position i in the scan order.
        regions->first.assign(static_cast<std::size_t>(nScans) + 1, 0);
        regions->last.assign(static_cast<std::size_t>(nScans) + 1, 0);
        regions->error.assign(static_cast<std::size_t>(nScans) + 1, 0.0f);
    }
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
    for (int i = 1; i <= nScans; ++i) {
        const int g = piScanOrder[i];
        const double t = pScanHeaders[g].dTime;
        const double recorded = pScanHeaders[g].dW2t;
        ScanShadeInput in;
        in.radius = ppRadius[g];
        in.residuals = ppResiduals[g];
        in.points = pnPoints[g];
        in.fitFirst = piFitFirst[g];
        in.fitLast = piFitLast[g];
        in.meniscus = meniscus;
        // With speed steps, w2 * t from a single speed would not describe the run, so the recorded
        // integral is used.
        in.w2t = bUseSpeedSteps ? recorded : w2 * t;
        in.q = ShadeWidthTerm(d, w2, t, recorded, m2, bUseSpeedSteps);
        in.w2 = w2;
        in.sLow = sLow;
        in.sHigh = sHigh;
        in.regions = regions != nullptr;
        in.errorPropagation = bErrorPropagationSw;
        const ScanShade shade = ShadeScan(in);
        if (regions) {
            regions->first[g] = shade.first;
            regions->last[g] = shade.last;
            regions->error[g] = shade.error;
        }
        // A scan without a fitted curve is not drawn, but its region has been stored above all the
        // same.
        if (plot && g < static_cast<int>(ppFitCurves.size()) && ppFitCurves[g]) {
            PlayPlotPicture(*dc, plot->MakeColoredCurveMetafile(*ppFitCurves[g], in.fitFirst,
                                                                in.fitLast, shade.colors, 12, 1));
        }
    }
}
