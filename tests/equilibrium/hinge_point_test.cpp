// The hinge point of the M* display against the ideal equilibrium profiles:
// the loading c0 = 2 * integral of c r dr / (rb^2 - rm^2) computed in closed
// form, the radius where the profile equals it (by bisection on the exact
// profile) and the local weight-average molar mass there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "equilibrium/hinge_point.h"
#include "equilibrium/mstar_buttons.h"
#include "mstar_fixture.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr double kHingeRm = 6.90;
constexpr double kHingeRb = 7.20;
constexpr double kHingeRpm = 12000.0;

class HingePoint : public MstarFixture {
  protected:
    // The sector-mean of one species whose signal at the meniscus is a0.
    static double Loading(double mass, double a0) {
        const double x = K(kHingeRpm) * mass * (kHingeRb * kHingeRb - kHingeRm * kHingeRm);
        return a0 * std::expm1(x) / x;
    }
    // The signal at the meniscus that gives the species the loading c0.
    static double A0ForLoading(double mass, double c0) { return c0 / Loading(mass, 1.0); }
    // The radius where f (increasing) reaches the value, by bisection.
    static double RadiusWhere(const std::function<double(double)>& f, double value) {
        double lo = kHingeRm;
        double hi = kHingeRb;
        for (int k = 0; k < 60; ++k) {
            const double mid = 0.5 * (lo + hi);
            (f(mid) < value ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
};

// One species of 50 kDa: c0 0.8691 from the closed form; the hinge lies
// where the profile reaches it and Mwapp there is the species' mass.
TEST_F(HingePoint, SingleSpeciesGivesLoadingRadiusAndMass) {
    const EqProfile profile;
    LoadEq({profile});
    Enter();
    const double c0 = Loading(50000.0, 0.3);
    EXPECT_NEAR(c0, 0.8691, 0.0001);
    EXPECT_NEAR(EstimateLoadingSignal(1), c0, 0.003 * c0);
    const double hinge = RadiusWhere([&](double r) { return Signal(profile, r); }, c0);
    EXPECT_NEAR(hinge, 7.0741, 0.0005);
    float rHinge = 0.0f;
    const float mass = FindHingePoint(1, static_cast<float>(c0), 0.01f, &rHinge);
    EXPECT_NEAR(rHinge, hinge, 0.002);
    EXPECT_NEAR(mass, 50.0, 0.5);
}

// 50 and 100 kDa with equal loadings of 0.5: the hinge's Mwapp is the local
// weight average there (73 kDa), not the loading's 75.
TEST_F(HingePoint, MixtureGivesTheLocalAverageAtTheHinge) {
    EqProfile profile;
    profile.species = {{50000.0, A0ForLoading(50000.0, 0.5)},
                       {100000.0, A0ForLoading(100000.0, 0.5)}};
    LoadEq({profile});
    Enter();
    EXPECT_NEAR(EstimateLoadingSignal(1), 1.0, 0.003);
    const auto c = [&](double r, double mass) {
        const EqSpecies& s = mass < 75000.0 ? profile.species[0] : profile.species[1];
        return s.a0 * std::exp(K(kHingeRpm) * s.mass * (r * r - kHingeRm * kHingeRm));
    };
    const double hinge = RadiusWhere([&](double r) { return Signal(profile, r); }, 1.0);
    EXPECT_NEAR(hinge, 7.0866, 0.0005);
    const double local =
        (50.0 * c(hinge, 50000.0) + 100.0 * c(hinge, 100000.0)) / Signal(profile, hinge);
    EXPECT_NEAR(local, 73.0, 0.1);
    float rHinge = 0.0f;
    const float mass = FindHingePoint(1, 1.0f, 0.01f, &rHinge);
    EXPECT_NEAR(rHinge, hinge, 0.002);
    EXPECT_NEAR(mass, local, 0.015 * local);
}

// A dr below the point spacing still averages two neighbouring points; no
// window above c0 gives 0 and leaves the radius alone.
TEST_F(HingePoint, NarrowWindowAndNoHinge) {
    LoadEq({EqProfile{}});
    Enter();
    const float c0 = EstimateLoadingSignal(1);
    float narrow = 0.0f;
    EXPECT_GT(FindHingePoint(1, c0, 0.0001f, &narrow), 0.0f);
    // Points lie at 6.905 + 0.001 k: two of them average to 6.9055 + 0.001 k.
    const double steps = (narrow - 6.9055) / 0.001;
    EXPECT_NEAR(steps, std::round(steps), 0.02);
    float untouched = -1.0f;
    EXPECT_EQ(FindHingePoint(1, 100.0f, 0.01f, &untouched), 0.0f);
    EXPECT_EQ(untouched, -1.0f);
}

// An order above the bottom interval's points is reported and gives c0 0.
TEST_F(HingePoint, OrderAboveTheBottomPointsGivesZero) {
    LoadEq({EqProfile{}});
    Enter();
    iMeniscusExtrapOrder = 500;
    session.clearTranscript();
    EXPECT_EQ(EstimateLoadingSignal(1), 0.0f);
    EXPECT_TRUE(session.shownBox("Error: extrapolation order higher than number of data points"));
}

// The button's dialogue: the estimate with its override (No preselected),
// the interval, five marks in (203, 0, 245) and the result, per scan; the
// next repaint takes the marks away.
TEST_F(HingePoint, TheButtonAsksDrawsAndReports) {
    LoadEq({EqProfile{}});
    Enter();
    ASSERT_GE(nMstarButtons, 7);
    session.answer(IdYes, "manual override?").enter("0.8691").enter("0.01");
    session.clearTranscript();
    session.window().clearDirectDrawing();
    HandleMstarButtonClick(7);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "HINGE POINT INFO");
    EXPECT_EQ(boxes[0].text.rfind("estimated loading signal from meniscus (6.900) to bottom "
                                  "(7.200) = 0.86",
                                  0),
              0u)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(" \n\tmanual override?"), std::string::npos);
    EXPECT_TRUE(boxes[0].defaultIsSecond);
    EXPECT_EQ(boxes[1].caption, "HINGE POINT INFO");
    EXPECT_EQ(boxes[1].text.rfind("Mwapp(rhinge=7.07", 0), 0u) << boxes[1].text;
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "new total signal");
    EXPECT_EQ(prompts[1].text, "radial interval for smoothing Mapp(r_hinge)");
    const std::string pen = "pen " + std::to_string(platform::rgb(203, 0, 245)) + " 0";
    const std::vector<std::string> drawn =
        window_paint_test::Describe(session.window().directDrawing());
    int lines = 0;
    const auto at = std::find(drawn.begin(), drawn.end(), pen);
    ASSERT_NE(at, drawn.end());
    for (auto op = at + 1; op != drawn.end() && op->rfind("pen", 0) != 0; ++op) {
        lines += op->rfind("line", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lines, 5);
    session.window().paint(*window);
    const std::vector<std::string> painted =
        window_paint_test::Describe(*session.window().lastPaint());
    EXPECT_EQ(std::count(painted.begin(), painted.end(), pen), 0);
}

}  // namespace
