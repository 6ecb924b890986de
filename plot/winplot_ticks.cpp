// Tick values of a plot axis: major ticks at a power-of-ten step (halved when
// it gives too few), minor ticks at a fifth or a tenth of it, and in the
// logarithmic mode minor ticks at log10(2..9) within every decade.
#include <cmath>
#include <vector>

#include "plot/winplot.h"

int bLogTickMode = 0;

namespace {

struct TickRow {
    float first = 0;
    float step = 0;
    long n = 0;
};

// The first multiple of step at or above lo, and the number of multiples
// from there up to hi.
TickRow Row(float lo, float hi, float step) {
    TickRow row;
    row.step = step;
    const double below = std::floor(lo / step);
    row.first =
        static_cast<float>(below * step) == lo ? lo : static_cast<float>((below + 1) * step);
    const double count = std::floor((hi - row.first) / step) + 1;
    if (!(step > 0) || !(count >= 1)) {
        row.n = 0;
    } else {
        row.n = count > nMaxTicks ? nMaxTicks : static_cast<long>(count);
    }
    return row;
}

CVector* VectorOf(const std::vector<float>& values) {
    auto* v = new CVector(static_cast<std::uint32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        v->Data()[i] = values[i];
    }
    return v;
}

// Minor ticks of a logarithmic axis: log10(k) decades above every major tick,
// and the same pattern below the first and above the last one.
std::vector<float> DecadeTicks(const TickRow& major, float lo, float hi) {
    std::vector<float> values;
    if (major.n <= 0) {
        return values;
    }
    const auto full = [&] { return static_cast<int>(values.size()) >= nMaxTicks; };
    for (int k = 9; k >= 2 && !full(); --k) {
        const float v = major.first - major.step * (1.0f - std::log10(static_cast<float>(k)));
        if (!(v > lo)) {
            break;
        }
        values.push_back(v);
    }
    for (long j = 0; j + 1 < major.n && !full(); ++j) {
        const float m = major.first + j * major.step;
        for (int k = 2; k <= 9 && !full(); ++k) {
            values.push_back(m + major.step * std::log10(static_cast<float>(k)));
        }
    }
    const float last = major.first + (major.n - 1) * major.step;
    for (int k = 2; k <= 9 && !full(); ++k) {
        const float v = last + major.step * std::log10(static_cast<float>(k));
        if (!(v < hi)) {
            break;
        }
        values.push_back(v);
    }
    return values;
}

}  // namespace

CVector* CWINPlot::MakeTicks(int bMajor, float lo, float hi) const {
    if (!(std::fabs(lo) <= 1e30f) || !(std::fabs(hi) <= 1e30f) || !(lo < hi)) {
        return new CVector();
    }
    const float step =
        static_cast<float>(std::pow(10.0, std::floor(std::log10(static_cast<double>(hi - lo)))));
    TickRow row = Row(lo, hi, step);
    if (bLogTickMode && !bMajor) {
        return VectorOf(DecadeTicks(row, lo, hi));
    }
    if (!bLogTickMode && row.n < nMinMajorTicks) {
        row = Row(lo, hi, row.step * 0.5f);
    }
    if (!bMajor) {
        row = Row(lo, hi, row.step * (row.n > 2 ? 0.2f : 0.1f));
    }
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(row.n));
    for (long i = 0; i < row.n; ++i) {
        values.push_back(row.first + i * row.step);
    }
    return VectorOf(values);
}
