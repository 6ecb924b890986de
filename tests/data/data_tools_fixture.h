// The loaded-data fixture with what the data-tool tests share: scans of a
// given type and values, the data tools' hooks recorded, and a scan file
// read back into plain vectors.
#pragma once

#include <string>
#include <vector>

#include "data/data_tool_hooks.h"
#include "data/scan_file.h"
#include "data_set_fixture.h"
#include "numerics/arrays.h"

struct ScanFileContents {
    bool read = false;
    ScanHeader header;
    std::uint8_t timeChecked = 0;
    std::vector<float> radius, signal, third;  // 0-based
};

class DataToolsTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        DataToolHooks = DataToolHookTable{};
        DataToolHooks.calculateTINoise = [this] { ++statisticsUpdates; };
    }

    // A scan of n points from first in steps of step cm with the values
    // value(r), of the type, recorded at time.
    static TestScan Scan(char type, double time, std::function<float(float)> value,
                         float first = 6.0f, float step = 0.01f, int n = 101) {
        TestScan scan;
        scan.type = type;
        scan.time = time;
        scan.first = first;
        scan.step = step;
        scan.n = n;
        scan.signal = std::move(value);
        return scan;
    }
    static std::function<float(float)> Constant(float value) {
        return [value](float) { return value; };
    }

    // Writes the scans (interference scans with their two columns) and loads
    // them as one selection.
    void LoadScans(const std::vector<std::string>& names, const std::vector<TestScan>& scans) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            WriteScan(names[k], scans[k]);
        }
        LoadAllData(nullptr, FileSelection{folder_, names, {}});
    }
    std::string WriteScan(const std::string& name, const TestScan& scan) const {
        if (scan.type != 'P') {
            return DataSetTest::WriteScan(name, scan);
        }
        std::vector<float> radius(scan.n + 1), signal(scan.n + 1);
        for (int k = 1; k <= scan.n; ++k) {
            radius[k] = scan.first + static_cast<float>(k - 1) * scan.step;
            signal[k] = scan.signal(radius[k]);
        }
        ScanHeader header;
        header.cType = 'P';
        header.iCell = 2;
        header.fTemperature = scan.temperature;
        header.fRpm = scan.rpm;
        header.dRecordedTime = scan.time;
        header.fWavelength = 660;
        const std::string path = Path(name);
        EXPECT_TRUE(WriteScanFile(path.c_str(), scan.n, radius.data(), signal.data(), nullptr,
                                  "interference scan", 0, &header));
        return path;
    }
    // True when a box whose text contains the fragment had the caption.
    bool ShownWithCaption(const std::string& fragment, const std::string& caption) const {
        for (const auto& event : session_.events(platform::headless::Event::Kind::Box)) {
            if (event.text.find(fragment) != std::string::npos && event.caption == caption) {
                return true;
            }
        }
        return false;
    }

    // Reads the scan file as the tools' files are read: no binning, and the
    // data-kind flags of the loaded set kept.
    static ScanFileContents ReadBack(const std::string& path) {
        const std::uint8_t a = bAbsorbanceData, p = bInterferenceData, i = bIntensityData,
                           f = bFluorescenceData, spikes = bExcludeSpikes;
        bExcludeSpikes = 0;
        ScanFileContents c;
        int n = 0;
        float *radius = nullptr, *signal = nullptr, *third = nullptr;
        c.read = ReadScanFile(path.c_str(), &c.header, &n, &radius, &signal, &third, &c.timeChecked,
                              0) != 0;
        bAbsorbanceData = a;
        bInterferenceData = p;
        bIntensityData = i;
        bFluorescenceData = f;
        bExcludeSpikes = spikes;
        if (c.read) {
            c.radius.assign(radius + 1, radius + n + 1);
            c.signal.assign(signal + 1, signal + n + 1);
            c.third.assign(third + 1, third + n + 1);
            free_vector(radius, 1, n);
            free_vector(signal, 1, n);
            free_vector(third, 1, n);
        }
        return c;
    }

    int statisticsUpdates = 0;
};
