/*
 * Checks the text that CopyColumnsToClipboard puts on the clipboard: the x value first, then the
 * chosen columns, with tabs between cells and a newline after each row. Each case builds a
 * headless Session, makes the call and reads the recorded write back through ClipboardText. That
 * helper expects exactly one write, so each copy gets its own session. The arrays and the column
 * table are 1-based, and slot 0 is filler.
 */
#include "app/window/clipboard_columns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// The text of the only clipboard write of the session.
std::string ClipboardText(const Session& session) {
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
    // A fatal ASSERT cannot be used in a function that returns a value, so the test goes on after
    // a failure here, and the check for empty keeps back() off an empty vector.
    EXPECT_EQ(copies.size(), 1u);
    return copies.empty() ? std::string() : copies.back().text;
}

struct NumberCase {
    float value;
    const char* text;
};

// Numbers as a spreadsheet receives them: at most six significant digits,
// exponent notation below 1e-4 and from 1e6 on.
TEST(CopyColumnsToClipboard, WritesNumbersInTheStreamsGeneralFormat) {
    const NumberCase cases[] = {
        {2.5f, "2.5"},         {0.000012345f, "1.2345e-05"},
        {1e8f, "1e+08"},       {6.1234567f, "6.12346"},
        {0.0001f, "0.0001"},   {1500000.0f, "1.5e+06"},
        {-3.25f, "-3.25"},     {0.0f, "0"},
        {123456.0f, "123456"},
    };
    for (const NumberCase& c : cases) {
        Session session;
        const float x[] = {0.0f, c.value};
        const float y[] = {0.0f, 1.0f};
        const float* columns[] = {nullptr, y};
        // Row 1 alone is copied, with the value under test as x and a fixed 1 as its only column.
        CopyColumnsToClipboard(x, columns, 1, 1, 1);
        EXPECT_EQ(ClipboardText(session), std::string(c.text) + "\t1\n") << c.text;
    }
}

// Every cell is what printf's %g writes for the float: magnitudes from the
// smallest subnormal to the largest float, halfway digits, both signs and the
// values that are no numbers.
TEST(CopyColumnsToClipboard, WritesEveryFloatAsPrintfDoes) {
    std::vector<float> values = {1.4e-45f,
                                 1.17549435e-38f,
                                 3.40282347e+38f,
                                 9.999995e-05f,
                                 9.9999949e-05f,
                                 999999.5f,
                                 999999.44f,
                                 0.125f,
                                 2.5e-7f,
                                 1234567.0f,
                                 -0.0f,
                                 0.30000001f,
                                 7.2000003f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // Factors of 7.3 give 70 magnitudes, and each adds itself and its negative third, so the
    // digits and signs vary.
    for (float value = 1.0e-30f; value < 1.0e30f; value *= 7.3f) {
        values.push_back(value);
        values.push_back(-value / 3.0f);
    }
    for (const float value : values) {
        Session session;
        const float x[] = {0.0f, value};
        const float* columns[] = {nullptr, x};
        CopyColumnsToClipboard(x, columns, 1, 1, 1);
        char expected[64];
        // Widening to double is exact, so it changes no digit. At six digits 999999.5 becomes
        // 1e+06, while 999999.44 stays 999999.
        std::snprintf(expected, sizeof expected, "%g\t%g\n", static_cast<double>(value),
                      static_cast<double>(value));
        EXPECT_EQ(ClipboardText(session), expected) << value;
    }
}

// Rows first..last of the 1-based arrays; the columns follow the order table.
TEST(CopyColumnsToClipboard, WritesTheRangeWithColumnsInTheGivenOrder) {
    const float x[] = {0.0f, 6.9f, 7.0f, 7.1f, 7.2f};
    const float a[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    const float b[] = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f};
    const float c[] = {0.0f, 100.0f, 200.0f, 300.0f, 400.0f};
    const float* columns[] = {nullptr, a, b, c};
    {
        Session session;
        CopyColumnsToClipboard(x, columns, 2, 3, 3);
        EXPECT_EQ(ClipboardText(session), "7\t2\t20\t200\n7.1\t3\t30\t300\n");
    }
    {
        Session session;
        const int order[] = {0, 3, 1};
        // Row 4 with order[1] = 3 and order[2] = 1 takes c[4] = 400 before a[4] = 4; order[0] is
        // filler.
        CopyColumnsToClipboard(x, columns, 4, 4, 2, order);
        EXPECT_EQ(ClipboardText(session), "7.2\t400\t4\n");
    }
    {
        Session session;
        // With no columns, a row is x alone, with no tab after it.
        CopyColumnsToClipboard(x, columns, 1, 2, 0);
        EXPECT_EQ(ClipboardText(session), "6.9\n7\n");
    }
}

TEST(CopyColumnsToClipboard, AnEmptyRangeLeavesTheClipboardAlone) {
    Session session;
    const float x[] = {0.0f, 1.0f};
    const float* columns[] = {nullptr, x};
    // The first row, 2, lies past the last, 1. Not even an empty text may be written, since that
    // would replace what the user had copied.
    CopyColumnsToClipboard(x, columns, 2, 1, 1);
    EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty());
}

}  // namespace
