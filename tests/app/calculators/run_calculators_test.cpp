/*
 * Runs the radial dilution, pressure and variance ratio commands through a scripted session and
 * compares their prompts and result boxes with values worked out by hand. A test first loads
 * synthetic scans if it needs them, then queues the answers to the prompts, issues the command by
 * its id, and finally reads the session transcript. Answers must be queued before the command,
 * because it runs through its prompts within the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "numerics/statistics.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class RunCalculators : public LoadFixture {
  protected:
    // Returns the boxes by value in the order shown, so a copy taken before a command does not
    // include that command's boxes.
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

    // Loads scans with the given w^2t values, ten minutes apart, and sets
    // meniscus 6.0, bottom 7.2 and the fitting limits.
    void LoadRun(const std::vector<double>& w2t) {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < w2t.size(); ++k) {
            const std::string name = "run" + std::to_string(k + 1) + ".ra1";
            // The arrays are filled from index 1: 61 points need 62 elements, and element 0 stays
            // 0.
            std::vector<float> radius(62), signal(62), third(62);
            for (int j = 1; j <= 61; ++j) {
                // Point 1 lies at 6.0 cm and point 61 at 6.0 + 0.02 x 60 = 7.2 cm, the meniscus
                // and bottom set below.
                radius[j] = 6.0f + 0.02f * static_cast<float>(j - 1);
                signal[j] = 0.5f;
            }
            ScanHeader header = AbsorbanceScanHeader(600.0 * (k + 1), 0);
            // w^2t is set by hand and not derived from the scan time, which keeps the exponents in
            // the expected values round.
            header.dW2t = w2t[k];
            const std::string path = folder + name;
            EXPECT_TRUE(WriteScanFile(path.c_str(), 61, radius.data(), signal.data(), third.data(),
                                      "run", 1, &header));
            paths.push_back(path);
        }
        LoadDirectly(paths);
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        FitLeftLim = 6.1f;
        FitRightLim = 7.0f;
        // The Apply calls take no arguments, so both limits must be stored before them.
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    }
};

TEST_F(RunCalculators, WithoutScansTheDataCalculatorsSaySo) {
    Command(461);
    Command(463);
    ASSERT_EQ(Boxes().size(), 2u) << session.transcriptText();
    EXPECT_EQ(Boxes()[0].caption, "calculate radial dilution");
    EXPECT_EQ(Boxes()[1].caption, "calculate pressure");
    EXPECT_EQ(Boxes()[1].text, "no data are loaded");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

TEST_F(RunCalculators, RadialDilutionNeedsTheFittingLimits) {
    LoadRun({1e11, 2e11});
    // Undoes the limit LoadRun has just set; a right limit of 0 counts as not set, and the command
    // must refuse before it prompts.
    FitRightLim = 0;
    Command(461);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Set Fitting Limits First");
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
}

TEST_F(RunCalculators, RadialDilutionFromTheMeniscusAndFromTheBottom) {
    LoadRun({1e11, 2e11});
    session.enter("5");
    Command(461);
    // s in Svedberg (1e-13 s) times w^2t of the last scan: x = 0.1, so the boundary is at 6
    // exp(0.1) = 6.631 cm and the plateau at 100 exp(-0.2) = 81.873%.
    const double x = 5e-13 * 2e11;
    char expected[300];
    std::snprintf(expected, sizeof expected,
                  "a non-diffusing particle with s = 5.000 S\nwith the meniscus at 6.000 cm would "
                  "have a boundary position of %.3fcm in the last scan\nradial dilution reduces "
                  "the plateau concentration at the time of the last scan to %.3f%%",
                  6.0 * std::exp(x), 100 * std::exp(-2 * x));
    // rfind from position 0 tests only the beginning, so the box may carry further text.
    EXPECT_EQ(Boxes().at(0).text.rfind(expected, 0), 0u) << Boxes().at(0).text;
    EXPECT_EQ(Boxes().at(0).caption, "CALCULATE RADIAL DILUTION");
    EXPECT_EQ(session.events(Event::Kind::Prompt).at(0).text, "enter s-value [S]");

    session.clearTranscript();
    // A negative s floats: the boundary starts at the bottom, and with x = -0.04 the plateau grows
    // to exp(0.08), about 108.3%.
    session.enter("-2");
    Command(461);
    const std::string floating = Boxes().at(0).text;
    EXPECT_NE(floating.find("with the bottom at 7.200 cm"), std::string::npos) << floating;
    EXPECT_NE(floating.find("radial dilution increases the plateau"), std::string::npos);
}

TEST_F(RunCalculators, RadialDilutionOfSZeroIsTheLimitOfAHundredPercent) {
    LoadRun({1e11, 2e11});
    // With s = 0 the exponent vanishes, and an average of the form (1 - exp(-2x)) / (2x) would be
    // 0/0; its limit is 1, hence 100% and no "nan" in the text.
    session.enter("0");
    Command(461);
    const std::string text = Boxes().at(0).text;
    EXPECT_NE(text.find("to t(last scan) is 100.000% of the loading"), std::string::npos) << text;
    EXPECT_NE(text.find("during sedimentation is 100.000% of the loading"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST_F(RunCalculators, PressureByTheHandFormula) {
    LoadRun({1e11, 2e11});
    SolutionParams.fBufferDensity = 1.02f;
    Command(463);
    const double omega = 50000 * 2 * std::numbers::pi / 60;
    const auto bar = [&](double r) {
        // Half density times omega squared times (r^2 - m^2), with 1.02 g/ml as 1020 kg/m^3 and
        // m^2 = 36 cm^2; 1e-4 turns cm^2 into m^2 and 1e-5 Pa into bar. This gives about 221.5 bar
        // at 7.2 cm and 105.7 bar at the midpoint 6.6 cm.
        return 0.5 * 1020.0 * omega * omega * (r * r - 36.0) * 1e-4 * 1e-5;
    };
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "pressure at the bottom is %.3f bar\npressure in the middle of the solution "
                  "column is %.3f bar",
                  bar(7.2), bar(6.6));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, expected);
    EXPECT_EQ(Boxes()[0].caption, "CALCULATE PRESSURE");
}

TEST_F(RunCalculators, VarianceRatioDefaultsAndEqualDegrees) {
    // Accepts the three proposed values unchanged: confidence level, n1 and n2.
    session.enterShown().enterShown().enterShown();
    Command(272);
    auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].initial, "0.683000");
    EXPECT_EQ(prompts[1].initial, "1000.000000");
    EXPECT_EQ(prompts[2].initial, "1000.000000");
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "variance (or sosq) ratio (chisq1/chisq2) at a 68.3%% confidence level "
                  "(n1=1000, n2=1000) is %f\n",
                  CriticalFRatio(0.683f, 1000, 1000));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text.rfind(expected, 0), 0u) << Boxes()[0].text;
    EXPECT_EQ(Boxes()[0].caption, "CALCULATE SOSQ RATIO");
    EXPECT_EQ(Boxes()[1].caption, "CALCULATE SOSQ RATIO");

    LoadRun({1e11, 2e11});
    session.enterShown().enterShown().enter("500");
    Command(272);
    prompts = session.events(Event::Kind::Prompt);
    // Both fit indices are inclusive, hence the + 1 per scan: points 6 to 51 would count as 46.
    const int points = (piFitLast[1] - piFitFirst[1] + 1) + (piFitLast[2] - piFitFirst[2] + 1);
    EXPECT_EQ(prompts.at(1).initial, std::to_string(points) + ".000000");
    EXPECT_EQ(Boxes().back().text, "no fit has been made yet: there is no current rmsd to compare");
}

// With unequal degrees of freedom the ratio of the sums of squares is
// F(P; n1, n2) n1/n2: F(0.95; 10, 20) = 2.3479 from the tables, so a first
// fit of 10 degrees of freedom against a second of 20 may reach 1.174 times
// the second's sum of squares; the rmsd factor is its square root.
TEST_F(RunCalculators, VarianceRatioOfUnequalDegreesOfFreedom) {
    session.enter("0.95").enter("10").enter("20");
    Command(272);
    ASSERT_FALSE(Boxes().empty());
    const std::string text = Boxes()[0].text;
    const std::string lead = "(n1=10, n2=20) is ";
    const std::size_t at = text.find(lead);
    // Must stop the test here: npos plus the length of the lead would wrap round to a small
    // offset, and stod would parse the wrong place.
    ASSERT_NE(at, std::string::npos) << text;
    const double ratio = std::stod(text.substr(at + lead.size()));
    // The tolerance allows for the four decimals of the tabulated F; the expected ratio is 1.17395
    // and its root about 1.0835.
    EXPECT_NEAR(ratio, 2.3479 * 10.0 / 20.0, 5e-4) << text;
    const std::string factorLead = "a factor of ";
    const std::size_t factorAt = text.find(factorLead);
    ASSERT_NE(factorAt, std::string::npos) << text;
    EXPECT_NEAR(std::stod(text.substr(factorAt + factorLead.size())), std::sqrt(ratio), 1e-5);
}

TEST_F(RunCalculators, CancelAtAnyPromptEndsSilently) {
    LoadRun({1e11, 2e11});
    const struct {
        int id;
        int prompts;
    } commands[] = {{461, 1}, {272, 3}};
    for (const auto& c : commands) {
        for (int at = 0; at < c.prompts; ++at) {
            session.clearTranscript();
            // Accepts the prompts before the one to cancel: for command 272 and at = 2, two
            // defaults and then a cancel at the third.
            for (int i = 0; i < at; ++i) {
                session.enterShown();
            }
            session.cancel();
            Command(c.id);
            EXPECT_TRUE(Boxes().empty()) << c.id << " at " << at;
            // No answer left over shows that the command really got as far as the cancelled
            // prompt; had it stopped earlier, the missing box alone would not reveal it.
            EXPECT_EQ(session.pendingAnswers(), 0u) << c.id << " at " << at;
        }
    }
}

}  // namespace
