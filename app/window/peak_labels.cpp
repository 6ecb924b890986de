// Peak labels of the distribution plot and the peak information
// (app/window/peak_labels.h).
#include "app/window/peak_labels.h"

#include <vector>

#include "app/commands/integrate_range.h"
#include "app/plot_input/distribution_mass_readout.h"
#include "app/window/modal_message.h"
#include "app/window/range_shading.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "distributions/peak_extent.h"
#include "numerics/formatted_text.h"
#include "numerics/hydrodynamics.h"
#include "numerics/key_polling.h"
#include "numerics/particle_shapes.h"
#include "numerics/scoped_value.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/solution_params.h"

// Finds the peaks of the distribution, puts a button over those that hold enough of the signal and
// answers a press with the peak's figures. ShowPeakLabels fills parallel arrays indexed by peak
// number, and OnPeakLabelButton reads them back by the same number. Two flags carry the buttons
// over repaints: bPeakButtonsBusy while a box is open, bPeakButtonsValid for one paint. A paint
// must call DeletePeakLabelsUnlessKept before PlayPeakLabels, because the latter clears
// bPeakButtonsValid and the labels would then be deleted at once.
std::array<std::unique_ptr<CScreenButton>, kMaxPeakLabels + 1> ppPeakLabelButtons;
std::array<float, kMaxPeakLabels + 1> pfPeakSw{};
std::array<float, kMaxPeakLabels + 1> pfPeakArea{};
std::array<float, kMaxPeakLabels + 1> pfPeakFraction{};
std::array<int, kMaxPeakLabels + 1> piPeakIndex{};
int nPeakLabels = 0;
bool bPeakButtonsBusy = false;
bool bPeakButtonsValid = false;

namespace {

constexpr float kPeakLabelsPeakTolerance = 0.9f;
constexpr int kUnitsPerCharacter = 8;

// The models whose mass comes from their own s-M law rather than a
// frictional ratio.
bool MassFromOwnLaw() {
    return bModelScalingLaw || bModelWormlike || bModelContiSMsTable || bModelConformational ||
           bModelContiSInvariantD || bModelLinearRods;
}

// The frictional ratio the fit gives a peak at sw: the bimodal models' second
// ratio inside its s range, else the global one.
float FitFrictionalRatio(float sw) {
    // Both ends of the range count as inside, so a peak exactly at fBimodalSMin takes fBimodalFf0.
    if ((bModelBimodal || bModelBimodalPlusDiscrete) && sw >= fBimodalSMin && sw <= fBimodalSMax) {
        return fBimodalFf0;
    }
    return fContiFf0;
}

}  // namespace

bool PeakLabelShowsSw() {
    // This case has to come first: the test below answers false whenever bModelContinuousInS is
    // set.
    if (bModelContinuousInS && (bModelLsGStar || bModelLsgStarPlusDiscrete || bModelHybrid)) {
        return true;
    }
    return !(bModelContinuousInS || bModelConformational || bModelFixFf0FloatVbar ||
             bModelScalingLaw || bModelWormlike || bModelContiSMsTable || bModelLinearRods ||
             bModelContiSPlusDiscrete || bModelContiSInvariantD || bModelBimodalPlusDiscrete ||
             bModelBimodal || bDiscreteComponentByMass);
}

std::string PeakLabelText(float sw) {
    if (PeakLabelShowsSw()) {
        return FormattedText("sw = %.3f S", sw);
    }
    const float m = ModelMassOfS(sw);
    // The limits are strict and tried from the largest down. A mass of 66500 fails 1e5, passes 1e4
    // and reads "Mf~66.5 kDa"; exactly 100000 also lands there, as "Mf~100.0 kDa", while 150000
    // reads "Mf~150 kDa".
    if (m > 1e7f) {
        return FormattedText("Mf~%.1f MDa", m * 1e-6f);
    }
    if (m > 1e6f) {
        return FormattedText("Mf~%.2f MDa", m * 1e-6f);
    }
    if (m > 1e5f) {
        return FormattedText("Mf~%.0f kDa", m * 0.001f);
    }
    if (m > 1e4f) {
        return FormattedText("Mf~%.1f kDa", m * 0.001f);
    }
    if (m > 1000.0f) {
        return FormattedText("Mf~%.2f kDa", m * 0.001f);
    }
    if (m > 100.0f) {
        return FormattedText("Mf~%.0f Da", m);
    }
    return FormattedText("Mf~%.1f Da", m);
}

std::string PeakInfoText(float sw, float c, float fraction) {
    const SolutionParamsRecord& p = SolutionParams;
    const float s20w = SToS20wCurrent(sw);
    if (PeakLabelShowsSw()) {
        return FormattedText("sw = %.3f S, sw(20,w) = %.3f S\n(c = %.4f, %.3f%% of total)", sw,
                             s20w, c, 100.0f * fraction);
    }
    const float mass = ModelMassOfS(sw);
    const float sphere = SphereMassOfS(sw, 1.0f);
    // For these models the mass does not come from a frictional ratio, so the text leaves out that
    // ratio, the Stokes radius and the axial ratios derived from it.
    if (MassFromOwnLaw()) {
        return FormattedText(
            "sw = %.3f S, sw(20,w) = %.3f S\n(c = %.4f, %.3f%% of total)\nMw = %.0f Da "
            "\n(based on vbar = %.3f, vbar20 = %.3f, hydration = %.3f, buffer density = "
            "%.5f, rel. viscosity = %.4f)\nminimum Mw (for compact sphere) = %.0f Da",
            sw, s20w, c, 100.0f * fraction, mass, p.fVbar, p.fVbar20, p.fHydration,
            p.fBufferDensity, p.fRelViscosity, sphere);
    }
    const float ff0 = FitFrictionalRatio(sw);
    // The radius is worked out from the s20,w value and the 20 degree vbar together; the factor
    // 1e9 turns metres into the nanometres printed.
    const float rs = S20ToStokesRadius(s20w, p.fVbar20) * 1e9f;
    const float oblate = CalculateOblateRatioFromFf0(ff0, p.fVbar, p.fHydration, p.fBufferDensity);
    const float prolate =
        CalculateProlateRatioFromFf0(ff0, p.fVbar, p.fHydration, p.fBufferDensity);
    return FormattedText(
        "sw = %.3f S, sw(20,w) = %.3f S\n(c = %.4f, %.3f%% of total)\nwith best-fit "
        "friction ratio = %.3f: Mw = %.0f Da \n(based on vbar = %.3f, vbar20 = %.3f, "
        "hydration = %.3f, buffer density = %.5f, rel. viscosity = %.4f)\nminimum Mw "
        "(for compact sphere) = %.0f Da\nStokes Radius (20C) = %.2f nm, "
        "a/b(oblate)=%.2f, a/b(prolate)=%.2f",
        sw, s20w, c, 100.0f * fraction, ff0, mass, p.fVbar, p.fVbar20, p.fHydration,
        p.fBufferDensity, p.fRelViscosity, sphere, rs, oblate, prolate);
}

void DeletePeakLabels() {
    // nPeakLabels counts the peaks found, not the buttons made, so the table is also cleared when
    // no peak earned a label. Every slot is visited because skipped peaks leave gaps.
    if (nPeakLabels > 0) {
        for (int k = 1; k <= kMaxPeakLabels; ++k) {
            pfPeakSw[k] = pfPeakArea[k] = pfPeakFraction[k] = 0.0f;
            piPeakIndex[k] = 0;
            if (ppPeakLabelButtons[k]) {
                // The button holds the saved window area, so it must put that back before it is
                // destroyed.
                ppPeakLabelButtons[k]->RestoreBackground(platform::mainWindow());
                ppPeakLabelButtons[k].reset();
            }
        }
        nPeakLabels = 0;
    }
    bPeakButtonsValid = false;
}

int ShowPeakLabels() {
    DeletePeakLabels();
    if (!pContiDistPlot || !pContiDistCurve || bDistributionTransformed ||
        ContiArrays[1] == nullptr) {
        return 0;
    }
    int made = 0;
    float xs[kMaxPeakLabels + 1]{};
    float ys[kMaxPeakLabels + 1]{};
    int indices[kMaxPeakLabels + 1]{};
    nPeakLabels = pContiDistCurve->FindPeaks(xs, ys, indices, kMaxPeakLabels, 2);
    platform::Window& frame = platform::mainWindow();
    for (int k = 1; k <= nPeakLabels; ++k) {
        const int i = indices[k];
        const PeakExtent extent = FindPeakExtent(i, kPeakLabelsPeakTolerance);
        // A skipped peak leaves its slot zeroed and without a button, and later peaks keep their
        // numbers. With three peaks found and the second too small, nPeakLabels stays 3, slots 1
        // and 3 have buttons and the result is 2.
        if (extent.iLeft == 0 || extent.fraction <= kLeastPeakShare) {
            continue;
        }
        pfPeakSw[k] = extent.sw;
        pfPeakArea[k] = extent.area;
        pfPeakFraction[k] = extent.fraction;
        piPeakIndex[k] = i;
        // The label is centred on the weight-average s but takes its height from the curve at the
        // peak's grid point, so it can sit a little beside the maximum of a skewed peak.
        const float lx = static_cast<float>(pContiDistPlot->PixelX(extent.sw));
        const float ly = static_cast<float>(pContiDistPlot->PixelY(ContiArrays[1][i]));
        const std::string text = PeakLabelText(extent.sw);
        // The width follows the text: "sw = 4.300 S" has 12 characters, which gives 96 units and a
        // half width of 48.
        const float half = static_cast<float>(kUnitsPerCharacter * text.size()) / 2.0f;
        auto label = std::make_unique<CScreenButton>();
        label->crFaceOn = platform::rgb(255, 150, 150);
        // The arguments alternate between y and x. The label is 20 units high and ends 5 units
        // short of the curve point.
        label->SetRect(ly - 25.0f, lx - half, ly - 5.0f, lx + half);
        const int n = static_cast<int>(text.size()) + 1;
        label->SetTexts(text.c_str(), n, text.c_str(), n);
        label->Render();
        // The background is saved before the label is shown; otherwise the saved area would
        // contain the label, and DeletePeakLabels would put it back on the screen.
        label->SaveBackground(frame);
        label->Show(frame);
        ppPeakLabelButtons[k] = std::move(label);
        ++made;
    }
    // The labels stay for the repaint that follows the command.
    bPeakButtonsValid = true;
    return made;
}

void DeletePeakLabelsUnlessKept() {
    if (!bPeakButtonsBusy && !bPeakButtonsValid) {
        DeletePeakLabels();
    }
}

void PlayPeakLabels(platform::Canvas& dc) {
    if (!bPeakButtonsBusy && !bPeakButtonsValid) {
        return;
    }
    for (int k = 1; k <= nPeakLabels; ++k) {
        if (ppPeakLabelButtons[k] && !ppPeakLabelButtons[k]->bHidden) {
            PlayPlotPicture(dc, ppPeakLabelButtons[k]->hMetafile);
        }
    }
    // This uses up the keeping: the next paint deletes the labels unless a box is open or the flag
    // was set again.
    bPeakButtonsValid = false;
}

void TXLAWindow::OnPeakLabelButton(int k) {
    // A number within the count can still belong to a peak that was too small for a button.
    if (k < 1 || k > nPeakLabels || !ppPeakLabelButtons[k]) {
        return;
    }
    platform::Window& frame = platform::mainWindow();
    CScreenButton& label = *ppPeakLabelButtons[k];
    label.Show(frame);
    WaitSeconds(0.1);
    std::string text = PeakInfoText(pfPeakSw[k], pfPeakArea[k], pfPeakFraction[k]);
    // The table keeps only the peak's grid index, so its bounds are searched again, with the same
    // tolerance as when the label was made.
    const PeakExtent extent = FindPeakExtent(piPeakIndex[k], kPeakLabelsPeakTolerance);
    if (extent.iLeft > 0 && pContiDistPlot && pContiDistCurve) {
        const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
        PlayPlotPicture(*dc, pContiDistPlot->MakeCurveRangeMetafile(
                                 *pContiDistCurve, extent.iLeft, extent.iRight,
                                 platform::rgb(255, 0, 0), 12, 0));
    }
    BoundaryRegions regions;
    ShadeDistributionRange(extent.sLeft, extent.sRight, &regions);
    ShowRegionsInBitmap(regions);
    // The error line is added only for a peak above 5 % of the signal with an area above 0.001; a
    // share of 0.04 gets none.
    if (pfPeakFraction[k] > 0.05f && pfPeakArea[k] > 0.001f) {
        text += TransportErrorLine(regions.error, pfPeakArea[k]);
    }
    {
        // A repaint behind the box must not delete the labels, since the button that label refers
        // to is still used after the box closes. The inner block ends the modal flag first, while
        // this one still holds.
        const ScopedValue busy(bPeakButtonsBusy, true);
        {
            const ModalMessage modal(*this);
            platform::messageBox(text, "PEAK INFO");
        }
        label.Toggle();
        label.Show(frame);
        // The redraw requested below finds this set and keeps the labels for one more paint.
        bPeakButtonsValid = true;
    }
    WaitSeconds(1.0);
    RequestRedraw();
}
