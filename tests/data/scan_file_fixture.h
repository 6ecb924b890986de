// A temporary folder for scan files, the reader options at their defaults,
// and a reader call that returns what it read as plain vectors.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

// The starting values are ones a successful read would not leave: n is -1 and timeChecked 0xff, so
// a test can tell a field the reader never wrote from one it set.
struct ReadResult {
    int ok = 0;
    ScanHeader header;
    int n = -1;
    std::uint8_t timeChecked = 0xff;
    std::vector<float> radius, signal, third;
};

class ScanFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder_ =
            std::filesystem::temp_directory_path() /
            ("velmor_scan_file_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
        // The reader takes these options from globals shared by every test in the program, so each
        // test sets them anew instead of relying on what the one before left.
        bExcludeSpikes = 1;
        fSpikeThreshold = 0.4f;
        fFluoSpikeThreshold = 100.0f;
        bNColumns = 0;
        nDataColumns = 2;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        bNColumns = 0;
        nDataColumns = 2;
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string writeText(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

    std::string fileText(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Reads a file; the arrays are copied and freed.
    ReadResult read(const std::string& name, bool wantThird = true, float binWidth = 0) const {
        ReadResult result;
        float *r = nullptr, *y = nullptr, *t = nullptr;
        // A null pointer in place of the third array tells the reader that the column is not
        // wanted; third then stays empty.
        result.ok = ReadScanFile(path(name).c_str(), &result.header, &result.n, &r, &y,
                                 wantThird ? &t : nullptr, &result.timeChecked, binWidth);
        if (result.ok) {
            // The arrays run from 1 to n, so the copy starts at r + 1 and free_vector gets the
            // same bounds. After a failed read the pointers are neither read nor freed.
            result.radius.assign(r + 1, r + 1 + result.n);
            result.signal.assign(y + 1, y + 1 + result.n);
            free_vector(r, 1, result.n);
            free_vector(y, 1, result.n);
            if (wantThird) {
                result.third.assign(t + 1, t + 1 + result.n);
                free_vector(t, 1, result.n);
            }
        }
        return result;
    }

    // Writes the content as "scan.ra1" and reads it.
    ReadResult readContent(const std::string& content, bool wantThird = true,
                           float binWidth = 0) const {
        // Each call overwrites the same file, so a test can read several contents in turn but
        // finds just the last one on disk.
        writeText("scan.ra1", content);
        return read("scan.ra1", wantThird, binWidth);
    }

    platform::headless::Session session_;  // the platform's file services
    std::filesystem::path folder_;
};
