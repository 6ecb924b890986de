// Peak labels of the distribution plot (608) and the "PEAK INFO" box of a
// pressed label: the label texts by model and mass, their place and size,
// the ten highest peaks, their life over repaints, and the peak information
// with its extent drawn and its share of the signal.
#include "app/window/peak_labels.h"

#include <cmath>
#include <string>
#include <vector>

#include "numerics/hydrodynamics.h"
#include "tests/app/distribution_commands_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

class PeakLabelsTest : public DistributionCommandsTest {
  protected:
    std::vector<Event> Boxes() { return session.events(Event::Kind::Box); }
    int LabelCount() {
        int n = 0;
        for (int k = 1; k <= kMaxPeakLabels; ++k) {
            n += ppPeakLabelButtons[k] ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PeakLabelsTest, LabelTextsByMass) {
    // The scaling law with ks = 1 and bs = 1 gives M = s.
    bModelContinuousInS = 0;
    bModelScalingLaw = 1;
    fScalingKs = fScalingBs = 1.0f;
    struct Case {
        float mass;
        const char* text;
    };
    const Case cases[] = {{2.5e5f, "Mf~250 kDa"},  {1.5e7f, "Mf~15.0 MDa"}, {2.5e6f, "Mf~2.50 MDa"},
                          {1.5e4f, "Mf~15.0 kDa"}, {2500, "Mf~2.50 kDa"},   {500, "Mf~500 Da"},
                          {50, "Mf~50.0 Da"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PeakLabelText(c.mass), c.text);
    }
    bModelScalingLaw = 0;
    // Models without a mass (c(M) here), and the ls-g*(s)-like ones, name sw.
    EXPECT_EQ(PeakLabelText(3.14159f), "sw = 3.142 S");
    bModelContinuousInS = bModelLsGStar = 1;
    EXPECT_EQ(PeakLabelText(7.0f), "sw = 7.000 S");
    bModelLsGStar = 0;
}

TEST_F(PeakLabelsTest, TheTwoPeaksGetLabelsCentredOverTheirSw) {
    Command(608);
    ASSERT_EQ(nPeakLabels, 2);
    ASSERT_EQ(LabelCount(), 2);
    // Highest first: the 3 S peak is a little taller than the 7 S one.
    EXPECT_NEAR(pfPeakSw[1], 3.0f, 0.01f);
    EXPECT_NEAR(pfPeakSw[2], 7.0f, 0.01f);
    EXPECT_NEAR(pfPeakFraction[1], 0.4f, 0.01f);
    EXPECT_NEAR(pfPeakFraction[2], 0.6f, 0.01f);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const CScreenButton& label = *ppPeakLabelButtons[k];
        const std::string text = PeakLabelText(pfPeakSw[k]);
        EXPECT_EQ(label.szText, text);
        EXPECT_EQ(label.iRight - label.iLeft, int(8 * text.size()));
        const int lx = dist().PixelX(pfPeakSw[k]);
        EXPECT_NEAR((label.iLeft + label.iRight) / 2.0, lx, 1.0);
        const int ly = dist().PixelY(ContiArrays[1][piPeakIndex[k]]);
        EXPECT_EQ(label.iTop, ly - 25);
        EXPECT_EQ(label.iBottom, ly - 5);
        // The mass of the label is that of a particle of sw at f/f0 1.25.
        const float mass = CalculateMff02(pfPeakSw[k], 1.25f);
        EXPECT_EQ(text, PeakLabelText(pfPeakSw[k]));
        EXPECT_NEAR(std::stof(text.substr(3)), mass * 0.001f, 0.5f + 0.005f * mass * 0.001f);
    }
    // They show on the paint after the command and are gone on the next.
    ASSERT_TRUE(Paint());
    EXPECT_EQ(LabelCount(), 2);
    ASSERT_TRUE(Paint());
    EXPECT_EQ(LabelCount(), 0);
    EXPECT_EQ(nPeakLabels, 0);
}

TEST_F(PeakLabelsTest, TenOfTwelvePeaksAndNoneForAVanishingOne) {
    for (int i = 1; i <= kPoints; ++i) {
        const float s = ContiArrays[0][i];
        float y = 0.0f;
        for (int p = 0; p < 12; ++p) {
            // Twelve peaks of falling height 1.2 S apart; the last holds
            // almost nothing.
            const float height = p == 11 ? 1e-7f : 1.0f - 0.05f * float(p);
            y += Gauss(s, 1.0f + 1.2f * float(p), 0.15f, height);
        }
        ContiArrays[1][i] = y;
    }
    ShowDistributionPlot();
    Command(608);
    EXPECT_EQ(nPeakLabels, 10);
    EXPECT_EQ(LabelCount(), 10);
    // The sixth-highest peak of twelve holds about 1/11 of the signal.
    EXPECT_NEAR(pfPeakFraction[6], 0.75f / 9.8f, 0.02f);

    // A peak under 0.01 % of the signal gets no label.
    for (int i = 1; i <= kPoints; ++i) {
        const float s = ContiArrays[0][i];
        ContiArrays[1][i] = Gauss(s, 4.0f, 0.4f, 1.0f) + Gauss(s, 10.0f, 0.4f, 5e-5f);
    }
    ShowDistributionPlot();
    Command(608);
    EXPECT_EQ(nPeakLabels, 2);
    EXPECT_EQ(LabelCount(), 1);
    EXPECT_TRUE(ppPeakLabelButtons[1]);
}

// A two-dimensional distribution gets no labels and the command says why; a
// transformed one gets none and is not integrated, which is said too.
TEST_F(PeakLabelsTest, NoLabelsForTwoDimensionalOrTransformedDistributions) {
    bModelCsFf0 = 1;
    Command(608);
    EXPECT_EQ(nPeakLabels, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "the peak Mw is shown for c(s) distributions of one frictional ratio only");
    EXPECT_EQ(Boxes()[0].caption, "Show Peak Mw in c(s)");
    bModelCsFf0 = 0;
    bDistributionTransformed = 1;
    Command(608);
    EXPECT_EQ(nPeakLabels, 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text,
              "the distribution was transformed: Run again to label the peaks of the "
              "sedimentation distribution");
    EXPECT_EQ(Boxes()[1].caption, "Show Peak Mw in c(s)");
    session.clearTranscript();
    Command(456);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "integrate distribution");
    EXPECT_EQ(Boxes()[0].text.find('\n'), std::string::npos);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
    bDistributionTransformed = 0;
    // The integration button deletes existing labels.
    Command(608);
    ASSERT_EQ(nPeakLabels, 2);
    bWizardMessages = 0;
    Command(456);
    EXPECT_EQ(nPeakLabels, 0);
}

TEST_F(PeakLabelsTest, PressingALabelShowsItsPeakInformation) {
    Command(608);
    ASSERT_TRUE(ppPeakLabelButtons[1]);
    shown().clearDirectDrawing();
    PressButton(*ppPeakLabelButtons[1]);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "PEAK INFO");
    const std::string& text = boxes[0].text;
    EXPECT_EQ(text.rfind("sw = 3.0", 0), 0u) << text;
    EXPECT_NE(text.find("with best-fit friction ratio = 1.250: Mw = "), std::string::npos);
    EXPECT_NE(text.find("Stokes Radius (20C) = "), std::string::npos);
    // The share of the peak within 2 points of 40 %.
    const auto at = text.find("% of total)");
    ASSERT_NE(at, std::string::npos);
    const auto from = text.rfind(", ", at);
    EXPECT_NEAR(std::stof(text.substr(from + 2, at - from - 2)), 40.0f, 2.0f);
    // The extent was drawn in red over the plot and the label switched.
    bool red = false;
    for (const auto& drawing : shown().directDrawing()) {
        for (const std::string& line : window_paint_test::Describe(*drawing)) {
            red = red || line.rfind("pen " + std::to_string(platform::rgb(255, 0, 0)), 0) == 0;
        }
    }
    EXPECT_TRUE(red);
    // The labels survive one repaint after the box.
    ASSERT_TRUE(Paint());
    EXPECT_EQ(LabelCount(), 2);
    ASSERT_TRUE(Paint());
    EXPECT_EQ(LabelCount(), 0);
}

TEST_F(PeakLabelsTest, PeakInformationTextsByModel) {
    const std::string sphere = PeakInfoText(3.0f, 0.4f, 0.4f);
    EXPECT_NE(sphere.find("\nwith best-fit friction ratio = 1.250: Mw = "), std::string::npos);
    EXPECT_NE(sphere.find("a/b(prolate)="), std::string::npos);
    bModelContinuousInS = 0;
    bModelScalingLaw = 1;
    fScalingKs = 0.01f;
    fScalingBs = 0.5f;
    const std::string own = PeakInfoText(3.0f, 0.4f, 0.4f);
    EXPECT_NE(own.find("\nMw = 90000 Da \n(based on vbar = 0.730"), std::string::npos) << own;
    EXPECT_EQ(own.find("Stokes Radius"), std::string::npos);
    bModelScalingLaw = 0;
    const std::string plain = PeakInfoText(3.0f, 0.4f, 0.25f);
    EXPECT_EQ(plain.rfind("sw = 3.000 S, sw(20,w) = ", 0), 0u);
    EXPECT_NE(plain.find("\n(c = 0.4000, 25.000% of total)"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Mw"), std::string::npos);
}

}  // namespace
}  // namespace plot_mouse_test
