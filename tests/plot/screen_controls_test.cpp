// The painted screen button and the progress line as recorded by the scripted
// window: hits and toggling, labels, markers, the saved background, the
// mapping of the button's picture, and the line that only grows, also when
// eight threads advance it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "plot/progress_line.h"
#include "plot/screen_button.h"
#include "plot_test_support.h"

using platform::Point;
using platform::Rect;
using platform::op::DrawBitmap;
using platform::op::Ellipse;
using platform::op::FillRect;
using platform::op::SetPen;
using platform::op::TextOut;

namespace {

// Drives the screen button and the progress line against a scripted window and compares the
// drawing operations they leave behind. A button is given its type and rectangle, then rendered
// into a metafile that the tests read directly; Show, DrawMarker and the background calls draw
// into the window instead, and the fixture collects that drawing. Collecting also empties the
// window's list, so tests call it first to drop earlier output and then once more for the step
// they check. The progress tests turn the operations into coloured rows, and the last one does so
// for a canvas shared by eight threads.
constexpr platform::Rgb kRed = platform::rgb(255, 0, 0);
constexpr platform::Rgb kWhite = platform::rgb(255, 255, 255);
constexpr platform::Rgb kTrack = platform::rgb(200, 200, 200);

class ScreenControls : public ::testing::Test {
  protected:
    platform::headless::HeadlessWindow& window() { return session_.window(); }

    // Everything drawn straight into the window since the last call.
    std::vector<platform::DrawOp> TakeDrawn() {
        std::vector<platform::DrawOp> ops;
        // The window holds its direct drawing as several recordings; they are joined in order, so
        // a pen set in one still applies to lines in the next when the result is read.
        for (const auto& drawing : window().directDrawing()) {
            ops.insert(ops.end(), drawing->ops().begin(), drawing->ops().end());
        }
        window().clearDirectDrawing();
        return ops;
    }

    // Keeps one kind of operation but removes all of them from the window. A test that needs two
    // kinds from the same step has to call TakeDrawn once and filter the result twice.
    template <class Op>
    std::vector<Op> Taken() {
        return OpsOf<Op>(platform::Metafile(TakeDrawn(), {}));
    }

    platform::headless::Session session_;
};

// --- the screen button -------------------------------------------------------

CScreenButton Button(int type) {
    CScreenButton button;
    button.iType = type;
    // The order is top, left, bottom, right, so this is x 140..280 and y 100..200, while the Rect
    // values expected below are left, top, right, bottom.
    button.SetRect(100, 140, 200, 280);
    button.Render();
    return button;
}

// The face is the first rectangle filled. The fallback value keeps a picture without any fill from
// reading the front of an empty vector, and lets the comparison fail instead.
platform::Rgb FaceColor(const platform::Metafile& picture) {
    const auto fills = OpsOf<FillRect>(picture);
    return fills.empty() ? 0xffffffffu : fills.front().color;
}

TEST_F(ScreenControls, AToggleHitTwiceIsOffAgainAndRecordedEachTime) {
    CScreenButton button = Button(CScreenButton::ToggleButton);
    const auto first = button.hMetafile;
    ASSERT_TRUE(button.HitTest(150, 150));
    EXPECT_EQ(button.bOn, 1);
    const auto second = button.hMetafile;
    // Comparing the handles, not the contents, shows that the hit made a new recording.
    EXPECT_NE(second, first);
    EXPECT_EQ(FaceColor(*second), button.crFaceOn);
    EXPECT_EQ(OpsOf<TextOut>(*second).front().text, "ON STATE");

    ASSERT_TRUE(button.HitTest(150, 150));
    EXPECT_EQ(button.bOn, 0);
    EXPECT_NE(button.hMetafile, second);
    EXPECT_EQ(FaceColor(*button.hMetafile), button.crFace);
    EXPECT_EQ(OpsOf<TextOut>(*button.hMetafile).front().text, "ScreenButton");
}

TEST_F(ScreenControls, APushButtonOnlyReportsItsHits) {
    CScreenButton button = Button(CScreenButton::PushButton);
    const auto picture = button.hMetafile;
    for (int hit = 0; hit < 3; ++hit) {
        EXPECT_TRUE(button.HitTest(150, 150));
    }
    EXPECT_EQ(button.bOn, 0);
    EXPECT_EQ(button.hMetafile, picture) << "nothing to record again";
}

// The rectangle spans x 140..280 and y 100..200 of the logical space: window
// x 100..200 once stretched by 1.4.
TEST_F(ScreenControls, HitsIncludeTheEdgesWithXStretched) {
    struct Case {
        float x, y;
        bool hit;
    };
    // x is multiplied by 1.4 before the comparison: 100 becomes 140 and 200 becomes 280, both on
    // an edge and so hits, while 99.9 becomes 139.86 and misses. The last two cases fail if the
    // stretch is lost or reversed: 140 becomes 196, inside, and 210 becomes 294, outside, although
    // 210 itself lies between 140 and 280.
    const Case cases[] = {
        {100.0f, 150.0f, true},  {200.0f, 150.0f, true},  {150.0f, 100.0f, true},
        {150.0f, 200.0f, true},  {99.9f, 150.0f, false},  {200.1f, 150.0f, false},
        {150.0f, 99.9f, false},  {150.0f, 200.1f, false}, {140.0f, 150.0f, true},
        {210.0f, 150.0f, false},
    };
    for (const bool swapped : {false, true}) {
        CScreenButton button = Button(CScreenButton::PushButton);
        if (swapped) {
            // Top and bottom, and left and right, change places; the same points must still hit.
            button.SetRect(200, 280, 100, 140);
        }
        for (const Case& c : cases) {
            EXPECT_EQ(button.HitTest(c.x, c.y), c.hit)
                << "x " << c.x << ", y " << c.y << (swapped ? ", bounds swapped" : "");
        }
    }
}

TEST_F(ScreenControls, LabelsAreCutToTheCapacityAndEndAtTheirTerminator) {
    CScreenButton button;
    const std::string longText(2000, 'a');
    button.SetTexts(longText.c_str(), 2000, "on", 2);
    EXPECT_EQ(button.szText.size(), 999u);
    EXPECT_EQ(button.szOnText, "on");

    // A length larger than a short text reads nothing past its end.
    const char shortText[] = "fit";
    // The literal carries a terminator in its middle, so the label has to stop there, although the
    // length given runs past the whole literal.
    button.SetTexts(shortText, 500, "range\0garbage", 40);
    EXPECT_EQ(button.szText, "fit");
    EXPECT_EQ(button.szOnText, "range");

    button.SetTexts("abcdef", 3, nullptr, 10);
    EXPECT_EQ(button.szText, "abc");
    EXPECT_EQ(button.szOnText, "range") << "a null text leaves its label";
}

TEST_F(ScreenControls, FaceFollowsTheStyle) {
    struct Case {
        bool outlined, on;
        platform::Rgb face;
        std::size_t polylines;
    };
    const CScreenButton defaults;
    // An outlined button has a white face whether on or off, with two polylines around it; only a
    // plain one shows its state by the face colour.
    const Case cases[] = {
        {false, false, defaults.crFace, 0},
        {false, true, defaults.crFaceOn, 0},
        {true, false, kWhite, 2},
        {true, true, kWhite, 2},
    };
    for (const Case& c : cases) {
        CScreenButton button = Button(CScreenButton::ToggleButton);
        button.bOutlined = c.outlined;
        button.bOn = c.on;
        // The fields were set directly after Button had rendered, so the picture is out of date
        // until it is recorded again.
        ASSERT_TRUE(button.Render());
        EXPECT_EQ(FaceColor(*button.hMetafile), c.face);
        EXPECT_EQ(OpsOf<platform::op::Polyline>(*button.hMetafile).size(), c.polylines);
        // For bounds of 140, 100, 280, 200 the fill starts one unit further right and ends one
        // unit lower.
        EXPECT_EQ(OpsOf<FillRect>(*button.hMetafile).front().r, (Rect{141, 100, 280, 201}));
    }
}

TEST_F(ScreenControls, LabelSitsOnTheBottomOrRaisedOnItsBaseline) {
    struct Case {
        bool baseline, raised;
        int y;
        unsigned align;
    };
    // The label stands 1 above the bottom edge, 200 - 1 = 199, or 3 above it when raised, 200 - 3
    // = 197. Raised text is aligned on its baseline even when bBaselineText is off.
    const Case cases[] = {
        {false, false, 199, platform::AlignCenter | platform::AlignBottom},
        {true, false, 199, platform::AlignCenter | platform::AlignBaseline},
        {false, true, 197, platform::AlignCenter | platform::AlignBaseline},
    };
    for (const Case& c : cases) {
        CScreenButton button = Button(CScreenButton::PushButton);
        button.bBaselineText = c.baseline;
        button.bRaisedText = c.raised;
        button.SetBoldText();
        button.Render();
        const auto texts = OpsOf<TextOut>(*button.hMetafile);
        ASSERT_EQ(texts.size(), 1u);
        // 210 is the middle of 140..280, which the centred alignment needs as its anchor.
        EXPECT_EQ(texts[0].p, (Point{210, c.y}));
        EXPECT_EQ(texts[0].clip, (Rect{140, 100, 280, 200}));
        EXPECT_EQ(OpsOf<platform::op::SetTextAlign>(*button.hMetafile).back().align, c.align);
        EXPECT_EQ(OpsOf<platform::op::SetFont>(*button.hMetafile).back().font.weight, 900);
    }
}

TEST_F(ScreenControls, ShowMapsTheRecordedSpaceOntoTheClientArea) {
    // Half of the 1400 x 1000 logical space in both directions, so each recorded coordinate is
    // halved.
    window().setClientSize({700, 500});
    CScreenButton button;
    // Left and bottom are one less than the face wanted, because the fill is shifted by one on
    // those two sides.
    button.SetRect(100, 139, 199, 280);  // face 140..280 x 100..200
    button.Render();
    TakeDrawn();
    button.Show(window());
    const auto fills = Taken<FillRect>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].r, (Rect{70, 50, 140, 100})) << "half of 140..280 x 100..200";
}

TEST_F(ScreenControls, ARadiusOfZeroOnlyErasesTheMarker) {
    CScreenButton button;
    button.DrawMarker(window(), 50, 60, 4, kRed, platform::rgb(0, 0, 255));
    const auto rings = Taken<Ellipse>();
    // Three rings around (50, 60) with radii 4, 3 and 2.
    const std::vector<Rect> expected = {{46, 56, 54, 64}, {47, 57, 53, 63}, {48, 58, 52, 62}};
    ASSERT_EQ(rings.size(), 3u);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        EXPECT_EQ(rings[i].r, expected[i]);
    }

    button.DrawMarker(window(), 80, 90, 0, kRed, kRed);
    // Both the ellipses and the pens of this one call are needed, so the drawing is taken once.
    // The first marker's operations went with Taken above, so a red pen found here could only come
    // from the second call.
    const std::vector<platform::DrawOp> erased = TakeDrawn();
    const platform::Metafile drawn(erased, {});
    const auto ellipses = OpsOf<Ellipse>(drawn);
    // Three ellipses cover the old rings and the fourth is the old centre point, drawn last in its
    // own blue. Nothing is drawn at (80, 90).
    ASSERT_EQ(ellipses.size(), 4u);
    EXPECT_EQ(ellipses[0].r, (Rect{46, 56, 54, 64})) << "the old ring painted white";
    EXPECT_EQ(ellipses[3].r, (Rect{50, 60, 51, 61})) << "the old point again";
    const auto pens = OpsOf<SetPen>(drawn);
    EXPECT_TRUE(std::none_of(pens.begin(), pens.end(), [](const SetPen& p) {
        return p.pen.color == kRed;
    })) << "no new marker";
    EXPECT_EQ(pens.back().pen.color, platform::rgb(0, 0, 255));
    EXPECT_EQ(button.iMarkerRadius, 0);
}

TEST_F(ScreenControls, TheSavedBackgroundIsTheRectangleWidened) {
    struct Case {
        platform::Size client;
        Rect pixels;
    };
    // Logical x 140..280, y 100..200.
    const Case cases[] = {
        {{1400, 1000}, {138, 99, 283, 203}},
        {{700, 500}, {68, 49, 143, 103}},
    };
    for (const Case& c : cases) {
        window().setClientSize(c.client);
        CScreenButton button = Button(CScreenButton::PushButton);
        button.SaveBackground(window());
        EXPECT_EQ(button.rcBackground, c.pixels);
        EXPECT_EQ(button.hBackground.width, c.pixels.width());
        EXPECT_EQ(button.hBackground.height, c.pixels.height());
        EXPECT_TRUE(button.bBackgroundSaved);

        // Drops whatever was drawn so far, so that the single bitmap counted below is the one put
        // back.
        TakeDrawn();
        button.RestoreBackground(window());
        const auto put = Taken<DrawBitmap>();
        ASSERT_EQ(put.size(), 1u);
        EXPECT_EQ(put[0].dest, c.pixels);
    }
}

TEST_F(ScreenControls, AHiddenButtonNeitherShowsNorHits) {
    CScreenButton button = Button(CScreenButton::ToggleButton);
    button.bHidden = 1;
    TakeDrawn();
    button.Show(window());
    button.DrawMarker(window(), 10, 10, 4, kRed, kRed);
    EXPECT_TRUE(TakeDrawn().empty());
    // This point lies inside the button, so only the hidden flag can refuse it, and the refusal
    // must also leave the toggle as it was.
    EXPECT_FALSE(button.HitTest(150, 150));
    EXPECT_EQ(button.bOn, 0);

    button.bHidden = 0;
    EXPECT_TRUE(button.HitTest(150, 150));
    button.Show(window());
    EXPECT_FALSE(TakeDrawn().empty());
}

// --- the progress line ---------------------------------------------------------

// The rows drawn by each pen: (colour, right end) per line.
struct Row {
    platform::Rgb color;
    Point from, to;
};
// Replays the operations as a canvas would: the pen colour and the current position carry over
// from one operation to the next, and each line yields a row and moves the position to its end.
std::vector<Row> Rows(const std::vector<platform::DrawOp>& ops) {
    std::vector<Row> rows;
    platform::Rgb color = 0;
    Point at;
    for (const platform::DrawOp& op : ops) {
        if (const auto* pen = std::get_if<SetPen>(&op)) {
            color = pen->pen.color;
        } else if (const auto* move = std::get_if<platform::op::MoveTo>(&op)) {
            at = move->p;
        } else if (const auto* line = std::get_if<platform::op::LineTo>(&op)) {
            rows.push_back({color, at, line->p});
            at = line->p;
        }
    }
    return rows;
}

TEST_F(ScreenControls, NothingShowsAfterPlaceUntilAValueAboveZero) {
    CProgressLine line;
    line.Place(window(), 10, 10);
    EXPECT_TRUE(Rows(TakeDrawn()).empty());
    line.Advance(0.0f, window());
    EXPECT_TRUE(Rows(TakeDrawn()).empty());

    line.Advance(0.5f, window());
    const std::vector<Row> rows = Rows(TakeDrawn());
    // Four rows of track over the full 100 pixels come first, then four red rows over them up to
    // the value: 10 + 0.5 * 100 = 60.
    ASSERT_EQ(rows.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        // The rows are drawn in this order, with the one above the starting row last.
        const int y = std::vector<int>{10, 11, 12, 9}[i];
        EXPECT_EQ(rows[i].color, kTrack);
        EXPECT_EQ(rows[i].from, (Point{10, y}));
        EXPECT_EQ(rows[i].to, (Point{110, y}));
        EXPECT_EQ(rows[i + 4].color, kRed);
        EXPECT_EQ(rows[i + 4].to, (Point{60, y})) << "50 of the 100 pixels";
    }
}

TEST_F(ScreenControls, TheLineDrawsOnlyLargerValues) {
    struct Case {
        float value;
        bool draws;
    };
    // The order matters, since one line runs through all cases and remembers its largest value:
    // the second 0.3 and the 0.2 after it draw nothing, while 0.31 draws again.
    const Case cases[] = {{0.3f, true}, {0.3f, false}, {0.2f, false}, {0.31f, true}, {1.0f, true}};
    CProgressLine line;
    line.Place(window(), 10, 10);
    TakeDrawn();
    for (const Case& c : cases) {
        line.Advance(c.value, window());
        EXPECT_EQ(!Rows(TakeDrawn()).empty(), c.draws) << c.value;
    }
    EXPECT_EQ(line.fValue, 1.0f);
}

TEST_F(ScreenControls, HidePutsTheSavedAreaBack) {
    CProgressLine line;
    line.Place(window(), 10, 10);
    EXPECT_EQ(line.hBackground.width, 103) << "columns 9 to 111";
    EXPECT_EQ(line.hBackground.height, 7) << "rows 7 to 13";
    line.Advance(0.7f, window());
    TakeDrawn();
    line.Hide(window());
    const auto put = Taken<DrawBitmap>();
    ASSERT_EQ(put.size(), 1u);
    // Right and bottom are exclusive here: columns 9 to 111 end at 112, and rows 7 to 13 end at
    // 14.
    EXPECT_EQ(put[0].dest, (Rect{9, 7, 112, 14}));
}

// Eight threads advance one line on one canvas: every drawing is whole (its
// eight rows together) and reaches further than the one before, and the line
// ends at the largest value given.
TEST_F(ScreenControls, EightThreadsAdvancingOneLineEndAtTheirLargestValue) {
    CProgressLine line;
    line.Place(window(), 10, 10);
    platform::MetafileRecorder dc({0, 0, 1400, 1000});
    constexpr int kThreads = 8;
    constexpr int kSteps = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while the workers
        // run; the line and the canvas are shared on purpose.
        workers.emplace_back([&line, &dc, t] {
            for (int k = 1; k <= kSteps; ++k) {
                // Across all threads k * 8 - t takes each whole number from 1 to 1600 once, so no
                // two calls give the same value and neighbouring values come from different
                // threads. The largest, 200 * 8 - 0 = 1600, gives exactly 1.
                line.AdvanceOnDC(static_cast<float>(k * kThreads - t) / (kSteps * kThreads), dc);
            }
        });
    }
    // The value and the recording are read only after every worker has ended.
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(line.fValue, 1.0f);

    const std::vector<Row> rows = Rows(dc.close()->ops());
    ASSERT_FALSE(rows.empty());
    // How many drawings there are depends on the timing, since a value that is already passed
    // draws nothing; only the grouping by eight is fixed.
    ASSERT_EQ(rows.size() % 8, 0u);
    int reached = 0;
    for (std::size_t d = 0; d < rows.size(); d += 8) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[d + i].color, kTrack);
            EXPECT_EQ(rows[d + 4 + i].color, kRed);
            EXPECT_EQ(rows[d + 4 + i].to.x, rows[d + 4].to.x) << "one drawing, one length";
        }
        // Equal ends are allowed because 1600 values share 100 pixels. A shorter one would mean
        // that comparing the value and drawing it had been separated, letting another thread in
        // between.
        EXPECT_GE(rows[d + 4].to.x, reached);
        reached = rows[d + 4].to.x;
    }
    EXPECT_EQ(reached, 110);
}

}  // namespace
