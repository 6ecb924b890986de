// Keeping and giving back the looks of a plot's curves (see curve_looks.h).
#include "app/window/curve_looks.h"

CurveLooks::CurveLooks(CWINPlot* plot) : plot_(plot) {
    // The null test sits in the loop condition, so a null plot leaves both lists empty and the
    // loops of the other methods never touch plot_.
    for (int i = 0; plot_ && i < plot_->nCurves; ++i) {
        colors_.push_back(plot_->GetCurveColor(i));
        styles_.push_back(plot_->GetCurveStyle(i));
    }
}

void CurveLooks::MakeBlack() {
    for (int i = 0; i < static_cast<int>(colors_.size()); ++i) {
        plot_->SetCurveColor(i, platform::rgb(0, 0, 0));
    }
}

void CurveLooks::JoinPoints() {
    for (int i = 0; i < static_cast<int>(styles_.size()); ++i) {
        plot_->SetCurveStyle(i, -1);
    }
}

void CurveLooks::GiveBack() {
    // Bounded by the present curve count too: with five looks kept and three curves left, only
    // curves 0 to 2 are set.
    for (int i = 0; i < static_cast<int>(colors_.size()) && i < plot_->nCurves; ++i) {
        plot_->SetCurveColor(i, colors_[i]);
        plot_->SetCurveStyle(i, styles_[i]);
    }
}
