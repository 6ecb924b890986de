// Pointer moves over the main window with 100 loaded scans of 1,000 points
// each and the scan-name read-out on: every move runs the hover test of the
// marker lines and looks for a scan point under the pointer in the data and
// the residual plot, showing, keeping or removing the name label. The moves
// sweep the data plot left to right at three heights (on the scans' plateau,
// through the boundaries and below them) and one row of the residual plot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/window/plot_mouse_state.h"
#include "bench/scan_series.h"
#include "bench/sigmoid_series_window.h"
#include "data/data_set.h"
#include "plot/main_plots.h"

namespace {

using PointerSetup = SigmoidSeriesWindow;

void BM_PointerMoveWithReadout(benchmark::State& state) {
    PointerSetup setup;
    if (nScans != kSeriesScans || !CurrentPlots.pDataPlot || setup.window->fPlotScale <= 0) {
        state.SkipWithError("the scans were not loaded and painted");
        return;
    }
    bMouseReadout = true;
    std::vector<platform::Message> moves;
    for (const int y : {90, 250, 440, 700}) {
        for (int x = 100; x <= 1360; x += 3) {
            platform::Message m;
            m.kind = platform::Msg::MouseMove;
            m.pt = {x, y};
            moves.push_back(m);
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        setup.window->onMessage(moves[next]);
        next = (next + 1) % moves.size();
        setup.session.window().clearDirectDrawing();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveWithReadout)->Unit(benchmark::kMicrosecond);

// The slowest move: near the right end of the data plot over no point, so
// that every scan is searched to its end in both plots.
void BM_PointerMoveMissingAtTheRightEnd(benchmark::State& state) {
    PointerSetup setup;
    if (nScans != kSeriesScans || !CurrentPlots.pDataPlot || setup.window->fPlotScale <= 0) {
        state.SkipWithError("the scans were not loaded and painted");
        return;
    }
    bMouseReadout = true;
    platform::Message m;
    m.kind = platform::Msg::MouseMove;
    int step = 0;
    for (auto _ : state) {
        m.pt = {1350 + (step++ & 1), 465};
        setup.window->onMessage(m);
    }
    if (iPickedPoint != 0) {
        state.SkipWithError("the pointer found a point");
    }
}
BENCHMARK(BM_PointerMoveMissingAtTheRightEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
