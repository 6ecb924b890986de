// The main window as the program's start-up makes it, set up in a headless
// session, with a data folder of scan files beside the program; the data set,
// the file list and the model values are cleared around every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/load_commands.h"
#include "app/hooks/load_command_hooks.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "plot/main_plots.h"
#include "shell_fixture.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/absorbance_scan_header.h"

class LoadFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetDataState();
        folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        MakeStartedWindow();
        // The automatic time-stamp check would question every fresh file.
        bCheckTimeStamps = 0;
        session.clearTranscript();
    }
    void TearDown() override {
        FreeDataSet();
        FreeFileList();
        ResetDataState();
        // A load may have read the folder's rotor-speed profile.
        delete pSpeedProfile;
        pSpeedProfile = nullptr;
    }

    static void ResetDataState() {
        Meniscus = FitParam{};
        Bottom = FitParam{};
        Baseline = FitParam{};
        ModelParams = ModelParamsRecord{};
        SolutionParams = SolutionParamsRecord{};
        FitLeftLim = 0;
        FitRightLim = 0;
        bFitRINoise = 0;
        bEquilibriumData = 0;
        bMixedTypes = 0;
        bDlsData = 0;
        bLoadingMultiSpeed = 0;
        bLoadingData = 0;
        bShowResidualsBitmap = 0;
        // No model has been run or fitted on the scans a test loads.
        CurrentPlots.bFitCurvesValid = 0;
        nLoadEveryNth = 1;
        szDataFolder.clear();
    }

    // Writes a scan of 61 points from 6.0 to 7.2 cm at the time (s) into the
    // data folder (or the given folder) and returns its path. With marked the
    // description carries the time-checked mark, so the time-stamp check
    // leaves it alone.
    std::string WriteScan(const std::string& name, double time = 1000, bool marked = true,
                          const std::string& in = {}) const {
        constexpr int n = 61;
        std::vector<float> radius(n + 1), signal(n + 1), third(n + 1);
        for (int k = 1; k <= n; ++k) {
            radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
            signal[k] = 1.0f;
            third[k] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(time, 0);
        const std::string path = (in.empty() ? folder : in) + name;
        EXPECT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), signal.data(), third.data(),
                                  "test scan", marked ? 1 : 0, &header));
        return path;
    }

    std::vector<std::string> WriteScans(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < names.size(); ++k) {
            paths.push_back(WriteScan(names[k], 1000.0 + 100.0 * static_cast<double>(k)));
        }
        return paths;
    }

    // Names "00001.<ext>" ... in the data folder, written as scans.
    std::vector<std::string> NumberedScans(int count, const std::string& ext) const {
        std::vector<std::string> names;
        for (int k = 1; k <= count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "%05d.%s", k, ext.c_str());
            names.push_back(name);
        }
        return WriteScans(names);
    }

    // The names of the loaded scans in load order.
    static std::vector<std::string> LoadedNames() {
        return std::vector<std::string>(ppFileNames.begin() + (nScans > 0 ? 1 : 0),
                                        ppFileNames.begin() + (nScans > 0 ? nScans + 1 : 0));
    }

    // Loads the scans as a selection, without the commands.
    void LoadDirectly(const std::vector<std::string>& paths) {
        LoadAllData(window.get(), SelectionFromPaths(paths));
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
        ASSERT_EQ(ppFileNames[1], std::filesystem::path(paths[0]).filename().string())
            << session.transcriptText();
        session.clearTranscript();
    }

    void Drop(const std::vector<std::string>& files) {
        platform::Message message;
        message.kind = platform::Msg::DropFiles;
        message.files = files;
        session.post(message);
        session.dispatchPending(*window);
    }

    std::string CaptionOf(const std::string& textContains) const {
        for (const auto& event : session.events(platform::headless::Event::Kind::Box)) {
            if (event.text.find(textContains) != std::string::npos) {
                return event.caption;
            }
        }
        return "<not shown>";
    }

    std::string folder;
};
