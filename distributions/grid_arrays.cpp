// Allocation and release of the grid and distribution arrays.
#include "distributions/grid_arrays.h"

#include <initializer_list>

#include "distributions/distribution_state.h"
#include "numerics/arrays.h"
#include "plot/distribution_plot.h"

float* ContiArrays[3] = {nullptr, nullptr, nullptr};
float* pContiGridAux = nullptr;
double* pMaxEntPriorX = nullptr;
int nGridArrayPoints = 0;
float* p2DValues = nullptr;
float* p2DMass = nullptr;
float* p2DS = nullptr;
float* p2DFf0 = nullptr;
float* p2DD = nullptr;
float* p2DRh = nullptr;
float* p2DFf0Axis = nullptr;
int n2DArrayPoints = 0;
int nFf0AxisPoints = 0;

namespace {

// The distribution plot views these arrays without copying them: it goes
// before they do, so that no repaint reads freed memory.
void clearPlotOverArrays() {
    if (pContiDistPlot) {
        ClearDistributionPlot();
    }
}

// Only arrays this file allocated are released (a count of 0 means the
// pointers, if any, belong to someone else).
void free2D() {
    if (n2DArrayPoints == 0) {
        return;
    }
    clearPlotOverArrays();
    for (float** array : {&p2DValues, &p2DMass, &p2DS, &p2DFf0, &p2DD, &p2DRh}) {
        free_vector(*array, 1, n2DArrayPoints);
        *array = nullptr;
    }
    free_vector(p2DFf0Axis, 1, nFf0AxisPoints);
    free_vector(p2DFf0Prior, 1, nFf0AxisPoints);
    p2DFf0Axis = p2DFf0Prior = nullptr;
    n2DArrayPoints = nFf0AxisPoints = 0;
}

void free1D() {
    const int n = nGridArrayPoints;
    if (n == 0) {
        return;
    }
    clearPlotOverArrays();
    for (float** array : {&ContiArrays[0], &ContiArrays[1], &ContiArrays[2], &pContiGridAux}) {
        free_vector(*array, 1, n);
        *array = nullptr;
    }
    free_dvector(pMaxEntPrior, 1, n);
    free_dvector(pMaxEntPriorX, 1, n);
    pMaxEntPrior = pMaxEntPriorX = nullptr;
    nGridArrayPoints = 0;
}

}  // namespace

void AllocGridArrays(int n) {
    free1D();
    if (n < 1) {
        return;
    }
    for (float** array : {&ContiArrays[0], &ContiArrays[1], &ContiArrays[2], &pContiGridAux}) {
        *array = vector(1, n);
    }
    pMaxEntPrior = dvector(1, n);
    pMaxEntPriorX = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        pMaxEntPrior[i] = 0.01;
    }
    nGridArrayPoints = n;
}

void Alloc2DArrays(int points, int axis) {
    free2D();
    if (points < 1 || axis < 1) {
        return;
    }
    for (float** array : {&p2DValues, &p2DMass, &p2DS, &p2DFf0, &p2DD, &p2DRh}) {
        *array = vector(1, points);
    }
    p2DFf0Axis = vector(1, axis);
    p2DFf0Prior = vector(1, axis);
    n2DArrayPoints = points;
    nFf0AxisPoints = axis;
}

void FreeGridArrays() {
    free1D();
    free2D();
}
