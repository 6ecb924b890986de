// The confidence limits of the first species' s (285) and M or D (286) by F
// statistics: the level and the first step are asked, the user confirms that
// the parameters are the best fit, and the interval is shown with the
// critical rmsd it was searched to, and with why a limit shown as 0 was not
// found.
#include <cstdio>
#include <string>

#include "app/commands/solution_commands.h"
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

// Why a search ended without its limit; empty when it found one.
std::string NotFoundReason(LimitSearchEnd end) {
    switch (end) {
        case LimitSearchEnd::InBand:
        case LimitSearchEnd::NoMove:
            return {};
        case LimitSearchEnd::NoCrossing:
            return "the rmsd did not reach the critical value within 100 refits";
        case LimitSearchEnd::Stopped:
            return "stopped by a key press";
    }
    return {};
}

// The lines beside limits shown as 0 because they were not found: one for
// both when they share the reason.
std::string NotFoundLines(const ConfidenceLimits& limits) {
    const std::string upper = NotFoundReason(limits.upperEnd);
    const std::string lower = NotFoundReason(limits.lowerEnd);
    if (!upper.empty() && upper == lower) {
        return "\nno limits found: " + upper;
    }
    std::string lines;
    if (!lower.empty()) {
        lines += "\nno lower limit found: " + lower;
    }
    if (!upper.empty()) {
        lines += "\nno upper limit found: " + upper;
    }
    return lines;
}

void RunLimitCommand(TXLAWindow& window, const LimitCommand& command) {
    float level = 0.683f;
    float step = command.defaultStep;
    if (!AskLevelAndStep(command, &level, &step) || !AskYesNo(command.question, command.caption)) {
        return;
    }
    const float best = ModelParams.pValue[command.slot];
    const float critical = CriticalRmsd(FitControl.fRmsd, FittedPointCount(), level);
    ConfidenceLimits limits;
    std::string notFound;
    // The refits are fits: data that the gradient guard keeps from Fit are
    // not refitted either (its message names the gradient).
    if (bFlagStrongGradients && !window.CheckMaxGradient()) {
        notFound = "\nno limits found: every fit is refused - max gradient exceeded";
    } else {
        platform::mainWindow().setCursor(platform::Cursor::Wait);
        limits = FindConfidenceLimit(&window, command.slot, step, critical);
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
        notFound = NotFoundLines(limits);
    }
    char text[256];
    std::snprintf(text, sizeof text, command.result, best, limits.lower, limits.upper, critical);
    platform::messageBox(text + notFound, command.caption);
    window.RequestRedraw();
}

}  // namespace

void TXLAWindow::CmCalculateErrorInS() {
    RunLimitCommand(*this, ErrorInS());
}

void TXLAWindow::CmCalculateErrorInM() {
    RunLimitCommand(*this, ErrorInM());
}
