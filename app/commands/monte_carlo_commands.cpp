// The Monte-Carlo commands of the Statistics menu: the percentile band of a
// distribution (296) and the confidence interval of the weight-average s over
// a range (546). Both ask the count and level, the folder of the files and
// whether every iteration is written, run the series, let the user look at
// other levels or limits, and finish with the measured data's distribution.
#include <string>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "distributions/monte_carlo.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_flags.h"

namespace {

constexpr const char* kCaption = "Monte Carlo for Distributions";
constexpr const char* kScope =
    "This Monte-Carlo routine will show the statistics only arising from the distribution and "
    "regularization.\n";

bool Yes(const std::string& question, const char* caption) {
    return platform::messageBox(question, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// A series needs a regularized distribution: a continuous model other than
// the van Holde-Weischet transform and the area extrapolation.
bool DistributionModelLoaded() {
    return nScans >= 1 && bModelContinuous && !bModelVanHoldeWeischet;
}

bool AskCount(int* iterations) {
    const NumberField field{.name = "number of simulations", .low = 2, .high = 100000};
    return EnterCheckedCount(&platform::mainWindow(), field, iterations, 100,
                             "number of simulations", kCaption);
}

// A level strictly between 0 and 1; an answer outside is named and asked again.
bool AskLevel(float* level, float def, const char* prompt) {
    const NumberField field{.name = "confidence level",
                            .low = 0,
                            .lowIncluded = false,
                            .high = 1,
                            .highIncluded = false};
    return EnterCheckedFloat(&platform::mainWindow(), field, level, def, true, prompt, kCaption);
}

// An integration limit in S, floating or sedimenting.
bool AskLimit(float* value, float def, const char* prompt) {
    const NumberField field{.name = prompt, .low = kSValueRange.low, .high = kSValueRange.high};
    return EnterCheckedFloat(&platform::mainWindow(), field, value, def, true, prompt, kCaption);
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
    *saveEach = Yes("write distribution to file at each iteration?", "SET PREFERENCE");
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    return true;
}

// Ends a series: the measured data's distribution, the arrow cursor.
void Finish(TXLAWindow& window) {
    EndMonteCarlo(&window);
    window.RequestRedraw();
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
}

}  // namespace

void TXLAWindow::CmMonteCarloForDistributions() {
    if (!DistributionModelLoaded()) {
        SayCannotAct("Monte-Carlo for Distributions", kNoDistribution);
        return;
    }
    if (!Yes(std::string(kScope) + " - continue?", kCaption)) {
        return;
    }
    int iterations = 0;
    float level = 0.68f;
    if (!AskCount(&iterations) || !AskLevel(&level, 0.68f, "confidence level for display")) {
        return;
    }
    std::string path;
    bool saveEach = false;
    if (!AskFiles(*this, &path, &saveEach)) {
        return;
    }
    if (MonteCarloForDistributions(this, iterations, level, path, saveEach)) {
        while (AskLevel(&level, level, "change confidence level")) {
            ComputeMCPercentiles(level);
            RequestRedraw();
        }
    }
    Finish(*this);
}

void TXLAWindow::CmMonteCarloIntegratedSw() {
    if (!DistributionModelLoaded()) {
        SayCannotAct("Monte-Carlo for integrated weight-average s values", kNoDistribution);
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
    if (!Yes(explanation, kCaption)) {
        return;
    }
    int iterations = 0;
    float level = 0.68f;
    float smin = 1.0f;
    float smax = 10.0f;
    if (!AskCount(&iterations) ||
        !AskLevel(&level, 0.68f,
                  "confidence level of regularization (P-value, recommended 0.68)") ||
        !AskLimit(&smin, 1.0f, "left integration limit (smin)") ||
        !AskLimit(&smax, 10.0f, "right integration limit (smax)")) {
        return;
    }
    std::string path;
    bool saveEach = false;
    if (!AskFiles(*this, &path, &saveEach)) {
        return;
    }
    if (MonteCarloForSw(this, iterations, level, smin, smax, path, saveEach)) {
        while (Yes("other integration limits?", kCaption) &&
               AskLimit(&smin, smin, "left integration limit (smin)") &&
               AskLimit(&smax, smax, "right integration limit (smax)")) {
            ReportMCSwConfidence(this, smin, smax, level);
        }
    }
    Finish(*this);
}
