// Files that are not scan files, or broken ones, must give 0 or a scan whose
// arrays agree with its count; never a crash or a read past the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/data/scan_file_fixture.h"

namespace {

using namespace std::string_literals;

void expectConsistent(const ReadResult& scan, bool withThird) {
    if (!scan.ok) {
        return;
    }
    ASSERT_GT(scan.n, 0);
    EXPECT_EQ(scan.header.nPoints, scan.n);
    EXPECT_EQ(scan.radius.size(), static_cast<std::size_t>(scan.n));
    EXPECT_EQ(scan.signal.size(), static_cast<std::size_t>(scan.n));
    EXPECT_EQ(scan.third.size(), withThird ? static_cast<std::size_t>(scan.n) : 0u);
    for (int i = 0; i < scan.n; ++i) {
        EXPECT_TRUE(std::isfinite(scan.radius[i]) && std::isfinite(scan.signal[i]));
    }
    for (const float t : scan.third) {
        EXPECT_TRUE(std::isfinite(t));
    }
    // A scan read is whole: its radii lie above 0 and increase.
    for (int i = 0; i < scan.n; ++i) {
        EXPECT_GT(scan.radius[i], 0.0f);
        if (i > 0) {
            EXPECT_GT(scan.radius[i], scan.radius[i - 1]);
        }
    }
    EXPECT_LT(std::char_traits<char>::length(scan.header.szDescription), 100u);
}

TEST_F(ScanFileTest, HostileFilesGiveZeroOrAConsistentScan) {
    struct Case {
        const char* name;
        std::string content;
        int ok;  // -1: either outcome is acceptable
    };
    const std::string header = "d\nR 1 20 3000 100 1e7 280 1\n";
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"one line without line end", "R 1 20 3000 100 1e7 280 1", 0},
        {"description only", "desc\n", 0},
        {"header without line end", "d\nR 1 20 3000 100 1e7 280 1", 0},
        {"header only", header, 0},
        {"header not in the first column", "d\n R 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n", 0},
        // A last line without a line end is a row like the others; a line
        // that holds two rows, or a row cut short, is refused.
        {"last row without line end", header + " 6.0 0.5 0\n 6.1 0.6 0", 1},
        {"rows without line end", header + " 6.0 0.5 0 6.1 0.6 0", 0},
        {"last token missing", header + " 6.0 0.5 0\n 6.1 0.6\n", 0},
        {"truncated in a number", header + " 6.0 0.5 0\n 6.1 0.6 0\n 6.2 0.", 0},
        {"non-numeric rows", header + " a b c\n d e f\n", 0},
        // A NUL is no part of a number: the file is refused, not cut there.
        {"NUL inside the rows", header + " 6.0 0.5 0\n 6.1\0 0.6 0\n 6.2 0.7 0\n"s, 0},
        {"NUL in the description", "d\0x\nR 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n"s, 0},
        {"CR only line ends", "d\rR 1 20 3000 100 1e7 280 1\r 6.0 0.5 0\r", 0},
        {"CR LF", "d\r\nR 1 20 3000 100 1e7 280 1\r\n 6.0 0.5 0\r\n", 1},
        {"very long description",
         std::string(1 << 20, 'x') + "\n" + header.substr(2) + " 6.0 0.5 0\n", 1},
        // A radius of a million digits lies beyond any number: the file is refused.
        {"very long row", header + std::string(1 << 20, '7') + " 0.5 0\n 6.0 0.5 0\n", 0},
        {"absurd header numbers",
         "d\nR 1e300 -1e300 1e300 1e300 1e300 1e300 99999999999\n"
         " 6.0 0.5 0\n",
         0},
        {"huge values in the rows", header + " 1e39 -1e39 1e39\n 6.0 1e-50 0\n", 0},
        {"tiny values in the rows", header + " 6.0 1e-50 1e-400\n", 1},
        {"only line ends after the header", header + std::string(100000, '\n'), 0},
        {"meniscus at the very start", " - meniscus\nR 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n", 1},
        {"meniscus text alone", " - meniscus", 0},
        {"zero line right after the header", header + "0\n 6.0 0.5 0\n", 0},
        {"fluorescence labels without numbers",
         "Voltage: Gain: Range:\nF 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n", 1},
        {"fluorescence labels at the end", "x Range: \nF 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n", 1},
        {"signs and dots", header + " + - .\n +6.0 -.5 +-1\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool third : {true, false}) {
            for (const float bin : {0.0f, 0.01f}) {
                const ReadResult scan = readContent(c.content, third, bin);
                if (c.ok >= 0) {
                    EXPECT_EQ(scan.ok, c.ok);
                }
                expectConsistent(scan, third);
            }
        }
    }
}

TEST_F(ScanFileTest, NColumnLayoutSurvivesAbsurdColumnCounts) {
    bNColumns = 1;
    for (const int columns : {-5, 0, 1, 2, 3, 1000000000}) {
        SCOPED_TRACE(columns);
        nDataColumns = columns;
        const ReadResult scan =
            readContent("d\nR 1 20 3000 100 1e7 280 1\n 6.0 0.5\n 6.1 0.6\n 6.2 0.7\n");
        expectConsistent(scan, true);
    }
}

// Random bytes drawn mostly from the characters of scan files.
TEST_F(ScanFileTest, RandomTextNeverBreaksTheReader) {
    const std::string alphabet = "RWIPFV0123456789.-+e \n\r\t- meniscus[T OK]\0\xff"s;
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 400);
    for (int round = 0; round < 300; ++round) {
        std::string content = round % 2 ? "d\nR 1 20 3000 100 1e7 280 2\n" : "";
        for (int i = length(random); i > 0; --i) {
            content += alphabet[pick(random)];
        }
        SCOPED_TRACE(round);
        const bool third = round % 3 != 0;
        expectConsistent(readContent(content, third, round % 4 == 0 ? 0.01f : 0), third);
    }
}

}  // namespace
