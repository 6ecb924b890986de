// Painting tests of the main window under the headless back end: a window
// with the plot hooks installed and scans to load, and the recorded drawing
// described one operation per line so that tests can look for the runs of
// operations a plot picture or a marker line makes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/commands/load_commands.h"
#include "app/window/marker_lines.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "app/wiring/txla_app.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/app/startup_state_kept.h"

namespace window_paint_test {

using platform::DrawOp;
using platform::Metafile;
using platform::Point;
using platform::Rgb;
using platform::Size;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

inline std::string Pt(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// One line per drawing operation with the values that decide the picture.
inline std::string Describe(const DrawOp& op) {
    namespace o = platform::op;
    return std::visit(
        Overloaded{
            [](const o::SetPen& x) {
                return "pen " + std::to_string(x.pen.color) + " " + std::to_string(x.pen.width);
            },
            [](const o::SetRasterOp& x) {
                return std::string(x.op == platform::RasterOp::Invert ? "invert" : "copy");
            },
            [](const o::MoveTo& x) { return "move " + Pt(x.p); },
            [](const o::LineTo& x) { return "line " + Pt(x.p); },
            [](const o::Polyline& x) {
                // Appended in place: a plot's polylines hold thousands of
                // points, and the tests are built without optimization.
                std::string s = "polyline";
                s.reserve(s.size() + 16 * x.points.size());
                for (Point p : x.points) {
                    s += ' ';
                    s += std::to_string(p.x);
                    s += ',';
                    s += std::to_string(p.y);
                }
                return s;
            },
            [](const o::TextOut& x) { return "text " + Pt(x.p) + " " + x.text; },
            [](const o::FillRect& x) {
                return "fill " + Pt({x.r.left, x.r.top}) + " " + Pt({x.r.right, x.r.bottom}) + " " +
                       std::to_string(x.color);
            },
            [](const o::Rectangle& x) {
                return "rect " + Pt({x.r.left, x.r.top}) + " " + Pt({x.r.right, x.r.bottom});
            },
            [](const o::DrawBitmap& x) {
                return "bitmap " + Pt({x.dest.left, x.dest.top}) + " " +
                       Pt({x.dest.right, x.dest.bottom});
            },
            [&op](const auto&) { return "op " + std::to_string(op.index()); },
        },
        op);
}

inline std::vector<std::string> Describe(const Metafile& picture) {
    std::vector<std::string> lines;
    for (const DrawOp& op : picture.ops()) {
        lines.push_back(Describe(op));
    }
    return lines;
}

// What the data plot draws (nothing without one).
inline std::vector<std::string> DataPlotPicture() {
    const PlotMetafile picture = DataPlotMetafile();
    return picture ? Describe(*picture) : std::vector<std::string>{};
}

inline std::vector<std::string> Describe(
    const std::vector<std::shared_ptr<const Metafile>>& pictures) {
    std::vector<std::string> lines;
    for (const auto& picture : pictures) {
        const std::vector<std::string> more = Describe(*picture);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

inline int CountRuns(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    int count = 0;
    for (auto at = all.begin();
         (at = std::search(at, all.end(), part.begin(), part.end())) != all.end(); ++at) {
        ++count;
    }
    return count;
}

inline bool ContainsRun(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    return !part.empty() &&
           std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

// The plot picture as it looks replayed into a client area of that size.
inline std::vector<std::string> Replayed(const Metafile& picture, Size client) {
    platform::MetafileRecorder recorder({0, 0, client.cx, client.cy});
    recorder.setMapping(PlotWindowMapping(client));
    recorder.play(picture, {0, 0, 1400, 1000});
    return Describe(*recorder.close());
}

// The window's vertical line at pixel x across the data band, in the colour,
// as a marker draws it.
inline std::vector<std::string> BandLine(int x, Rgb color, Size client, bool invert = false) {
    const int top = static_cast<int>(std::floor(50.0 * client.cy / 1000.0));
    const int bottom = static_cast<int>(std::floor(475.0 * client.cy / 1000.0));
    return {"pen " + std::to_string(color) + " 0", invert ? "invert" : "copy",
            "move " + Pt({x, top}), "line " + Pt({x, bottom})};
}

class WindowPaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        ResetPaintState();
        // The window as the program's start-up makes it, with the start
        // model and every start-up hook.
        PrepareStart();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        InstallMainWindowHooks(*window);
        // The synthetic scans carry no time stamps to check.
        bCheckTimeStamps = 0;
        session.clearTranscript();
        folder = session.tempFolder() + "/";
    }
    void TearDown() override {
        FreeDataSet();
        ResetPaintState();
    }
    static void ResetPaintState() {
        MarkerLines = MarkerLinesRecord{};
        iLastCursorX = 0;
        bFullRepaintPending = false;
        bPrinting = false;
        bLoadingData = 0;
        FitControl.fMeniscusMin = FitControl.fMeniscusMax = 0;
        FitControl.fBottomMin = FitControl.fBottomMax = 0;
        Meniscus = FitParam{};
        Bottom = FitParam{};
        FitLeftLim = FitRightLim = 0;
        bDlsData = 0;
        bWriteScanRms = 0;
        bShowResidualsBitmap = bShowResidualsHistogram = 0;
        CurrentPlots.bShowData = CurrentPlots.bShowResiduals = 1;
        CurrentPlots.bFitCurvesValid = 0;
    }

    void LoadThreeScans() {
        LoadSigmoidScans(window.get(), folder, 3);
        ASSERT_EQ(nScans, 3);
        ASSERT_TRUE(CurrentPlots.pDataPlot);
    }
    platform::headless::HeadlessWindow& shown() { return session.window(); }
    bool Paint(bool erase = true) { return shown().paint(*window, erase); }
    std::vector<std::string> Painted() { return Describe(*shown().lastPaint()); }
    int ScreenX(float value, Size client) {
        const int logical = CurrentPlots.pDataPlot->PixelX(value);
        return static_cast<int>(std::floor(logical * client.cx / 1400.0));
    }

    StartupStateKept kept;
    platform::headless::Session session;
    std::unique_ptr<TXLAWindow> window;
    std::string folder;
};

}  // namespace window_paint_test
