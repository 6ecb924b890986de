// The Monte-Carlo commands of the Statistics menu: the percentile band of a
// distribution (296) and the confidence interval of the weight-average s over
// a range (546). Both ask the count and level, the folder of the files and
// whether every iteration is written (a range the Run refuses is refused
// before the first question), run the series, let the user look at
// other levels or limits, and finish with the measured data's distribution.
// They run for the continuous models and for the van Holde-Weischet
// transform, whose series is one of c(s) and which is shown again after it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/commands/model_data_kinds.h"
#include "app/hooks/run_engines.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "distributions/conti_run.h"
#include "distributions/fraction_arrays.h"
#include "distributions/monte_carlo.h"
#include "numerics/arrays.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

namespace {

constexpr const char* kMonteCarloCommand = "Monte-Carlo for Distributions";
constexpr const char* kMonteCarloCaption = "Monte Carlo for Distributions";
constexpr const char* kMonteCarloSwCommand = "Monte-Carlo for integrated weight-average s values";
constexpr const char* kScope =
    "This Monte-Carlo routine will show the statistics only arising from the distribution and "
    "regularization.\n";

bool YesToMonteCarlo(const std::string& question, const char* caption) {
    return platform::messageBox(question, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// The van Holde-Weischet transform without the area extrapolation (which
// has a grid of its own): its last Run left the s of its fractions.
bool PlainTransform() {
    return bModelVanHoldeWeischet && !bLsgAreaExtrapolation;
}

// A series regularizes a distribution on the grid of a continuous model or
// of the van Holde-Weischet transform; without data, such a model or (for
// the plain transform) the fractions of its last Run the command says which
// is missing and runs nothing.
const char* MissingForSeries() {
    if (nScans < 1) {
        return kNoDataLoaded;
    }
    if ((!bModelContinuous && !bModelVanHoldeWeischet) ||
        (PlainTransform() && !FractionArrays.Allocated())) {
        return kNoDistribution;
    }
    // Every series, a transform's too, regularizes c(s) at each iteration:
    // data it cannot compute c(s) of are refused before the questions.
    return ContiRunRefusal();
}

bool DistributionModelLoaded(const char* command) {
    if (const char* missing = MissingForSeries()) {
        SayCannotAct(command, missing);
        return false;
    }
    return true;
}

// The transform's own distribution is an integral one, which the series
// cannot regularize: in the transform a series is that of c(s), in signal
// per S as the band and the integrals need. The area extrapolation keeps
// its grid (in S); the plain transform has none, and the grid limits of the
// continuous models may be those of c(M) in Da, so its grid spans the s of
// its fractions, widened on each side by half their spread (at least 5 % of
// the largest) so that the species at the ends lie inside, and not across 0
// where the fractions do not reach it. The model and the grid limits are
// given back when the command ends; ShowTransformAgain then gives back what
// the window showed of the transform.
class TransformSeriesAsCofS {
  public:
    TransformSeriesAsCofS() {
        if (!transform_) {
            return;
        }
        if (!areaExtrapolation_) {
            const auto first = FractionArrays.intercepts.begin() + 1;
            const auto last = first + FractionArrays.nFractions;
            const auto [low, high] = std::minmax_element(first, last);
            const float widen =
                std::max(*high - *low, 0.1f * std::max(std::fabs(*low), std::fabs(*high))) / 2;
            fContiMin = *low >= 0 ? std::max(*low - widen, 0.0f) : *low - widen;
            fContiMax = *high <= 0 ? std::min(*high + widen, 0.0f) : *high + widen;
        }
        bModelVanHoldeWeischet = bLsgAreaExtrapolation = 0;
        bModelContinuous = bModelContinuousInS = 1;
    }
    ~TransformSeriesAsCofS() {
        if (!transform_) {
            return;
        }
        fContiMin = min_;
        fContiMax = max_;
        bModelVanHoldeWeischet = 1;
        bLsgAreaExtrapolation = areaExtrapolation_;
        bModelContinuous = continuous_;
        bModelContinuousInS = inS_;
    }
    TransformSeriesAsCofS(const TransformSeriesAsCofS&) = delete;
    TransformSeriesAsCofS& operator=(const TransformSeriesAsCofS&) = delete;

  private:
    const bool transform_ = bModelVanHoldeWeischet != 0;
    const std::uint8_t areaExtrapolation_ = bLsgAreaExtrapolation;
    const std::uint8_t continuous_ = bModelContinuous;
    const std::uint8_t inS_ = bModelContinuousInS;
    const float min_ = fContiMin;
    const float max_ = fContiMax;
};

// The series leaves its c(s) in the plot and the fit. The transform's own
// distribution, fit and rmsd depend on the data alone, so its Run draws
// them again as they were; the s(app) plot only when it was still shown.
void ShowTransformAgain(TXLAWindow& window) {
    if (!bModelVanHoldeWeischet) {
        return;
    }
    const std::uint8_t showPlot = bShowLsgExtrapolationPlot;
    bShowLsgExtrapolationPlot = showPlot && bExtrapolationPlotShown;
    SelectedRunEngine()(&window);
    bShowLsgExtrapolationPlot = showPlot;
}

// A series over a range the Run refuses is refused before anything is asked,
// on the grid the series takes (that of c(s) in the transform).
bool SeriesRangeAccepted() {
    const TransformSeriesAsCofS cofS;
    return MonteCarloRangeAccepted();
}

bool AskCount(int* iterations) {
    const NumberField field{.name = "number of simulations", .low = 2, .high = 100000};
    return EnterCheckedCount(&platform::mainWindow(), field, iterations, 100,
                             "number of simulations", kMonteCarloCaption);
}

// The level of the band shown: strictly between 0 and 1.
constexpr NumberField kBandLevel{
    .name = "confidence level", .low = 0, .lowIncluded = false, .high = 1, .highIncluded = false};
// The confidence level of the regularization, over the range the Parameters
// dialogs take for it: 0 (no regularization) is a level the program offers.
constexpr NumberField kRegularizationLevel =
    PhysicalField("confidence level", kConfidenceLevelRange);

// A level in the field's range; an answer outside is named and asked again.
bool AskLevel(const NumberField& field, float* level, float def, const char* prompt) {
    return EnterCheckedFloat(&platform::mainWindow(), field, level, def, true, prompt,
                             kMonteCarloCaption);
}

// The integration limits in S, floating or sedimenting: smax above smin,
// since an empty range has no average s.
bool AskLimits(float* smin, float* smax, float minDefault, float maxDefault) {
    constexpr const char* kLeft = "left integration limit (smin)";
    constexpr const char* kRight = "right integration limit (smax)";
    const NumberField left{.name = kLeft, .low = kSValueRange.low, .high = kSValueRange.high};
    if (!EnterCheckedFloat(&platform::mainWindow(), left, smin, minDefault, true, kLeft,
                           kMonteCarloCaption)) {
        return false;
    }
    const NumberField right{.name = kRight,
                            .low = *smin,
                            .lowIncluded = false,
                            .lowName = "smin",
                            .high = kSValueRange.high};
    return EnterCheckedFloat(&platform::mainWindow(), right, smax, maxDefault, true, kRight,
                             kMonteCarloCaption);
}

// The folder of the files, from a dummy file name the user keeps (offered in
// the folder of the loaded data, where the other analyses write), and
// whether every iteration is written; then the wait cursor for the series.
bool AskFiles(TXLAWindow& window, std::string* path, bool* saveEach) {
    *path = WithTrailingSeparator(szDataFolder) + "mc.dat";
    if (!window.SaveFileDialog(*path, "select directory (keep dummy filename) for Distributions",
                               nullptr)) {
        return false;
    }
    *saveEach = YesToMonteCarlo("write distribution to file at each iteration?", "SET PREFERENCE");
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    return true;
}

// Ends a series: the measured data's distribution, the arrow cursor.
void Finish(TXLAWindow& window) {
    EndMonteCarlo(&window);
    window.RequestRedraw();
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
}

// Runs the series and the looks at its statistics; a numerical failure
// among them gives back the result shown before the series and passes on.
template <class Series>
void RunSeries(TXLAWindow& window, Series series) {
    try {
        series();
    } catch (const NumericalFailure&) {
        AbandonMonteCarlo();
        throw;
    }
    Finish(window);
}

}  // namespace

void TXLAWindow::CmMonteCarloForDistributions() {
    if (!SelectedModelRunsOnLoadedData(kMonteCarloCommand) ||
        !DistributionModelLoaded(kMonteCarloCommand) || !SeriesRangeAccepted()) {
        return;
    }
    if (!YesToMonteCarlo(std::string(kScope) + " - continue?", kMonteCarloCaption)) {
        return;
    }
    int iterations = 0;
    float level = 0.68f;
    if (!AskCount(&iterations) ||
        !AskLevel(kBandLevel, &level, 0.68f, "confidence level for display")) {
        return;
    }
    std::string path;
    bool saveEach = false;
    if (!AskFiles(*this, &path, &saveEach)) {
        return;
    }
    {
        const TransformSeriesAsCofS cofS;
        RunSeries(*this, [&] {
            if (MonteCarloForDistributions(this, iterations, level, path, saveEach)) {
                while (AskLevel(kBandLevel, &level, level, "change confidence level")) {
                    ComputeMCPercentiles(level);
                    RequestRedraw();
                }
            }
        });
    }
    ShowTransformAgain(*this);
}

void TXLAWindow::CmMonteCarloIntegratedSw() {
    // A model chosen for data of another kind, missing data or distribution,
    // and a range the Run refuses are each said before any question.
    if (!SelectedModelRunsOnLoadedData(kMonteCarloSwCommand) ||
        !DistributionModelLoaded(kMonteCarloSwCommand) || !SeriesRangeAccepted()) {
        return;
    }
    const std::string explanation =
        std::string(kScope) +
        "It will not optimize at each step non-linear parameters (such as meniscus value) but "
        "considers them fixed.\n"
        "If you need to consider their influence on confidence limits on integrated sw, too, you "
        "can use the Monte-Carlo procedure\n"
        "to the hybrid discrete/continuous distribution of CORVANE (slow), or, alternatively, do "
        "a two-step analysis of determining confidence intervals\n"
        "of the nonlinear parameter first, and then apply the present Monte-Carlo for "
        "distributions procedure to the extreme values (faster)." +
        " - continue?";
    if (!YesToMonteCarlo(explanation, kMonteCarloCaption)) {
        return;
    }
    int iterations = 0;
    float level = 0.68f;
    float smin = 1.0f;
    float smax = 10.0f;
    if (!AskCount(&iterations) ||
        !AskLevel(kRegularizationLevel, &level, 0.68f,
                  "confidence level of regularization (P-value, recommended 0.68)") ||
        !AskLimits(&smin, &smax, 1.0f, 10.0f)) {
        return;
    }
    std::string path;
    bool saveEach = false;
    if (!AskFiles(*this, &path, &saveEach)) {
        return;
    }
    {
        const TransformSeriesAsCofS cofS;
        RunSeries(*this, [&] {
            if (MonteCarloForSw(this, iterations, level, smin, smax, path, saveEach)) {
                while (YesToMonteCarlo("other integration limits?", kMonteCarloCaption) &&
                       AskLimits(&smin, &smax, smin, smax)) {
                    ReportMCSwConfidence(this, smin, smax, level);
                }
            }
        });
    }
    ShowTransformAgain(*this);
}
