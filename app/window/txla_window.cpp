#include "app/window/txla_window.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/kind_analysis.h"
#include "app/dialogs/flo_tools_dialog.h"
#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/planner_dialog.h"
#include "app/dialogs/prior_dialog.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "app/window/lamm_preference_file.h"
#include "app/window/menu_resource.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/plot_programs.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "equilibrium/planner_params.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/conti_models_left.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

// The window messages the window handles, in the order it looks them up.
struct MessageEntry {
    platform::Msg kind;
    void (TXLAWindow::*handler)(const platform::Message&);
};

constexpr MessageEntry kWindowMessages[] = {
    {platform::Msg::KeyDown, &TXLAWindow::EvKeyDown},
    {platform::Msg::Char, &TXLAWindow::EvChar},
    {platform::Msg::LButtonDown, &TXLAWindow::EvLButtonDown},
    {platform::Msg::LButtonUp, &TXLAWindow::EvLButtonUp},
    {platform::Msg::RButtonDown, &TXLAWindow::EvRButtonDown},
    {platform::Msg::RButtonUp, &TXLAWindow::EvRButtonUp},
    {platform::Msg::MouseMove, &TXLAWindow::EvMouseMove},
    {platform::Msg::RButtonDblClk, &TXLAWindow::EvRButtonDblClk},
    {platform::Msg::LButtonDblClk, &TXLAWindow::EvLButtonDblClk},
    {platform::Msg::Size, &TXLAWindow::EvSize},
    {platform::Msg::EnterIdle, &TXLAWindow::EvEnterIdle},
    {platform::Msg::DropFiles, &TXLAWindow::EvDropFiles},
    {platform::Msg::Timer, &TXLAWindow::EvTimer},
};

// Commands whose handler is not built yet cannot be chosen.
void GrayPendingCommands(std::vector<platform::MenuItem>& items) {
    for (platform::MenuItem& item : items) {
        if (item.id != 0 && !IsCommandBuilt(item.id)) {
            item.grayed = true;
        }
        GrayPendingCommands(item.popup);
    }
}

}  // namespace

TXLAWindow::TXLAWindow(std::string_view title) : szStartTitle(title) {
    platform::Window& window = platform::mainWindow();
    window.setTitle(title);
    std::vector<platform::MenuItem> menu = MainMenu();
    GrayPendingCommands(menu);
    window.setMenu(std::move(menu), MainAccelerators());
    bPrinterMade = false;
    InitFileDialogRecords();
    InitParamsBoxTransfer(TParamsBoxTransfer);
    ClearTimeToEQPBoxTransfer(TimeToEQPBoxTransfer);
    ClearPriorParamsBoxTransfer(TMCDPriorParamsBoxTransfer);
    ClearFloToolBoxTransfer(FloToolBoxTransfer);
    ClearLammPBoxTransfer(LammPBoxTransfer);
    EmptyZoomStack();
    ResetPlotMouseState();
    DeleteAllWindowButtons();
    // A file that is there but cannot be read (a folder among them) is said
    // by the reader; only a missing one is made from the defaults.
    std::error_code error;
    const bool preferencesExist = std::filesystem::exists(szPrefsFile, error);
    ReadProgramPreferences();
    // A settings folder that takes no file was said at start-up already.
    if (!preferencesExist && SettingsFolderProblem().empty()) {
        SaveProgramPreferences();
    }
    WriteDebugLog(nullptr);
    WriteDebugLog("\nEnter ReadLammEqParameterPreferences");
    if (ReadLammEqParameterPreferences()) {
        WriteDebugLog(" --> done.");
    }
    // The planner's parameters of its last run; a missing file leaves the
    // start values.
    LoadTimeToEqParams(TimeToEqParams, szPlannerPrefsFile);
    szPlannerSpeedParamsFile.clear();
}

void TXLAWindow::SetupWindow() {
    // The continuous models the user leaves are remembered for this session.
    ContiModelsLeft = {};
    // Each kind of data starts from the analysis the program starts with.
    BeginKindAnalyses();
    SetCheckMarksFromSettings();
    CheckPlotHelperPrograms(platform::mainWindow());
    CountSoundVariants();
    PlayHiSound();
    platform::mainWindow().acceptDrops(true);
}

void TXLAWindow::SetCheckMarksFromSettings() {
    platform::Window& window = platform::mainWindow();
    const auto checkOnly = [&](int id, bool on) {
        if (on) {
            window.checkItem(id, true);
        }
    };
    checkOnly(829, bSuppressBaselineCorrMaxEnt);
    checkOnly(644, bIntegrRangesFromFile);
    window.checkItem(594, bPlaySounds);
    window.checkItem(648, bUseMultipleThreads);
    window.checkItem(610, bWizardMessages);
    // The menu starts with the scan-colour mark; the setting may be off.
    window.checkItem(609, bScanColorFromTime);
    window.checkItem(294, false);
    window.checkItem(295, false);
    window.checkItem(642, false);
    if (bRegTikhonov) {
        window.checkItem(294, true);
    } else if (bRegMaxEnt) {
        window.checkItem(295, true);
    } else if (bRegShowBoth) {
        window.checkItem(642, true);
    }
    window.checkItem(826, FitControl.bAlgSimplex);
    window.checkItem(825, FitControl.bAlgAnnealing);
    window.checkItem(824, FitControl.bAlgML);
    checkOnly(894, bAlwaysLoadG2);
    checkOnly(902, bCheckTimeStamps);
    window.checkItem(952, bErrorPropagationSw);
    // The residual bitmap and histogram are not shown at start.
    window.checkItem(504, bShowResidualsBitmap);
    window.checkItem(943, bShowResidualsHistogram);
}

void TXLAWindow::onMessage(const platform::Message& message) {
    // A numerical routine that gives up refuses the command, the key or the
    // click that started it, in one box; the program goes on, with no run or
    // fit in progress any longer (their guards gave the flags back on the way
    // out), so that keys and clicks act again.
    try {
        DispatchMessage(message);
    } catch (const NumericalFailure& failure) {
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
        // The stop that the failure set for the routine's other workers.
        bAbortComputation = 0;
        ErrorBox(failure.what(), 0);
        RequestRedraw();
    }
}

void TXLAWindow::DispatchMessage(const platform::Message& message) {
    if (message.kind == platform::Msg::Command) {
        DispatchCommand(message.code);
        return;
    }
    const auto entry = std::find_if(std::begin(kWindowMessages), std::end(kWindowMessages),
                                    [&](const MessageEntry& e) { return e.kind == message.kind; });
    if (entry != std::end(kWindowMessages) && entry->handler) {
        (this->*entry->handler)(message);
    }
}

void TXLAWindow::DispatchCommand(int id) {
    const CommandRow* entry = FindCommand(id);
    if (!entry) {
        return;
    }
    if (entry->helpTest && bHelpMode) {
        ShowHelpPrompt();
        bHelpMode = 0;
        return;
    }
    // A command dismisses a shown auxiliary or planner display, as a key
    // press or click does: the data display comes back behind it.
    if (bAuxiliaryPlotShown || bPlannerPlotShown) {
        DismissShownDisplays(*this);
    }
    if (!entry->handler) {
        return;
    }
    // A command that is not for the data loaded, or cannot act in the
    // present state, says why in one line.
    if (const CommandRefusal refusal = WhyCommandCannotAct(*entry); refusal.why) {
        SayCannotAct(refusal.caption, refusal.why);
        return;
    }
    (this->*entry->handler)();
}

bool TXLAWindow::onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) {
    return Paint(canvas, erase, update);
}

void TXLAWindow::EvSize(const platform::Message&) {
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::EvEnterIdle(const platform::Message& message) {
    if (!(message.flags & platform::ModF1Held) || message.code == 0) {
        return;
    }
    bHelpMode = 1;
    platform::Message command;
    command.kind = platform::Msg::Command;
    command.code = message.code;
    platform::mainWindow().postMessage(command);
}

void TXLAWindow::RequestRedraw() {
    if (!bBatchMode) {
        platform::mainWindow().invalidate(true);
    }
}

void TXLAWindow::LetPaintWhileRunWaits(bool waiting) {
    bRunWaitsForUser = waiting ? 1 : 0;
    if (waiting) {
        RequestRedraw();
    }
}
