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

// A whole number of schedule steps; an entry below 1 (or absurdly large) is
// refused with a box and the current value kept. Cancel keeps it silently.
void AskCount(const char* prompt, int& value) {
    float entry = static_cast<float>(value);
    if (!EnterPositiveFloatInWindow(&platform::mainWindow(), &entry, entry, true, prompt,
                                    kAnnealCaption)) {
        return;
    }
    const float whole = std::floor(entry);
    if (whole < 1.0f || whole > kMostSteps) {
        char text[160];
        std::snprintf(text, sizeof text, "%s must be between 1 and %.0f: kept at %d", prompt,
                      kMostSteps, value);
        platform::messageBox(text, kAnnealCaption);
        return;
    }
    value = static_cast<int>(whole);
}

// The annealing schedule, one prompt per setting; Cancel keeps a setting and
// goes on to the next prompt.
void AskAnnealingSchedule() {
    float tMax = FitControl.fAnnealTmax;
    if (EnterPositiveFloatInWindow(&platform::mainWindow(), &tMax, tMax, true,
                                   "starting 'temperature' (rel increase glob.chisq)",
                                   kAnnealCaption)) {
        FitControl.fAnnealTmax = tMax;
        FitControl.fAnnealT = tMax;
    }
    AskCount("# of temperature steps", FitControl.nAnnealTemperatures);
    AskCount("# of iterations per temperature", FitControl.nAnnealItersPerT);
    const float shown =
        FitControl.bAnnealFinalML ? 1.0f : (FitControl.bAnnealFinalSimplex ? 2.0f : 0.0f);
    float finalFit = shown;
    if (EnterFloatInWindow(&platform::mainWindow(), &finalFit, shown, true,
                           "final ML (1), Simplex (2), or none (0)", kAnnealCaption)) {
        FitControl.bAnnealFinalML = finalFit == 1.0f;
        FitControl.bAnnealFinalSimplex = finalFit == 2.0f;
    }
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
    AskAnnealingSchedule();
    OfferToSave(Optimizer::Annealing);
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
        float interval = fMaxUpdateInterval;
        if (EnterPositiveFloat(&interval, interval, true, "max updating interval (sec)",
                               kUpdateCaption)) {
            fMaxUpdateInterval = interval;
        }
    }
    PlayOkSound();
    SaveProgramPreferences();
}
