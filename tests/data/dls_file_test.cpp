/*
 * Checks the reader, the writer and the two conversions of the light-scattering text format,
 * without loading a data set. Read puts a text on disk and passes it to ReadDlsFile, which fills
 * the fixture's header, point count and two arrays that count from 1; Free gives the arrays back.
 * Most tests take the default DlsTestFile, change a field or a line, and compare what comes back
 * or the text of DlsFileRefusal. The file stores g(2)-1 or g(2) while memory may hold g(1), so a
 * caller has to convert before writing.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/dls_data_set.h"
#include "data/dls_file.h"
#include "data_set_fixture.h"
#include "numerics/arrays.h"
#include "state/solution_params.h"
#include "tests/support/dls_text.h"

namespace {

using platform::headless::Event;

// Owns the arrays of the latest read, so a test can call Read repeatedly without freeing anything
// itself.
class DlsFileTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        bAlwaysLoadG2 = 0;
        // With 1 the writer takes lag times as plain seconds instead of log10, so the tests start
        // from 0.
        bDlsLinearLagTimes = 0;
        SolutionParams = SolutionParamsRecord{};
    }
    void TearDown() override {
        // The arrays are released here because the last Read of a test leaves them allocated.
        Free();
        bAlwaysLoadG2 = 0;
        DataSetTest::TearDown();
    }

    // Reads the text as a file; the arrays stay with the test until Free.
    int Read(const std::string& text, std::uint8_t keepG2 = 0) {
        // Frees the previous arrays and sets the pointers to null, so that after a refused read a
        // null pointer proves that nothing was allocated.
        Free();
        const std::string path = Path("read.dlsdat");
        // Binary mode keeps line ends and control bytes as the test wrote them. The unnamed stream
        // closes at the end of this statement, so the text is on disk before the reader opens the
        // file.
        std::ofstream(path, std::ios::binary) << text;
        return ReadDlsFile(path.c_str(), &header, &n, &lags, &values, keepG2);
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The bounds must be those of the allocation, so n is set to 0 only after both calls. Before
    // the first read this runs with null pointers.
    void Free() {
        free_vector(lags, 1, n);
        free_vector(values, 1, n);
        lags = values = nullptr;
        n = 0;
    }

    DlsHeader header;
    int n = 0;
    // log10 of the lag time in seconds, first row at index 1.
    float* lags = nullptr;
    // Either g(1) or g(2)-1, as header.bFieldAcf tells.
    float* values = nullptr;
};

TEST_F(DlsFileTest, ReaderKeepsEveryRowAndItsConstants) {
    DlsTestFile file;
    file.temperature = 20.9;
    file.time = 125.5;
    ASSERT_EQ(Read(file.Text()), 1);
    // The reader sets this global itself; LoadDlsData has no part in this test.
    EXPECT_EQ(bDlsData, 1);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(header.nPoints, 3);
    EXPECT_NEAR(lags[1], -6.0f, 1e-5);
    EXPECT_NEAR(lags[3], -4.0f, 1e-5);
    // g(1) = sqrt(g(2)-1).
    EXPECT_NEAR(values[1], std::sqrt(0.9f), 1e-5);
    EXPECT_NEAR(values[3], std::sqrt(0.1f), 1e-5);
    EXPECT_EQ(header.bFieldAcf, 1);
    // The fraction is cut off, not rounded: 20.9 becomes 20.
    EXPECT_EQ(header.fTemperature, 20.0f);  // whole degrees
    EXPECT_DOUBLE_EQ(header.dTime, 125.5);  // with its fraction
    EXPECT_FLOAT_EQ(header.fCountRate, 1000.0f);
    EXPECT_FLOAT_EQ(header.fRefractiveIndex, 1.333f);
    EXPECT_FLOAT_EQ(header.fViscosity, 0.01002f);
    EXPECT_FLOAT_EQ(header.fAngle, 90.0f);
    EXPECT_FLOAT_EQ(header.fWavelength, 6.328e-7f);
    EXPECT_STREQ(header.szDescription, "test measurement");
}

TEST_F(DlsFileTest, ReaderTable) {
    const struct {
        const char* name;
        DlsTestFile file;
        std::uint8_t keepG2;
        int points;
        float first;  // first value in memory
        std::uint8_t fieldAcf;
    } cases[] = {
        {"C rows hold g(2)",
         [] {
             // Rows under the letter C hold g(2), so the reader takes off 1: 1.8 becomes 0.8, and
             // keepG2 leaves it at that.
             DlsTestFile f;
             f.letter = 'C';
             f.rows = {{1e-6, 1.8}, {1e-5, 1.5}, {1e-4, 1.1}};
             return f;
         }(),
         1, 3, 0.8f, 0},
        {"C rows as g(1)",
         [] {
             // The same rows without keepG2 also go through the square root: 1.8 - 1 = 0.8, then
             // about 0.894.
             DlsTestFile f;
             f.letter = 'C';
             f.rows = {{1e-6, 1.8}, {1e-5, 1.5}, {1e-4, 1.1}};
             return f;
         }(),
         0, 3, std::sqrt(0.8f), 1},
        {"negative value",
         [] {
             // Noise can push g(2)-1 below 0. The root is taken of the size and the sign put back:
             // -0.04 gives -0.2, not NaN.
             DlsTestFile f;
             f.rows = {{1e-6, -0.04}};
             return f;
         }(),
         0, 1, -0.2f, 1},
        {"kept g(2)-1", DlsTestFile{}, 1, 3, 0.9f, 0},
        {"lag times of 0 or less dropped",
         [] {
             // A lag time of 0 or less has no logarithm. The two such rows come first, so the
             // reader has to skip them and go on: two of four rows stay, and the first value is
             // from the 0.9 row.
             DlsTestFile f;
             f.rows = {{0, 0.99}, {-1e-6, 0.95}, {1e-6, 0.9}, {1e-5, 0.5}};
             return f;
         }(),
         0, 2, std::sqrt(0.9f), 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Read(c.file.Text(), c.keepG2), 1) << c.name;
        EXPECT_EQ(n, c.points) << c.name;
        EXPECT_NEAR(values[1], c.first, 1e-5) << c.name;
        EXPECT_EQ(header.bFieldAcf, c.fieldAcf) << c.name;
    }
}

TEST_F(DlsFileTest, ConversionsAreSignedAndGoBack) {
    DlsTestFile file;
    file.rows = {{1e-6, -0.04}, {1e-5, 0.0}, {1e-4, 0.25}};
    ASSERT_EQ(Read(file.Text()), 1);
    EXPECT_NEAR(values[1], -0.2f, 1e-6);
    EXPECT_EQ(values[2], 0.0f);
    EXPECT_NEAR(values[3], 0.5f, 1e-6);
    // Already g(1): refused, nothing changes.
    EXPECT_FALSE(FieldAcfFromIntensityAcf(n, values, &header));
    EXPECT_NEAR(values[1], -0.2f, 1e-6);
    // Squares with the sign kept, so -0.2 goes back to -0.04, and clears the flag.
    EXPECT_TRUE(IntensityAcfFromFieldAcf(n, values, &header));
    EXPECT_NEAR(values[1], -0.04f, 1e-7);
    EXPECT_NEAR(values[3], 0.25f, 1e-7);
    EXPECT_EQ(header.bFieldAcf, 0);
    // Refused for the same reason in the other direction: squaring again would turn 0.25 into
    // 0.0625.
    EXPECT_FALSE(IntensityAcfFromFieldAcf(n, values, &header));
    EXPECT_NEAR(values[1], -0.04f, 1e-7);
}

TEST_F(DlsFileTest, DescriptionAndLongFirstLine) {
    DlsTestFile file;
    file.description = "lysozyme 2mg/ml, 25 C: run #3 - repeat [old]";
    ASSERT_EQ(Read(file.Text()), 1);
    // The description ends before the first '-' or '['. Comma, colon, slash and '#' pass, and the
    // blank before the dash stays.
    EXPECT_STREQ(header.szDescription, "lysozyme 2mg/ml, 25 C: run #3 ");
    file.description = "sample[1]";
    ASSERT_EQ(Read(file.Text()), 1);
    EXPECT_STREQ(header.szDescription, "sample");
    // A first line of 150 characters: 99 kept, the parameter line still read.
    file.description = std::string(150, 'x');
    ASSERT_EQ(Read(file.Text()), 1);
    EXPECT_EQ(std::string(header.szDescription), std::string(99, 'x'));
    // The 51 characters that do not fit must be skipped up to the line end; left in the stream,
    // they would be taken for the parameter line.
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(header.fAngle, 90.0f);
}

TEST_F(DlsFileTest, RefusedInputsAllocateNothing) {
    DlsTestFile other;
    other.letter = 'B';
    DlsTestFile noRows;
    noRows.rows.clear();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"another letter", other.Text()},
                 {"empty file", ""},
                 {"one line", "description only\n"},
                 {"no rows", noRows.Text()}};
    for (const auto& c : cases) {
        // Read frees the arrays first, so the null pointers and the count of 0 below come from the
        // refused read.
        bDlsData = 0;
        EXPECT_EQ(Read(c.text), 0) << c.name;
        EXPECT_EQ(lags, nullptr) << c.name;
        EXPECT_EQ(values, nullptr) << c.name;
        EXPECT_EQ(n, 0) << c.name;
    }
    // Only a recognised parameter line says the data are light scattering.
    bDlsData = 0;
    EXPECT_EQ(Read(other.Text()), 0);
    EXPECT_EQ(bDlsData, 0);

    const std::string path = Path("ok.dlsdat");
    // A readable file, so each 0 in the first five calls can come only from the null argument.
    DlsTestFile().Write(path);
    EXPECT_EQ(ReadDlsFile(nullptr, &header, &n, &lags, &values, 0), 0);
    EXPECT_EQ(ReadDlsFile(path.c_str(), nullptr, &n, &lags, &values, 0), 0);
    EXPECT_EQ(ReadDlsFile(path.c_str(), &header, nullptr, &lags, &values, 0), 0);
    EXPECT_EQ(ReadDlsFile(path.c_str(), &header, &n, nullptr, &values, 0), 0);
    EXPECT_EQ(ReadDlsFile(path.c_str(), &header, &n, &lags, nullptr, 0), 0);
    EXPECT_EQ(ReadDlsFile(Path("missing.dlsdat").c_str(), &header, &n, &lags, &values, 0), 0);
    // None of the refused calls may have left an array behind in the fixture.
    EXPECT_EQ(lags, nullptr);
}

// A number that cannot be a measurement refuses the file, and the refusal
// names the line and the value as written.
TEST_F(DlsFileTest, NumbersThatCannotBeAMeasurementRefuseTheFile) {
    const struct {
        const char* name;
        DlsTestFile file;
        const char* refusal;
    } cases[] = {
        {"below absolute zero",
         [] {
             // Temperatures are in degrees Celsius, so -300 is below the -273.15 limit.
             DlsTestFile f;
             f.temperature = -300;
             return f;
         }(),
         "line 2: -300.000000 is not a temperature above absolute zero (-273.15 deg C)"},
        {"negative viscosity",
         [] {
             DlsTestFile f;
             f.viscosity = -0.01;
             return f;
         }(),
         "line 2: -0.010000 is not a viscosity of 0 or more"},
        {"angle beyond 180",
         [] {
             DlsTestFile f;
             f.angle = 270;
             return f;
         }(),
         "line 2: 270.000000 is not an angle of 0 to 180 degrees"},
        {"infinite count rate",
         [] {
             DlsTestFile f;
             f.countRate = INFINITY;
             return f;
         }(),
         "line 2: inf is not a finite number"},
        {"value not a number",
         [] {
             DlsTestFile f;
             f.rows[1].second = NAN;
             return f;
         }(),
         "line 4: nan is not a finite number"},
        {"lag beyond double",
         [] {
             DlsTestFile f;
             f.rows[2].first = INFINITY;
             return f;
         }(),
         "line 5: inf is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.file.Text()), 0);
        EXPECT_EQ(DlsFileRefusal(), c.refusal);
        EXPECT_EQ(lags, nullptr);
    }
    // A word that is not wholly a number refuses the file, never read as its
    // digits: junk after a row's value or a constant.
    const auto withLine = [](int line, const std::string& text) {
        std::string file = DlsTestFile().Text();
        std::size_t start = 0;
        for (int k = 1; k < line; ++k) {
            start = file.find('\n', start) + 1;
        }
        return file.replace(start, file.find('\n', start) - start, text);
    };
    // The refusal quotes the word with each control byte as '?': the bytes 01, 07 and 1b become
    // three of them, while the printable "[2J5" after them stays. Control codes from a file thus
    // do not reach the message box.
    const struct {
        std::string text, refusal;
    } junk[] = {
        {withLine(4, "1e-05 1\x01\x07\x1b[2J5"), "line 4: 1???[2J5 is not a number"},
        {withLine(4, "1e-05cm 0.5"), "line 4: 1e-05cm is not a number"},
        {withLine(2, "A 20 0 1000 1.33 0.01 90x 6.3e-07"), "line 2: 90x is not a number"},
    };
    for (const auto& c : junk) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(Read(c.text), 0);
        EXPECT_EQ(DlsFileRefusal(), c.refusal);
        EXPECT_EQ(lags, nullptr);
    }
    // A successful read has to clear the text of the earlier refusal, or a caller would report an
    // error that is over.
    ASSERT_EQ(Read(DlsTestFile().Text()), 1);
    EXPECT_EQ(DlsFileRefusal(), "");
}

TEST_F(DlsFileTest, RowsEndAtALineBeginningWithZeroAndCrLfReads) {
    std::string text = DlsTestFile().Text();
    // The same text with CR LF line ends; the extra '\r' must neither spoil the last number of a
    // line nor add a row.
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    ASSERT_EQ(Read(crlf), 1);
    EXPECT_EQ(n, 3);
    // The line "0" ends the rows, so the well-formed row after it does not count and n stays 3.
    ASSERT_EQ(Read(text + "0\n   1.00000e-03  5.00000e-02 \n"), 1);
    EXPECT_EQ(n, 3);
    // The last row without a line end is a row too.
    text.pop_back();
    ASSERT_EQ(Read(text), 1);
    EXPECT_EQ(n, 3);
}

TEST_F(DlsFileTest, WriterRowsAndWarningAboveOne) {
    // Element 0 is padding, since the writer counts from 1.
    float x[] = {0, -6.0f, -5.0f};
    float y[] = {0, 1.2f, 0.5f};
    const std::string path = Path("w.dlsdat");
    // A value above 1 suggests g(2) instead of g(2)-1. The writer warns with a box but still
    // writes the file and returns true.
    ASSERT_TRUE(WriteDlsFile(path.c_str(), 2, x, y, "written", 21.5f, 300, 1234.567f, 1.333f,
                             0.01002f, 90.0f, 6.328e-7f, 0));
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "written");
    std::getline(file, line);
    EXPECT_EQ(line, "A 21.500000 300 1234.57 1.333000 0.010020 90.000000 6.328000e-07");
    std::getline(file, line);
    // The lag time is turned back from log10 into seconds: -6 becomes 1e-06.
    EXPECT_EQ(line, "   1.00000e-06  1.20000e+00 ");
    std::getline(file, line);
    EXPECT_EQ(line, "   1.00000e-05  5.00000e-01 ");
    const auto boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "please check DLSDAT format - should be g(2)-1");

    // Linear lag times are written as they are.
    bDlsLinearLagTimes = 1;
    float seconds[] = {0, 2e-7f};
    float value[] = {0, 0.5f};
    ASSERT_TRUE(WriteDlsFile(path.c_str(), 1, seconds, value, "", 20, 0, 1, 1.333f, 0.01f, 90,
                             6.328e-7f, 0));
    // Cleared before the reading back, which is expected to give log10 again: 2e-7 s comes back as
    // about -6.7.
    bDlsLinearLagTimes = 0;
    ASSERT_EQ(Read(ReadText(path)), 1);
    EXPECT_NEAR(lags[1], std::log10(2e-7f), 1e-5);
}

TEST_F(DlsFileTest, NonFiniteNumbersWriteNothing) {
    // The number in memory is finite; it overflows only when the writer raises 10 to it, so the
    // check has to look at the result.
    float x[] = {0, -6.0f, 400.0f};  // 10^400 s is no number
    float y[] = {0, 0.5f, 0.2f};
    const std::string path = Path("inf.dlsdat");
    EXPECT_FALSE(WriteDlsFile(path.c_str(), 2, x, y, "", 20, 0, 1, 1.333f, 0.01f, 90, 6e-7f, 0));
    float z[] = {0, -6.0f, -5.0f};
    float nan[] = {0, 0.5f, std::nanf("")};
    EXPECT_FALSE(WriteDlsFile(path.c_str(), 2, z, nan, "", 20, 0, 1, 1.333f, 0.01f, 90, 6e-7f, 0));
    EXPECT_FALSE(
        WriteDlsFile(path.c_str(), 2, z, y, "", INFINITY, 0, 1, 1.333f, 0.01f, 90, 6e-7f, 0));
    DlsHeader header;
    // Finite, but refused as a time, so a test for infinity alone would not do.
    header.dTime = 1e30;
    EXPECT_FALSE(WriteDlsFileFromHeader(path.c_str(), 2, z, y, nullptr, header));
    // None of the four refusals may leave a file behind, not even an empty or partial one.
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(DlsFileTest, WrittenFileReadsBackWithEveryRow) {
    DlsTestFile file;
    file.rows.clear();
    for (int k = 0; k < 50; ++k) {
        file.rows.push_back({1e-6 * std::pow(1.2, k), 0.9 * std::exp(-0.1 * k)});
    }
    file.time = 77;
    ASSERT_EQ(Read(file.Text()), 1);
    // A copy, because each later Read overwrites the header of the fixture.
    const DlsHeader first = header;
    const int points = n;
    const std::string path = Path("again.dlsdat");
    // Save and load three times: nothing shrinks.
    for (int round = 0; round < 3; ++round) {
        // One more than n, because the elements run from 1 to n and slot 0 is unused.
        std::vector<float> g2(n + 1);
        std::copy(values + 1, values + n + 1, g2.begin() + 1);
        // The file has to hold g(2)-1, so a copy of the g(1) values is squared first. Without
        // this, each round would take another root and the values would creep towards 1. The call
        // also clears bFieldAcf in the header, which the next Read fills anew.
        IntensityAcfFromFieldAcf(n, g2.data(), &header);
        ASSERT_TRUE(WriteDlsFileFromHeader(path.c_str(), n, lags, g2.data(), nullptr, header));
        // Read frees lags and values, so they must already be written at this point.
        ASSERT_EQ(Read(ReadText(path)), 1);
    }
    EXPECT_EQ(n, points);
    EXPECT_STREQ(header.szDescription, first.szDescription);
    EXPECT_EQ(header.dTime, 77.0);
    EXPECT_FLOAT_EQ(header.fCountRate, first.fCountRate);
    EXPECT_FLOAT_EQ(header.fWavelength, first.fWavelength);
    // Row 50 has k = 49: the value is sqrt(0.9 * exp(-4.9)), about 0.082, after three round trips.
    EXPECT_NEAR(values[50], std::sqrt(0.9 * std::exp(-4.9)), 1e-5);
    EXPECT_NEAR(lags[50], std::log10(1e-6 * std::pow(1.2, 49)), 1e-5);
}

}  // namespace
