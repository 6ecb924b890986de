// A data plot of 100 scans of 1,000 points each put on the clipboard through
// the Qt back end: the SVG of its drawn region and the bitmap of the same
// picture, offered together. Runs on the offscreen platform when no display
// is set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "platform/backend.h"
#include "platform/qt/qt_backend.h"
#include "platform/system.h"
#include "plot/scan_colors.h"
#include "plot/winplot.h"

namespace {

constexpr int kPictureScans = 100;
constexpr int kPicturePoints = 1000;

// Sigmoid boundaries moving outwards, one curve of symbols per scan, placed
// as the window's data plot.
struct ScanPlot {
    std::vector<std::vector<float>> x, y;
    std::vector<std::unique_ptr<CVector>> xv, yv;
    std::vector<std::unique_ptr<CCurve>> curves;
    CWINPlot plot;

    ScanPlot() : x(kPictureScans), y(kPictureScans) {
        plot.Place(50, 75, 475, 975);
        for (int s = 0; s < kPictureScans; ++s) {
            x[s].resize(kPicturePoints + 1);
            y[s].resize(kPicturePoints + 1);
            const float boundary = 6.0f + 0.008f * static_cast<float>(s);
            for (int k = 1; k <= kPicturePoints; ++k) {
                x[s][k] = 5.9f + 0.0012f * static_cast<float>(k);
                y[s][k] = 0.05f + 0.9f / (1.0f + std::exp(-(x[s][k] - boundary) / 0.03f));
            }
            xv.push_back(std::make_unique<CVector>());
            yv.push_back(std::make_unique<CVector>());
            xv.back()->Attach(x[s].data(), kPicturePoints, 1);
            yv.back()->Attach(y[s].data(), kPicturePoints, 1);
            curves.push_back(std::make_unique<CCurve>(xv.back().get(), yv.back().get()));
            plot.AddCurve(curves.back().get());
            plot.SetCurveStyle(s, 6);
            plot.SetCurveColor(s, ScanColor(s + 1));
        }
        plot.nSymbolSize = 2;
        plot.SetXLabel("radius [cm]");
        plot.SetYLabel("absorbance [OD]");
        plot.FullScale();
        plot.Draw();
    }
};

void BM_DataPlotAsSvgAndBitmap(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "picture_export_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    platform::qt::QtBackend backend;
    platform::installBackend(&backend);
    ScanPlot scans;
    if (!scans.plot.hMetafile) {
        state.SkipWithError("the plot was not drawn");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::clipboardPicture(*scans.plot.hMetafile));
    }
    platform::installBackend(nullptr);
}
BENCHMARK(BM_DataPlotAsSvgAndBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
