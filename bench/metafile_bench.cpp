// A recorded plot-like picture of a few thousand operations (curves as line
// segments and polylines, symbols, tick labels): recording it, replaying it
// into a mapped recorder the way a window paint does, and copying it whole
// the way the clipboard keeps a picture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace {

using platform::Point;
using platform::Rect;

constexpr Rect kExtent{0, 0, 1400, 1000};

// About 3,500 operations: 20 curves of 150 segments and one polyline of
// 200 points each, a symbol per 10 points, 40 labelled ticks.
std::shared_ptr<const platform::Metafile> RecordPicture() {
    platform::MetafileRecorder dc(kExtent);
    dc.setBrush(platform::Brush{0xffffff, true});
    for (int c = 0; c < 20; ++c) {
        dc.setPen(platform::Pen{static_cast<platform::Rgb>(0x100 * c), 0});
        dc.moveTo({100, 900 - 25 * c});
        for (int i = 0; i < 150; ++i) {
            dc.lineTo({100 + 8 * i, 900 - 25 * c - (i * i) % 40});
            if (i % 10 == 0) {
                dc.ellipse({96 + 8 * i, 896 - 25 * c, 104 + 8 * i, 904 - 25 * c});
            }
        }
        std::vector<Point> points;
        for (int i = 0; i < 200; ++i) {
            points.push_back({100 + 6 * i, 880 - 25 * c + (i % 13)});
        }
        dc.polyline(points);
    }
    dc.setFont(platform::Font{});
    for (int t = 0; t < 40; ++t) {
        const Rect clip{30 * t, 950, 30 * t + 60, 990};
        dc.textOut({30 * t + 30, 960}, "tick " + std::to_string(t), &clip);
    }
    return dc.close();
}

void BM_RecordPicture(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordPicture());
    }
    state.counters["ops"] = static_cast<double>(RecordPicture()->ops().size());
}
BENCHMARK(BM_RecordPicture)->Unit(benchmark::kMicrosecond);

// The picture replayed into a client area of 1000 x 700 pixels mapped onto
// the plot's logical extent, as the window paints its plots.
void BM_ReplayIntoMappedRecorder(benchmark::State& state) {
    const auto picture = RecordPicture();
    platform::Mapping mapping;
    mapping.mode = platform::MapMode::Anisotropic;
    mapping.windowExt = {kExtent.width(), kExtent.height()};
    mapping.viewportExt = {1000, 700};
    for (auto _ : state) {
        platform::MetafileRecorder client({0, 0, 1000, 700});
        client.setMapping(mapping);
        client.play(*picture, kExtent);
        benchmark::DoNotOptimize(client.close());
    }
}
BENCHMARK(BM_ReplayIntoMappedRecorder)->Unit(benchmark::kMicrosecond);

void BM_CopyPicture(benchmark::State& state) {
    const auto picture = RecordPicture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::make_shared<const platform::Metafile>(*picture));
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
