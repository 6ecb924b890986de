// c(M) smoothing of the M* display on a given fitted signal: A0 and Mwavg
// from the fit, and the switch-off when the data do not cover the cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "mstar_fixture.h"

namespace {

using platform::headless::Event;

constexpr const char* kMissingData =
    "ERROR:  Data Range Must Include Meniscus and Bottom for c(M) smoothing of MSTAR\n"
    "(manually edit the data file and append a few 'data points' beyond the desired bottom "
    "radius)";

class MstarCofM : public MstarFixture {
  protected:
    // The fit of every scan: the profile itself, 0 before point `from`.
    void SetFit(const EqProfile& profile, int from) {
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= pnPoints[i]; ++k) {
                ppFit[i][k] = k < from ? 0.0f : static_cast<float>(Signal(profile, ppRadius[i][k]));
            }
        }
    }
};

// A0 is the line through the fit's first two positive points taken at the
// meniscus; Mwavg the line through the fit's M* at the two points before the
// one nearest the bottom. Neither uses the intervals or the orders.
TEST_F(MstarCofM, A0AndMwavgComeFromTheFit) {
    EqProfile profile;
    profile.from = 6.90;
    profile.to = 7.21;
    LoadEq({profile});
    SetFit(profile, 2);
    bCofMSmoothing = 1;
    iBottomExtrapOrder = 50;
    iMeniscusExtrapOrder = 50;
    Enter();
    EXPECT_FALSE(session.shownBox("Error"));
    const float* r = ppRadius[1];
    const float* f = ppFit[1];
    const float expectedA0 = f[2] + (f[3] - f[2]) * (6.90f - r[2]) / (r[3] - r[2]);
    EXPECT_NEAR(pMstarA0[1], expectedA0, 1e-6);
    EXPECT_NEAR(pMstarA0[1], 0.3, 0.003);
    // The fit's M* is an exact single species: its bottom value is the mass.
    EXPECT_NEAR(pMstarMwavg[1], 50.0, 0.25);
    const int q = piMstarBottom[1];
    const std::vector<float>& m = ppMstarOfFit[1];
    EXPECT_EQ(m[q + 1], 0.0f);  // at the bottom itself the fit's M* is 0
    EXPECT_NEAR(pMstarMwavg[1],
                m[q - 1] + (m[q] - m[q - 1]) * (7.20f - ppMstarRadius[1][q - 1]) /
                               (ppMstarRadius[1][q] - ppMstarRadius[1][q - 1]),
                1e-4);
}

// Data that stop short of meniscus or bottom: the message once (for the
// first scan that lacks coverage), smoothing off, the display entered again.
TEST_F(MstarCofM, DataNotCoveringTheCellSwitchSmoothingOff) {
    EqProfile profile;
    LoadEq({profile, profile});
    SetFit(profile, 1);
    bCofMSmoothing = 1;
    Enter();
    const auto boxes = session.events(Event::Kind::Box);
    int missing = 0;
    for (const Event& e : boxes) {
        if (e.caption == "MISSING DATA") {
            EXPECT_EQ(e.text, kMissingData);
            EXPECT_EQ(e.owner, platform::Owner::None);
            ++missing;
        }
    }
    EXPECT_EQ(missing, 1);
    EXPECT_FALSE(bCofMSmoothing);
    EXPECT_TRUE(bMstarView);
    ASSERT_NE(pMstarPlot, nullptr);
    ASSERT_NE(pMwappPlot, nullptr);
    EXPECT_NEAR(pMstarMwavg[1], 50.0, 0.15);
    EXPECT_NEAR(pMstarMwavg[2], 50.0, 0.15);
}

}  // namespace
