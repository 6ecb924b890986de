// Degenerate inputs of the M* display: every division by zero gives 0, so
// that no NaN or infinity reaches the running integral, the curves or the
// results.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "mstar_fixture.h"

namespace {

class MstarDegenerate : public MstarFixture {
  protected:
    // Names the first array element or result that is not finite.
    static std::string FirstNonFinite() {
        const std::pair<const char*, const MstarArrays*> arrays[] = {
            {"M*", &ppMstar},
            {"cell signal", &ppMstarCellSignal},
            {"ln c", &ppLnc},
            {"smoothed ln c", &ppLncSmoothed},
            {"smoothed c", &ppConcSmoothed},
            {"line", &ppLncLine},
            {"Mwapp lnc", &ppMwappLnc},
            {"Mwapp dc/dr", &ppMwappDcDr},
            {"meniscus curve", &ppMeniscusExtrapS},
            {"bottom curve", &ppBottomExtrapM},
        };
        for (const auto& [name, a] : arrays) {
            for (int i = 1; i <= nScans; ++i) {
                for (std::size_t j = 1; j < (*a)[i].size(); ++j) {
                    if (!std::isfinite((*a)[i][j])) {
                        return std::string(name) + " at " + std::to_string(j);
                    }
                }
            }
        }
        for (const auto* r : {&pMstarK, &pMstarA0, &pMstarMwavg, &pMstarMlin}) {
            for (int i = 1; i <= nScans; ++i) {
                if (!std::isfinite((*r)[i])) {
                    return "a result of scan " + std::to_string(i);
                }
            }
        }
        return {};
    }
};

struct DegenerateCase {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
};

TEST_F(MstarDegenerate, DivisionsByZeroGiveZero) {
    const DegenerateCase cases[] = {
        {"equal neighbouring radii", [] { ppRadius[1][40] = ppRadius[1][41]; }, [] {}},
        {"first window point at the meniscus",
         [] {
             Meniscus.fValue = ppRadius[1][1];
             FitLeftLim = ppRadius[1][1];
             piFitFirst[1] = 1;
         },
         [] {
             EXPECT_EQ(piMstarFirst[1], 1);
             EXPECT_EQ(ppMstar[1][1], 0.0f);
         }},
        {"a window of two points: no slope",
         [] {
             FitLeftLim = 7.0f;
             FitRightLim = 7.0015f;
             ApplyLeftFitLimit();
             ApplyRightFitLimit();
         },
         [] { EXPECT_EQ(pMstarMlin[1], 0.0f); }},
        {"no rotor speed", [] { pScanHeaders[1].fRpm = 0.0f; },
         [] {
             EXPECT_EQ(pMstarK[1], 0.0f);
             EXPECT_EQ(pMstarMlin[1], 0.0f);
         }},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadEq({EqProfile{}});
        Enter();
        c.change();
        ComputeMstarResults();
        EXPECT_EQ(FirstNonFinite(), "");
        c.check();
        LeaveMstarDisplay();
        FreeDataSet();
    }
}

// Windows too short for the smoothing widths: the curves' point ranges stay
// inside the scans, and a copy pair without lines is neither placed nor
// announced.
TEST_F(MstarDegenerate, AnEmptyCopyPairIsLeftOut) {
    LoadEq({EqProfile{}});
    Enter();
    iLncSmoothWidth = 200;
    ComputeMstarResults();
    session.clearTranscript();
    Command(918);
    EXPECT_EQ(session.events(platform::headless::Event::Kind::ClipboardText).size(), 2u);
    EXPECT_FALSE(session.shownBox("smoothed"));
    EXPECT_TRUE(session.shownBox("r^2 vs linear fit of ln(c)"));
}

}  // namespace
