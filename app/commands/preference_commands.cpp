// The preference commands: each changes its setting at once, sets its check
// mark and offers to store the setting in the preference file.
#include <cmath>

#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

constexpr int kMostThreads = 1024;

// Only Yes gives true. Any other way out of the box counts as No, which for the callers that store
// the answer directly switches the setting off.
bool AskPreferenceYesNo(const char* question) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(question, "SET PREFERENCE", style) == platform::IdYes;
}

// Asks "save as default setting?" and on Yes stores the entry.
void AskToSave(int entry, int value) {
    // The callers have already changed the setting, so a No here keeps the new value in force and
    // leaves only the stored preference as it was.
    if (AskPreferenceYesNo("save as default setting?")) {
        SetProgramPreference(entry, value);
    }
}

// Asks for a number of threads until the answer is one (1 to kMostThreads)
// or the user cancels.
bool EnterThreadCount(const char* prompt, int current, int* count) {
    const NumberField field{.name = "the number of threads", .low = 1, .high = kMostThreads};
    return EnterCheckedCount(&platform::mainWindow(), field, count, current, prompt,
                             "SET PREFERENCE");
}

}  // namespace

void TXLAWindow::CmErrorPropagationToSw() {
    // The menu item and the preference entry have separate numbers, here 952 and 19; both must be
    // kept in step with the flag they belong to.
    bErrorPropagationSw = AskPreferenceYesNo(
        "Calculate Error Propagation from Residuals to Sw in Integration Range?");
    platform::mainWindow().checkItem(952, bErrorPropagationSw);
    AskToSave(19, bErrorPropagationSw);
    PlayOkSound();
}

void TXLAWindow::CmSuppressBaselineCorrelation() {
    bSuppressBaselineCorrMaxEnt = AskPreferenceYesNo("Suppress Baseline Correlation in Max Ent?");
    platform::mainWindow().checkItem(829, bSuppressBaselineCorrMaxEnt);
    AskToSave(13, bSuppressBaselineCorrMaxEnt);
    PlayOkSound();
}

void TXLAWindow::CmMultipleThreads() {
    if (AskPreferenceYesNo("Use Multiple Threads?")) {
        // A Cancel at a count ends the command: at the first the threads are
        // off, at the second the Lamm equations keep one.
        bUseMultipleThreads = 1;
        // The count serves both as the value shown and as the place for the answer.
        if (!EnterThreadCount("number of threads", nNEQThreads, &nNEQThreads)) {
            // This return skips the save question, so the stored preference stays, and the number
            // of Lamm threads is not touched.
            bUseMultipleThreads = 0;
            platform::mainWindow().checkItem(648, false);
            return;
        }
        if (!EnterThreadCount("number of threads for Lamm equations", nLammThreads,
                              &nLammThreads)) {
            // The first count just entered is kept and multiple threads stay on; this way out does
            // not offer to save either.
            nLammThreads = 1;
            platform::mainWindow().checkItem(648, true);
            return;
        }
    } else {
        bUseMultipleThreads = 0;
        nNEQThreads = 1;
        nLammThreads = 1;
    }
    platform::mainWindow().checkItem(648, bUseMultipleThreads);
    // A failed first save is said once; the second would fail alike.
    if (AskPreferenceYesNo("save as default setting?") &&
        SetProgramPreference(11, bUseMultipleThreads ? nNEQThreads : 0)) {
        // Entry 11 holds both the switch and the count: 8 threads are stored as 8, and threads
        // switched off as 0. Entry 14, the Lamm count, is written only after a Yes and a
        // successful write of entry 11.
        SetProgramPreference(14, nLammThreads);
    }
    PlayOkSound();
}

void TXLAWindow::CmAlwaysLoadG2() {
    bAlwaysLoadG2 =
        AskPreferenceYesNo("calculate with DLS data as g(2)-1 intensity autocorrelation function?");
    platform::mainWindow().checkItem(894, bAlwaysLoadG2);
    AskToSave(16, bAlwaysLoadG2);
    PlayOkSound();
}

void TXLAWindow::CmSound() {
    bPlaySounds = AskPreferenceYesNo("Play Sounds?");
    platform::mainWindow().checkItem(594, bPlaySounds);
    AskToSave(6, bPlaySounds);
    PlayOkSound();
}

void TXLAWindow::CmPlaySound() {
    PlayBeerSound();
}

// The argument must be one of the three regularization flags itself, passed by reference. Choosing
// the flag that is already set does nothing and asks nothing.
void TXLAWindow::SelectRegularization(std::uint8_t& chosen, int preferenceValue) {
    if (chosen) {
        return;
    }
    // All three flags are cleared before the chosen one is set; the other way round the clearing
    // would wipe the choice, as it is one of them. For maximum entropy the flags end as 0, 1, 0,
    // only item 295 is checked, and the value offered for entry 9 is 1.
    bRegTikhonov = 0;
    bRegMaxEnt = 0;
    bRegShowBoth = 0;
    chosen = 1;
    platform::Window& window = platform::mainWindow();
    window.checkItem(294, bRegTikhonov);
    window.checkItem(295, bRegMaxEnt);
    window.checkItem(642, bRegShowBoth);
    if (AskPreferenceYesNo("save new regularization as default setting?")) {
        SetProgramPreference(9, preferenceValue);
    }
}

void TXLAWindow::CmShowBothRegularizations() {
    SelectRegularization(bRegShowBoth, 3);
}

void TXLAWindow::CmRegularizationSecondDerivative() {
    SelectRegularization(bRegTikhonov, 2);
}

void TXLAWindow::CmRegularizationMaxEnt() {
    SelectRegularization(bRegMaxEnt, 1);
}

void TXLAWindow::CmOldFilenameConvention() {
    // Unlike most settings here this one flips without a question and is not offered for saving.
    bOldFilenameConvention = !bOldFilenameConvention;
    platform::mainWindow().checkItem(243, bOldFilenameConvention);
}

void TXLAWindow::CmCopyScreenshot() {
    platform::Window& window = platform::mainWindow();
    const platform::Size size = window.clientSize();
    const platform::Bitmap picture = window.clientCanvas()->grab({0, 0, size.cx, size.cy});
    platform::clipboardBitmap(picture);
}

void TXLAWindow::CmScanColorFromTime() {
    bScanColorFromTime = !bScanColorFromTime;
    platform::mainWindow().checkItem(609, bScanColorFromTime);
    AskToSave(7, bScanColorFromTime);
    PlayOkSound();
    // The plots are rebuilt with the new flag before the redraw is requested, and both wait until
    // the save question is answered.
    BuildDataPlots();
    RequestRedraw();
}
