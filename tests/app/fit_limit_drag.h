// A fitting limit moved as a user moves it in the program's window:
// the window painted, the limit's line pressed in the data plot, dragged to
// the radius and released, and the move confirmed with its button.
#pragma once

#include <gtest/gtest.h>

#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "tests/app/window_messages.h"

namespace fitlimitdrag {

using windowmessages::PostMouse;

// The window's client area is as wide as the plots' logical width, so plot
// pixels are window pixels; y lies in the data plot's band.
inline void DragFitLimit(platform::headless::Session& session, TXLAWindow& window,
                         const float& limit, float to) {
    constexpr int kY = 300;
    ASSERT_TRUE(session.window().paint(window));
    ASSERT_TRUE(CurrentPlots.pDataPlot);
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    const int from = plot.PixelX(limit), at = plot.PixelX(to);
    PostMouse(session, window, platform::Msg::LButtonDown, from, kY, platform::ModLButton);
    PostMouse(session, window, platform::Msg::MouseMove, at, kY, platform::ModLButton);
    PostMouse(session, window, platform::Msg::LButtonUp, at, kY, 0);
    ASSERT_TRUE(pConfirmButton) << "no move of the limit offered";
    windowmessages::PressButton(session, window, *pConfirmButton);
    ASSERT_NEAR(limit, to, 0.002);
}

inline void DragRightFitLimit(platform::headless::Session& session, TXLAWindow& window, float to) {
    DragFitLimit(session, window, FitRightLim, to);
}
inline void DragLeftFitLimit(platform::headless::Session& session, TXLAWindow& window, float to) {
    DragFitLimit(session, window, FitLeftLim, to);
}

}  // namespace fitlimitdrag
