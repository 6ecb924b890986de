// The curve, vector and matrix readers refuse a file that holds a number that
// cannot be a measurement: the box names the file, the line and the value,
// and what was loaded before stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "file_box_fixture.h"
#include "numerics/arrays.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/matrix_file.h"
#include "numerics/refused_value.h"

namespace {

// A reader run on a file: true when it took the file. The earlier state it
// must keep is checked by the reader itself.
struct Reader {
    const char* what;
    std::function<bool(const std::string& path)> read;
};

std::vector<Reader> Readers() {
    return {
        {"vector into an empty vector",
         [](const std::string& path) {
             CVector v;
             const bool read = v.Read(path.c_str());
             EXPECT_TRUE(read || v.Count() == 0);
             return read;
         }},
        {"vector into its elements",
         [](const std::string& path) {
             CVector v(3);
             v.Data()[0] = v.Data()[1] = v.Data()[2] = 7;
             const bool read = v.Read(path.c_str());
             if (!read) {
                 EXPECT_EQ(std::vector<float>(v.Data(), v.Data() + 3), std::vector<float>(3, 7.0f));
             }
             return read;
         }},
        {"curve",
         [](const std::string& path) {
             CVector x(1), y(1);
             x.Data()[0] = 5;
             y.Data()[0] = 6;
             CCurve curve(&x, &y);
             const bool read = curve.Read(path.c_str(), 1, 2);
             if (!read) {
                 EXPECT_EQ(curve.Count(), 1u);
                 EXPECT_EQ(curve.X()->Data()[0], 5);
             }
             return read;
         }},
        {"matrix",
         [](const std::string& path) {
             int rows = -1;
             float** m = ReadMatrixFile(path.c_str(), 2, &rows);
             if (m) {
                 free_matrix(m, 1, rows, 1, 2);
             }
             return m != nullptr;
         }},
    };
}

using RefusedValues = FileBoxTest;

TEST_F(RefusedValues, EveryReaderRefusesAValueThatIsNotFiniteNamingTheLine) {
    for (const Reader& reader : Readers()) {
        for (const char* value : {"nan", "inf", "-inf", "1e308", "-1e39"}) {
            SCOPED_TRACE(std::string(reader.what) + " / " + value);
            session.clearTranscript();
            WriteText("values.txt", "1 2\n3 4\n" + std::string(value) + " " + value + "\n");
            EXPECT_FALSE(reader.read(Path("values.txt")));
            const auto boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            // The value as the file holds it: 1e308 is no "inf".
            EXPECT_NE(boxes[0].text.find(Path("values.txt") + ", line 3: " + value +
                                         " is not a finite number"),
                      std::string::npos)
                << boxes[0].text;
        }
    }
}

// A value of megabytes (a file that is not what it claims) is shown cut to a
// line: the box stays a box of a line.
TEST_F(RefusedValues, AHugeValueIsShownCutToALine) {
    const std::string huge = std::string(1 << 20, '9');
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.what);
        session.clearTranscript();
        WriteText("values.txt", "1 2\n" + huge + "e9999 2\n");
        EXPECT_FALSE(reader.read(Path("values.txt")));
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_LT(boxes[0].text.size(), 300u);
        EXPECT_NE(boxes[0].text.find(", line 2: " + std::string(80, '9') +
                                     "\u2026 is not a finite number"),
                  std::string::npos)
            << boxes[0].text.substr(0, 300);
    }
}

// A value is shown cut at 80 bytes, and every byte that is not printable
// ASCII as "?": the control characters and raw bytes of a file that is not
// text would garble the box (a byte of 0x80 and above is no character alone).
TEST(ShownValue, CutsAtEightyBytesAndShowsEveryByteThatIsNotPrintableAsQuestionMark) {
    EXPECT_EQ(ShownValue("1e300"), "1e300");
    EXPECT_EQ(ShownValue(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(ShownValue(std::string(81, 'a')), std::string(80, 'a') + "\u2026");
    EXPECT_EQ(ShownValue(std::string(79, 'a') + "\u00e9b"), std::string(79, 'a') + "?\u2026");
    EXPECT_EQ(ShownValue("a\tb\x7f"), "a?b?");
    EXPECT_EQ(ShownValue("1\x01\x07\x1b[2J5"), "1???[2J5");
    EXPECT_EQ(ShownValue("0.5\x80\xff\xc3\xa9"), "0.5????");
}

// A field with junk after its number (a file broken by control characters, a
// unit glued to the value) is refused, never read as its leading digits.
TEST_F(RefusedValues, EveryReaderRefusesAFieldThatIsNotWhollyANumber) {
    for (const Reader& reader : Readers()) {
        for (const auto& [value, shown] :
             {std::pair<std::string, std::string>{"1\x01\x07\x1b[2J5", "1???[2J5"},
              {"0.5cm", "0.5cm"},
              {"2\x80\xff", "2??"},
              {"-", "-"}}) {
            SCOPED_TRACE(std::string(reader.what) + " / " + shown);
            session.clearTranscript();
            WriteText("values.txt", "1 2\n3 4\n" + value + " " + value + "\n");
            EXPECT_FALSE(reader.read(Path("values.txt")));
            const auto boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(
                boxes[0].text.find(Path("values.txt") + ", line 3: " + shown + " is not a number"),
                std::string::npos)
                << boxes[0].text;
        }
    }
}

// A folder opens as a file on this system but cannot be read: the box names
// it and the system's reason, and nothing is taken from it.
TEST_F(RefusedValues, EveryReaderRefusesAFolderNamingItAndTheReason) {
    std::filesystem::create_directory(Path("folder.txt"));
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.what);
        session.clearTranscript();
        EXPECT_FALSE(reader.read(Path("folder.txt")));
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("could not read " + Path("folder.txt") + ": Is a directory"),
                  std::string::npos)
            << boxes[0].text;
    }
}

TEST(ReadFieldNumber, IsANumberOnlyWhenTheWholeFieldIsOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* field;
        bool isNumber, finite, isWord;
        double value;
    } cases[] = {
        {"0.51", true, true, false, 0.51},    {" \t+.5\r\n", true, true, false, 0.5},
        {"-1.5e3", true, true, false, -1500}, {"7", true, true, false, 7},
        {"1e-400", true, true, false, 0},     {"3.4e38", true, true, false, 3.4e38},
        {"1e308", true, false, false, 1e308}, {"1e400", true, false, false, inf},
        {"-1e400", true, false, false, -inf}, {"nan", true, false, false, std::nan("")},
        {"-inf", true, false, false, -inf},   {"1\x01\x07\x1b[2J5", false, false, false, 0},
        {"0.5cm", false, false, false, 0},    {"1,5", false, false, false, 0},
        {"0x10", false, false, false, 0},     {"1 2", false, false, false, 0},
        {"+-1", false, false, false, 0},      {"+", false, false, false, 0},
        {"", false, false, false, 0},         {"\xff", false, false, false, 0},
        {"abc", false, false, true, 0},       {"Start", false, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShownValue(c.field));
        const FieldNumber number = ReadFieldNumber(c.field);
        EXPECT_EQ(number.isNumber, c.isNumber);
        EXPECT_EQ(number.finite, c.finite);
        EXPECT_EQ(number.isWord, c.isWord);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(number.value));
        } else {
            EXPECT_EQ(number.value, c.value);
        }
        EXPECT_EQ(number.why(), !c.isNumber ? kNotANumber
                                : !c.finite ? kNotFinite
                                            : std::string_view{});
    }
}

TEST(FirstWord, IsTheLinesFirstWordWithoutTheWhiteSpaceAroundIt) {
    EXPECT_EQ(FirstWord("  4.5 cm\r"), "4.5");
    EXPECT_EQ(FirstWord("0.01 (FitLeftLim)"), "0.01");
    EXPECT_EQ(FirstWord("1\x01\x07 5"), "1\x01\x07");
    EXPECT_EQ(FirstWord(" \t\r"), "");
}

TEST_F(RefusedValues, FiniteValuesAreReadAsBefore) {
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.what);
        session.clearTranscript();
        WriteText("values.txt", "1 2\n-1 4e30\n1e-50 0\n");
        EXPECT_TRUE(reader.read(Path("values.txt")));
        EXPECT_TRUE(Boxes().empty());
    }
}

}  // namespace
