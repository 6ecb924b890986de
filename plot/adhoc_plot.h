// CAdHocPlot: a plot that owns the curves it shows, fed from raw 1-based
// float arrays (the run planner's time-to-equilibrium plots). The plot is
// reached through pPlot for placement, ranges, texts and drawing.
#pragma once

#include <array>
#include <memory>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

class CAdHocPlot {
  public:
    static constexpr int nCapacity = 100;

    CAdHocPlot();
    ~CAdHocPlot();
    CAdHocPlot(const CAdHocPlot&) = delete;
    CAdHocPlot& operator=(const CAdHocPlot&) = delete;

    // Takes over x[1..n] and y[1..n], allocated with vector(1, n), and adds
    // them as a curve; returns its index in the plot. When all slots are
    // taken, n < 1 or an array is missing, returns -1 and takes nothing: the
    // arrays stay the caller's.
    int AddCurve(int n, float* x, float* y);

    std::unique_ptr<CWINPlot> pPlot;

  private:
    // Slot k (1..100) holds the plot's curve k - 1; a count of 0 marks a free
    // slot. Index 0 is unused.
    std::array<int, nCapacity + 1> pnSlotPoints{};
    std::array<float*, nCapacity + 1> ppSlotX{};
    std::array<float*, nCapacity + 1> ppSlotY{};
    std::array<std::unique_ptr<CVector>, nCapacity + 1> ppSlotXVector;
    std::array<std::unique_ptr<CVector>, nCapacity + 1> ppSlotYVector;
    std::array<std::unique_ptr<CCurve>, nCapacity + 1> ppSlotCurve;
};
