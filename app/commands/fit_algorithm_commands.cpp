// The fitting options: which optimizer the Fit command uses (simplex,
// simulated annealing with its schedule, Marquardt-Levenberg), and how often
// the plots are refreshed while a fit runs. Each takes effect at once and is
// offered for, or written to, the preference file.
#include <cmath>
#include <cstdio>

#include "app/dialogs/yes_no_question.h"
#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

constexpr const char* kAnnealCaption = "Fit With Simulated Annealing";
constexpr const char* kUpdateCaption = "UPDATE DURING FIT";
// Largest schedule entry: enough for any fit, and safely an int.
constexpr float kMostSteps = 1.0e8f;

enum class Optimizer { Simplex = 1, Annealing = 2, MarquardtLevenberg = 3 };

// Sets the chosen optimizer alone and checks its menu item alone.
void ChooseOptimizer(Optimizer chosen) {
    FitControl.bAlgSimplex = chosen == Optimizer::Simplex;
    FitControl.bAlgAnnealing = chosen == Optimizer::Annealing;
    FitControl.bAlgML = chosen == Optimizer::MarquardtLevenberg;
    platform::Window& window = platform::mainWindow();
    for (const int id : {826, 825, 824}) {
        window.checkItem(id, false);
    }
    window.checkItem(826, FitControl.bAlgSimplex);
    window.checkItem(825, FitControl.bAlgAnnealing);
    window.checkItem(824, FitControl.bAlgML);
}

// A whole number of schedule steps from 1 to kMostSteps; an entry outside is
// refused and asked again. Cancel keeps the value (false).
bool AskAlgorithmCount(const char* prompt, int& value) {
    const NumberField field{.name = prompt, .low = 1, .high = kMostSteps};
    return EnterCheckedCount(&platform::mainWindow(), field, &value, value, prompt, kAnnealCaption);
}

// The annealing schedule, one prompt per setting; a Cancel keeps the
// setting and ends the questions (false).
bool AskAnnealingSchedule() {
    // A relative increase of the chi-square: none up to a thousandfold.
    const NumberField temperature{.name = "the starting 'temperature'", .low = 0, .high = 1000};
    float tMax = FitControl.fAnnealTmax;
    if (!EnterCheckedFloat(&platform::mainWindow(), temperature, &tMax, tMax, true,
                           "starting 'temperature' (rel increase glob.chisq)", kAnnealCaption)) {
        return false;
    }
    FitControl.fAnnealTmax = tMax;
    FitControl.fAnnealT = tMax;
    if (!AskAlgorithmCount("# of temperature steps", FitControl.nAnnealTemperatures) ||
        !AskAlgorithmCount("# of iterations per temperature", FitControl.nAnnealItersPerT)) {
        return false;
    }
    int finalFit = FitControl.bAnnealFinalML ? 1 : (FitControl.bAnnealFinalSimplex ? 2 : 0);
    const NumberField choice{.name = "the final fit", .low = 0, .high = 2};
    if (!EnterCheckedCount(&platform::mainWindow(), choice, &finalFit, finalFit,
                           "final ML (1), Simplex (2), or none (0)", kAnnealCaption)) {
        return false;
    }
    FitControl.bAnnealFinalML = finalFit == 1;
    FitControl.bAnnealFinalSimplex = finalFit == 2;
    return true;
}

void OfferToSave(Optimizer chosen) {
    if (AskYesNo("save as default setting?", "SET PREFERENCE")) {
        SetProgramPreference(12, static_cast<int>(chosen));
    }
}

}  // namespace

void TXLAWindow::CmSimplexAlgorithm() {
    ChooseOptimizer(Optimizer::Simplex);
    OfferToSave(Optimizer::Simplex);
}

void TXLAWindow::CmSimulatedAnnealing() {
    ChooseOptimizer(Optimizer::Annealing);
    if (AskAnnealingSchedule()) {
        OfferToSave(Optimizer::Annealing);
    }
}

void TXLAWindow::CmMarquardtLevenberg() {
    ChooseOptimizer(Optimizer::MarquardtLevenberg);
    OfferToSave(Optimizer::MarquardtLevenberg);
}

void TXLAWindow::CmFitUpdatingPreferences() {
    bUpdateDataPlotDuringFit = AskYesNo("data and fit plot?", kUpdateCaption);
    bUpdateResidPlotDuringFit = AskYesNo("residuals plot?", kUpdateCaption);
    bUpdateBitmapDuringFit = AskYesNo("residuals bitmap?", kUpdateCaption);
    bUpdateDistPlotDuringFit = AskYesNo("distribution plot?", kUpdateCaption);
    if (bUpdateDataPlotDuringFit || bUpdateResidPlotDuringFit || bUpdateBitmapDuringFit ||
        bUpdateDistPlotDuringFit) {
        // At every step up to once an hour.
        const NumberField field{.name = "the max updating interval", .low = 0, .high = 3600};
        float interval = fMaxUpdateInterval;
        if (EnterCheckedFloat(nullptr, field, &interval, interval, true,
                              "max updating interval (sec)", kUpdateCaption)) {
            fMaxUpdateInterval = interval;
        }
    }
    PlayOkSound();
    SaveProgramPreferences();
}
