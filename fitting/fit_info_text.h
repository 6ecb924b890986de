// The fit information drawn above the plots while a fit runs and after it
// ends: the data files, the optimizer's progress, the rmsd, the model's
// parameters, meniscus, bottom, fitting limits, baseline, start time, the
// runs test and residual histogram figures, the partial specific volume and
// the buffer and fluorescence settings, one line each at x = 10.
#pragma once

#include <string>
#include <vector>

class TXLAWindow;
namespace platform {
class Canvas;
}

// One line of the text and its y position in the window.
struct FitInfoLine {
    int y;
    std::string text;
};

// The lines as DisplayBestParams draws them (empty lines left out); none
// while no scans are loaded.
std::vector<FitInfoLine> ComposeFitInfoLines();

// The line of the fit text that names the regularization of the selected
// continuous model and its confidence level (the level reached when the
// search ended without meeting the one asked); empty for the models whose fit
// text has no such line.
std::string RegularizationInfoLine();

// A line of the short block and where it is drawn.
struct PlacedFitInfoLine {
    int x;
    int y;
    std::string text;
};

// The short block that the paint and the printed page show after a fit,
// composed by the same line formatters: files, simplex progress, rmsd, the
// three model lines (the continuous models' regularization and fitted shape
// parameters, the value prefix alone for the other models without species
// values), meniscus, bottom, fitting limits at (x0 + 20, y0 + 10 + 20 i);
// baseline, vbar and the buffer and fluorescence settings at x0 + 10. Twelve
// lines, some of them empty; none while no scans are loaded or the nonideal
// multiple-species model is selected.
std::vector<PlacedFitInfoLine> ComposeShortFitInfoLines(int x0, int y0);
// Draws the short block's non-empty lines with the canvas's text output.
void FormatFitInfoLines(platform::Canvas& dc, int x0, int y0);

// Draws the lines into the canvas in device units (x = 10, each at its y),
// black on white in the default font, leaving the canvas as it was.
void DrawFitInfoLines(platform::Canvas& dc);

// After an improvement below the start and the best rmsd shown so far: the
// new best is recorded and the live displays refreshed (RefreshDuringFit).
// Then the lines are drawn into the window; nothing while no scans are
// loaded.
void DisplayBestParams(TXLAWindow* window);

// The entry of the optimizers' iterations.
void DisplayFitProgress(TXLAWindow* window);

// After a fit: nothing without a data plot; otherwise the text, every scan's
// fit curve over the data plot in its scan colour, and, when shown, the
// residual plot and the residual histogram brought up to date.
void RedrawAfterFit(TXLAWindow* window);
