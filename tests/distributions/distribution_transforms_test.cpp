// The transforms of a shown distribution: s20,w against a hand-computed
// factor, Stokes radii keeping each area, the refusal for molar-mass models
// and the division by a polynomial read from a file.
#include "distributions/distribution_transforms.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "distributions/distribution_display.h"
#include "post_fixture.h"

namespace distribution_test {
namespace {

class TransformTest : public PostTest {
  protected:
    ~TransformTest() override {
        ClearDistribution(false);
        bDistributionTransformed = bDistributionInStokesRadii = 0;
    }
    // The area with each point standing for half its neighbours' span.
    static double Area(const float* x, const float* c, int n) {
        double area = 0;
        for (int i = 1; i <= n; ++i) {
            const double left = i > 1 ? x[i] - x[i - 1] : 0;
            const double right = i < n ? x[i + 1] - x[i] : 0;
            area += c[i] * (left + right) / 2;
        }
        return area;
    }
    std::string File(const std::string& text) {
        const std::string path = session.tempFolder() + "/poly.dat";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(TransformTest, S20wScalesTheGridAndKeepsTheAreas) {
    bRegShowBoth = 1;
    Lay({2, 4, 6, 8}, {1, 3, 2, 1}, {2, 2, 2, 2});
    ShowDistributionPlot();
    const double before1 = Area(ContiArrays[0], ContiArrays[1], 4);
    const double before2 = Area(ContiArrays[0], ContiArrays[2], 4);
    ASSERT_TRUE(TransformDistributionToS20w(0.72f, 0.73f, 0.0011f, 1.02f));
    // 0.0011 (1 - 0.73 x 0.99823) / ((1 - 0.72 x 1.02) x 0.001002)
    const double f = 1.1213315;
    EXPECT_NEAR(ContiArrays[0][3], 6 * f, 1e-5);
    EXPECT_NEAR(ContiArrays[1][2], 3 / f, 1e-5);
    EXPECT_NEAR(Area(ContiArrays[0], ContiArrays[1], 4), before1, 1e-5);
    EXPECT_NEAR(Area(ContiArrays[0], ContiArrays[2], 4), before2, 1e-5);
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(pContiDistPlot->szXLabel, "s20 [S]");
}

TEST_F(TransformTest, S20wRefusesMolarMassModelsAndChangesNothing) {
    bModelContinuousInS = 0;
    bModelPowerLaw = 1;
    Lay({2, 4, 6}, {1, 3, 2});
    EXPECT_FALSE(TransformDistributionToS20w(0.72f, 0.73f, 0.0011f, 1.02f));
    EXPECT_EQ(Values(ContiArrays[0], 3), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(Values(ContiArrays[1], 3), (std::vector<float>{1, 3, 2}));
}

TEST_F(TransformTest, StokesRadiiKeepEachArea) {
    bRegShowBoth = 1;
    Lay({1, 4, 9, 16}, {1, 3, 2, 1}, {5, 1, 1, 0});
    ShowDistributionPlot();
    const double before1 = Area(ContiArrays[0], ContiArrays[1], 4);
    const double before2 = Area(ContiArrays[0], ContiArrays[2], 4);
    ASSERT_TRUE(TransformDistributionToStokesRadius(0.73f));
    // A sphere's Stokes radius grows with the square root of s.
    EXPECT_NEAR(ContiArrays[0][2] / ContiArrays[0][1], 2.0, 1e-4);
    EXPECT_NEAR(ContiArrays[0][4] / ContiArrays[0][1], 4.0, 1e-4);
    EXPECT_GT(ContiArrays[0][1], 0.5f);  // nm, not m
    EXPECT_NEAR(Area(ContiArrays[0], ContiArrays[1], 4), before1, 1e-4 * before1);
    EXPECT_NEAR(Area(ContiArrays[0], ContiArrays[2], 4), before2, 1e-4 * before2);
    EXPECT_EQ(pContiDistPlot->szXLabel, "Rh [nm]");
    EXPECT_EQ(bDistributionInStokesRadii, 1);

    // A zero distribution stays zero.
    bRegShowBoth = 0;
    Lay({1, 4, 9}, {0, 0, 0});
    TransformDistributionToStokesRadius(0.73f);
    EXPECT_EQ(Values(ContiArrays[1], 3), std::vector<float>(3, 0.0f));
}

TEST_F(TransformTest, DivisionByAPolynomialFromAFile) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<float> expected;
    } cases[] = {
        {"a constant", "2\n", {1, 2, 3}},
        {"1 + 0.5 x", "1\n0.5\n", {2 / 1.5f, 4 / 2.0f, 6 / 2.5f}},
        {"words after the numbers", "1 (q0)\n0.5 (q1)\nend\n", {2 / 1.5f, 4 / 2.0f, 6 / 2.5f}},
        // p(2) = 0: the point is left as it is.
        {"a root on a grid value", "-1\n0.5\n", {2 / -0.5f, 4, 6 / 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay({1, 2, 3}, {2, 4, 6});
        EXPECT_TRUE(DivideDistributionByPolynomial(File(c.text)));
        EXPECT_EQ(Values(ContiArrays[1], 3), c.expected);
        EXPECT_EQ(Values(ContiArrays[0], 3), (std::vector<float>{1, 2, 3}));
    }
}

// A file that gives no coefficient changes nothing and says which file and
// why, in one box: it is not there, a folder, empty, text, random bytes, or
// holds a value that is not a finite number.
TEST_F(TransformTest, AFileThatGivesNoCoefficientChangesNothingAndIsNamed) {
    const std::string folder = session.tempFolder();
    std::filesystem::create_directory(folder + "/folder.dat");
    const std::string poly = folder + "/poly.dat";
    const struct {
        const char* name;
        std::string path, text, box;
    } cases[] = {
        {"not there", folder + "/none/poly.dat", "", "could not open " + folder + "/none/poly.dat"},
        {"a folder", folder + "/folder.dat", "",
         "could not read " + folder + "/folder.dat: Is a directory"},
        {"an empty file", poly, "", "the power series file " + poly + " holds no coefficient"},
        {"text", poly, "coefficients\n1\n", "the power series file " + poly},
        {"random bytes", poly, "\x81\x07\xfe\x01\x9c", poly + ", line 1: ????? is not a number"},
        {"nan", poly, "1\nnan\n", poly + ", line 2: nan is not a finite number"},
        {"junk after a number", poly, "1\x01\x07\x1b[2J5\n",
         poly + ", line 1: 1???[2J5 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        if (c.path == poly) {
            File(c.text);
        }
        Lay({1, 2, 3}, {2, 4, 6});
        EXPECT_FALSE(DivideDistributionByPolynomial(c.path));
        EXPECT_EQ(Values(ContiArrays[1], 3), (std::vector<float>{2, 4, 6}));
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
    }
}

// A power series whose value overflows, or whose quotient leaves the range
// of a float, changes nothing (no half-divided distribution) and is said.
TEST_F(TransformTest, ADivisionThatIsNotFiniteChangesNothing) {
    const struct {
        const char* name;
        std::string text;
        float last;  // the grid's last value
        const char* at;
    } cases[] = {
        {"a divisor too small", "1e-40\n", 3, "at 1:"},
        {"a series that overflows", "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n", 1e30f, "at 1e+30:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        Lay({1, 2, c.last}, {2, 4, 6});
        EXPECT_FALSE(DivideDistributionByPolynomial(File(c.text)));
        EXPECT_EQ(Values(ContiArrays[1], 3), (std::vector<float>{2, 4, 6}));
        EXPECT_TRUE(session.shownBox(std::string(" gives no finite quotient ") + c.at))
            << session.transcriptText();
    }
}

}  // namespace
}  // namespace distribution_test
