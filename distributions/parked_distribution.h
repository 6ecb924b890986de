// The distribution shown with a data set that is set aside: its plot, the
// arrays the plot views, its transforms and the squeezed layout of the data
// plots, taken out of the globals (which are left as after ClearDistribution
// without relayout) and given back when the set comes back.
#pragma once

#include <cstdint>
#include <memory>

#include "data/parked_analysis.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

class ParkedDistribution : public ParkedAnalysis {
  public:
    ParkedDistribution();
    ~ParkedDistribution() override;

    // Clears the distribution shown since and shows the parked one, its plot
    // as it was drawn, with the data plots built for the set beside it.
    void PutBack() override;

  private:
    void Swap();

    // The plot views the curves, which view the vectors, which view the
    // arrays: released in that order.
    std::unique_ptr<CVector> x_, values_, values2_, mapX_, mapY_;
    std::unique_ptr<CCurve> curve_, curve2_, mapCurve_;
    std::unique_ptr<CWINPlot> plot_;
    std::uint8_t shown2D_ = 0, cofM_ = 0, transformed_ = 0, stokesRadii_ = 0;
    // The grid and two-dimensional arrays.
    float* conti_[3] = {nullptr, nullptr, nullptr};
    float* gridAux_ = nullptr;
    double *prior_ = nullptr, *priorX_ = nullptr;
    int gridPoints_ = 0;
    float *values2D_ = nullptr, *mass2D_ = nullptr, *s2D_ = nullptr, *ff02D_ = nullptr,
          *d2D_ = nullptr, *rh2D_ = nullptr, *ff0Axis_ = nullptr, *ff0Prior_ = nullptr;
    int points2D_ = 0, ff0AxisPoints_ = 0;
    // The data plots' layout with no distribution shown.
    int plotTop_ = 50, dataPlotBottom_ = 475, residualPlotTop_ = 550, plotBottom_ = 950;
    bool parked_ = true;
};
