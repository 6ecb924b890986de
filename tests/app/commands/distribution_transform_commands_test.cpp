// The transforms of the shown distribution (836 to s20,w, 525 on to Stokes
// radii with the signal correction) and its save (271), as a user meets
// them: their questions and captions, the grid against the s20,w relation
// computed here in double, each peak's area kept over Stokes radii, the
// refusals, and the file written.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/distribution_commands_fixture.h"
#include "distributions/grid_arrays.h"

namespace plot_mouse_test {
namespace {

constexpr double kWaterDensity = 0.99823;     // g/ml at 20 C
constexpr double kWaterViscosity = 0.001002;  // Pa s at 20 C

class DistributionTransformTest : public DistributionCommandsTest {
  protected:
    void SetUp() override {
        DistributionCommandsTest::SetUp();
        for (int i = 1; i <= kPoints; ++i) {
            s_.push_back(ContiArrays[0][i]);
            c_.push_back(ContiArrays[1][i]);
        }
    }
    // The answers of 836 for vbar(20) 0.73, vbar(xp) 0.74, density 1.02 and
    // 1.25 cP.
    void AnswerS20w() {
        session.answer(platform::IdYes, "transform s to s20?")
            .enter("0.73")
            .enter("0.74")
            .enter("1.02")
            .enter("0.0125");
    }
    // s20,w of s by the standard-conditions relation, in double.
    static double S20w(double s) {
        const double eta = 0.0125 * 0.1;
        return s * (1 - 0.73 * kWaterDensity) * eta / ((1 - 0.74 * 1.02) * kWaterViscosity);
    }
    // Trapezoid area of the shown distribution over grid points [from, to].
    static double Area(int from, int to) {
        double a = 0;
        for (int i = from; i < to; ++i) {
            a += 0.5 * (ContiArrays[1][i] + ContiArrays[1][i + 1]) *
                 (ContiArrays[0][i + 1] - ContiArrays[0][i]);
        }
        return a;
    }
    std::vector<platform::headless::Event> Prompts() const {
        return session.events(platform::headless::Event::Kind::Prompt);
    }

    std::vector<double> s_, c_;
};

TEST_F(DistributionTransformTest, S20wGridFollowsTheRelationAndAreasStay) {
    AnswerS20w();
    Command(836);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 4u);
    const struct {
        const char* text;
        const char* caption;
    } expected[] = {
        {"enter partial specific volume [ml/g] at 20C", "Transform s to s20w Distribution"},
        {"enter partial specific volume [ml/g] in experiment", "Transform s to s20w Distribution"},
        {"enter buffer density [g/ml] in experiment", "Transform s to s20w Distribution"},
        {"enter absolute viscosity (Poise) in experiment", "Transform s to s20w Distribution"},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(prompts[k].text, expected[k].text);
        EXPECT_EQ(prompts[k].caption, expected[k].caption);
    }
    EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.73f);
    EXPECT_EQ(bDistributionTransformed, 1);
    const double f = S20w(1.0);
    for (int i = 1; i <= kPoints; ++i) {
        EXPECT_NEAR(ContiArrays[0][i], S20w(s_[i - 1]), 1e-6 * S20w(s_[i - 1])) << i;
        EXPECT_NEAR(ContiArrays[1][i], c_[i - 1] / f, 1e-6 * c_[i - 1] / f + 1e-12) << i;
    }

    // Again without a new run: refused, nothing changed.
    const float first = ContiArrays[0][1];
    session.clearTranscript();
    Command(836);
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "distribution is already transformed - need to recalculate first");
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(ContiArrays[0][1], first);
}

// A declined question, a cancelled prompt or a refused model leaves the
// distribution as it was and free for the next attempt; a model whose
// distribution is not over s is refused before the questions.
TEST_F(DistributionTransformTest, AnAttemptThatConvertsNothingLeavesTheNextFree) {
    session.answer(platform::IdNo, "transform s to s20?");
    Command(836);
    EXPECT_EQ(bDistributionTransformed, 0);
    session.answer(platform::IdYes, "transform s to s20?").enter("0.73").cancel();
    Command(525);
    EXPECT_EQ(bDistributionTransformed, 0);
    {
        modeltest::Keep<std::uint8_t, std::uint8_t> model{bModelContinuousInS, bModelPowerLaw};
        bModelContinuousInS = 0;
        bModelPowerLaw = 1;
        // A distribution over M is refused before the questions.
        session.clearTranscript();
        Command(836);
        EXPECT_TRUE(session.shownBox("not one of sedimentation coefficients"));
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
        EXPECT_EQ(bDistributionTransformed, 0);
    }
    EXPECT_EQ(ContiArrays[0][10], s_[9]);
    AnswerS20w();
    Command(836);
    EXPECT_EQ(bDistributionTransformed, 1);
    EXPECT_NEAR(ContiArrays[0][10], S20w(s_[9]), 1e-6 * S20w(s_[9]));
}

// A solvent or sample that no real one is (a density of 0, a partial
// specific volume of 1e30, a negative viscosity) is refused where it is
// typed and asked for again; the grid is not touched.
TEST_F(DistributionTransformTest, SolventValuesNoSampleHasAreRefusedAtThePrompt) {
    const struct {
        int answeredBefore;  // of 0.73, 0.74, 1.02
        const char* bad;
        const char* refusal;
    } cases[] = {
        {0, "0", "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {1, "1e30", "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {2, "0", "the buffer density must be finite, at least 0.5 and at most 3"},
        {2, "1e30", "the buffer density must be finite, at least 0.5 and at most 3"},
        {3, "-1", "the absolute viscosity must be finite, at least 0.0001 and at most 100"},
        {3, "0", "the absolute viscosity must be finite, at least 0.0001 and at most 100"},
    };
    const char* const good[] = {"0.73", "0.74", "1.02"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        session.clearTranscript();
        session.answer(platform::IdYes, "transform s to s20?");
        for (int i = 0; i < c.answeredBefore; ++i) {
            session.enter(good[i]);
        }
        session.enter(c.bad).cancel();
        Command(836);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        EXPECT_TRUE(session.shownBox(c.refusal)) << session.transcriptText();
        EXPECT_EQ(bDistributionTransformed, 0);
        EXPECT_EQ(ContiArrays[0][10], s_[9]);
    }
}

TEST_F(DistributionTransformTest, StokesRadiiKeepEachPeaksArea) {
    // Peaks 1.5-5 S and 5-11 S by grid index.
    const int a = 11, b = 46, e = 106;
    ASSERT_NEAR(s_[a - 1], 1.5, 1e-5);
    ASSERT_NEAR(s_[b - 1], 5.0, 1e-5);
    ASSERT_NEAR(s_[e - 1], 11.0, 1e-5);
    const double before[2] = {Area(a, b), Area(b, e)};
    AnswerS20w();
    session.answer(platform::IdYes, "transform s20 to Stokes-Radius?")
        .answer(platform::IdNo, "correct distribution c(R) for a size-dependent signal a(R)?");
    Command(525);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    for (const auto& prompt : Prompts()) {
        EXPECT_EQ(prompt.caption, "Transform s to Rh Distribution") << prompt.text;
    }
    EXPECT_EQ(bDistributionInStokesRadii, 1);
    const double after[2] = {Area(a, b), Area(b, e)};
    // Within what the trapezoids of a 0.1 S grid resolve.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(after[k], before[k], 1e-4 * before[k]) << "peak " << k + 1;
    }
    std::printf("areas over s %.6f %.6f, over Stokes radii %.6f %.6f\n", before[0], before[1],
                after[0], after[1]);
    // At one frictional ratio the radius grows as the square root of s.
    EXPECT_NEAR(ContiArrays[0][e] / ContiArrays[0][a], std::sqrt(s_[e - 1] / s_[a - 1]), 1e-4);
}

TEST_F(DistributionTransformTest, TheSignalCorrectionDividesByThePowerSeries) {
    const double before = Area(1, kPoints);
    const std::string coefficients = session.tempFolder() + "/MieScatCoeffs.dat";
    std::ofstream(coefficients) << "2\n";
    AnswerS20w();
    session.answer(platform::IdYes, "transform s20 to Stokes-Radius?")
        .answer(platform::IdYes, "correct distribution c(R) for a size-dependent signal a(R)?")
        .choose({coefficients});
    Command(525);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const auto dialogs = session.events(platform::headless::Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::SaveDialog).empty());
    EXPECT_EQ(dialogs[0].caption, "open power series for a(R)");
    EXPECT_EQ(dialogs[0].initial, "MieScatCoeffs.dat");
    EXPECT_NEAR(Area(1, kPoints), before / 2, 1e-4 * before);
}

// "calculate s(20,w) from s(xp)" offers the transform of the whole c(s).
TEST_F(DistributionTransformTest, TheCalculatorHandsOverToTheTransform) {
    session.answer(platform::IdYes, "transform the complete distribution?");
    AnswerS20w();
    Command(582);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(bDistributionTransformed, 1);
    EXPECT_NEAR(ContiArrays[0][10], S20w(s_[9]), 1e-6 * S20w(s_[9]));
}

TEST_F(DistributionTransformTest, SaveWritesTheCurveAsTwoNumbersALine) {
    const std::string path = session.tempFolder() + "/newdat.dat";
    session.choose({path});
    Command(271);
    const auto dialogs = session.events(platform::headless::Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save distribution as");
    EXPECT_EQ(dialogs[0].initial, "newdat.dat");
    std::ifstream file(path);
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        double x = 0, y = 0;
        char e1[64], e2[64];
        std::snprintf(e1, sizeof e1, "%e", double(ContiArrays[0][lines]));
        std::snprintf(e2, sizeof e2, "%e", double(ContiArrays[1][lines]));
        EXPECT_EQ(line, std::string(e1) + " " + e2) << lines;
        std::istringstream(line) >> x >> y;
    }
    EXPECT_EQ(lines, kPoints);

    // Into a folder that is not there: said, nothing written.
    session.clearTranscript();
    const std::string missing = session.tempFolder() + "/missing/newdat.dat";
    session.choose({missing});
    Command(271);
    EXPECT_TRUE(session.shownBox("\n\aAttention: could not open " + missing));
    EXPECT_FALSE(std::ifstream(missing).good());
}

TEST_F(DistributionTransformTest, SaveWithoutADistributionSaysSo) {
    bModelContinuous = 0;
    Command(271);
    EXPECT_TRUE(session.shownBox("no continuous distribution has been calculated"));
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::SaveDialog).empty());
}

TEST_F(DistributionTransformTest, TheTwoDimensionalModelsSaveSixColumnsOnYes) {
    bModelCsFf0 = 1;
    Alloc2DArrays(4, 2);
    n2DComponents = 4;
    for (int i = 1; i <= 4; ++i) {
        p2DS[i] = float(i);
        p2DMass[i] = 1000.0f * float(i);
        p2DFf0[i] = 1.2f;
        p2DD[i] = 5e-7f;
        p2DRh[i] = 3.0f;
        p2DValues[i] = 0.1f * float(i);
    }
    const std::string path = session.tempFolder() + "/two.dat";
    session.choose({path}).answer(platform::IdYes, "2d distributions?");
    Command(271);
    std::ifstream file(path);
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        std::istringstream row(line);
        std::vector<double> columns;
        for (double v = 0; row >> v;) {
            columns.push_back(v);
        }
        ASSERT_EQ(columns.size(), 6u) << line;
        EXPECT_DOUBLE_EQ(columns[0], lines);
        EXPECT_NEAR(columns[5], 0.1 * lines, 1e-6);
    }
    EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace plot_mouse_test
