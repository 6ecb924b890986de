// The mouse over the distribution plot: where the plot begins for the mouse,
// the right-button rectangle that zooms its s range, Fullscale Distribution
// Plot (458), and the right double click that shows the whole range or, with
// Ctrl over a c(s) distribution, writes the molar mass at the pointer.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/plot_input/distribution_mass_readout.h"
#include "distributions/mofs_table.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

constexpr unsigned kCtrlRight = platform::ModRButton | platform::ModCtrl;

// A c(s) over 1..20 S in steps of 0.5 S with a small peak of height 1 at
// 4 S and a tall one of height 4 at 12 S.
class DistributionMouseTest : public PlotMouseTest {
  protected:
    void SetUp() override {
        PlotMouseTest::SetUp();
        bModelContinuous = bModelContinuousInS = 1;
        fContiFf0 = 1.25f;
        SolutionParams = SolutionParamsRecord{};
        for (int i = 1; i <= kPoints; ++i) {
            grid[i] = 0.5f + 0.5f * float(i);
            aux[i] = 0.0f;
            const float small = (grid[i] - 4.0f) / 0.5f;
            const float tall = (grid[i] - 12.0f) / 1.0f;
            values[i] = std::exp(-small * small) + 4.0f * std::exp(-tall * tall);
        }
        DistributionPlotArrays arrays;
        arrays.grid = grid;
        arrays.aux = aux;
        arrays.values = values;
        arrays.n = kPoints;
        BuildDistributionPlot(arrays);
        ASSERT_TRUE(pContiDistPlot);
        ASSERT_TRUE(Paint());
        session.clearTranscript();
    }
    void TearDown() override {
        ClearDistributionPlot();
        bModelContinuous = bModelContinuousInS = 0;
        fContiFf0 = savedFf0_;
        SolutionParams = SolutionParamsRecord{};
        PlotMouseTest::TearDown();
    }
    CWINPlot& dist() { return *pContiDistPlot; }
    // Window pixel of an s value, and the s of a window pixel (logical units
    // are pixels in the 1400 x 1000 client area).
    int DistX(float s) { return dist().PixelX(s); }
    float SAt(int x) { return WindowToPlotX(dist(), x, 1400.0f); }
    void Rectangle(int x0, int y0, int x1, int y1) {
        Post(Msg::RButtonDown, x0, y0, platform::ModRButton);
        Move(x1, y1, platform::ModRButton);
        Post(Msg::RButtonUp, x1, y1);
    }

    static constexpr int kPoints = 39;
    float grid[kPoints + 1]{};
    float aux[kPoints + 1]{};
    float values[kPoints + 1]{};

  private:
    float savedFf0_ = fContiFf0;
};

TEST_F(DistributionMouseTest, ThePlotBeginsForTheMouseAt95PercentOfItsTop) {
    // At a height of 1000 pixels: floor(1000 * 630 * 0.95 / 1000) = 598.
    struct Case {
        int y;
        bool inside;
    };
    for (const Case c : {Case{598, false}, Case{599, true}, Case{800, true}, Case{1000, true}}) {
        EXPECT_EQ(window->IsInDistributionPlot(0, c.y), c.inside) << c.y;
    }
    ClearDistributionPlot();
    EXPECT_FALSE(window->IsInDistributionPlot(0, 800));
}

TEST_F(DistributionMouseTest, ARectangleOverThePlotZoomsItsSRange) {
    const float xMin = dist().fXMin;
    const float xMax = dist().fXMax;
    // Ten pixels wide does nothing.
    Rectangle(DistX(2.0f), 700, DistX(2.0f) + 10, 900);
    EXPECT_FLOAT_EQ(dist().fXMin, xMin);
    EXPECT_FLOAT_EQ(dist().fXMax, xMax);
    EXPECT_FALSE(shown().mouseCaptured());
    // It stays armed until Esc.
    EXPECT_TRUE(bDistRectangleMode && bZoomDistOnRelease);
    Char(27);
    EXPECT_FALSE(bDistRectangleMode || bZoomDistOnRelease || bRubberBandInDistPlot);

    // Over 2..6 S only the small peak is shown: y runs from 0 to its top.
    const int left = DistX(2.0f);
    const int right = DistX(6.0f);
    const float sLeft = SAt(left);
    const float sRight = SAt(right);
    Post(Msg::RButtonDown, right, 900, platform::ModRButton);
    EXPECT_TRUE(shown().mouseCaptured());
    EXPECT_EQ(shown().cursor(), platform::Cursor::Cross);
    Move(left, 700, platform::ModRButton);
    Post(Msg::RButtonUp, left, 700);
    EXPECT_FLOAT_EQ(dist().fXMin, sLeft);
    EXPECT_FLOAT_EQ(dist().fXMax, sRight);
    EXPECT_FLOAT_EQ(dist().fYMin, 0.0f);
    EXPECT_NEAR(dist().fYMax, 1.0f, 1e-3);
    EXPECT_FALSE(bZoomDistOnRelease);
    EXPECT_FALSE(shown().mouseCaptured());
    // The data plot's zoom is not touched, and a repaint keeps the zoom.
    EXPECT_EQ(nZoomLevel, 0);
    ASSERT_TRUE(Paint());
    EXPECT_FLOAT_EQ(dist().fXMin, sLeft);
    EXPECT_NEAR(dist().fYMax, 1.0f, 1e-3);

    // Full scale (458): the grid's range, up to the tall peak.
    Command(458);
    EXPECT_FLOAT_EQ(dist().fXMin, 1.0f);
    EXPECT_FLOAT_EQ(dist().fXMax, 20.0f);
    EXPECT_FLOAT_EQ(dist().fYMin, 0.0f);
    EXPECT_NEAR(dist().fYMax, 4.0f, 1e-3);
}

TEST_F(DistributionMouseTest, TheRightDoubleClickShowsTheWholeRangeWithoutCtrl) {
    Rectangle(DistX(2.0f), 700, DistX(6.0f), 900);
    ASSERT_NEAR(dist().fYMax, 1.0f, 1e-3);
    const int invalidated = shown().invalidateCount();
    // Plain, and Ctrl over a distribution in M, which has no mass to read.
    for (const unsigned flags : {unsigned(platform::ModRButton), kCtrlRight}) {
        Rectangle(DistX(2.0f), 700, DistX(6.0f), 900);
        bModelContinuousInS = flags == kCtrlRight ? 0 : 1;
        Post(Msg::RButtonDblClk, DistX(4.0f), 800, flags);
        EXPECT_FLOAT_EQ(dist().fXMin, 1.0f) << flags;
        EXPECT_FLOAT_EQ(dist().fXMax, 20.0f) << flags;
        EXPECT_NEAR(dist().fYMax, 4.0f, 1e-3) << flags;
    }
    EXPECT_GT(shown().invalidateCount(), invalidated);
    EXPECT_EQ(nZoomLevel, 0);
}

// The mass of a sphere of frictional ratio ff0 that sediments with s (in
// svedberg) in water at 20 C: s f = m (1 - vbar rho), f = ff0 6 pi eta R0 and
// R0 = (3 m vbar / (4 pi))^(1/3), solved for m; in g/mol.
double SphereMassOfS(double s, double ff0) {
    const double pi = std::acos(-1.0);
    const double eta = 0.001002;         // Pa s
    const double vbar = 0.73e-3;         // m^3/kg
    const double buoyancy = 1.0 - 0.73;  // 1 - vbar rho
    const double k = s * 1e-13 * ff0 * 6.0 * pi * eta * std::cbrt(3.0 * vbar / (4.0 * pi)) /
                     buoyancy;  // m^(2/3), m in kg
    return std::pow(k, 1.5) * 6.02214e23 * 1000.0;
}

TEST_F(DistributionMouseTest, CtrlAndTheRightDoubleClickWriteTheMassAtThePointer) {
    // Near 7.6 S a sphere of f/f0 1.25 weighs about 1.5e5 g/mol.
    const int x = DistX(7.6f);
    const int y = 800;
    const float s = SAt(x);
    const double expected = SphereMassOfS(s, 1.25);
    ASSERT_GT(expected, 1.3e5);
    ASSERT_LT(expected, 1.7e5);
    const float xMin = dist().fXMin;
    const int invalidated = shown().invalidateCount();
    shown().clearDirectDrawing();
    Post(Msg::RButtonDblClk, x, y, kCtrlRight);
    std::string written;
    for (const std::string& line : window_paint_test::Describe(shown().directDrawing())) {
        const std::string at = "text " + std::to_string(x) + "," + std::to_string(y) + " ";
        if (line.rfind(at, 0) == 0) {
            written = line.substr(at.size());
        }
    }
    double mass = 0, sphere = 0;
    char unit[8] = {};
    ASSERT_EQ(std::sscanf(written.c_str(), "|Mf=%lf (>%lf) %7s", &mass, &sphere, unit), 3)
        << written;
    EXPECT_STREQ(unit, "kDa");
    // Whole kilodaltons.
    EXPECT_EQ(written.find('.'), std::string::npos) << written;
    EXPECT_NEAR(mass, expected * 1e-3, 0.5 + 1e-3 * expected * 1e-3);
    // The compact sphere of the same s is lighter by ff0^(3/2).
    EXPECT_NEAR(sphere, expected / std::pow(1.25, 1.5) * 1e-3, 0.5 + 1e-3 * expected * 1e-3);
    // Only the text: the plot's range stays and nothing is repainted.
    EXPECT_FLOAT_EQ(dist().fXMin, xMin);
    EXPECT_EQ(shown().invalidateCount(), invalidated);
}

TEST(MassReadout, TheUnitAndDecimalsFollowTheSizeOfTheMass) {
    struct Case {
        float mass;
        const char* text;
    };
    const Case cases[] = {
        {1.5e7f, "|Mf=15.0 (>12.0) MDa"}, {1.5e6f, "|Mf=1.50 (>1.20) MDa"},
        {1.5e5f, "|Mf=150 (>120) kDa"},   {1.5e4f, "|Mf=15.0 (>12.0) kDa"},
        {1.5e3f, "|Mf=1.50 (>1.20) kDa"}, {150.0f, "|Mf=150 (>120) Da"},
        {15.0f, "|Mf=15.0 (>12.0) Da"},   {1e5f, "|Mf=100.0 (>80.0) kDa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MassReadoutText(c.mass, 0.8f * c.mass), c.text) << c.mass;
    }
}

TEST(MassReadout, TheModelsRelateSAndMTheirOwnWay) {
    SolutionParams = SolutionParamsRecord{};
    fContiFf0 = 1.25f;
    // Conformational: inside its s range the assigned mass, else the sphere.
    bModelConformational = 1;
    fConformationalM = 123456.0f;
    fConformationalSMin = 3.0f;
    fConformationalSMax = 5.0f;
    EXPECT_FLOAT_EQ(ModelMassOfS(5.0f), 123456.0f);
    EXPECT_NEAR(ModelMassOfS(6.0f), SphereMassOfS(6.0, 1.25), 1e-3 * SphereMassOfS(6.0, 1.25));
    bModelConformational = 0;
    // Bimodal: the second frictional ratio inside its range.
    bModelBimodal = 1;
    fBimodalSMin = 8.0f;
    fBimodalSMax = 12.0f;
    fBimodalFf0 = 2.0f;
    EXPECT_NEAR(ModelMassOfS(10.0f), SphereMassOfS(10.0, 2.0), 1e-3 * SphereMassOfS(10.0, 2.0));
    EXPECT_NEAR(ModelMassOfS(4.0f), SphereMassOfS(4.0, 1.25), 1e-3 * SphereMassOfS(4.0, 1.25));
}

TEST(MassReadout, TheMofSModelReadsItsTable) {
    // Standard conditions: s is its own s20,w.
    SolutionParams = SolutionParamsRecord{};
    SolutionParams.fVbar = 0;
    SolutionParams.fVRho = 0;
    SolutionParams.fRelViscosity = 1;
    szMofsFile = (std::filesystem::temp_directory_path() / "velmor-readout-mofs.dat").string();
    std::ofstream(szMofsFile) << "2 100\n4 300\n";
    ASSERT_TRUE(LoadMofSTable());
    bModelContiSMsTable = 1;
    EXPECT_TRUE(ModelAssignsMassToS());
    // Halfway between the rows of 100 and 300 kDa.
    EXPECT_NEAR(ModelMassOfS(3.0f), 2.0e5f, 1.0f);
    FreeMofSTable();
    std::filesystem::remove(szMofsFile);
}

}  // namespace
}  // namespace plot_mouse_test
