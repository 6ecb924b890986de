/*
 * Writes small scans into the fixture's folder and checks either the exact text of the file or
 * what the reader makes of it. One helper builds a header and another the 1-based arrays; the
 * writer gets both, and the file is then split into a description line, a header line and data
 * rows. The failure tests look at the boxes recorded by the headless session and at the absence of
 * a file. Further tests follow file times, which a header carries from the file it was read from
 * to the file it is written to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/scan_file_set.h"
#include "tests/data/scan_file_fixture.h"

namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

// The values have more digits than the file keeps, so the tests can tell how each is shortened:
// 45000.9 rpm and 3600.7 s must come out as 45000 and 3600, cut off rather than rounded up. Both
// time fields hold the same number, so it does not matter here which of them the writer takes.
ScanHeader makeHeader(char type, const char* description) {
    ScanHeader h;
    std::strncpy(h.szDescription, description, sizeof h.szDescription - 1);
    h.cType = type;
    h.iCell = 2;
    h.fTemperature = 20.04f;
    h.fRpm = 45000.9f;
    h.dTime = h.dRecordedTime = 3600.7;
    h.dW2t = 1.23456789e10;
    h.fWavelength = 280.5f;
    h.iReplicates = 2;
    return h;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Counts finished lines only: "a\nb" gives just "a", because the loop stops when no further line
// end is found. A size check on the result therefore also shows that the last row ends in a line
// end.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

// 1-based copies of the points for the writer.
struct Points {
    // Index 0 holds a zero that is not a point; the data start at index 1.
    std::vector<float> radius, signal, third;
    explicit Points(std::vector<float> r, std::vector<float> y, std::vector<float> t = {}) {
        radius.push_back(0);
        signal.push_back(0);
        third.push_back(0);
        radius.insert(radius.end(), r.begin(), r.end());
        signal.insert(signal.end(), y.begin(), y.end());
        third.insert(third.end(), t.begin(), t.end());
    }
    int n() const { return static_cast<int>(radius.size()) - 1; }
    // A size of 1 means that only the filler is there, so the writer gets a null pointer instead
    // of an array without points.
    const float* thirdOrNull() const { return third.size() > 1 ? third.data() : nullptr; }
};

TEST_F(ScanFileTest, HeaderLineIsWrittenInTheScanFormat) {
    struct Case {
        char type;
        const char* header;
    };
    // The wavelength 280.5 keeps three decimals for W and V but is written as 280 for R and P.
    // 1.23456789e10 is brought down to five significant digits, 1.2346e+10.
    const std::vector<Case> cases = {
        {'R', "R 2 20.0 45000 3600 1.2346e+10 280 2"},
        {'P', "P 2 20.0 45000 3600 1.2346e+10 280 2"},
        {'W', "W 2 20.0 45000 3600 1.2346e+10 280.500 2"},
        {'V', "V 2 20.0 45000 3600 1.2346e+10 280.500 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Points p({6.0f}, {0.5f}, {0.01f});
        const ScanHeader h = makeHeader(c.type, "desc");
        ASSERT_TRUE(WriteScanFile(path("h.ra1").c_str(), p.n(), p.radius.data(), p.signal.data(),
                                  p.thirdOrNull(), nullptr, 0, &h));
        const std::vector<std::string> written = lines(fileText("h.ra1"));
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[0], "desc");
        EXPECT_EQ(written[1], c.header);
    }
}

TEST_F(ScanFileTest, RowsAreWrittenInTheScanFormat) {
    struct Case {
        const char* name;
        char type;
        bool withThird;
        const char* row;
    };
    // The radius takes nine characters with four decimals, the signal thirteen and the third
    // column fourteen, and a blank closes the row. An R row without a third column is filled up
    // with a zero, whereas a P row has two values whatever the caller passes.
    const std::vector<Case> cases = {
        {"with third column", 'R', true, "   6.0000  5.00000e-01   1.00000e-02 "},
        {"R without third column", 'R', false, "   6.0000  5.00000e-01   0.00000e+00 "},
        {"P without third column", 'P', false, "   6.0000  5.00000e-01 "},
        // The reader reads two values per row of a P scan.
        {"P with third column", 'P', true, "   6.0000  5.00000e-01 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points p({6.0f}, {0.5f}, {0.01f});
        const ScanHeader h = makeHeader(c.type, "desc");
        ASSERT_TRUE(WriteScanFile(path("rows.ra1").c_str(), 1, p.radius.data(), p.signal.data(),
                                  c.withThird ? p.third.data() : nullptr, nullptr, 0, &h));
        const std::string text = fileText("rows.ra1");
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const std::vector<std::string> written = lines(text);
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[2], c.row);
    }
}

// The mark is put in front when the flag is set or the header's description already carries one,
// and it is not doubled when the text to be written has its own. A non-null comment takes the
// place of the description: header "[T OK] h", comment "comment" and flag 0 give "[T OK]comment".
TEST_F(ScanFileTest, TimeCheckedScansGetTheMark) {
    struct Case {
        const char* name;
        const char* headerDescription;
        const char* comment;
        std::uint8_t flag;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"unchecked stays as it is", "plain", nullptr, 0, "plain"},
        {"flag adds the mark", "plain", nullptr, 1, "[T OK]plain"},
        {"marked text keeps its mark", "[T OK] x", nullptr, 1, "[T OK] x"},
        {"correction mark counts", "[TIMESTAMP CORRECTED 1.01] x", nullptr, 1,
         "[TIMESTAMP CORRECTED 1.01] x"},
        {"marked header marks the comment", "[T OK] h", "comment", 0, "[T OK]comment"},
        {"comment replaces the description", "plain", "other", 0, "other"},
        {"text is never a format", "plain", "%s %n %d%%", 0, "%s %n %d%%"},
        {"a line end would break the file", "plain", "one\ntwo", 0, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points p({6.0f}, {0.5f});
        const ScanHeader h = makeHeader('R', c.headerDescription);
        ASSERT_TRUE(WriteScanFile(path("mark.ra1").c_str(), 1, p.radius.data(), p.signal.data(),
                                  nullptr, c.comment, c.flag, &h));
        const std::string text = fileText("mark.ra1");
        EXPECT_EQ(firstLine(text), c.line);
        EXPECT_EQ(lines(text).size(), 3u);
    }
}

TEST_F(ScanFileTest, TinyValuesAreWrittenAsZeroAndZeroedInTheCallersArrays) {
    Points p({6.0f, 1e-31f, 6.2f}, {0.5f, 0.6f, -5e-35f}, {1e-35f, 0.1f, 0.1f});
    const ScanHeader h = makeHeader('R', "desc");
    ASSERT_TRUE(WriteScanFile(path("tiny.ra1").c_str(), p.n(), p.radius.data(), p.signal.data(),
                              p.third.data(), nullptr, 0, &h));
    // With the filler at index 0, radius[2] is the 1e-31 given above and signal[3] the -5e-35.
    EXPECT_EQ(p.radius[2], 0.0f);
    EXPECT_EQ(p.signal[3], 0.0f);
    // Negative zero compares equal to 0.0f, so the check before this one would accept it, but it
    // would be printed with a minus sign.
    EXPECT_FALSE(std::signbit(p.signal[3]));
    EXPECT_EQ(p.radius[1], 6.0f);
    const std::vector<std::string> written = lines(fileText("tiny.ra1"));
    ASSERT_EQ(written.size(), 5u);
    // Point k stands at index k + 1, after the description and header lines, so index 3 is the
    // second point.
    EXPECT_EQ(written[3], "   0.0000  6.00000e-01   1.00000e-01 ");
    EXPECT_EQ(written[4], "   6.2000  0.00000e+00   1.00000e-01 ");
}

// The failure is said in a box (it once went to the standard output only),
// with the system's reason on a line of its own.
TEST_F(ScanFileTest, UnwritableFileIsReportedInABoxAndReturnsFalse) {
    Points p({6.0f}, {0.5f});
    const ScanHeader h = makeHeader('R', "desc");
    const std::string missing = path("no such folder/scan.ra1");
    EXPECT_FALSE(WriteScanFile(missing.c_str(), 1, p.radius.data(), p.signal.data(), nullptr,
                               nullptr, 0, &h));
    const auto boxes = session_.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "\n\aAttention: could not open " + missing + "\nNo such file or directory");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ScanFileTest, MissingArgumentsWriteNothing) {
    Points p({6.0f}, {0.5f});
    const ScanHeader h = makeHeader('R', "desc");
    EXPECT_FALSE(
        WriteScanFile(nullptr, 1, p.radius.data(), p.signal.data(), nullptr, nullptr, 0, &h));
    EXPECT_FALSE(WriteScanFile(path("a.ra1").c_str(), 1, p.radius.data(), p.signal.data(), nullptr,
                               nullptr, 0, nullptr));
    EXPECT_FALSE(
        WriteScanFile(path("a.ra1").c_str(), 1, nullptr, p.signal.data(), nullptr, nullptr, 0, &h));
    EXPECT_FALSE(std::filesystem::exists(path("a.ra1")));
}

// A header whose type letter the reader does not know (a light-scattering
// record's header holds none: a NUL byte) is refused in one box that says
// why, by the file writers and by the text of a set, and no file is written:
// it could not be loaded again.
TEST_F(ScanFileTest, AScanWithoutAKnownTypeLetterIsNotWritten) {
    Points p({6.0f, 6.1f}, {0.5f, 0.6f});
    // The 'r' shows that case matters, and the digit '0' that it is kept apart from the NUL byte.
    for (const char type : {'\0', 'A', 'r', '0'}) {
        SCOPED_TRACE(static_cast<int>(type));
        session_.clearTranscript();
        const ScanHeader h = makeHeader(type, "no type");
        const std::string file = path("typeless.ra1");
        EXPECT_FALSE(WriteScanFile(file.c_str(), p.n(), p.radius.data(), p.signal.data(), nullptr,
                                   nullptr, 0, &h));
        EXPECT_FALSE(WriteRadialScan(file.c_str(), p.n(), p.radius.data(), p.signal.data(), nullptr,
                                     "no type", 0, 0, 0, 0, 0, type, 1, 20, 0, 0, 0, 0, 1));
        EXPECT_FALSE(std::filesystem::exists(file));
        const auto boxes = session_.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 2u);
        for (const auto& box : boxes) {
            EXPECT_EQ(box.text, "could not write " + file +
                                    ": the scan has no type letter (R, W, I, V, P or F), and a "
                                    "file without one could not be loaded again");
        }
        EXPECT_EQ(ScanFileText(p.n(), p.radius.data(), p.signal.data(), nullptr, nullptr, 0, h),
                  "");
        session_.clearTranscript();
        // The set has a check of its own: an empty text, which is what ScanFileText gave for the
        // refused scan, is turned down even for a name that was reserved.
        ScanFileSet set("SAVE");
        ASSERT_TRUE(set.Reserve({file}, {0}));
        EXPECT_FALSE(set.Write(file, ""));
        EXPECT_TRUE(session_.shownBox("there is no scan to write"));
    }
    // Looked at again after the loop, when the sets have been destroyed, so a file written on
    // destruction would be found as well.
    EXPECT_FALSE(std::filesystem::exists(path("typeless.ra1")));
}

// Writing then reading gives the same scan, within the printed precision.
TEST_F(ScanFileTest, EveryTypeSurvivesAWriteAndARead) {
    struct Case {
        char type;
        bool withThird;
    };
    const std::vector<Case> cases = {{'R', true}, {'W', true},  {'I', true},
                                     {'V', true}, {'P', false}, {'F', true}};
    const std::vector<float> radius = {6.01234f, 6.05f, 6.1f, 6.15f, 6.2f};
    const std::vector<float> signal = {0.1234567f, 0.2f, 0.3f, 0.31f, -0.02f};
    const std::vector<float> third = {0.011f, 0.012f, 0.013f, 0.014f, 0.015f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Points p(radius, signal, c.withThird ? third : std::vector<float>{});
        ScanHeader h = makeHeader(c.type, "round trip cell_2");
        const std::string name = std::string("trip.") + c.type;
        ASSERT_TRUE(WriteScanFile(path(name).c_str(), p.n(), p.radius.data(), p.signal.data(),
                                  p.thirdOrNull(), nullptr, 0, &h));
        const ReadResult scan = read(name);
        ASSERT_EQ(scan.ok, 1);
        const bool wavelength = c.type == 'W' || c.type == 'V';
        EXPECT_EQ(scan.header.cType, c.type);
        EXPECT_STREQ(scan.header.szDescription, "round trip cell_2");
        EXPECT_EQ(scan.header.iCell, 2);
        EXPECT_NEAR(scan.header.fTemperature, 20.04f, 0.05f);
        EXPECT_EQ(scan.header.fRpm, 45000.0f);
        EXPECT_EQ(scan.header.dRecordedTime, 3600.0);
        EXPECT_NEAR(scan.header.dW2t, 1.23456789e10, 1.23456789e10 * 5e-5);
        EXPECT_EQ(scan.header.fWavelength, wavelength ? 280.5f : 280.0f);
        EXPECT_EQ(scan.header.iReplicates, 2);
        // An F scan comes back as time-checked although no mark was asked for and its description
        // has none.
        EXPECT_EQ(scan.header.bTimeChecked, c.type == 'F' ? 1 : 0);
        EXPECT_EQ(scan.n, 5);
        // Pointwise also demands equal lengths. What is read has no filler in front, so it
        // compares directly with the 0-based list.
        EXPECT_THAT(scan.radius, Pointwise(FloatNear(5e-5f), radius));
        EXPECT_THAT(scan.signal, Pointwise(FloatNear(5e-6f), signal));
        if (c.withThird) {
            EXPECT_THAT(scan.third, Pointwise(FloatNear(1e-7f), third));
        }
    }
}

// A time in 100 ns units since 1601 from stat's time of a file.
FileTime fileTimeOf(const timespec& t) {
    // Between 1601 and 1970 lie 11644473600 s, and a second has 10^7 units of 100 ns. A quarter of
    // a second, 250000000 ns, adds 2500000 units; a rest under 100 ns is dropped.
    return (static_cast<FileTime>(t.tv_sec) + 11644473600ull) * 10000000ull + t.tv_nsec / 100;
}

TEST_F(ScanFileTest, RewrittenFileKeepsTheSourceFileTimes) {
    Points p({6.0f, 6.1f}, {0.5f, 0.6f}, {0.01f, 0.01f});
    const ScanHeader original = makeHeader('R', "source");
    ASSERT_TRUE(WriteScanFile(path("source.ra1").c_str(), p.n(), p.radius.data(), p.signal.data(),
                              p.third.data(), nullptr, 0, &original));
    // 2017-07-14 02:40:00.5 UTC accessed, 2020-09-13 12:26:40.25 UTC written.
    const FileTime accessed = (1500000000ull + 11644473600ull) * 10000000ull + 5000000ull;
    const FileTime written = (1600000000ull + 11644473600ull) * 10000000ull + 2500000ull;
    // Has to come before the read, because the header takes the times the file has at that moment.
    ASSERT_TRUE(platform::setFileTimes(path("source.ra1"), {0, accessed, written}));

    const ReadResult source = read("source.ra1");
    ASSERT_EQ(source.ok, 1);
    ASSERT_EQ(source.header.bFileTimesValid, 1);
    EXPECT_EQ(source.header.ftLastWrite, written);

    Points copy(source.radius, source.signal, source.third);
    ASSERT_TRUE(WriteScanFile(path("copy.ra1").c_str(), copy.n(), copy.radius.data(),
                              copy.signal.data(), copy.third.data(), "copy", 0, &source.header));
    struct stat info {};
    ASSERT_EQ(::stat(path("copy.ra1").c_str(), &info), 0);
    // Writing the rows sets the modification time to the present, so the old time has to be put
    // back after the contents are out.
    EXPECT_EQ(fileTimeOf(info.st_mtim), written);
    // Compared with the time the reader recorded and not with the one set above, since reading a
    // file can itself move its access time.
    EXPECT_EQ(fileTimeOf(info.st_atim), source.header.ftLastAccess);
}

TEST_F(ScanFileTest, FileTimesAreLeftAloneWhenNotValid) {
    Points p({6.0f}, {0.5f});
    ScanHeader h = makeHeader('R', "desc");
    // A time is present but marked as not valid. It lies in September 2020, so a file written now
    // cannot have it by chance.
    h.ftLastWrite = (1600000000ull + 11644473600ull) * 10000000ull;
    h.bFileTimesValid = 0;
    ASSERT_TRUE(WriteScanFile(path("fresh.ra1").c_str(), 1, p.radius.data(), p.signal.data(),
                              nullptr, nullptr, 0, &h));
    struct stat info {};
    ASSERT_EQ(::stat(path("fresh.ra1").c_str(), &info), 0);
    EXPECT_NE(fileTimeOf(info.st_mtim), h.ftLastWrite);
}

TEST_F(ScanFileTest, RadialWriterWritesWhatItIsGiven) {
    Points p({6.0f}, {0.5f});
    // The header values come as separate arguments here: 19.96 is rounded to 20.0, and the 1 after
    // the text asks for the mark.
    ASSERT_TRUE(WriteRadialScan(path("direct.ra1").c_str(), 1, p.radius.data(), p.signal.data(),
                                nullptr, "corrected", 1, 0, 0, 0, 0, 'R', 4, 19.96f, 60000, 1234,
                                5.5e9f, 230, 1));
    const std::vector<std::string> written = lines(fileText("direct.ra1"));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "[T OK]corrected");
    EXPECT_EQ(written[1], "R 4 20.0 60000 1234 5.5000e+09 230 1");
}

}  // namespace
