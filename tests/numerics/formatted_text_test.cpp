// Formatted text holds every character the format and values make, however
// long, and the values as printf writes them.
#include "numerics/formatted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormattedText, WritesTheValuesAsPrintfDoes) {
    EXPECT_EQ(FormattedText("s = %.2f S, c = %d%%", 4.256, 12), "s = 4.26 S, c = 12%");
    EXPECT_EQ(FormattedText("%s", ""), "");
}

TEST(FormattedText, KeepsATextLongerThanAnyLineBuffer) {
    const std::string folder(5000, 'd');
    const std::string text = FormattedText("saved in %s/%s", folder.c_str(), "ranges.txt");
    EXPECT_EQ(text.size(), 5000u + 1 + 10 + 9);
    EXPECT_EQ(text, "saved in " + folder + "/ranges.txt");
}

}  // namespace
