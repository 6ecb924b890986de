// Mouse and keyboard tests of the main window's plots under the headless back
// end: three loaded sigmoid scans painted into a 1400 x 1000 client area, the
// marker lines set inside the plotted range, and helpers that post mouse and
// key messages to the queue and dispatch them as the message loop would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/window_buttons.h"
#include "numerics/mouse_sliding.h"
#include "plot/data_plot_zoom.h"
#include "state/buffer_sed_params.h"
#include "state/run_state.h"
#include "tests/app/window_messages.h"
#include "tests/app/window_paint_fixture.h"

namespace plot_mouse_test {

using platform::Message;
using platform::Msg;

class PlotMouseTest : public window_paint_test::WindowPaintTest {
  protected:
    void SetUp() override {
        WindowPaintTest::SetUp();
        bMouseSlidingOff = 1;
        bMouseBouncing = 1;
        BufferSedParams = BufferSedParamsRecord{};
        bAbortComputation = 0;
        LoadThreeScans();
        PlaceMarkerLinesApart();
        ASSERT_TRUE(Paint());
        bDataChanged = 0;
        session.clearTranscript();
    }
    void TearDown() override {
        DeleteAllWindowButtons();
        ResetPlotMouseState();
        window->bRunInProgress = window->bFitInProgress = 0;
        bAbortComputation = 0;
        bMouseSlidingOff = 1;
        bMouseBouncing = 1;
        BufferSedParams = BufferSedParamsRecord{};
        WindowPaintTest::TearDown();
    }

    void Post(Msg kind, int x, int y, unsigned flags = 0) {
        windowmessages::PostMouse(session, *window, kind, x, y, flags);
    }
    void Press(int x, int y) { Post(Msg::LButtonDown, x, y, platform::ModLButton); }
    void Release(int x, int y) { Post(Msg::LButtonUp, x, y); }
    void Move(int x, int y, unsigned flags = 0) { Post(Msg::MouseMove, x, y, flags); }
    void Drag(int from, int to, int y = 300) {
        Press(from, y);
        Move(to, y, platform::ModLButton);
        Release(to, y);
    }
    // A message of the kind carrying only its code (a key, a command, a
    // character), posted and dispatched.
    void Send(Msg kind, int code) { windowmessages::PostCode(session, *window, kind, code); }
    void Key(int code) { Send(Msg::KeyDown, code); }
    void Command(int id) { Send(Msg::Command, id); }
    void Char(int code) { Send(Msg::Char, code); }
    // Window pixel x of a radius in the data plot.
    int X(float value) { return ScreenX(value, {1400, 1000}); }
    float ValueAt(int x) { return WindowToPlotX(*CurrentPlots.pDataPlot, x, 1400.0f); }
    // Presses the middle of an on-screen button (logical units are pixels in
    // a client area of 1400 x 1000).
    void PressButton(const CScreenButton& button) {
        windowmessages::PressButton(session, *window, button);
    }
};

}  // namespace plot_mouse_test
