// What the mouse and keys do around the data display: over an auxiliary
// display a press only brings the data display back, Esc closes an EQ TEST,
// and the window's own redraw of the data plot draws straight into the
// window (not during a series).
#include <string>

#include "app/hooks/load_command_hooks.h"
#include "app/window/window_paint.h"
#include "state/serial_fit.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

class PlotWindowServicesTest : public PlotMouseTest {
  protected:
    void TearDown() override {
        bAuxiliaryPlotShown = false;
        bBatchMode = 0;
        LoadCommandHooks.endEqTestDisplay = nullptr;
        PlotMouseTest::TearDown();
    }
};

TEST_F(PlotWindowServicesTest, OverAnAuxiliaryDisplayAPressOnlyBringsTheDataBack) {
    bAuxiliaryPlotShown = true;
    struct Case {
        Msg kind;
        unsigned flags;
        bool repaints;
    };
    const Case cases[] = {
        {Msg::LButtonDown, platform::ModLButton, true},
        {Msg::RButtonDown, platform::ModRButton, true},
        {Msg::LButtonDblClk, platform::ModLButton | platform::ModCtrl, true},
        {Msg::RButtonDblClk, platform::ModRButton, true},
        {Msg::LButtonUp, 0, false},
        {Msg::RButtonUp, 0, false},
        {Msg::MouseMove, 0, false},
    };
    for (const Case& c : cases) {
        // Each press meets the display as the paints show it.
        bAuxiliaryPlotShown = true;
        const int invalidated = shown().invalidateCount();
        shown().clearDirectDrawing();
        // On the meniscus, inside the data plot's band.
        Post(c.kind, X(Meniscus.fValue), 300, c.flags);
        EXPECT_EQ(shown().invalidateCount() > invalidated, c.repaints) << int(c.kind);
        EXPECT_TRUE(shown().directDrawing().empty()) << int(c.kind);
        EXPECT_FALSE(bLineDragActive || bLineDecisionPending || window->bXorActive);
        EXPECT_FALSE(MarkerLines.bCursorMarkerOn);
    }
    EXPECT_EQ(nZoomLevel, 0);
    EXPECT_FALSE(shown().mouseCaptured());
}

TEST_F(PlotWindowServicesTest, EscClosesAnEqTestOnlyWhenNoLineDecisionWaits) {
    int closed = 0;
    LoadCommandHooks.endEqTestDisplay = [&](TXLAWindow* w) {
        EXPECT_EQ(w, window.get());
        ++closed;
    };
    // The first Esc cancels the dragged line and leaves the EQ TEST.
    Drag(X(Bottom.fValue), X(Bottom.fValue) - 20);
    ASSERT_TRUE(bLineDecisionPending);
    Char(27);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_EQ(closed, 0);
    Char(27);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown().cursor(), platform::Cursor::Arrow);
    // Other keys do not close it.
    Char('q');
    Char(13);
    EXPECT_EQ(closed, 1);
}

TEST_F(PlotWindowServicesTest, TheDataPlotIsRedrawnIntoTheWindowOutsideASeries) {
    const std::string meniscusPen = "pen " + std::to_string(MarkerLines.crMeniscus);
    const auto drewMeniscus = [&] {
        for (const std::string& line : window_paint_test::Describe(shown().directDrawing())) {
            if (line.rfind(meniscusPen, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    const int invalidated = shown().invalidateCount();
    shown().clearDirectDrawing();
    window->RedrawDataPlot();
    EXPECT_FALSE(shown().directDrawing().empty());
    EXPECT_TRUE(drewMeniscus());
    EXPECT_EQ(shown().invalidateCount(), invalidated);

    bBatchMode = 1;
    shown().clearDirectDrawing();
    window->RedrawDataPlot();
    EXPECT_TRUE(shown().directDrawing().empty());
    window->RequestRedraw();
    EXPECT_EQ(shown().invalidateCount(), invalidated);
}

}  // namespace
}  // namespace plot_mouse_test
