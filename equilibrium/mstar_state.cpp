// Definitions of the M* display's state (see equilibrium/mstar_state.h).
#include "equilibrium/mstar_state.h"

#include "data/common_grid.h"
#include "state/model_params.h"

// Defines the variables that the preparation, calculation and plotting of the display share, with
// their starting values. The per-scan tables start empty and are sized by PrepareMstarData, so
// they must not be indexed before it has run.
std::uint8_t bEqDisplayActive = 0;
std::uint8_t bMstarView = 0;
std::uint8_t bCofMSmoothing = 0;
std::uint8_t bMstarEntered = 0;
std::uint8_t bAskCofMRange = 1;
std::uint8_t bMstarPointsChanged = 0;

// With these starting widths the Mwapp curve loses 20 + 10 = 30 points at either end of the
// fitting window.
int iLncSmoothWidth = 20;
int iLncSmoothOrder = 1;
int iMwSmoothWidth = 10;
int iMeniscusExtrapOrder = 2;
int iBottomExtrapOrder = 2;
std::uint8_t bFixA0 = 0;
std::uint8_t bMwappFromDcDr = 1;
std::uint8_t bMwappVsSignal = 1;
std::array<float, 3> vMeniscusExtrapRange{};
std::array<float, 3> vBottomExtrapRange{};

std::vector<int> pnMstarPoints;
std::vector<int> pnMstarPrepended;
std::vector<int> piMstarFirst;
std::vector<int> piMstarLast;
std::vector<int> piMstarMeniscus;
std::vector<int> piMstarBottom;

MstarArrays ppMstarRadius;
MstarArrays ppMstarSignal;
MstarArrays ppMstarFit;
MstarArrays ppMstarCellSignal;

MstarArrays ppMstar;
MstarArrays ppMstarOfFit;
MstarArrays ppRSquared;
MstarArrays ppConc;
MstarArrays ppLnc;
MstarArrays ppConcSmoothed;
MstarArrays ppLncSmoothed;
MstarArrays ppLncLine;
MstarArrays ppLncOfFit;
MstarArrays ppMwappLnc;
MstarArrays ppMwappDcDr;
MstarArrays ppMwappOfFit;

MstarArrays ppBaselineCurveX, ppBaselineCurveY;
MstarArrays ppMeniscusExtrapR, ppMeniscusExtrapS;
MstarArrays ppBottomExtrapR, ppBottomExtrapM;
MstarArrays ppA0MarkerX, ppA0MarkerY;
MstarArrays ppMwavgMarkerX, ppMwavgMarkerY;

std::vector<float> pMstarK;
std::vector<float> pMstarA0;
std::vector<float> pMstarMwavg;
std::vector<float> pMstarMlin;

CWINPlot* pMstarSignalPlot = nullptr;
std::unique_ptr<CWINPlot> pMstarPlot;
std::unique_ptr<CWINPlot> pLncPlot;
std::unique_ptr<CWINPlot> pMwappPlot;

// The per-scan offset is used only if the flag is set and the table exists; otherwise all scans
// share one baseline. The index counts from 1, as in the other per-scan tables.
float MstarBaseline(int i) {
    return bFitRINoise && pRINoise ? pRINoise[i] : Baseline.fValue;
}
