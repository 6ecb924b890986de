// Applying or discarding the position of a marker line the user moved: the
// quantity the line shows takes the picked position, with the clamps that
// keep meniscus, its variation range, the fitting limits, the bottom and its
// range in order, and the offer to shift a range along with a moved meniscus
// or bottom. After a commit the fitting limits, the per-scan fit indices and
// the meniscus and bottom slots of the model parameter vector follow, so that
// the next Run or Fit uses the new geometry; a moved line changes nothing
// else of the model, and a position the limits cannot follow is refused.
#include <algorithm>
#include <cmath>

#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_state.h"
#include "fitting/model_params_transfer.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The meniscus range ends before the left fitting limit.
void RuleR1() {
    if (FitLeftLim > 0 && FitControl.fMeniscusMax > 0 && FitLeftLim < FitControl.fMeniscusMax) {
        FitControl.fMeniscusMax = static_cast<float>(FitLeftLim - 0.001);
    }
}

// The bottom range starts after the right fitting limit.
void RuleR2() {
    if (FitRightLim > 0 && FitControl.fBottomMin > 0 && FitControl.fBottomMin < FitRightLim) {
        FitControl.fBottomMin = static_cast<float>(FitRightLim + 0.001);
    }
}

// Sets the variable to x and swaps it with its partner when they cross.
void SetOrdered(float& low, float& high, float x, bool settingLow) {
    (settingLow ? low : high) = x;
    if (high < low) {
        std::swap(low, high);
    }
}

// Applies the picked kind (or the accepted offer) at x; true when the
// meniscus or bottom was moved and their range shift is to be offered.
bool CommitValue(int kind, float x) {
    const bool mstar = bEqDisplayActive != 0;
    float& menLow = FitControl.fMeniscusMin;
    float& menHigh = FitControl.fMeniscusMax;
    float& botLow = FitControl.fBottomMin;
    float& botHigh = FitControl.fBottomMax;
    if (kind == LineMeniscus) {
        fShiftedRangeHigh = x - (Meniscus.fValue - menHigh);
        fShiftedRangeLow = x - (Meniscus.fValue - menLow);
        Meniscus.fValue = x;
        if (!mstar) {
            if (Meniscus.fValue < menLow) {
                menLow = Meniscus.fValue;
            } else if (Meniscus.fValue > menHigh) {
                menHigh = static_cast<float>(Meniscus.fValue + 0.002);
            }
            if (FitLeftLim < Meniscus.fValue) {
                FitLeftLim = static_cast<float>(Meniscus.fValue + 0.005);
            }
            RuleR1();
        }
        bMeniscusRangeShiftOffered = true;
        return true;
    }
    if (bMeniscusRangeShiftOffered && !mstar) {
        bMeniscusRangeShiftOffered = false;
        menLow = fShiftedRangeLow;
        menHigh = fShiftedRangeHigh;
        RuleR1();
        return false;
    }
    if (kind == LineBottom) {
        fShiftedRangeHigh = x - (Bottom.fValue - botHigh);
        fShiftedRangeLow = x - (Bottom.fValue - botLow);
        Bottom.fValue = x;
        if (!mstar) {
            if (Bottom.fValue < botLow) {
                botLow = Bottom.fValue;
            } else if (Bottom.fValue > botHigh) {
                botHigh = Bottom.fValue;
            }
            if (Bottom.fValue < FitRightLim) {
                FitRightLim = Bottom.fValue;
            }
            RuleR2();
        }
        bBottomRangeShiftOffered = true;
        return true;
    }
    if (bBottomRangeShiftOffered && !mstar) {
        bBottomRangeShiftOffered = false;
        botLow = fShiftedRangeLow;
        botHigh = fShiftedRangeHigh;
        RuleR2();
        return false;
    }
    switch (kind) {
        case LineReferenceMeniscus:
            BufferSedParams.dMeniscusDifference = Meniscus.fValue - x;
            break;
        case LineMeniscusRangeLow:
        case LineMeniscusRangeHigh:
            SetOrdered(menLow, menHigh, x, kind == LineMeniscusRangeLow);
            if (kind == LineMeniscusRangeLow && Meniscus.fValue < menLow) {
                Meniscus.fValue = menLow;
            } else if (kind == LineMeniscusRangeHigh && menHigh < Meniscus.fValue) {
                Meniscus.fValue = menHigh;
            }
            RuleR1();
            break;
        case LineBottomRangeLow:
        case LineBottomRangeHigh:
            SetOrdered(botLow, botHigh, x, kind == LineBottomRangeLow);
            if (kind == LineBottomRangeLow && Bottom.fValue < botLow) {
                Bottom.fValue = botLow;
            } else if (kind == LineBottomRangeHigh && botHigh < Bottom.fValue) {
                Bottom.fValue = botHigh;
            }
            RuleR2();
            break;
        case LineLeftFitLimit:
            SetOrdered(FitLeftLim, FitRightLim, x, true);
            if (Meniscus.fValue > FitLeftLim && Meniscus.fValue > 0) {
                FitLeftLim = static_cast<float>(Meniscus.fValue + 0.005);
            } else if (Bottom.fValue < FitRightLim && Bottom.fValue > 0) {
                FitRightLim = static_cast<float>(Bottom.fValue - 0.005);
            }
            if (!mstar) {
                RuleR1();
                RuleR2();
            }
            break;
        case LineRightFitLimit:
            SetOrdered(FitLeftLim, FitRightLim, x, false);
            if (Meniscus.fValue > FitRightLim && Meniscus.fValue > 0) {
                FitRightLim = Meniscus.fValue;
            } else if (Bottom.fValue < FitRightLim && Bottom.fValue > 0) {
                FitRightLim = Bottom.fValue;
            }
            if (!mstar) {
                RuleR2();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace

void TXLAWindow::ApplyDraggedLine(bool commit) {
    // A keyboard placement (double click) is decided as the keys decide it.
    if (MarkerLines.bHideMeniscus || MarkerLines.bHideLeftLimit ||
        MarkerLines.bHideReferenceMeniscus) {
        EvChar(commit ? 13 : 27);
        return;
    }
    bLineDecisionPending = false;
    if (xPendingLine != 0) {
        DrawVerticalMarker(xPendingLine, platform::rgb(255, 255, 255));
    }
    xPendingLine = 0;
    iLastCursorX = 0;
    MarkerLines.bCursorMarkerOn = 0;
    DeleteLineDecisionButtons();
    const int kind = PickedLine();
    const float x = MarkerLines.fCursorMarkerPos;
    for (LinePick& pick : LinePicks) {
        pick.bPicked = false;
    }
    MarkerLines.fCursorMarkerPos = 0.0f;
    const bool applicable = kind < 0 || std::isfinite(x);
    if (!commit || !applicable) {
        bMeniscusRangeShiftOffered = bBottomRangeShiftOffered = false;
        return;
    }
    const MarkerValues before = MarkerValues::Take();
    const bool offer = CommitValue(kind, x);
    // A position the fitting limits cannot follow (a meniscus dragged past
    // the right limit or the bottom among them) is refused by the box of
    // FitLimitsFollowMeniscusAndBottom, and everything stays as it was.
    if (!FitLimitsFollowMeniscusAndBottom()) {
        before.Restore();
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
        bMeniscusRangeShiftOffered = bBottomRangeShiftOffered = false;
        RedrawDataPlot();
        return;
    }
    if (!bEqDisplayActive) {
        EraseMovedMarkers(*this, before);
        RedrawDataPlot();
    }
    if (offer) {
        if (!bEqDisplayActive) {
            bOfferRangeShift = true;
            ShowLineDecisionButtons(0, 0);
            bOfferRangeShift = false;
        }
        bLineDecisionPending = true;
    }
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    CollectGeometrySlots();
    if (bEqDisplayActive) {
        if (bMstarView) {
            HandleMstarButtonClick(0);
        }
        RequestRedraw();
    }
    bDataChanged = 1;
}
