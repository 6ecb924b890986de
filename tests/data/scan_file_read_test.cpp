#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/data/scan_file_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

const std::string kRowsR2 =
    "   6.0000  5.00000e-01   1.00000e-02 \n"
    "   6.0100  5.10000e-01   2.00000e-02 \n"
    "   6.0200  5.20000e-01   3.00000e-02 \n";

TEST_F(ScanFileTest, RowsEndedByALineEndAreRead) {
    struct Case {
        const char* name;
        std::string content;
        int points;
    };
    const std::vector<Case> cases = {
        {"three rows with line ends", "desc\nR 1 20.0 3000 100 1e7 280 2\n" + kRowsR2, 3},
        {"last row without line end",
         "desc\nR 1 20.0 3000 100 1e7 280 2\n" + kRowsR2.substr(0, kRowsR2.size() - 1), 3},
        {"CR LF line ends",
         "desc\r\nR 1 20.0 3000 100 1e7 280 2\r\n 6.00 0.50 0.01\r\n 6.01 0.51 0.02\r\n"
         " 6.02 0.52 0.03\r\n",
         3},
        // Keeping the row before the 0 line is the sound reading, not a slip:
        // counting that line end away would lose a measured point.
        {"a line of 0 ends the rows and the row before it is kept (sound behaviour)",
         "desc\nR 1 20.0 3000 100 1e7 280 2\n" + kRowsR2 + "0\n 7.0 9.0 9.0\n 7.1 9.0 9.0\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult scan = readContent(c.content);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_EQ(scan.n, c.points);
        EXPECT_EQ(scan.header.nPoints, c.points);
        const std::vector<float> radius = {6.00f, 6.01f, 6.02f};
        const std::vector<float> third = {0.01f, 0.02f, 0.03f};
        EXPECT_THAT(scan.radius,
                    Pointwise(FloatNear(1e-6f),
                              std::vector<float>(radius.begin(), radius.begin() + c.points)));
        EXPECT_THAT(scan.third,
                    Pointwise(FloatNear(1e-6f),
                              std::vector<float>(third.begin(), third.begin() + c.points)));
    }
}

TEST_F(ScanFileTest, HeaderLineFillsTheHeader) {
    const ReadResult scan = readContent("run 7\nR 3 20.5 45000 3600 2.5e10 280 2\n" + kRowsR2);
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.cType, 'R');
    EXPECT_EQ(scan.header.iCell, 3);
    EXPECT_FLOAT_EQ(scan.header.fTemperature, 20.5f);
    EXPECT_FLOAT_EQ(scan.header.fRpm, 45000.0f);
    EXPECT_DOUBLE_EQ(scan.header.dTime, 3600.0);
    EXPECT_DOUBLE_EQ(scan.header.dRecordedTime, 3600.0);
    EXPECT_DOUBLE_EQ(scan.header.dReferenceTime, 3600.0);
    EXPECT_DOUBLE_EQ(scan.header.dW2t, 2.5e10);
    EXPECT_FLOAT_EQ(scan.header.fWavelength, 280.0f);
    EXPECT_EQ(scan.header.iReplicates, 2);
    EXPECT_FLOAT_EQ(scan.header.fMeniscus, 0.0f);
    EXPECT_STREQ(scan.header.szDescription, "run 7");
    EXPECT_EQ(scan.header.bFluoSettings, 0);
}

TEST_F(ScanFileTest, FractionalCellAndReplicatesAreTruncated) {
    const ReadResult scan = readContent("d\nR 2.9 20 3000 100 1e7 280 2.7\n" + kRowsR2);
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.iCell, 2);
    EXPECT_EQ(scan.header.iReplicates, 2);
}

TEST_F(ScanFileTest, DescriptionKeepsItsLeadingRunOfPermittedCharacters) {
    struct Case {
        std::string line;
        std::string kept;
        std::uint8_t checked;
    };
    const std::vector<Case> cases = {
        {"[T OK] words (rest", "[T OK] words ", 1},
        {"[TIMESTAMP CORRECTED x1.0002] cell_2", "[TIMESTAMP CORRECTED x1.0002] cell_2", 1},
        {"a-b #3 c/d\\e: f, g.", "a-b #3 c/d\\e: f, g.", 0},
        {"plain; after", "plain", 0},
        {"T OK without brackets", "T OK without brackets", 0},
        {std::string(150, 'x'), std::string(99, 'x'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ReadResult scan = readContent(c.line + "\nR 1 20 3000 100 1e7 280 2\n" + kRowsR2);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_EQ(std::string(scan.header.szDescription), c.kept);
        EXPECT_EQ(scan.header.bTimeChecked, c.checked);
        EXPECT_EQ(scan.timeChecked, c.checked);
    }
}

TEST_F(ScanFileTest, MeniscusIsTheNumberBeforeTheMeniscusText) {
    struct Case {
        std::string description;
        float meniscus;
    };
    const std::vector<Case> cases = {
        {"cell 2  6.1234 - meniscus", 6.1234f},
        {"6.12 - meniscus", 6.12f},  // closer to the start than six characters
        {" - meniscus", 0.0f},
        {"no meniscus here", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const ReadResult scan =
            readContent(c.description + "\nR 1 20 3000 100 1e7 280 2\n" + kRowsR2);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_FLOAT_EQ(scan.header.fMeniscus, c.meniscus);
    }
}

TEST_F(ScanFileTest, MeniscusTextAfterTheRowsCounts) {
    const ReadResult scan =
        readContent("d\nR 1 20 3000 100 1e7 280 2\n" + kRowsR2 + "0\n 5.987 - meniscus\n");
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.n, 3);
    EXPECT_FLOAT_EQ(scan.header.fMeniscus, 5.987f);
}

// A linear ramp over T seconds to the final angular velocity w, then constant
// speed: w^2t = w^2 (t - 2T/3). The reader recovers T and rpm / T.
TEST_F(ScanFileTest, AccelerationIsEstimatedFromTheDeficitOfW2t) {
    struct Case {
        double rpm, time, ramp;
        double duration, acceleration;
    };
    const std::vector<Case> cases = {
        {30000, 1000, 60, 60, 500},
        {50000, 3600, 250, 250, 200},
        {30000, 1000, 0, 0, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ramp);
        const double omega = c.rpm * std::numbers::pi / 30;
        const double w2t = omega * omega * (c.time - 2 * c.ramp / 3);
        char header[200];
        std::snprintf(header, sizeof header, "d\nR 1 20 %.0f %.0f %.15e 280 2\n", c.rpm, c.time,
                      w2t);
        const ReadResult scan = readContent(header + kRowsR2);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_NEAR(scan.header.dEstAccelDuration, c.duration, 1e-6);
        EXPECT_NEAR(scan.header.dEstAcceleration, c.acceleration, 1e-6);
    }
}

TEST_F(ScanFileTest, RotorAtRestHasNoAccelerationPhase) {
    const ReadResult scan = readContent("d\nR 1 20 0 100 0 280 2\n" + kRowsR2);
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.dEstAccelDuration, 0.0);
    EXPECT_EQ(scan.header.dEstAcceleration, 1000000.0);
}

TEST_F(ScanFileTest, TypeLetterSetsTheDataKind) {
    struct Case {
        char type;
        std::uint8_t absorbance, interference, intensity, fluorescence;
    };
    const std::vector<Case> cases = {
        {'R', 1, 0, 0, 0}, {'W', 1, 0, 0, 0}, {'I', 0, 0, 1, 0},
        {'V', 0, 0, 1, 0}, {'P', 0, 1, 0, 0}, {'F', 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        bAbsorbanceData = bInterferenceData = bIntensityData = bFluorescenceData = 1;
        // Interference rows hold a radius and a signal.
        const std::string rows = c.type == 'P' ? " 6.0 0.5\n 6.1 0.51\n" : kRowsR2;
        const ReadResult scan =
            readContent(std::string("d\n") + c.type + " 1 20 3000 100 1e7 280 2\n" + rows);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_EQ(scan.header.cType, c.type);
        EXPECT_EQ(bAbsorbanceData, c.absorbance);
        EXPECT_EQ(bInterferenceData, c.interference);
        EXPECT_EQ(bIntensityData, c.intensity);
        EXPECT_EQ(bFluorescenceData, c.fluorescence);
    }
}

TEST_F(ScanFileTest, FluorescenceScanIsTimeCheckedAndCarriesDetectorSettings) {
    const ReadResult scan = readContent(
        "F scan Voltage: 650.5 Gain: 3 Range: 10\nF 1 20 3000 100 1e7 488 1\n" + kRowsR2);
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.bTimeChecked, 1);
    EXPECT_EQ(scan.timeChecked, 1);
    EXPECT_EQ(scan.header.bFluoSettings, 1);
    EXPECT_FLOAT_EQ(scan.header.fVoltage, 650.5f);
    EXPECT_EQ(scan.header.iGain, 3);
    EXPECT_EQ(scan.header.iRange, 10);
    EXPECT_THAT(scan.third, Pointwise(FloatNear(1e-6f), {0.01f, 0.02f, 0.03f}));
}

TEST_F(ScanFileTest, FluorescenceSettingsMissingFromTheDescriptionReadAsZero) {
    const ReadResult scan = readContent("fluorescence\nF 1 20 3000 100 1e7 488 1\n" + kRowsR2);
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.bFluoSettings, 1);
    EXPECT_EQ(scan.header.fVoltage, 0.0f);
    EXPECT_EQ(scan.header.iGain, 0);
    EXPECT_EQ(scan.header.iRange, 0);
}

TEST_F(ScanFileTest, BinningAveragesRowsWithinTheBinWidth) {
    const ReadResult scan = readContent(
        "d\nR 1 20 3000 100 1e7 280 2\n"
        " 6.000 1.0 0.1\n 6.004 2.0 0.2\n 6.008 3.0 0.3\n 6.012 2.5 0.4\n",
        true, 0.01f);
    ASSERT_EQ(scan.ok, 1);
    ASSERT_EQ(scan.n, 2);
    EXPECT_THAT(scan.radius, ElementsAre(FloatNear(6.004f, 1e-5f), FloatNear(6.012f, 1e-6f)));
    EXPECT_THAT(scan.signal, ElementsAre(FloatNear(2.0f, 1e-6f), FloatNear(2.5f, 1e-6f)));
    EXPECT_THAT(scan.third, ElementsAre(FloatNear(0.2f, 1e-6f), FloatNear(0.4f, 1e-6f)));
}

// Scans of 401 points a fixed spacing apart, radii written with four
// decimals as the instruments write them, from starts whose float rounding
// differs. A bin as wide as the spacing (or a ten-thousandth wider) keeps
// every point; 1.5 and 2 times the spacing merge the points in pairs, every
// bin the same, whatever the rounding of the radii against the bin ends.
TEST_F(ScanFileTest, BinsOfTheSpacingOrWiderTakeEqualNumbersOfPoints) {
    struct Case {
        double spacing;
        double widthFactor;
        int points;  // kept of 401
        int perBin;  // rows averaged into each kept point (the last may hold fewer)
    };
    const std::vector<Case> cases = {
        {0.003, 1.0, 401, 1}, {0.003, 1.0001, 401, 1}, {0.003, 1.5, 201, 2}, {0.003, 2.0, 201, 2},
        {0.005, 1.0, 401, 1}, {0.005, 1.0001, 401, 1}, {0.005, 1.5, 201, 2}, {0.005, 2.0, 201, 2},
    };
    for (const double start : {5.9, 5.9013, 6.0007}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("start " + std::to_string(start) + ", spacing " +
                         std::to_string(c.spacing) + ", width x" + std::to_string(c.widthFactor));
            std::string content = "d\nR 1 20 3000 100 1e7 280 2\n";
            char row[64];
            for (int k = 0; k < 401; ++k) {
                std::snprintf(row, sizeof row, " %.4f %.5f 0.01\n", start + k * c.spacing,
                              1e-3 * k);
                content += row;
            }
            const ReadResult scan =
                readContent(content, true, static_cast<float>(c.spacing * c.widthFactor));
            ASSERT_EQ(scan.ok, 1);
            EXPECT_EQ(scan.n, c.points);
            // The signal is a thousandth of the row number (a slope no spike
            // test objects to): a bin of rows k..k+m-1 averages to
            // (k + (m - 1)/2) / 1000, so every bin holding perBin rows is seen.
            for (int i = 0; i + 1 < scan.n; ++i) {
                const double expected = 1e-3 * (i * c.perBin + (c.perBin - 1) / 2.0);
                ASSERT_NEAR(scan.signal[std::size_t(i)], expected, 1e-6) << "kept point " << i;
            }
        }
    }
}

TEST_F(ScanFileTest, IsolatedSpikesAreDroppedFromAbsorbanceScansOnly) {
    struct Case {
        char type;
        std::uint8_t exclude;
        std::vector<float> signal;
    };
    const std::vector<Case> cases = {
        {'R', 1, {0.5f, 0.5f, 0.5f, 0.5f}},
        {'W', 1, {0.5f, 0.5f, 0.5f, 0.5f}},
        {'R', 0, {0.5f, 0.5f, 0.5f, 1.2f, 0.5f}},
        {'P', 1, {0.5f, 0.5f, 0.5f, 1.2f, 0.5f}},
        {'I', 1, {0.5f, 0.5f, 0.5f, 1.2f, 0.5f}},
        {'F', 1, {0.5f, 0.5f, 0.5f, 1.2f, 0.5f}},  // below the fluorescence level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + (c.exclude ? " excluding" : " keeping"));
        bExcludeSpikes = c.exclude;
        const std::string rows = c.type == 'P'
                                     ? " 6.0 0.5\n 6.1 0.5\n 6.2 0.5\n 6.3 1.2\n 6.4 0.5\n"
                                     : " 6.0 0.5 0\n 6.1 0.5 0\n 6.2 0.5 0\n"
                                       " 6.3 1.2 0\n 6.4 0.5 0\n";
        const ReadResult scan =
            readContent(std::string("d\n") + c.type + " 1 20 3000 100 1e7 280 1\n" + rows);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_THAT(scan.signal, Pointwise(FloatNear(1e-6f), c.signal));
        if (c.signal.size() == 4) {
            EXPECT_THAT(scan.radius, Pointwise(FloatNear(1e-6f), {6.0f, 6.1f, 6.2f, 6.4f}));
        }
    }
}

// A spike stands out from both its neighbours in the same direction, up or
// down; the points of a steep monotone rise (the pile-up at the bottom of a
// long run) each differ from both neighbours by more than the level too, but
// on opposite sides, and all stay.
TEST_F(ScanFileTest, OnlyPointsStandingOutFromBothNeighboursAreSpikes) {
    struct Case {
        const char* name;
        std::vector<float> signal, kept;
    };
    const std::vector<Case> cases = {
        {"an upward spike", {0.5f, 0.5f, 0.5f, 1.2f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"a downward spike", {0.9f, 0.9f, 0.9f, 0.2f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
        {"a steep monotone rise",
         {0.5f, 0.5f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f},
         {0.5f, 0.5f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
        {"a steep monotone fall",
         {3.0f, 3.0f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f},
         {3.0f, 3.0f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f}},
        {"a step up by more than the level",
         {0.5f, 0.5f, 0.5f, 1.2f, 1.2f},
         {0.5f, 0.5f, 0.5f, 1.2f, 1.2f}},
    };
    bExcludeSpikes = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content = "d\nR 1 20 3000 100 1e7 280 1\n";
        char row[64];
        for (std::size_t k = 0; k < c.signal.size(); ++k) {
            std::snprintf(row, sizeof row, " %.2f %.4f 0\n", 6.0 + 0.1 * double(k),
                          double(c.signal[k]));
            content += row;
        }
        const ReadResult scan = readContent(content);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_THAT(scan.signal, Pointwise(FloatNear(1e-6f), c.kept));
    }
}

TEST_F(ScanFileTest, FluorescenceSpikesUseTheFluorescenceLevel) {
    fFluoSpikeThreshold = 0.4f;
    const ReadResult scan = readContent(
        "d\nF 1 20 3000 100 1e7 488 1\n"
        " 6.0 0.5 0\n 6.1 0.5 0\n 6.2 0.5 0\n 6.3 1.2 0\n 6.4 0.5 0\n");
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.n, 4);
}

TEST_F(ScanFileTest, LayoutDecidesWhatTheRowsHold) {
    struct Case {
        const char* name;
        std::string content;
        bool wantThird;
        std::vector<float> radius, signal, third;
    };
    const std::vector<Case> cases = {
        {"P rows have two columns",
         "d\nP 1 20 3000 100 1e7 660 1\n 6.0 1.5\n 6.1 1.6\n",
         true,
         {6.0f, 6.1f},
         {1.5f, 1.6f},
         {0, 0}},
        {"single R scan ignores its third column",
         "d\nR 1 20 3000 100 1e7 280 1\n 6.0 0.5 9\n",
         true,
         {6.0f},
         {0.5f},
         {0}},
        {"R replicates without a third output skip it",
         "d\nR 1 20 3000 100 1e7 280 2\n"
         " 6.0 0.5 9\n 6.1 0.6 9\n",
         false,
         {6.0f, 6.1f},
         {0.5f, 0.6f},
         {}},
        {"I scans always read the third column",
         "d\nI 1 20 3000 100 1e7 280 1\n 6.0 0.5 0.7\n",
         true,
         {6.0f},
         {0.5f},
         {0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult scan = readContent(c.content, c.wantThird);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_THAT(scan.radius, Pointwise(FloatNear(1e-6f), c.radius));
        EXPECT_THAT(scan.signal, Pointwise(FloatNear(1e-6f), c.signal));
        EXPECT_THAT(scan.third, Pointwise(FloatNear(1e-6f), c.third));
    }
}

TEST_F(ScanFileTest, NColumnLayoutTakesRadiusAndSignalFromEachRow) {
    bNColumns = 1;
    nDataColumns = 4;
    const ReadResult scan =
        readContent("d\nR 1 20 3000 100 1e7 280 2\n 6.0 0.5 8 9\n 6.1 0.6 8 9\n 6.2 0.7 8 9\n");
    ASSERT_EQ(scan.ok, 1);
    EXPECT_THAT(scan.radius, Pointwise(FloatNear(1e-6f), {6.0f, 6.1f, 6.2f}));
    EXPECT_THAT(scan.signal, Pointwise(FloatNear(1e-6f), {0.5f, 0.6f, 0.7f}));
    EXPECT_THAT(scan.third, ElementsAre(0.0f, 0.0f, 0.0f));
}

TEST_F(ScanFileTest, TrailingRowsAtRadiusZeroAreDroppedFromPlainLayouts) {
    const std::string rows = " 6.0 0.5 0.1\n 6.1 0.5 0.1\n 0 0 0\n 0 0 0\n";
    const ReadResult plain = readContent("d\nR 1 20 3000 100 1e7 280 1\n" + rows);
    ASSERT_EQ(plain.ok, 1);
    EXPECT_EQ(plain.n, 2);
    const ReadResult interference =
        readContent("d\nP 1 20 3000 100 1e7 660 1\n 6.0 1.5\n 6.1 1.6\n 0 0\n");
    ASSERT_EQ(interference.ok, 1);
    EXPECT_EQ(interference.n, 2);
    // An intensity scan has no padding: a row at radius 0 after its data
    // would end the scan at radius 0.
    const ReadResult intensity = readContent("d\nI 1 20 3000 100 1e7 280 1\n" + rows);
    EXPECT_EQ(intensity.ok, 0);
    EXPECT_EQ(ScanFileRefusal(), "line 5: 0 is no radius: it is not above 0");
}

// The rows are read one per line: a row of another number of values than the
// layout's is refused with its line, never read on into the next row, and
// radii that do not increase refuse the file. A scan read is whole: its radii
// increase and none is 0.
TEST_F(ScanFileTest, RowsOfAnotherCountOrRadiiOutOfOrderRefuseTheFile) {
    struct Case {
        const char* name;
        int nColumns;  // 0: the n-column layout off
        std::string content;
        std::string refusal;
    };
    const std::string r = "d\nR 1 20 3000 100 1e7 280 1\n";
    const std::string threeRows = " 6.0 0.5 0.01\n 6.1 0.6 0.01\n 6.2 0.7 0.01\n";
    const std::vector<Case> cases = {
        {"three columns read as two", 2, r + threeRows,
         "line 3: 6.0 0.5 0.01 holds 3 values, not the 2 columns set with Set n Columns"},
        {"three columns read as four", 4, r + threeRows,
         "line 3: 6.0 0.5 0.01 holds 3 values, not the 4 columns set with Set n Columns"},
        {"two columns read as three", 3, "d\nP 1 20 3000 100 1e7 660 1\n 6.0 1.5\n 6.1 1.6\n",
         "line 3: 6.0 1.5 holds 2 values, not the 3 columns set with Set n Columns"},
        {"a short row among full ones", 0, r + " 6.0 0.5 0.01\n 6.1 0.6\n 6.2 0.7 0.01\n",
         "line 4: 6.1 0.6 holds 2 values, not the 3 of an R scan's rows (radius, signal, third "
         "column); Set n Columns reads rows of another count"},
        {"four columns in an R scan", 0, r + " 6.0 0.5 0.01 9\n",
         "line 3: 6.0 0.5 0.01 9 holds 4 values, not the 3 of an R scan's rows (radius, signal, "
         "third column); Set n Columns reads rows of another count"},
        {"three columns in a P scan", 0, "d\nP 1 20 3000 100 1e7 660 1\n 6.0 1.5 0\n",
         "line 3: 6.0 1.5 0 holds 3 values, not the 2 of an interference scan's rows (radius, "
         "signal); Set n Columns reads rows of another count"},
        {"a radius repeated", 0, r + " 6.0 0.5 0.01\n 6.1 0.6 0.01\n 6.1 0.7 0.01\n",
         "line 5: 6.1 does not lie beyond 6.1, the radius of the row before: the radii of a scan "
         "increase from row to row"},
        {"a radius falling back", 2, r + " 6.0 0.5\n 6.1 0.6\n 5.9 0.7\n",
         "line 5: 5.9 does not lie beyond 6.1, the radius of the row before: the radii of a scan "
         "increase from row to row"},
        {"a wavelength falling back", 0, "d\nW 1 20 3000 100 1e7 6.5 1\n 280 0.5 0\n 270 0.6 0\n",
         "line 4: 270 does not lie beyond 280, the wavelength of the row before: the wavelengths "
         "of a scan increase from row to row"},
        {"a data row after the padding", 0, r + " 6.0 0.5 0\n 0 0 0\n 6.2 0.7 0\n",
         "line 5: 6.2 follows the rows at radius 0 that end the scan"},
        {"a negative radius", 0, "d\nI 1 20 3000 100 1e7 280 1\n -6.0 0.5 0.7\n",
         "line 3: -6.0 is no radius: it is not above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bNColumns = c.nColumns > 0 ? 1 : 0;
        nDataColumns = c.nColumns > 0 ? c.nColumns : 2;
        const ReadResult scan = readContent(c.content);
        EXPECT_EQ(scan.ok, 0);
        EXPECT_EQ(ScanFileRefusal(), c.refusal);
    }
}

// A header line short of a value reads it as 0 and leaves the rows alone; a
// value beyond the eighth is not taken as the first row's radius.
TEST_F(ScanFileTest, TheHeaderLineIsReadFromItsOwnLine) {
    const std::string rows = " 6.0 0.5 0.01\n 6.1 0.6 0.01\n";
    const ReadResult shortHeader = readContent("d\nR 1 20 3000 100 1e7 280\n" + rows);
    ASSERT_EQ(shortHeader.ok, 1);
    EXPECT_EQ(shortHeader.header.iReplicates, 0);
    EXPECT_THAT(shortHeader.radius, ElementsAre(6.0f, 6.1f));
    const ReadResult longHeader = readContent("d\nR 1 20 3000 100 1e7 280 1 77\n" + rows);
    ASSERT_EQ(longHeader.ok, 1);
    EXPECT_EQ(longHeader.header.iReplicates, 1);
    EXPECT_THAT(longHeader.radius, ElementsAre(6.0f, 6.1f));
}

// The columns of a file are those its first row holds, whatever layout is set.
TEST_F(ScanFileTest, ColumnsAreThoseOfTheFirstRow) {
    struct Case {
        const char* name;
        std::string content;
        int columns;
    };
    const std::vector<Case> cases = {
        {"two", "d\nP 1 20 3000 100 1e7 660 1\n 6.0 1.5\n 6.1 1.6\n", 2},
        {"three after an empty line", "d\nR 1 20 3000 100 1e7 280 1\n\n 6.0 0.5 0\n", 3},
        {"four, CR LF", "d\r\nR 1 20 3000 100 1e7 280 1\r\n 6.0 0.5 0 1\r\n", 4},
        {"no row", "d\nR 1 20 3000 100 1e7 280 1\n", 0},
        {"one line", "d", 0},
    };
    bNColumns = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("cols.ra1", c.content);
        EXPECT_EQ(ScanFileColumns(path("cols.ra1").c_str()), c.columns);
    }
    EXPECT_EQ(ScanFileColumns(path("missing.ra1").c_str()), 0);
    EXPECT_EQ(ScanFileColumns(nullptr), 0);
}

// A field is a number only when the whole field is one: a signal of
// "1<SOH><BEL><ESC>[2J5" (a file broken where it meant 0.51) is not read as 1,
// and text is not read as 0.
TEST_F(ScanFileTest, AFieldThatIsNotWhollyANumberRefusesTheFile) {
    const std::string header = "d\nR 1 20 3000 100 1e7 280 1\n";
    const struct {
        std::string content;
        std::string refusal;
    } cases[] = {
        {header + " 6.0100  1\x01\x07\x1b[2J5  0.01\n", "line 3: 1???[2J5 is not a number"},
        {header + " 6.0 abc 0\n", "line 3: abc is not a number"},
        {header + " 6.0 0.5 0\n 6.1 - 0\n", "line 4: - is not a number"},
        {header + " 6.0 0.5cm 0\n", "line 3: 0.5cm is not a number"},
        {header + " 6.0 0.5 0\xff\n", "line 3: 0? is not a number"},
        {"d\nR 1 20 3000x 100 1e7 280 1\n 6.0 0.5 0\n", "line 2: 3000x is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(readContent(c.content).ok, 0);
        EXPECT_EQ(ScanFileRefusal(), c.refusal);
    }
    // White space of any kind around a field is no part of it.
    const ReadResult scan = readContent(header + "\t6.0\v+0.5\f0\r\n");
    ASSERT_EQ(scan.ok, 1);
    EXPECT_THAT(scan.signal, ElementsAre(0.5f));
}

// A NUL byte (a transfer that went wrong) is no part of a number: the file
// is refused with the line and the value, wherever the NUL stands, instead of
// loading the scan up to it.
TEST_F(ScanFileTest, ANulByteRefusesTheFileWithItsLineAndValue) {
    using namespace std::string_literals;
    const std::string header = "d\nR 1 20 3000 100 1e7 280 1\n";
    const struct {
        const char* name;
        std::string content;
        std::string refusal;
    } cases[] = {
        {"after a value", header + " 6.0 0.5 0\n 5.98\0 0.6 0\n 6.2 0.7 0\n"s,
         "line 4: 5.98? holds a NUL byte"},
        {"inside a value",
         header + " 6.0 0.5 0\n 6.1 0.\0"
                  "6 0\n"s,
         "line 4: 0.?6 holds a NUL byte"},
        {"at the end of the file", header + " 6.0 0.5 0\n 6.1 0.6 0\n\0"s,
         "line 5: ? holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readContent(c.content).ok, 0);
        EXPECT_EQ(ScanFileRefusal(), c.refusal);
    }
}

// What other programs and editors write around the same scan: no line end
// after the last row, empty lines after it (LF or CR LF), a byte-order mark
// at the start. Each reads as the plain file, its description and time mark
// included.
TEST_F(ScanFileTest, FormsEditorsWriteReadAsThePlainFile) {
    const std::string plain = "run [T OK]\nR 1 20.0 3000 100 1e7 280 2\n" + kRowsR2;
    std::string crlf;
    for (const char c : plain) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"no line end after the last row", plain.substr(0, plain.size() - 1)},
        {"empty lines after the last row", plain + "\n\n"},
        {"CR LF and empty lines after the last row", crlf + "\r\n\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + plain},
    };
    const ReadResult expected = readContent(plain);
    ASSERT_EQ(expected.ok, 1);
    ASSERT_EQ(expected.n, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult scan = readContent(c.content);
        ASSERT_EQ(scan.ok, 1);
        EXPECT_EQ(scan.radius, expected.radius);
        EXPECT_EQ(scan.signal, expected.signal);
        EXPECT_EQ(scan.third, expected.third);
        EXPECT_STREQ(scan.header.szDescription, "run [T OK]");
        EXPECT_EQ(scan.header.bTimeChecked, 1);
    }
}

// A number that cannot be a measurement refuses the whole file, and the
// reason names its line and value (a file of "nan 1e308" rows once loaded as
// a scan of zeros).
TEST_F(ScanFileTest, NumbersThatCannotBeMeasurementsRefuseTheFile) {
    const std::string header = "d\nR 1 20 3000 100 1e7 280 1\n";
    const struct {
        std::string content;
        std::string refusal;
    } cases[] = {
        {header + " 6.0 0.5 0\n 6.1 nan 1e308\n", "line 4: nan is not a finite number"},
        {header + " 6.0 inf 0\n", "line 3: inf is not a finite number"},
        {header + " 6.0 0.5 -1e39\n", "line 3: -1e39 lies outside the range of a float"},
        {header + " 1e999 0.5 0\n", "line 3: 1e999 is not a finite number"},
        {"d\nR 1 20 -1 100 1e7 280 1\n 6.0 0.5 0\n", "line 2: -1 lies outside 0 to 1e6 rpm"},
        {"d\nR 1 20 3000 1e15 1e7 280 1\n 6.0 0.5 0\n", "line 2: 1e15 lies outside -1e9 to 1e9 s"},
        {"d\nR 1 20 3000 100 nan 280 1\n 6.0 0.5 0\n", "line 2: nan is not a finite number"},
        {"d\nR 1 inf 3000 100 1e7 280 1\n 6.0 0.5 0\n", "line 2: inf is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(readContent(c.content).ok, 0);
        EXPECT_EQ(ScanFileRefusal(), c.refusal);
    }
}

TEST_F(ScanFileTest, FailureLeavesTheOutputsUntouched) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"unknown type letter", "d\nX 1 20 3000 100 1e7 280 1\n 6.0 0.5 0\n"},
        {"description only", "just a line\n"},
        {"header without rows", "d\nR 1 20 3000 100 1e7 280 1\n"},
        {"all radii zero", "d\nR 1 20 3000 100 1e7 280 1\n 0 0.5 0\n 0 0.6 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("bad.ra1", c.content);
        ScanHeader header;
        int n = 77;
        float sentinel[1] = {0};
        float *r = sentinel, *y = sentinel, *t = sentinel;
        std::uint8_t checked = 9;
        EXPECT_EQ(ReadScanFile(path("bad.ra1").c_str(), &header, &n, &r, &y, &t, &checked, 0), 0);
        EXPECT_EQ(n, 77);
        EXPECT_EQ(r, sentinel);
        EXPECT_EQ(y, sentinel);
        EXPECT_EQ(t, sentinel);
        EXPECT_EQ(checked, 9);
    }
}

TEST_F(ScanFileTest, MissingArgumentsOrFileFail) {
    writeText("ok.ra1", "d\nR 1 20 3000 100 1e7 280 2\n" + kRowsR2);
    const std::string file = path("ok.ra1");
    ScanHeader header;
    int n = 0;
    float *r = nullptr, *y = nullptr;
    EXPECT_EQ(ReadScanFile(nullptr, &header, &n, &r, &y, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ReadScanFile(file.c_str(), nullptr, &n, &r, &y, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ReadScanFile(file.c_str(), &header, nullptr, &r, &y, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ReadScanFile(file.c_str(), &header, &n, nullptr, &y, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ReadScanFile(file.c_str(), &header, &n, &r, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ReadScanFile(path("missing.ra1").c_str(), &header, &n, &r, &y, nullptr, nullptr, 0),
              0);
    ASSERT_EQ(ReadScanFile(file.c_str(), &header, &n, &r, &y, nullptr, nullptr, 0), 1);
    EXPECT_EQ(n, 3);
    free_vector(r, 1, n);
    free_vector(y, 1, n);
}

TEST_F(ScanFileTest, ReaderRecordsTheFileTimes) {
    writeText("times.ra1", "d\nR 1 20 3000 100 1e7 280 2\n" + kRowsR2);
    const platform::FileTimes known{0, platform::fileTimeFromUnixSeconds(1500000000.5),
                                    platform::fileTimeFromUnixSeconds(1600000000.25)};
    ASSERT_TRUE(platform::setFileTimes(path("times.ra1"), known));
    const ReadResult scan = read("times.ra1");
    ASSERT_EQ(scan.ok, 1);
    EXPECT_EQ(scan.header.bFileTimesValid, 1);
    EXPECT_EQ(scan.header.ftLastWrite, known.write);
}

}  // namespace
