// The two-dimensional distribution file: one line of six columns per grid
// point, read back as written; a write that fails is said and leaves the
// file as it was.
#include "distributions/distribution_save_2d.h"

#include <gtest/gtest.h>

#include <fstream>

#include "distributions/grid_arrays.h"
#include "platform/headless/headless.h"
#include "platform/replace_file.h"
#include "state/continuous_model_settings.h"

namespace {

// Fills the shared two-dimensional grid arrays with four known points, has Save2DDistribution
// write them to a file in the session's program folder, and reads that file back. The arrays and
// n2DComponents are globals, so each test sets them up afresh and gives them back afterwards. A
// write forced to fail and a call without arrays cover the refusals.
class Save2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Alloc2DArrays(4, 2);
        n2DComponents = 4;
        // The arrays count from 1. Each column follows its own formula, so swapped columns show:
        // point 1 is 1.5, 10000, 1.25, 5e-7, 2, 0.125.
        for (int i = 1; i <= 4; ++i) {
            p2DS[i] = 1.5f * i;
            p2DMass[i] = 1e4f * i;
            p2DFf0[i] = 1.0f + 0.25f * i;
            p2DD[i] = 5e-7f / i;
            p2DRh[i] = 2.0f * i;
            p2DValues[i] = 0.125f * i;
        }
    }
    void TearDown() override {
        FreeGridArrays();
        n2DComponents = savedComponents;
    }
    // Initialized while the fixture is constructed, before SetUp overwrites the count, so TearDown
    // restores the earlier value.
    int savedComponents = n2DComponents;
    platform::headless::Session session;
};

TEST_F(Save2DTest, WritesSixColumnsPerGridPoint) {
    const std::string path = session.programFolder() + "/dist2d.dat";
    ASSERT_TRUE(Save2DDistribution(path));
    std::ifstream in(path);
    for (int i = 1; i <= 4; ++i) {
        double s, m, f, d, rh, c;
        ASSERT_TRUE(in >> s >> m >> f >> d >> rh >> c) << "line " << i;
        EXPECT_FLOAT_EQ(float(s), 1.5f * i);
        EXPECT_FLOAT_EQ(float(m), 1e4f * i);
        EXPECT_FLOAT_EQ(float(f), 1.0f + 0.25f * i);
        EXPECT_FLOAT_EQ(float(d), 5e-7f / i);
        EXPECT_FLOAT_EQ(float(rh), 2.0f * i);
        EXPECT_FLOAT_EQ(float(c), 0.125f * i);
    }
    // Four points of six values make 24 numbers; a 25th would mean surplus output.
    double extra;
    EXPECT_FALSE(in >> extra);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST_F(Save2DTest, AFailedWriteIsSaidAndNothingWithoutArrays) {
    const std::string path = session.programFolder() + "/dist2d.dat";
    std::ofstream(path) << "earlier";
    {
        platform::FailingWritesForTests full(10);
        EXPECT_FALSE(Save2DDistribution(path));
    }
    // Reading the file after the block keeps the forced failure confined to the save.
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("could not write " + path), std::string::npos);
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "earlier");

    FreeGridArrays();
    EXPECT_FALSE(Save2DDistribution(session.programFolder() + "/none.dat"));
    // Still the one box from the failed write: a save without arrays returns false silently.
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
}

}  // namespace
