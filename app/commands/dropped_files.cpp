// Files dropped on the main window: one experiment file is loaded as it is,
// one temporary parameter file is checked and, when it can be taken, offered
// as the model to switch to, and several scan files become the new data set.
// A drop that loads ends as the load commands end, so that the menu follows
// the kind of data it brought.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/commands/load_commands.h"
#include "app/hooks/load_command_hooks.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_as_one_step.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "fitting/tmp_params_file.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

namespace {

std::string UpperExtensionOf(const std::string& path) {
    const std::string name = NameOfPath(path);
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

// Interference (".IP1" to ".IP8") and absorbance (".R00", ".RA1" to ".RA8")
// scan files are taken from a drop.
bool IsDroppableScanExtension(const std::string& extension) {
    if (extension == ".R00") {
        return true;
    }
    return extension.size() == 4 &&
           (extension.compare(0, 3, ".IP") == 0 || extension.compare(0, 3, ".RA") == 0) &&
           extension[3] >= '1' && extension[3] <= '8';
}

bool AskDroppedYesNo(TXLAWindow& window, const std::string& text) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    const ModalMessage modal(window);
    return platform::messageBox(text, "DROPPING FILES", style) == platform::IdYes;
}

// A parameter file that cannot be taken is said in one box naming why, and
// nothing is asked about it.
void SayParameterFileNotTaken(TXLAWindow& window, const std::string& refusal) {
    const ModalMessage modal(window);
    PlayInfoSound();
    platform::messageBox("the parameter file is not taken: " + refusal, "DROPPING FILES",
                         {.icon = platform::Icon::Exclamation});
    EndSound();
}

}  // namespace

void TXLAWindow::EvDropFiles(const platform::Message& message) {
    const LoadAsOneStep loadStep;
    CallHook(LoadCommandHooks.endEqTestDisplay, this);
    const std::vector<std::string>& files = message.files;
    if (files.empty()) {
        return;
    }
    if (files.size() == 1) {
        const std::string& path = files.front();
        const std::string name = NameOfPath(path);
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && name.compare(dot, std::string::npos, ".xp") == 0) {
            LoadFileSet(path);
            FinishLoadCommand();
        } else if (!name.empty() && name.front() == '~' &&
                   LoadCommandHooks.loadTemporaryParameters) {
            if (const std::string refusal = TmpParamsRefusal(path); !refusal.empty()) {
                SayParameterFileNotTaken(*this, refusal);
            } else if (AskDroppedYesNo(*this, "switch to parameter file " + path + "?")) {
                LoadCommandHooks.loadTemporaryParameters(this, path);
            }
        }
        return;
    }
    if (!IsDroppableScanExtension(UpperExtensionOf(files.front()))) {
        return;
    }
    if (nScans > 0 && !AskDroppedYesNo(*this, "erase currently loaded data?")) {
        return;
    }
    FreeFileList();
    const std::size_t step = [this] {
        const ModalMessage modal(*this);
        return static_cast<std::size_t>(AskLoadStep(1));
    }();
    ppListFiles.emplace_back();
    for (std::size_t k = 0; k < files.size(); k += step) {
        ppListFiles.push_back(files[k]);
    }
    nListFiles = static_cast<int>(ppListFiles.size()) - 1;
    LoadDataSetFromFileList(this);
    FinishLoadCommand();
}
