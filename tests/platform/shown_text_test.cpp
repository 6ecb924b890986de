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

}  // namespace
