// Loading a distribution file as the grid: where the abscissa goes by model,
// the normalization to the trapezoid area, and the refusals.
#include "distributions/loaded_distribution.h"

#include <fstream>

#include "distributions/distribution_transforms.h"
#include "distributions/work_blocks.h"
#include "post_fixture.h"

namespace distribution_test {
namespace {

class LoadedDistributionTest : public PostTest {
  protected:
    LoadedDistributionTest() {
        nScans = 2;
        pnPoints.assign(3, 30);
    }
    ~LoadedDistributionTest() override {
        bNormalizeLoadedDistribution = 0;
        fLoadedNormFactor = 1.0f;
        pnPoints.clear();
    }
    std::string File(const std::string& text) {
        const std::string path = session.tempFolder() + "/distrib.dat";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(LoadedDistributionTest, NormalizedValuesSumToTheirTrapezoidArea) {
    bNormalizeLoadedDistribution = 1;
    // Trapezoid area 0.5 (1)(1 + 3) + 0.5 (2)(3 + 1) = 6; sum 5.
    ASSERT_TRUE(LoadDistributionAsGrid(File("1 1\n2 3\n4 1\n")));
    EXPECT_EQ(nKernelComponents, 3);
    EXPECT_FLOAT_EQ(fLoadedNormFactor, 5.0f / 6);
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
        sum += ContiArrays[1][i];
    }
    EXPECT_NEAR(sum, 6.0, 1e-5);
    EXPECT_EQ(ContiArrays[0][3], 4.0f);  // plain c(s): the abscissa is the grid
    EXPECT_EQ(pContiGridAux[3], 0.0f);
    EXPECT_NE(ContiKernel, nullptr);

    // Without positive area, or with values that sum to nothing over a
    // positive area (factor 0: the values would become infinite), the values
    // stay as they are; no factor of the earlier file is applied.
    ASSERT_TRUE(LoadDistributionAsGrid(File("1 0\n2 0\n3 0\n")));
    EXPECT_EQ(fLoadedNormFactor, 1.0f);
    ASSERT_TRUE(LoadDistributionAsGrid(File("2 5\n1 5\n")));
    EXPECT_EQ(ContiArrays[1][1], 5.0f);
    ASSERT_TRUE(LoadDistributionAsGrid(File("1 -1\n2 1\n5 0\n")));
    EXPECT_EQ(fLoadedNormFactor, 1.0f);
    EXPECT_EQ(ContiArrays[1][1], -1.0f);
    EXPECT_EQ(ContiArrays[1][2], 1.0f);
    EXPECT_EQ(ContiArrays[1][3], 0.0f);
    // A factor of 1e-30 would divide 1e15 into 1e45, beyond single precision:
    // area 0.5 (2e30)(2e15) = 2e45 against a sum of 2e15.
    ASSERT_TRUE(LoadDistributionAsGrid(File("0 1e15\n2e30 1e15\n")));
    EXPECT_EQ(fLoadedNormFactor, 1.0f);
    EXPECT_EQ(ContiArrays[1][2], 1e15f);
}

// A distribution shown in Stokes radii leaves no mark on one loaded after it:
// the loaded one is integrated and labelled as the sedimentation
// distribution it is.
TEST_F(LoadedDistributionTest, ALoadedDistributionIsNotTakenForTheTransformedOneBefore) {
    ASSERT_TRUE(LoadDistributionAsGrid(File("1 1\n2 3\n4 1\n")));
    ASSERT_TRUE(TransformDistributionToStokesRadius(0.73f));
    ASSERT_EQ(bDistributionInStokesRadii, 1);
    ASSERT_TRUE(LoadDistributionAsGrid(File("1 1\n2 3\n4 1\n")));
    EXPECT_EQ(bDistributionInStokesRadii, 0);
    EXPECT_EQ(ContiArrays[0][3], 4.0f);
}

TEST_F(LoadedDistributionTest, MolarMassModelsKeepTheAbscissaBesideTheGrid) {
    bModelContinuousInS = 0;
    bModelPowerLaw = 1;
    ASSERT_TRUE(LoadDistributionAsGrid(File("10000 1\n20000 2\n")));
    EXPECT_EQ(pContiGridAux[2], 20000.0f);
    EXPECT_EQ(ContiArrays[0][2], 0.0f);
    EXPECT_EQ(ContiArrays[1][2], 2.0f);
    EXPECT_EQ(ContiArrays[2][2], 0.0f);
}

TEST_F(LoadedDistributionTest, Refusals) {
    EXPECT_FALSE(LoadDistributionAsGrid(File("3 1\n")));
    EXPECT_TRUE(session.shownBox("fewer than two points"));
    EXPECT_EQ(ContiKernel, nullptr);
    EXPECT_FALSE(LoadDistributionAsGrid(session.tempFolder() + "/none/distrib.dat"));
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    EXPECT_FALSE(LoadDistributionAsGrid(File("1 1\n2 2\n")));
}

}  // namespace
}  // namespace distribution_test
