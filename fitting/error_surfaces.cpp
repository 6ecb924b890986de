// The error surfaces: a grid of refits snaking through the columns, or a
// walk along the contour of one rmsd level, and the files they write.
#include "fitting/error_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "fitting/held_params.h"
#include "numerics/ccurve.h"
#include "numerics/matrix_file.h"
#include "numerics/scoped_value.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

constexpr float kSurfaceStopped = -1.0f;
constexpr double kCountGuard = 0.00001;
constexpr int kPointLines = 15;

struct Row {
    float x = 0;
    float y = 0;
    float rmsd = 0;
};

bool EmptyPlace(const Row& row) {
    return row.x == 0 && row.y == 0;
}

// A range walked upwards: the minimum below the maximum and the increment
// not negative; 0 when the range holds one value.
struct Axis {
    float min;
    float max;
    float increment;
    int count;
};

Axis AxisOf(const SurfaceRange& range) {
    Axis axis{std::min(range.min, range.max), std::max(range.min, range.max),
              std::fabs(range.increment), SurfaceRangeCount(range)};
    if (axis.count == 1) {
        axis.increment = 0;
    }
    return axis;
}

// Inside the range, up to the guard of the count beyond its ends.
bool Inside(const Axis& axis, float value) {
    const double guard = kCountGuard * axis.increment;
    return value >= axis.min - guard && value <= axis.max + guard;
}

bool Near(const Axis& axis, float value, float target) {
    return std::fabs(double(value) - target) <= kCountGuard * std::max(axis.increment, 1e-30f);
}

// What a surface call changes while it runs and gives back: a restart
// tolerance of a tenth, no interactive drawing; the stop flag is cleared at
// the end.
class SurfaceScope {
  public:
    SurfaceScope() = default;
    ~SurfaceScope() { FitControl.bStopFit = 0; }
    SurfaceScope(const SurfaceScope&) = delete;
    SurfaceScope& operator=(const SurfaceScope&) = delete;

  private:
    ScopedValue<float> tolerance_{FitControl.fRestartTolerance, FitControl.fRestartTolerance / 10};
    ScopedValue<std::uint8_t> interactive_{bInteractiveRun, 0};
};

// One two-parameter surface: the held slots with their twin, the axes, the
// rows of results (1-based) and the refit.
struct Surface {
    TXLAWindow* window;
    int xSlot;
    int ySlot;
    HeldTwin twin;
    Axis ax;
    Axis ay;
    float startX;
    float startY;
    const FixedParamsRefit& refit;
    std::vector<Row> rows;  // [0] unused

    int Count() const { return static_cast<int>(rows.size()) - 1; }
    float X(double index) const { return static_cast<float>(startX + index * ax.increment); }
    float Y(double index) const { return static_cast<float>(startY + index * ay.increment); }

    Row Evaluate(float x, float y) {
        HoldParameter(xSlot, x, twin);
        HoldParameter(ySlot, y, twin);
        return {x, y, refit(window)};
    }
};

// The full grid from the starting point: each column from the row the walk
// stands on, the next column back the other way.
void WalkGrid(Surface& s) {
    int row = 0;
    int direction = 1;
    int iy = 0;
    const auto rowInside = [&s](int index) {
        return (s.ay.increment != 0 || index == 0) && Inside(s.ay, s.Y(index));
    };
    for (int ix = 0; (s.ax.increment != 0 || ix == 0) && Inside(s.ax, s.X(ix)); ++ix) {
        while (rowInside(iy)) {
            if (++row > s.Count()) {
                return;
            }
            s.rows[row] = s.Evaluate(s.X(ix), s.Y(iy));
            ShowErrorSurfacePoint(s.window, s.rows[row].x, s.rows[row].y, s.rows[row].rmsd, row);
            iy += direction;
        }
        direction = -direction;
        if (!rowInside(iy)) {
            iy += direction;
        }
    }
}

// The walk along the contour rmsd = level. Positions are indices of
// increments from the starting point, so that returning to a column or row
// finds the same value again.
void WalkContour(Surface& s, float level, bool sAndM) {
    const int n = s.Count();
    int d1 = 1;
    int d2 = 1;
    bool above = false, turned = false, passedBelow = false, crossed = false;
    bool wrapTurned = false, reversedX = false, finishing = false;
    // The last column in which a point below the level was met; at first
    // the column before the minimum.
    double back = s.ax.increment != 0 ? (s.ax.min - s.startX) / s.ax.increment - 1 : -1;
    double ix = 0;
    double iy = 0;
    int row = 1;
    s.rows[1] = s.Evaluate(s.X(ix), s.Y(iy));
    ShowErrorSurfacePoint(s.window, s.rows[1].x, s.rows[1].y, s.rows[1].rmsd, 1);
    above = s.rows[1].rmsd > level;
    passedBelow = !above;
    if (!sAndM) {
        iy += 1;
    }
    while (Inside(s.ax, s.X(ix))) {
        if (row != 1 && Near(s.ax, s.X(ix), s.ax.min) && Near(s.ay, s.Y(iy), s.ay.min)) {
            return;
        }
        if (++row > n) {
            return;
        }
        while (Inside(s.ay, s.Y(iy))) {
            if (++row > n) {
                return;
            }
            s.rows[row] = s.Evaluate(s.X(ix), s.Y(iy));
            // The place the outer loop stepped past is filled first.
            if (row >= 3 && EmptyPlace(s.rows[row - 1])) {
                s.rows[row - 1] = s.rows[row];
                s.rows[row] = Row{};
                --row;
            }
            const Row& now = s.rows[row];
            const Row& previous = s.rows[row - 1];
            ShowErrorSurfacePoint(s.window, now.x, now.y, now.rmsd, row);
            const bool rising = now.rmsd > previous.rmsd;
            if (now.rmsd < level) {
                crossed = above;
                above = false;
                back = ix;
                passedBelow = true;
            } else {
                crossed = !above;
                above = true;
            }
            if (turned || wrapTurned) {
                turned = wrapTurned = false;
                if (crossed) {
                    if (now.y == previous.y) {
                        d2 = -d2;
                        ix -= d1;
                        iy += d2;
                    } else {
                        iy -= d2;
                    }
                    turned = true;
                    break;
                }
                iy += d2;
            } else if ((ix == back && above && rising) || (!above && !rising)) {
                d2 = -d2;
                turned = true;
                break;
            } else {
                iy += d2;
            }
        }
        if (finishing && ix == 0) {
            return;
        }
        if (ix != back && passedBelow && !crossed) {
            if (reversedX) {
                if (sAndM) {
                    return;
                }
                finishing = true;
            } else {
                d1 = -d1;
                reversedX = true;
                ix = back - d1;
            }
        }
        ix += d1;
        if (!turned) {
            d2 = -d2;
            wrapTurned = true;
        }
        if (!Inside(s.ay, s.Y(iy))) {
            iy += d2;
        }
    }
}

// The points where consecutive rows lie on both sides of the level, the
// first repeated at the end; none without a crossing. Rows of a stopped
// refit (-1) and empty places take no part.
bool WriteContour(const std::vector<Row>& rows, float level, const std::string& path) {
    std::vector<float> xs, ys;
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        const Row& a = rows[i];
        const Row& b = rows[i + 1];
        if (EmptyPlace(a) && a.rmsd == 0 && EmptyPlace(b) && b.rmsd == 0) {
            break;
        }
        const bool sides =
            (a.rmsd >= level && level >= b.rmsd) || (a.rmsd <= level && level <= b.rmsd);
        if (!sides || a.rmsd == kSurfaceStopped || b.rmsd == kSurfaceStopped || EmptyPlace(a) ||
            b.x == 0 || b.y == 0) {
            continue;
        }
        const float t = b.rmsd == a.rmsd ? 0.0f : (level - a.rmsd) / (b.rmsd - a.rmsd);
        xs.push_back(a.x + t * (b.x - a.x));
        ys.push_back(a.y + t * (b.y - a.y));
    }
    if (!xs.empty()) {
        xs.push_back(xs.front());
        ys.push_back(ys.front());
    }
    CVector x(static_cast<std::uint32_t>(xs.size()));
    CVector y(static_cast<std::uint32_t>(ys.size()));
    std::copy(xs.begin(), xs.end(), x.Data());
    std::copy(ys.begin(), ys.end(), y.Data());
    return CCurve(&x, &y).Write(path.c_str());
}

// Rows 1..n with the columns given, as a matrix file.
bool WriteRows(const std::vector<Row>& rows, int columns, const std::string& path) {
    std::vector<std::vector<float>> values(rows.size(), std::vector<float>(4, 0.0f));
    std::vector<float*> pointers(rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        values[i] = columns == 3 ? std::vector<float>{0, rows[i].x, rows[i].y, rows[i].rmsd}
                                 : std::vector<float>{0, rows[i].x, rows[i].rmsd, 0};
        pointers[i] = values[i].data();
    }
    return WriteMatrixFile(pointers.data(), 1, static_cast<int>(rows.size()) - 1, 1, columns,
                           path.c_str());
}

bool TwoParameterSurface(Surface s, const std::string& path, float level, bool sAndM) {
    SurfaceScope scope;
    s.rows.assign(static_cast<std::size_t>(s.ax.count) * s.ay.count + 1, Row{});
    HoldParameter(s.xSlot, s.startX, s.twin);
    HoldParameter(s.ySlot, s.startY, s.twin);
    if (level == 0) {
        WalkGrid(s);
        return WriteRows(s.rows, 3, path);
    }
    WalkContour(s, level, sAndM);
    return WriteContour(s.rows, level, path);
}

}  // namespace

int SurfaceRangeCount(const SurfaceRange& range) {
    if (range.increment == 0 || range.max == range.min) {
        return 1;
    }
    const double width = std::fabs(double(range.max) - range.min);
    return static_cast<int>(std::floor(width / std::fabs(range.increment) + kCountGuard)) + 1;
}

bool ErrorSurfaceS1S2(TXLAWindow* window, const std::string& path, const SurfaceRange& s1,
                      const SurfaceRange& s2, float level, float startS1, float startS2,
                      const FixedParamsRefit& refit) {
    return TwoParameterSurface({window,
                                kHeldSSlot,
                                kHeldS2Slot,
                                HeldTwin::Association,
                                AxisOf(s1),
                                AxisOf(s2),
                                startS1,
                                startS2,
                                refit,
                                {}},
                               path, level, false);
}

bool ErrorSurfaceSM(TXLAWindow* window, const std::string& path, const SurfaceRange& s,
                    const SurfaceRange& m, float level, float startS, float startM,
                    const FixedParamsRefit& refit) {
    return TwoParameterSurface({window,
                                kHeldSSlot,
                                kHeldMOrDSlot,
                                HeldTwin::FirstSpecies,
                                AxisOf(s),
                                AxisOf(m),
                                startS,
                                startM,
                                refit,
                                {}},
                               path, level, true);
}

bool ErrorSurfaceK(TXLAWindow* window, const std::string& path, const SurfaceRange& logK,
                   const FixedParamsRefit& refit) {
    SurfaceScope scope;
    const Axis axis = AxisOf(logK);
    std::vector<Row> rows(static_cast<std::size_t>(axis.count) + 1);
    HoldParameter(kHeldLogKSlot, axis.min, HeldTwin::Association);
    for (int k = 0; k < axis.count; ++k) {
        const float value = axis.min + static_cast<float>(k) * axis.increment;
        HoldParameter(kHeldLogKSlot, value, HeldTwin::Association);
        rows[k + 1] = {value, 0, refit(window)};
        ShowErrorSurfacePoint(window, value, 0, rows[k + 1].rmsd, k + 1);
    }
    return WriteRows(rows, 2, path);
}

int iErrorSurfaceTextLine = 0;

void ShowErrorSurfacePoint(TXLAWindow*, float x, float y, float rmsd, int index) {
    iErrorSurfaceTextLine = iErrorSurfaceTextLine % kPointLines + 1;
    char text[200];
    std::snprintf(text, sizeof text, "%d: (%.2f , %.2f) %f", index, x, y, rmsd);
    platform::mainWindow().clientCanvas()->textOut({350, 20 * iErrorSurfaceTextLine + 10}, text);
}
