// The ad-hoc plot and the curves it owns.
#include "plot/adhoc_plot.h"

#include "numerics/arrays.h"

CAdHocPlot::CAdHocPlot() : pPlot(std::make_unique<CWINPlot>()) {}

CAdHocPlot::~CAdHocPlot() {
    // The plot refers to the curves, so it goes first.
    pPlot.reset();
    // Within a slot the curve goes before its two views, and the views before the arrays they are
    // attached to. A non-zero count marks a slot that owns arrays, and it also supplies the upper
    // bound free_vector needs.
    for (int k = 1; k <= nCapacity; ++k) {
        ppSlotCurve[k].reset();
        ppSlotXVector[k].reset();
        ppSlotYVector[k].reset();
        if (pnSlotPoints[k] > 0) {
            free_vector(ppSlotX[k], 1, pnSlotPoints[k]);
            free_vector(ppSlotY[k], 1, pnSlotPoints[k]);
        }
    }
}

int CAdHocPlot::AddCurve(int n, float* x, float* y) {
    if (n < 1 || !x || !y) {
        return -1;
    }
    // Slots fill from 1 upwards and are emptied only by the destructor, so the first call takes
    // slot 1 and returns 0. The returned index matches the plot only while no curve is added
    // directly through pPlot.
    int k = 1;
    while (k <= nCapacity && pnSlotPoints[k] != 0) {
        ++k;
    }
    if (k > nCapacity) {
        return -1;
    }
    pnSlotPoints[k] = n;
    ppSlotX[k] = x;
    ppSlotY[k] = y;
    ppSlotXVector[k] = std::make_unique<CVector>();
    ppSlotYVector[k] = std::make_unique<CVector>();
    ppSlotXVector[k]->Attach(x, n, 1);
    ppSlotYVector[k]->Attach(y, n, 1);
    ppSlotCurve[k] = std::make_unique<CCurve>(ppSlotXVector[k].get(), ppSlotYVector[k].get());
    pPlot->AddCurve(ppSlotCurve[k].get());
    return k - 1;
}
