// Curves over owned vectors and readers of recorded drawing for the plot
// tests.
#pragma once

#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "platform/canvas.h"

// A curve that owns its two vectors.
class TestCurve {
  public:
    TestCurve(const std::vector<float>& xs, const std::vector<float>& ys)
        : x_(Filled(xs)), y_(Filled(ys)), curve_(x_.get(), y_.get()) {}
    CCurve* get() { return &curve_; }
    const CCurve& operator*() const { return curve_; }
    float* y() { return y_->Data(); }

  private:
    static std::unique_ptr<CVector> Filled(const std::vector<float>& values) {
        auto v = std::make_unique<CVector>(static_cast<std::uint32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            v->Data()[i] = values[i];
        }
        return v;
    }
    std::unique_ptr<CVector> x_, y_;
    CCurve curve_;
};

// The recorded operations of one kind, in order.
template <class Op>
std::vector<Op> OpsOf(const platform::Metafile& metafile) {
    std::vector<Op> found;
    for (const platform::DrawOp& op : metafile.ops()) {
        if (const Op* o = std::get_if<Op>(&op)) {
            found.push_back(*o);
        }
    }
    return found;
}

// Moves and lines as a path: each element is (is a line, end point).
struct PathStep {
    bool line;
    platform::Point p;
    friend bool operator==(const PathStep&, const PathStep&) = default;
};

inline std::vector<PathStep> PathOf(const platform::Metafile& metafile) {
    std::vector<PathStep> path;
    for (const platform::DrawOp& op : metafile.ops()) {
        if (const auto* m = std::get_if<platform::op::MoveTo>(&op)) {
            path.push_back({false, m->p});
        } else if (const auto* l = std::get_if<platform::op::LineTo>(&op)) {
            path.push_back({true, l->p});
        }
    }
    return path;
}

// The line segments drawn, as (from, to) with from the current position.
struct Segment {
    platform::Point a, b;
    friend bool operator==(const Segment&, const Segment&) = default;
};

inline std::vector<Segment> SegmentsOf(const std::vector<PathStep>& path) {
    std::vector<Segment> segments;
    platform::Point at;
    for (const PathStep& step : path) {
        if (step.line) {
            segments.push_back({at, step.p});
        }
        at = step.p;
    }
    return segments;
}
