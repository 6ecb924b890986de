#include "platform/shown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, DropsControlCharactersButKeepsLinesTabsAndLetters) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"\n\aAttention: could not open /tmp/x.dat", "\nAttention: could not open /tmp/x.dat"},
        {"a\tb\r\nc", "a\tb\nc"},
        {std::string("nul\0here", 8), "nulhere"},
        {"\x1b[1mbold\x7f", "[1mbold"},
        {"s\xc2\xb2 and \xce\xbcm", "s\xc2\xb2 and \xce\xbcm"},  // UTF-8 letters stay whole
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::shownText(c.text), c.shown);
    }
}

// A box shows its message from its first words: the empty lines before them
// (and the bell among them) are not shown; an indented first line keeps its
// indent, and the lines after the first words stay as they are.
TEST(ShownText, ABoxBeginsWithItsFirstWords) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"\n\aAttention: could not open /tmp/x.dat", "Attention: could not open /tmp/x.dat"},
        {"\r\n \n\tno folder\n\nsecond", "\tno folder\n\nsecond"},
        {"\aparsing error of x", "parsing error of x"},
        {"plain", "plain"},
        {"\n\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::shownBoxText(c.text), c.shown) << c.text;
    }
}

}  // namespace
