// The M(s) table: linear interpolation between its rows, through the origin
// below the first and along the last two above the last, s brought to
// standard conditions first; rows out of order; files that cannot be read or
// hold no rows; the grid set-up of the model that needs the table, and the
// species of its grid points, the discrete point 1 included.
#include "distributions/mofs_table.h"

#include <filesystem>
#include <fstream>

#include "distributions/grid_species.h"
#include "grid_fixture.h"
#include "numerics/hydrodynamics.h"
#include "state/scratch_paths.h"

namespace {

using distribution_test::GridTest;

class MofSTable : public GridTest {
  protected:
    MofSTable() {
        szMofsFile = session.tempFolder() + "/mofs.dat";
        // Standard conditions: s is its own s20,w.
        SolutionParams.fVbar = 0;
        SolutionParams.fVRho = 0;
        SolutionParams.fRelViscosity = 1;
    }
    ~MofSTable() override { FreeMofSTable(); }

    void WriteTable(const char* rows) { std::ofstream(szMofsFile) << rows; }
};

TEST_F(MofSTable, InterpolatesBetweenItsRows) {
    EXPECT_EQ(MassFromMofSTable(1.5), 1);
    const struct {
        const char* rows;
        double s, mass;
    } cases[] = {
        {"1 10\n2 30\n", 1.5, 20000},
        {"1 10\n2 30\n", 0.5, 5000},  // through the origin
        {"1 10\n2 30\n", 1, 10000},
        {"1 10\n2 30\n", 2, 30000},
        {"1 10\n2 30\n", 3, 50000},    // along the last two rows
        {"2 30\n1 10\n", 1.5, 20000},  // rows out of order
        {"1 10\n2 30\n4 40\n", 3, 35000},
        {"1 10\n2 30\n2 35\n", 2.5, 1},  // last two rows at the same s
        {"2 30\n", 3, 45000},            // one row: the line through the origin
    };
    for (const auto& c : cases) {
        WriteTable(c.rows);
        ASSERT_TRUE(LoadMofSTable()) << c.rows;
        EXPECT_NEAR(MassFromMofSTable(c.s), c.mass, 1e-6 * c.mass) << c.rows << " s = " << c.s;
    }
    FreeMofSTable();
    EXPECT_EQ(MassFromMofSTable(1.5), 1);
}

// s at the conditions of the solution is converted to s20,w before the
// table is read: an s whose s20,w is 1.5 S gets the mass of 1.5 S.
TEST_F(MofSTable, ReadsTheTableAtStandardConditions) {
    WriteTable("1 10\n2 30\n");
    ASSERT_TRUE(LoadMofSTable());
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fBufferDensity = 1.02f;
    SolutionParams.fVRho = 0.73f * 1.02f;
    SolutionParams.fRelViscosity = 1.1f;
    const double s =
        1.5 * (1 - double(0.73f * 1.02f)) / (1.1f * (1 - double(0.73f) * double(0.99823f)));
    EXPECT_NEAR(MassFromMofSTable(s), 20000, 1e-3);
}

// A missing file and a file without rows load no table and say why.
TEST_F(MofSTable, UnreadableTablesAreRefused) {
    WriteTable("1 10\n");
    ASSERT_TRUE(LoadMofSTable());
    std::filesystem::remove(szMofsFile);
    EXPECT_FALSE(LoadMofSTable());
    EXPECT_TRUE(session.shownBox("could not open " + szMofsFile));
    EXPECT_EQ(MassFromMofSTable(1), 1);
    WriteTable("");
    session.clearTranscript();
    EXPECT_FALSE(LoadMofSTable());
    EXPECT_TRUE(session.shownBox("holds no rows"));
}

// A table with a value that is no finite number is refused with the row
// named, and no table is loaded.
TEST_F(MofSTable, NonFiniteValuesAreRefused) {
    for (const char* rows : {"1 10\n2 nan\n", "1 10\ninf 30\n", "1 -inf\n2 30\n"}) {
        SCOPED_TRACE(rows);
        WriteTable(rows);
        session.clearTranscript();
        EXPECT_FALSE(LoadMofSTable());
        EXPECT_FALSE(session.events(platform::headless::Event::Kind::Box).empty());
        EXPECT_EQ(MassFromMofSTable(1.5), 1);
    }
}

// The grid set-up of the model loads the table (no blocks without it); every
// grid point gets its mass from the table, point 1 at fDiscreteS, and D from
// s and that mass, whatever point was computed before.
TEST_F(MofSTable, GridPointsOfTheModel) {
    bModelContiSMsTable = 1;
    Range(1, 5, 5);
    EXPECT_FALSE(SetupContiGrid());
    EXPECT_FALSE(BlocksExist());

    WriteTable("1 10\n2 30\n10 200\n");
    ASSERT_TRUE(SetupContiGrid());
    EXPECT_TRUE(BlocksExist());
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fVRho = 0.73f * 0.99823f;
    fDiscreteS = 1.5f;
    std::vector<GridPointSpecies> species;
    ASSERT_TRUE(AssignGridSpecies(5, species));
    // The Svedberg relation M (1 - vbar rho) / RT = s / D at 20 deg C.
    const double rt = 8.31451e7 * 293.15;
    const auto svedberg = [&](const GridPointSpecies& p) {
        return p.M * (1 - double(SolutionParams.fVRho)) / rt / (p.s * 1e-13 / p.D);
    };
    EXPECT_FLOAT_EQ(float(species[1].s), 1.5f);
    EXPECT_NEAR(species[1].M, 20000, 1e-2);
    EXPECT_NEAR(svedberg(species[1]), 1, 1e-4);
    for (int i = 2; i <= 5; ++i) {
        EXPECT_NEAR(species[i].s, i, 1e-6);
        const double mass = i == 2 ? 30000 : 30000 + (i - 2) * 170000.0 / 8;
        EXPECT_NEAR(species[i].M, mass, 1e-6 * mass) << i;
        EXPECT_EQ(pContiGridAux[i], species[i].M);
        EXPECT_NEAR(svedberg(species[i]), 1, 1e-4) << i;
    }
    GridPointSpecies again;
    ASSERT_TRUE(AssignGridPointSpecies(1, again));
    EXPECT_EQ(again.D, species[1].D);
}

}  // namespace
