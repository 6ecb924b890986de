/*
 * Prepares the window's records for choosing data files and runs its dialogs for saving or opening
 * one file. InitFileDialogRecords fills two equal records that allow several files to be chosen;
 * OpenFileDialog borrows the first of them for a single choice and then restores it, while
 * SaveFileDialog builds its own specification. Both dialogs return false and leave the caller's
 * string unchanged when no file is chosen; otherwise they store the path there and its folder in
 * szLastDialogFolder.
 */
#include <filesystem>

#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "data/file_list.h"

std::string szInitialDataFolder;

namespace {

std::vector<platform::FileFilter> DataFileFilters() {
    std::vector<platform::FileFilter> filters = {
        {"All AUC Files (*.IP*;*.RA*;*.RI*;*.R0*;*.FI*;*.xp;*list*.*)",
         "*.IP*;*.RA*;*.RI*;*.R0*;*.FI*;*.xp;*list*.*"},
        {"Previously Loaded Lists (list*.*)", "list*.*"},
        {"CORVANE Experiments (*.xp)", "*.xp"},
    };
    // Adds one filter per cell by the last character of the extension: '3' gives "cell 3 (*.*3)"
    // with the pattern "*.*3".
    for (char cell = '1'; cell <= '8'; ++cell) {
        filters.push_back(
            {std::string("cell ") + cell + " (*.*" + cell + ")", std::string("*.*") + cell});
    }
    filters.push_back({"Interference Files (*.IP*)", "*.IP*"});
    filters.push_back({"Absorbance Files (*.RA*)", "*.RA*"});
    filters.push_back({"Intensity Files (*.RI*)", "*.RI*"});
    filters.push_back({"Fluorescence Files (*.FI*)", "*.FI*"});
    filters.push_back({"All Files (*.*)", "*.*"});
    return filters;
}

std::vector<platform::FileFilter> AllFilesFilter() {
    return {{"All Files (*.*)", "*.*"}};
}

}  // namespace

void TXLAWindow::InitFileDialogRecords() {
    // The record copies szInitialDataFolder as it is now; a later change of that string does not
    // reach the two records by itself.
    const platform::FileDialogSpec record{.title = "select files",
                                          .filters = DataFileFilters(),
                                          .filterIndex = 1,
                                          .initialFolder = szInitialDataFolder,
                                          .initialName = {},
                                          .defaultExt = "*",
                                          .multiSelect = true};
    ofnSelectFiles = record;
    ofnSelectFiles2 = record;
}

bool TXLAWindow::SaveFileDialog(std::string& path, std::string_view title, const char* defaultExt) {
    // The path passed in is also the proposal: "runs/fit.txt" opens in "runs" with "fit.txt"
    // filled in.
    const std::filesystem::path proposed(path);
    platform::FileDialogSpec spec;
    spec.title = std::string(title);
    spec.filters = AllFilesFilter();
    spec.initialFolder = proposed.parent_path().string();
    spec.initialName = proposed.filename().string();
    // A null extension becomes an empty one, as a std::string must not be assigned from a null
    // pointer.
    spec.defaultExt = defaultExt ? defaultExt : "";
    const platform::FileDialogResult result = platform::saveFileDialog(spec);
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    path = result.paths.front();
    szLastDialogFolder = FolderOfPath(path);
    return true;
}

bool TXLAWindow::OpenFileDialog(std::string& name, std::string_view title) {
    ReadLastDataDirectory(szInitialDataFolder);
    // The whole record is kept, because title, filters, folder, name and multiple selection are
    // all overwritten below.
    const platform::FileDialogSpec shared = ofnSelectFiles;
    ofnSelectFiles.title = std::string(title);
    ofnSelectFiles.multiSelect = false;
    ofnSelectFiles.filters = AllFilesFilter();
    ofnSelectFiles.filterIndex = 1;
    ofnSelectFiles.initialFolder = szInitialDataFolder;
    ofnSelectFiles.initialName.clear();
    const platform::FileDialogResult result = platform::openFileDialog(ofnSelectFiles);
    // Restored before the result is looked at, so a cancelled dialog gives the record back too.
    ofnSelectFiles = shared;
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    name = result.paths.front();
    szLastDialogFolder = FolderOfPath(name);
    return true;
}
