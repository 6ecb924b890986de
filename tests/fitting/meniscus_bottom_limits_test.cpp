// The automatic variation ranges of meniscus and bottom around their values,
// kept clear of the fitting limits that are set.
#include "fitting/meniscus_bottom_limits.h"

#include <gtest/gtest.h>

#include "data/common_grid.h"
#include "data/scan_file.h"
#include "tests/support/model_globals_guard.h"

namespace {

// One row of the table: where meniscus and bottom stand, the fitting limits in force, the kind of
// data, and the ranges expected from them. Absorbance rows expect 0.02 cm either side of the
// meniscus and 0.05 cm either side of the bottom; the fluorescence row expects 0.1 cm for both.
struct RangeCase {
    const char* name;
    float meniscus, bottom, left, right;
    bool fluorescence;
    float meniscusMin, meniscusMax, bottomMin, bottomMax;
};

// A limit cuts a range only when it falls inside it, and the range then ends 0.001 short of it: a
// left limit of 6.01 lowers the maximum from 6.02 to 6.009, and a right limit of 7.18 raises the
// minimum from 7.15 to 7.181.
const RangeCase kRangeCases[] = {
    {"absorbance", 6.0f, 7.2f, 6.05f, 7.1f, false, 5.98f, 6.02f, 7.15f, 7.25f},
    {"left limit inside the meniscus range", 6.0f, 7.2f, 6.01f, 7.1f, false, 5.98f, 6.009f, 7.15f,
     7.25f},
    {"right limit inside the bottom range", 6.0f, 7.2f, 6.05f, 7.18f, false, 5.98f, 6.02f, 7.181f,
     7.25f},
    // Unset limits move nothing: the meniscus range never ends below its start.
    {"no limits set", 6.0f, 7.2f, 0.0f, 0.0f, false, 5.98f, 6.02f, 7.15f, 7.25f},
    {"fluorescence", 6.0f, 7.2f, 6.15f, 7.05f, true, 5.9f, 6.1f, 7.1f, 7.3f},
};

class MeniscusBottomLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fluorescence_ = bFluorescenceData;
        userSet_ = bMeniscusBottomRangesUserSet;
    }
    void TearDown() override {
        bFluorescenceData = fluorescence_;
        bMeniscusBottomRangesUserSet = userSet_;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // test.
    modeltest::ModelGlobalsGuard guard_;
    std::uint8_t fluorescence_ = 0, userSet_ = 0;
};

TEST_F(MeniscusBottomLimitsTest, TheAutomaticRangesSurroundMeniscusAndBottom) {
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        Meniscus.fValue = c.meniscus;
        Bottom.fValue = c.bottom;
        FitLeftLim = c.left;
        FitRightLim = c.right;
        bFluorescenceData = c.fluorescence;
        // Must be 0 here: with the flag set the call leaves the ranges alone, as the next test
        // shows.
        bMeniscusBottomRangesUserSet = 0;
        SetDefaultMeniscusBottomRanges();
        EXPECT_NEAR(FitControl.fMeniscusMin, c.meniscusMin, 1e-5);
        EXPECT_NEAR(FitControl.fMeniscusMax, c.meniscusMax, 1e-5);
        EXPECT_NEAR(FitControl.fBottomMin, c.bottomMin, 1e-5);
        EXPECT_NEAR(FitControl.fBottomMax, c.bottomMax, 1e-5);
        EXPECT_LT(FitControl.fMeniscusMin, FitControl.fMeniscusMax);
        EXPECT_LT(FitControl.fBottomMin, FitControl.fBottomMax);
    }
}

TEST_F(MeniscusBottomLimitsTest, RangesSetByHandStayUntilALoadResetsThem) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.05f;
    FitRightLim = 7.1f;
    // Well away from the automatic 5.98, so a recomputed minimum could not be mistaken for it.
    FitControl.fMeniscusMin = 5.5f;
    bMeniscusBottomRangesUserSet = 1;
    // A picked meniscus applies the automatic ranges, which the user's keep out.
    SetDefaultMeniscusBottomRanges();
    EXPECT_EQ(FitControl.fMeniscusMin, 5.5f);
    // The reset clears the flag and also computes the ranges again from the meniscus still at 6.0.
    ResetMeniscusBottomRangesForLoad();
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 0);
    EXPECT_NEAR(FitControl.fMeniscusMin, 5.98f, 1e-5);
}

}  // namespace
