// A headless session with a folder of scan files written by WriteScanFile,
// and the data set, file list, initial profile and the settings the loaders
// read put back to their start values around every test, the hook tables as
// the test found them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/support/hook_tables_kept.h"

// What a test scan file holds: type letter, radii first + k step for
// k = 0..n-1, a signal per radius, and the header values.
struct TestScan {
    char type = 'R';
    double time = 1000;
    float rpm = 50000;
    double w2t = 0;
    float temperature = 20;
    float first = 6.0f;
    float step = 0.01f;
    int n = 121;
    std::function<float(float)> signal = [](float) { return 1.0f; };
};

class DataSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSettings();
        folder_ = session_.tempFolder() + "/";
    }
    void TearDown() override {
        FreeDataSet();
        FreeFileList();
        FreeInitialProfile();
        ResetSettings();
    }

    static void ResetSettings() {
        LoadHooks = DataSetHooks{};
        Meniscus = FitParam{};
        Bottom = FitParam{};
        Baseline = FitParam{};
        ModelParams = ModelParamsRecord{};
        DiscreteSpecies = DiscreteSpeciesRecord{};
        FitLeftLim = 0;
        FitRightLim = 0;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        bConstantInitialDist = 1;
        bExpInitialDist = 0;
        bFirstScanIsInitialProfile = 0;
        bTimesFromW2t = 0;
        bSimulateTimeResolution = 0;
        bModelSedEq[0] = bModelSedEq[1] = 0;
        bRealtimeUpdate = bRealtimeStop = bEqTestMode = 0;
        bBatchMode = 0;
        bCheckTimeStamps = 0;
        bOldFilenameConvention = 0;
        fRadialResolution = 0.001f;
        bEquilibriumData = 0;
        bMixedTypes = 0;
        bDlsData = 0;
        bLoadingMultiSpeed = 0;
        nLoadEveryNth = 1;
        dSignalPerConc = 1.0;
        nInitialPolyOrder = 1;
        fInitialExtrapFactor = 1.0f;
        szDataFolder.clear();
    }

    std::string Path(const std::string& name) const { return folder_ + name; }

    // Writes the scan file and returns its path.
    std::string WriteScan(const std::string& name, const TestScan& scan) const {
        std::vector<float> radius(scan.n + 1), signal(scan.n + 1), third(scan.n + 1);
        for (int k = 1; k <= scan.n; ++k) {
            radius[k] = scan.first + static_cast<float>(k - 1) * scan.step;
            signal[k] = scan.signal(radius[k]);
            third[k] = 0.5f * signal[k];
        }
        ScanHeader header;
        header.cType = scan.type;
        header.iCell = 2;
        header.fTemperature = scan.temperature;
        header.fRpm = scan.rpm;
        header.dRecordedTime = scan.time;
        header.dW2t = scan.w2t;
        header.fWavelength = 280;
        header.iReplicates = 2;
        const std::string path = Path(name);
        EXPECT_TRUE(WriteScanFile(path.c_str(), scan.n, radius.data(), signal.data(), third.data(),
                                  "test scan", 0, &header));
        return path;
    }

    // Writes the scans under the names and loads them as one selection.
    void LoadScans(const std::vector<std::string>& names, const std::vector<TestScan>& scans) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            WriteScan(names[k], scans[k]);
        }
        LoadAllData(nullptr, FileSelection{folder_, names, {}});
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& event : session_.events(platform::headless::Event::Kind::Box)) {
            texts.push_back(event.text);
        }
        return texts;
    }
    // The caption of the first box whose text begins with the text.
    std::string CaptionOf(const std::string& text) const {
        for (const auto& event : session_.events(platform::headless::Event::Kind::Box)) {
            if (event.text.rfind(text, 0) == 0) {
                return event.caption;
            }
        }
        return "<not shown>";
    }

    platform::headless::Session session_;
    std::string folder_;
    HookTablesKept hooks_;
};
