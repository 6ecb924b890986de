// One drawn range integrated and reported (app/commands/integrate_range.h).
#include "app/commands/integrate_range.h"

#include <cmath>
#include <memory>

#include "app/window/clipboard_columns.h"
#include "app/window/distribution_segment.h"
#include "app/window/integrate_button.h"
#include "app/window/modal_message.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/range_shading.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "data/speed_steps.h"
#include "distributions/distribution_integration.h"
#include "numerics/formatted_text.h"
#include "numerics/hydrodynamics.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

// The models whose distribution lies over s.
bool SBasedModel() {
    // One set flag is enough. RangeReportText asks this only after the light-scattering and
    // two-dimensional cases have returned, so true selects the form ending in the 20,w line, and a
    // model missing from the list gets a form without it.
    return bModelLsGStar || bModelLsgStarPlusDiscrete || bModelHybrid || bModelContiV ||
           bModelVanHoldeWeischet || bModelContinuousInS || bModelConformational ||
           bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike || bModelBimodal ||
           bModelBimodalPlusDiscrete || bModelContiSPlusDiscrete ||
           BufferSedParams.bBufferMismatchOn || bModelContiSMsTable || bDiscreteComponentByMass ||
           bModelContiSInvariantD || bModelContiSDiscreteFromEst || bModelLinearRods;
}

}  // namespace

// The cases are tested in turn and the first match returns, so their order decides which text wins
// when several flags are set. The two-dimensional form also prints f2D globals, so m alone does
// not fix the text: call this while those globals still belong to the same range.
std::string RangeReportText(const RangeMoments& m) {
    // A total of exactly 0 is replaced by 1 to keep the division finite. With c = 0.3 and total =
    // 1.2 the share is 25 percent.
    const float total = m.total != 0.0f ? m.total : 1.0f;
    const float percent = 100.0f * m.c / total;
    if (bDlsData) {
        if (bModelDlsD) {
            // The limits are decimal logarithms, and the 7 added to the exponent multiplies the
            // value by 1e7: a limit of -6 prints as 10. The mean is printed as it comes, without
            // this scaling.
            return FormattedText(
                "Integral from %f to %f F:\nTotal Signal = %f (%.3f%% of total)\nSignal "
                "Average D = %f F",
                std::pow(10.0, m.s1 + 7.0), std::pow(10.0, m.s2 + 7.0), m.c, percent, m.sw);
        }
        // Same as above with a factor of 1e9, metres to nm: a limit of -8 prints as 10 nm.
        return FormattedText(
            "Integral from %f to %f nm:\nTotal Signal = %f (%.3f%% of total)\nSignal "
            "Average R = %f nm",
            std::pow(10.0, m.s1 + 9.0), std::pow(10.0, m.s2 + 9.0), m.c, percent, m.sw);
    }
    if (ModelIsTwoDimensional()) {
        // Values meet their format fields by position only, so a line added to the text needs its
        // argument at the same place in the list.
        return FormattedText(
            "Integral from %f to %f (x) and %f to %f (y):\nLoading Concentration [Signal] = %f "
            "(%.3f%% of total)\nWeight (Signal) Average sw = %f\nWeight (Signal) Average ff0w = "
            "%f\nestimated M from (sw,ff0w): = %f\nD-average M = %f\nZ (Signal) Average M = %f\n "
            "(Signal) Average Rs = %f\n Std. deviation[as sqrt(second central moment)] ds = %.3f "
            "(best done without regularization)\n Std. deviation[as sqrt(second central moment)] "
            "dM = %.3f\n Std. deviation[as sqrt(second central moment)] dR = %.3f",
            m.s1, m.s2, m.y1, m.y2, m.c, percent, m.sw, f2DMeanFf0,
            CalculateMff02(m.sw, f2DMeanFf0), f2DMassFromMeanSD, f2DMeanM, f2DMeanRh, m.sd, f2DSdM,
            f2DSdRh);
    }
    if (!SBasedModel()) {
        if (bModelFMScaling) {
            // In this model sw carries the weight average and z the z-average. A mean that is not
            // positive gives a ratio of 0 instead of a division by 0.
            const float ratio = m.sw > 0.0f ? m.z / m.sw : 0.0f;
            return FormattedText(
                "Integral from %f to %f:\nLoading Concentration [Signal] = %f "
                "(%.3f%% of total)\nWeight (Signal) Average = %f\nz-Average = %f\nMz/Mw "
                "= %f\n Std. deviation[as sqrt(second central moment)] = %.3f (best "
                "done without regularization)",
                m.s1, m.s2, m.c, percent, m.sw, m.z, ratio, m.sd);
        }
        return FormattedText(
            "Integral from %f to %f:\nLoading Concentration [Signal] = %f (%.3f%%of "
            "total)\nWeight (Signal) Average = %f\n Std. deviation[as sqrt(second "
            "central moment)] = %.3f (best done without regularization)",
            m.s1, m.s2, m.c, percent, m.sw, m.sd);
    }
    return FormattedText(
        "Integral from %f to %f:\nLoading Concentration [Signal] = %f (%.3f%%of "
        "total)\nWeight (Signal) Average = %f\n Std. deviation[as sqrt(second central "
        "moment)] = %.3f (best done without regularization)\nsw transformed to 20,w "
        "conditions = %f",
        m.s1, m.s2, m.c, percent, m.sw, m.sd, SToS20wCurrent(m.sw));
}

// Differences keep their sign while summed, so rises and falls of the error term cancel, and the
// magnitude is taken only at the end. One pair with terms 0.010 and 0.012, c = 0.5 and a w^2t step
// of 1e11 gives 0.002 / 5e10 = 4e-14, reported as 0.4 S. The caller must pass a nonzero c.
double TransportErrorOfSw(const std::vector<float>& error, float c, int* pairs) {
    double sum = 0.0;
    int count = 0;
    // A scan number outside the vector reads as 0, which the test below treats as having no term,
    // so the vector may be shorter than the scan list.
    const auto term = [&](int g) {
        return g >= 1 && g < static_cast<int>(error.size()) ? error[g] : 0.0f;
    };
    // The scan order is 1-based, so the first pair is entries 2 and 1; with fewer than two scans
    // the loop does not run.
    for (int i = 2; i <= nScans; ++i) {
        const int g = piScanOrder[i];
        const int prev = piScanOrder[i - 1];
        // A scan without a positive term drops both pairs it belongs to; its neighbours are not
        // paired with each other across the gap. Written as a negation, the test also rejects NaN.
        if (!(term(g) > 0.0f && term(prev) > 0.0f)) {
            continue;
        }
        const double dw = pScanHeaders[g].dW2t - pScanHeaders[prev].dW2t;
        // Two scans at the same w^2t say nothing about the transport.
        if (dw == 0.0) {
            continue;
        }
        ++count;
        sum += (term(g) - term(prev)) / (c * dw);
    }
    *pairs = count;
    // No counted pair also returns 0, so only the pair count tells a missing estimate from a
    // vanishing one.
    return count > 0 ? std::fabs(sum * 1e13 / count) : 0.0;
}

std::string TransportErrorLine(const std::vector<float>& error, float c) {
    if (!bErrorPropagationSw || bUseSpeedSteps) {
        return {};
    }
    int pairs = 0;
    const double sw = TransportErrorOfSw(error, c, &pairs);
    // Four pairs are the least accepted, which takes at least five scans.
    if (pairs <= 3) {
        return {};
    }
    return FormattedText(
        "\nbased on residuals (shaded bitmap) via transport method, estimated error in "
        "sw is %.1e S",
        sw);
}

// The mark arrays must be filled before bBitmapMarkRanges is raised, and the flag is up only
// around this one drawing call, so later drawings of the bitmap find neither flag nor marks.
void ShowRegionsInBitmap(const BoundaryRegions& regions) {
    if (!bShowResidualsBitmap) {
        return;
    }
    const auto positive = [](int v) { return v < 0 ? 0 : v; };
    piBitmapMarkFirst.assign(regions.first.size(), 0);
    piBitmapMarkLast.assign(regions.last.size(), 0);
    // The loop runs over the size of first and indexes both vectors, so first and last must have
    // equal length.
    for (std::size_t s = 0; s < regions.first.size(); ++s) {
        piBitmapMarkFirst[s] = positive(regions.first[s]);
        piBitmapMarkLast[s] = positive(regions.last[s]);
    }
    bBitmapMarkRanges = 1;
    platform::Window& frame = platform::mainWindow();
    const std::unique_ptr<platform::Canvas> dc = frame.clientCanvas();
    DrawResidualsBitmap(*dc, frame.clientSize());
    bBitmapMarkRanges = 0;
    piBitmapMarkFirst.clear();
    piBitmapMarkLast.clear();
}

void TXLAWindow::IntegrateDistributionRange(float s1, float s2, float y1, float y2) {
    ResetIntegrateButton();
    DrawDistributionSegment(s1, s2, 12, platform::rgb(255, 0, 0));
    bIntegrationRangeRequested = bDistRectangleMode = false;
    // IntegrateDistribution has no parameters for the second axis, so its limits are stored in
    // these globals before the call.
    f2DRangeYMin = y1;
    f2DRangeYMax = y2;
    RangeMoments m;
    m.s1 = s1;
    m.s2 = s2;
    m.y1 = y1;
    m.y2 = y2;
    float harmonic = 0.0f;
    IntegrateDistribution(s1, s2, &m.c, &m.sw, &m.total, &m.sd, &harmonic, &m.z);
    std::string text = RangeReportText(m);
    // The clipboard columns are 1-based: element 0 is padding, and the single row holds the area
    // and the mean.
    const float c[] = {0.0f, m.c};
    const float sw[] = {0.0f, m.sw};
    const float* columns[] = {nullptr, sw};
    CopyColumnsToClipboard(c, columns, 1, 1, 1);
    // Light-scattering data and ranges with a limit at or below 0 get the report alone, without
    // shading, bitmap marks or error estimate.
    if (!bDlsData && s1 > 0.0f && s2 > 0.0f) {
        BoundaryRegions regions;
        ShadeDistributionRange(s1, s2, &regions);
        ShowRegionsInBitmap(regions);
        const float total = m.total != 0.0f ? m.total : 1.0f;
        // The transport estimate divides by the area, so a very small one would inflate it. The
        // range needs more than 5 percent of the total and an area above 0.001: with a total of 1,
        // an area of 0.04 gets no line and 0.06 may get one.
        if (m.c / total > 0.05f && m.c > 0.001f) {
            text += TransportErrorLine(regions.error, m.c);
        }
    }
    {
        const ModalMessage modal(*this);
        platform::messageBox(text, "INTEGRATE DISTRIBUTION");
    }
    CmFullscaleDistributionPlot();
}
