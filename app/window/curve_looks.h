// The colour and style of every curve of a plot, kept while a picture is
// made in another look (black for a page or a copy, joined points for a
// copy) and given back afterwards, so that the window shows each curve as it
// did before.
#pragma once

#include <vector>

#include "plot/winplot.h"

class CurveLooks {
  public:
    // Keeps the looks of the plot's curves; a null plot keeps nothing.
    explicit CurveLooks(CWINPlot* plot);
    // Every kept curve in black.
    void MakeBlack();
    // Every kept curve with its points joined by lines (style -1).
    void JoinPoints();
    // Each kept curve gets its colour and style back.
    void GiveBack();

  private:
    CWINPlot* plot_;
    std::vector<platform::Rgb> colors_;
    std::vector<int> styles_;
};
