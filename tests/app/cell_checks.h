// What the tests of a cell check after the loaded data have met a model, a
// parameter file or added scans: the cell and limits inside the sigmoid
// scans (radii 6.0 to 7.2 cm) or, with light-scattering records, the fitted
// window of lag times reaching into the measured one; and the Parameters
// dialog's untouched OK taken, never a dialog that only Cancel leaves.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "data/common_grid.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"

namespace cellchecks {

// The radii of the sigmoid scans (tests/app/sigmoid_scans.h).
inline constexpr float kSigmoidFirstRadius = 6.0f;
inline constexpr float kSigmoidLastRadius = 7.2f;

inline void ExpectCellInsideSigmoidScans(bool records) {
    if (records) {
        EXPECT_LT(FitLeftLim, FitRightLim);
        EXPECT_LT(FitLeftLim, Bottom.fValue);
        EXPECT_GT(FitRightLim, Meniscus.fValue);
        return;
    }
    EXPECT_GT(Meniscus.fValue, 0);
    EXPECT_GT(Bottom.fValue, Meniscus.fValue);
    EXPECT_GE(FitLeftLim, Meniscus.fValue);
    EXPECT_LT(FitLeftLim, FitRightLim);
    EXPECT_LE(FitRightLim, Bottom.fValue);
    EXPECT_GE(FitLeftLim, kSigmoidFirstRadius);
    EXPECT_LE(FitRightLim, kSigmoidLastRadius + 1e-5f);
}

// Parameters (212) given through run with an untouched OK: the dialog opens
// once at most (a model may ask before it) and the limits are not said to
// conflict with the cell.
inline void ExpectUntouchedParametersOkTaken(platform::headless::Session& session,
                                             const std::function<void(int)>& run) {
    session.clearTranscript();
    session.dialog([](platform::Transfer&) {}, platform::IdOk);
    try {
        run(212);
    } catch (const platform::headless::UnansweredQuestion&) {
        // A question of the model's own after the OK: the OK was taken.
    }
    session.dropPendingAnswers();
    EXPECT_LE(session.events(platform::headless::Event::Kind::Dialog).size(), 1u)
        << session.transcriptText();
    EXPECT_FALSE(session.shownBox(kFitLimitsConflictText)) << session.transcriptText();
}

}  // namespace cellchecks
