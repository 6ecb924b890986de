// The M* display's clipboard copies (918-920) of one scan's columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "mstar_fixture.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Reads the session's transcript back after a copy command. Copies picks out the clipboard writes,
// Rows turns one written table into numbers to compare with the display's arrays, and Sequence
// keeps the order of writes and boxes. The tests clear the transcript after Enter, so that only
// the events of the copy command remain.
class MstarCopies : public MstarFixture {
  protected:
    std::vector<Event> Copies() const { return session.events(Event::Kind::ClipboardText); }
    // The lines of a copied table as (x, y) pairs, checking the layout
    // "x\ty\n" of every line.
    static std::vector<std::pair<float, float>> Rows(const std::string& text) {
        std::vector<std::pair<float, float>> rows;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t tab = line.find('\t');
            // A failed EXPECT does not stop the loop. Without a tab, npos + 1 wraps to 0, so the
            // reads below still start inside the line.
            EXPECT_NE(tab, std::string::npos) << line;
            EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << line;
            // strtof stops at the tab, so the first call yields x alone and the second starts just
            // behind the tab.
            rows.emplace_back(std::strtof(line.c_str(), nullptr),
                              std::strtof(line.c_str() + tab + 1, nullptr));
        }
        // getline gives the same last line with or without a final newline, so the ending is
        // checked on the text itself, which must not be empty.
        EXPECT_EQ(text.back(), '\n');
        return rows;
    }
    // The boxes and clipboard writes in their order: "copy" or the box text.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> order;
        for (const Event& e : session.transcript()) {
            if (e.kind == Event::Kind::ClipboardText) {
                order.push_back("copy");
            } else if (e.kind == Event::Kind::Box) {
                order.push_back(e.text);
            }
        }
        return order;
    }
};

TEST_F(MstarCopies, OneScanAsksNothingAndPlacesEachPairBeforeItsMessage) {
    LoadEq({EqProfile{}});
    Enter();
    session.clearTranscript();
    Command(919);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_EQ(Sequence(),
              (std::vector<std::string>{
                  "copy", "r vs M*(r) is in clipboard - paste before continuing", "copy",
                  "extrapolation of r vs M*(r) is in clipboard - paste before "
                  "continuing"}));
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "COPY M* DATA");
    }
    const auto copies = Copies();
    const auto mstar = Rows(copies[0].text);
    const int f = piMstarFirst[1];
    const int l = piMstarLast[1];
    // The copy stops one point before piMstarLast: with f = 10 and l = 20, points 10 to 19 give 10
    // rows.
    ASSERT_EQ(static_cast<int>(mstar.size()), l - f);
    EXPECT_FLOAT_EQ(mstar.front().first, ppMstarRadius[1][f]);
    EXPECT_NEAR(mstar.back().second, ppMstar[1][l - 1], 1e-4 * ppMstar[1][l - 1]);
    EXPECT_EQ(Rows(copies[1].text).size(), 100u);

    session.clearTranscript();
    Command(918);
    EXPECT_EQ(Sequence(),
              (std::vector<std::string>{
                  "copy", "r^2 vs ln(c) is in clipboard - paste before continuing", "copy",
                  "r^2 vs smoothed ln(c) is in clipboard - paste before continuing", "copy",
                  "r^2 vs linear fit of ln(c) is in clipboard - paste before continuing"}));
    const auto lnc = Copies();
    EXPECT_EQ(static_cast<int>(Rows(lnc[0].text).size()), l - f);
    // The smoothed ln c leaves out the smoothing width at both ends.
    EXPECT_EQ(static_cast<int>(Rows(lnc[1].text).size()), l - f - 2 * iLncSmoothWidth);
    // The fixture sets the width to 20, so this table has 40 rows fewer than the plain ln(c) one
    // and starts at point f + 20.
    EXPECT_FLOAT_EQ(Rows(lnc[1].text).front().first, ppRSquared[1][f + iLncSmoothWidth]);
    for (const Event& e : session.events(Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "COPY LNC DATA");
    }
}

TEST_F(MstarCopies, TwoScansAskWhichAndAnAnswerOutsideIsAskedAgain) {
    LoadEq({EqProfile{}, EqProfile{}});
    Enter();
    session.clearTranscript();
    // Two replies are queued: 3 lies outside the two loaded scans and brings a second prompt,
    // which the cancel then ends without a copy.
    session.enter("3").cancel();
    Command(919);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "which data set?");
    EXPECT_EQ(prompts[0].caption, "COPY M* DATA");
    EXPECT_EQ(prompts[0].initial, "1");
    // The second prompt starts from the rejected entry, not from the default 1.
    EXPECT_EQ(prompts[1].initial, "3");
    EXPECT_TRUE(Copies().empty());
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "the data set must be finite, at least 1 and at most 2");

    session.clearTranscript();
    session.enter("2");
    Command(919);
    ASSERT_EQ(Copies().size(), 2u);
    EXPECT_NEAR(Rows(Copies()[0].text).front().second, ppMstar[2][piMstarFirst[2]], 1e-3);
}

// Against the total signal the copy asks whether to subtract the baseline
// from the signal column; against the radius it does not ask.
TEST_F(MstarCopies, MwappCopyOffersTheBaselineSubtraction) {
    EqProfile profile;
    profile.baseline = 0.02;
    LoadEq({profile});
    // The same value that the profile added to every point of the written signal.
    Baseline.fValue = 0.02f;
    Enter();
    // Both smoothings shorten the curve at each end, here by 20 + 10 = 30 points. With a window
    // from 1 to 101, first is 31 and last is 70, which makes 40 rows.
    const int w = iLncSmoothWidth + iMwSmoothWidth;
    const int first = piMstarFirst[1] + w;
    const int last = piMstarLast[1] - w - 1;
    for (const platform::Answer answer : {IdYes, IdNo}) {
        session.clearTranscript();
        session.answer(answer, "for c vs Mapp(c), subtract baseline?");
        Command(920);
        const auto boxes = session.events(Event::Kind::Box);
        // The question is itself a Box event, so it comes first and the clipboard message second.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].caption, "COPY MW DATA");
        EXPECT_EQ(boxes[1].text, "c vs Mapp(c) is in clipboard - paste before continuing");
        const auto rows = Rows(Copies().at(0).text);
        ASSERT_EQ(static_cast<int>(rows.size()), last - first + 1);
        // Only the signal column depends on the answer; the mass column is compared with the same
        // array value both times.
        const float subtracted = answer == IdYes ? 0.02f : 0.0f;
        EXPECT_NEAR(rows.front().first, ppMstarSignal[1][first] - subtracted, 1e-5);
        EXPECT_NEAR(rows.front().second, ppMwappDcDr[1][first], 1e-3);
    }
    // No answer is queued here. A question would add its text to Sequence and break the exact
    // match below.
    bMwappVsSignal = 0;
    session.clearTranscript();
    Command(920);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{
                              "copy", "r vs Mapp(r) is in clipboard - paste before continuing"}));
}

// Without the M* display each copy says so in one line and copies nothing.
TEST_F(MstarCopies, WithoutTheDisplayEachSaysSoAndCopiesNothing) {
    LoadEq({EqProfile{}});
    // LoadEq alone does not open the display. The commands run in ascending order, so boxes 0 to 2
    // belong to 918 to 920.
    for (int id : {918, 919, 920}) {
        Command(id);
    }
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 3u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Copy Ln(c) Data");
    EXPECT_EQ(boxes[1].caption, "Copy M* Data");
    EXPECT_EQ(boxes[2].caption, "Copy Mavg Data");
    for (const Event& box : boxes) {
        EXPECT_EQ(box.text,
                  "the M* transformation is not shown: choose transform equilibrium data and "
                  "calculate M* first");
    }
    EXPECT_TRUE(Copies().empty());
}

}  // namespace
