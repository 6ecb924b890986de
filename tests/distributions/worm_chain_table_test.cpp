// The worm-like chain's M(s) table: s and M of each grid point converted to
// water at 20 C, by hand for a buffer of density 1.02 and relative viscosity
// 1.1 (vbar 0.73), written as the program's matrix file.
#include "distributions/worm_chain_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "platform/headless/headless.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"

namespace {

TEST(WormChainTable, GridConvertedToWaterAt20C) {
    platform::headless::Session session;
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fBufferDensity = 1.02f;
    SolutionParams.fVRho = 0.73f * 1.02f;
    SolutionParams.fRelViscosity = 1.1f;
    nKernelComponents = 2;
    const std::string keptPath = szWormChainMofsFile;
    szWormChainMofsFile = session.programFolder() + "/~WormChain_mofs.dat";
    AllocGridArrays(2);
    ContiArrays[0][1] = 2.0f;
    ContiArrays[0][2] = 5.0f;
    pContiGridAux[1] = 40000;
    pContiGridAux[2] = 150000;
    WriteWormChainMofSTable();
    FreeGridArrays();
    szWormChainMofsFile = keptPath;

    // (1 - 0.73 x 0.99823) / (1 - 0.73 x 1.02) = 0.271292 / 0.2554 = 1.0622240
    const double buoyancy = (1 - 0.73 * 0.99823) / (1 - 0.73 * 1.02);
    std::ifstream in(session.programFolder() + "/~WormChain_mofs.dat");
    ASSERT_TRUE(in.good());
    double s1, m1, s2, m2;
    in >> s1 >> m1 >> s2 >> m2;
    EXPECT_NEAR(s1, 2.0 * buoyancy * 1.1, 1e-5);
    EXPECT_NEAR(m1, 40.0 * buoyancy, 1e-4);
    EXPECT_NEAR(s2, 5.0 * buoyancy * 1.1, 1e-5);
    EXPECT_NEAR(m2, 150.0 * buoyancy, 1e-4);
    EXPECT_NEAR(buoyancy, 1.062224, 1e-6);
    std::string rest;
    EXPECT_FALSE(in >> rest);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

}  // namespace
