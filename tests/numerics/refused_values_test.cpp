// The curve, vector and matrix readers refuse a file that holds a number that
// cannot be a measurement: the box names the file, the line and the value,
// and what was loaded before stays as it was.
#include <gtest/gtest.h>

#include <functional>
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

TEST(ShownValue, CutsAtEightyBytesWithoutSplittingACharacter) {
    EXPECT_EQ(ShownValue("1e300"), "1e300");
    EXPECT_EQ(ShownValue(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(ShownValue(std::string(81, 'a')), std::string(80, 'a') + "\u2026");
    // A two-byte character across the cut goes whole to the part cut off.
    EXPECT_EQ(ShownValue(std::string(79, 'a') + "\u00e9b"), std::string(79, 'a') + "\u2026");
    EXPECT_EQ(ShownValue("a\tb\x7f"), "a?b?");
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
