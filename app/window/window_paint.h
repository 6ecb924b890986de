// Painting the main window: the stored plot pictures replayed into the client
// area, the logical space of 1400 x 1000 units stretched onto it in x and y
// independently, with the marker lines and the fit overlays of the data plot.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/canvas.h"

class CWINPlot;
class TXLAWindow;

// A paint without erasure was answered by invalidating the whole window with
// erasure; the erasing paint clears it.
extern bool bFullRepaintPending;
// The last screen paint showed the auxiliary display; every paint shows it
// again until the next key press, click or command dismisses it
// (DismissShownDisplays), which brings the data display back.
extern bool bAuxiliaryPlotShown;
// The same for the planner's plot.
extern bool bPlannerPlotShown;
// The keys a run that waits for the user names (TXLAWindow::bRunWaitsForUser
// set); the paint shows them as the window's status text.
extern std::string szRunWaitsKeys;

// Frees the shown auxiliary display, forgets the planner's plot and the
// status line, and requests the repaint that shows the data display again.
void DismissShownDisplays(TXLAWindow& window);
// Client size in pixels at the last paint.
extern int nClientWidth;
extern int nClientHeight;

// The mapping of the plots' logical space onto a client area of this size.
platform::Mapping PlotWindowMapping(platform::Size client);
// A canvas of the window (drawing straight into it outside painting) with the
// paint's mapping for the window's current size.
std::unique_ptr<platform::Canvas> MappedWindowCanvas();

// Replays a plot picture over the plots' logical space; nothing for none.
void PlayPlotPicture(platform::Canvas& dc,
                     const std::shared_ptr<const platform::Metafile>& picture);

// Set while the window paints itself onto a printer page (by the print
// command, which maps the page onto the logical space first).
extern bool bPrinting;
// Print has made the program's printer, whose page Printer Setup sets up;
// a new main window starts without one.
extern bool bPrinterMade;

// Overlays of the data plot, played on a canvas mapped onto the plots'
// logical space: the scans' fit curves while they are valid (in the scans'
// colours, or all in the colour given), the time-invariant noise while the
// fits solve for it, and the measured initial profile while the simulations
// start from it.
void PlayFitCurveOverlays(platform::Canvas& dc, const CWINPlot& plot,
                          std::optional<platform::Rgb> color = std::nullopt);
void PlayNoiseOverlay(platform::Canvas& dc, const CWINPlot& plot);
void PlayInitialProfileOverlay(platform::Canvas& dc, const CWINPlot& plot);
// All three in their own colours.
void PlayDataPlotOverlays(platform::Canvas& dc, const CWINPlot& plot);

// The printing branch of the paint: the plots (or the extrapolation display)
// with the distribution plot and the marker lines drawn onto a page whose
// mapping the caller set, the data and residual plots' curves rendered in
// black for it and in their own colours again afterwards. It asks nothing.
void PaintPrinterPage(platform::Canvas& dc);

// The mapping of the plots' logical space onto a page: the window's client
// area (of the given size, 1400 x 1000 when none was painted yet) as large as
// the page holds it, in its own proportions, from the page's top left corner.
platform::Mapping PrintedPageMapping(platform::Size page, platform::Size client);

// The window as it was last painted, drawn onto a page of the given size
// (device units) with the printing branch of its paint; withFitInfo adds the
// short fit information at (300, 100) of the plots' logical space.
void PrintWindowPage(TXLAWindow& window, platform::Canvas& dc, platform::Size page,
                     bool withFitInfo);
