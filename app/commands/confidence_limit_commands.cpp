// The confidence limits of the first species' s (285) and M or D (286) by F
// statistics: the level and the first step are asked, the user confirms that
// the parameters are the best fit, and the interval is shown with the
// critical rmsd it was searched to.
#include <cstdio>

#include "app/dialogs/yes_no_question.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "fitting/confidence_limits.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

struct LimitCommand {
    int slot;
    const char* caption;
    const char* stepPrompt;
    float defaultStep;
    const char* question;
    const char* result;  // value, lower, upper, critical rmsd
};

LimitCommand ErrorInS() {
    return {5,
            "calculate error in s",
            "test interval for s",
            0.01f,
            "are current parameters best fit? \nuncheck s (first component only), but float all "
            "other unknowns",
            "s = %.3f [%.3f, %.3f] S\n(critical rmsd value is %f)"};
}

LimitCommand ErrorInM() {
    const bool asM = FitControl.bParamsAsM;
    return {1,
            "calculate error in M",
            "test interval for M",
            asM ? 100.0f : 0.01f,
            "are current parameters best fit? \nuncheck M (first component only), but float all "
            "other unknowns",
            asM ? "M = %.0f [%.0f, %.0f] Da\n(critical rmsd value is %f)"
                : "D = %.3f [%.3f, %.3f] 1e-7 cm^2/sec\n(critical rmsd value is %f)"};
}

// A level strictly between 0 and 1 and a step above 0; a refused answer is
// named and asked again.
bool AskLevelAndStep(const LimitCommand& command, float* level, float* step) {
    const NumberField levelField{.name = "confidence level",
                                 .low = 0,
                                 .lowIncluded = false,
                                 .high = 1,
                                 .highIncluded = false};
    const NumberField stepField{.name = command.stepPrompt, .low = 0, .lowIncluded = false};
    return EnterCheckedFloat(&platform::mainWindow(), levelField, level, 0.683f, true,
                             "confidence level", command.caption) &&
           EnterCheckedFloat(&platform::mainWindow(), stepField, step, command.defaultStep, true,
                             command.stepPrompt, command.caption);
}

void RunLimitCommand(TXLAWindow& window, const LimitCommand& command) {
    if (nScans < 1) {
        return;
    }
    float level = 0.683f;
    float step = command.defaultStep;
    if (!AskLevelAndStep(command, &level, &step) || !AskYesNo(command.question, command.caption)) {
        return;
    }
    const float best = ModelParams.pValue[command.slot];
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    const float critical = CriticalRmsd(FitControl.fRmsd, FittedPointCount(), level);
    const ConfidenceLimits limits = FindConfidenceLimit(&window, command.slot, step, critical);
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
    char text[256];
    std::snprintf(text, sizeof text, command.result, best, limits.lower, limits.upper, critical);
    platform::messageBox(text, command.caption);
    window.RequestRedraw();
}

}  // namespace

void TXLAWindow::CmCalculateErrorInS() {
    RunLimitCommand(*this, ErrorInS());
}

void TXLAWindow::CmCalculateErrorInM() {
    RunLimitCommand(*this, ErrorInM());
}
