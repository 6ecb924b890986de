// The QZ prior file laid over the grid: its profile (in any row order,
// widened by 0.0001 at both ends), its first component as a two-point peak
// of the component's area and centroid, the second component in place of a
// profile narrower than a grid cell, the floor of 0.01 times the second
// weight, and the files it refuses.
#include "distributions/qz_prior.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "distributions/grid_arrays.h"
#include "distributions/prior_settings.h"
#include "post_fixture.h"

namespace distribution_test {
namespace {

struct PriorRow {
    double s, value;
};

// Area and centroid of the piecewise-linear curve through (x_i, v_i) over
// four points, by fine trapezoids: independent of the closed form.
struct Moments {
    double area = 0, centroid = 0;
};
Moments BumpMoments(const double* x, const double* v) {
    constexpr int kSteps = 20000;
    double area = 0, moment = 0;
    for (int seg = 0; seg < 3; ++seg) {
        const double h = (x[seg + 1] - x[seg]) / kSteps;
        for (int k = 0; k < kSteps; ++k) {
            const double a = x[seg] + k * h, b = a + h;
            const auto at = [&](double s) {
                return v[seg] + (v[seg + 1] - v[seg]) * (s - x[seg]) / (x[seg + 1] - x[seg]);
            };
            area += h * (at(a) + at(b)) / 2;
            moment += h * (a * at(a) + b * at(b)) / 2;
        }
    }
    return {area, moment / area};
}

class QzPriorTest : public PostTest {
  protected:
    QzPriorTest() {
        // 0.5 to 10.5 S by 0.25, with the points at 2 and 5 S moved just
        // outside the profile's ends, where only the widening reaches them.
        std::vector<float> x, c;
        for (int i = 0; i <= 40; ++i) {
            x.push_back(0.5f + 0.25f * float(i));
            c.push_back(0);
        }
        x[6] = 1.99995f;
        x[18] = 5.00005f;
        Lay(x, c);
    }
    ~QzPriorTest() override {
        AllocImportedPrior(0);
        nQzProfileRows = 0;
    }
    std::string Write(const std::vector<PriorRow>& rows) {
        const std::string path = session.tempFolder() + "/qz.dat";
        std::ofstream file(path);
        for (const PriorRow& r : rows) {
            file << r.s << ' ' << r.value << '\n';
        }
        return path;
    }
    int Cell(double s) const {
        int b = 0;
        while (b < nKernelComponents && pMaxEntPriorX[b + 1] <= s) {
            ++b;
        }
        return b;
    }
    // The two-point peak of the cell holding s (the floor taken off) has the
    // component's area and its centroid at s.
    void ExpectComponent(double s, double weight, double floor) {
        const int b = Cell(s);
        const double x[4] = {pMaxEntPriorX[b - 1], pMaxEntPriorX[b], pMaxEntPriorX[b + 1],
                             pMaxEntPriorX[b + 2]};
        const double v[4] = {0, pImportedPriorValues[b] - floor,
                             pImportedPriorValues[b + 1] - floor, 0};
        const Moments m = BumpMoments(x, v);
        EXPECT_NEAR(m.area, weight, 1e-5 * weight) << "component at " << s;
        EXPECT_NEAR(m.centroid, s, 2e-4) << "component at " << s;
    }
};

// The profile 1 + s from 2 to 5 S, component 1 (7.1 S, 0.5), component 2
// (8 S, weight 2: floor 0.02), its rows in the order given.
struct ProfileCase {
    const char* name;
    std::vector<double> profileS;
};

TEST_F(QzPriorTest, ProfileInAnyOrderWithItsComponentAndFloor) {
    const ProfileCase cases[] = {
        {"descending, as written", {5.0, 4.5, 4.0, 3.5, 3.0, 2.5, 2.0}},
        {"ascending", {2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0}},
        {"shuffled", {3.5, 2.0, 5.0, 4.0, 2.5, 4.5, 3.0}},
    };
    constexpr double kFloor = 0.01 * 2.0;
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PriorRow> rows;
        for (double s : c.profileS) {
            rows.push_back({s, 1 + s});
        }
        rows.push_back({7.1, 0.5});
        rows.push_back({8.0, 2.0});
        ASSERT_TRUE(ImportQzPriorFile(Write(rows)));
        EXPECT_EQ(nQzProfileRows, 7);
        ASSERT_EQ(nImportedPrior, nKernelComponents);
        const int b = Cell(7.1);
        for (int i = 1; i <= nKernelComponents; ++i) {
            const double s = pMaxEntPriorX[i];
            EXPECT_EQ(pImportedPriorAbscissa[i], s);
            EXPECT_NEAR(pImportedPriorValues[i], pMaxEntPrior[i] + kFloor, 1e-12);
            if (i == b || i == b + 1) {
                continue;
            }
            // Inside [1.9999, 5.0001] the profile, elsewhere the floor.
            const bool inside = s >= 1.9999 && s <= 5.0001;
            const double expected = (inside ? 1 + s : 0) + kFloor;
            EXPECT_NEAR(pImportedPriorValues[i], expected, 2e-4) << "at " << s;
        }
        ExpectComponent(7.1, 0.5, kFloor);
    }
}

TEST_F(QzPriorTest, AProfileWithinOneCellGivesWayToTheSecondComponent) {
    ASSERT_TRUE(ImportQzPriorFile(Write({{3.05, 1}, {3.01, 1}, {7.1, 0.5}, {3.03, 1.0}})));
    ExpectComponent(3.03, 1.0, 0.01);
    ExpectComponent(7.1, 0.5, 0.01);
    const int b2 = Cell(3.03), b1 = Cell(7.1);
    for (int i = 1; i <= nKernelComponents; ++i) {
        if (i != b2 && i != b2 + 1 && i != b1 && i != b1 + 1) {
            EXPECT_DOUBLE_EQ(pImportedPriorValues[i], 0.01) << "at " << pMaxEntPriorX[i];
        }
    }
}

TEST_F(QzPriorTest, RefusedFilesSayWhyAndImportNothing) {
    const struct {
        const char* name;
        std::vector<PriorRow> rows;
        const char* message;
    } cases[] = {
        {"two rows: no profile", {{7.1, 0.5}, {8.0, 2.0}}, "Could Not Open MaxEnt Prior File"},
        {"no rows", {}, "Could Not Open MaxEnt Prior File"},
        {"profile below the third grid value",
         {{5.0, 1}, {0.9, 1}, {7.1, 0.5}, {8.0, 2.0}},
         "QZ boundary out of s-range"},
        {"profile above the last but two",
         {{10.1, 1}, {3.0, 1}, {7.1, 0.5}, {8.0, 2.0}},
         "QZ boundary out of s-range"},
        {"component 1 in the last cell",
         {{5.0, 1}, {2.0, 1}, {10.4, 0.5}, {8.0, 2.0}},
         "QZ boundary out of s-range"},
        {"component 1 below the grid",
         {{5.0, 1}, {2.0, 1}, {0.1, 0.5}, {8.0, 2.0}},
         "QZ boundary out of s-range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        EXPECT_FALSE(ImportQzPriorFile(Write(c.rows)));
        EXPECT_TRUE(session.shownBox(c.message));
        EXPECT_EQ(nImportedPrior, 0);
    }
    // A file without a profile, missing, a folder or holding a value the
    // reader refuses is named with why, in one box.
    const std::string folder = session.tempFolder() + "/prior.dat";
    std::filesystem::create_directories(folder);
    const std::string junk = session.tempFolder() + "/junk.dat";
    std::ofstream(junk) << "1 2\n3 4\n5 1\x01\x07\x1b[2J5\n7 8\n";
    const struct {
        std::string path;
        std::string box;
    } unread[] = {
        {Write({}), "Could Not Open MaxEnt Prior File " + Write({}) +
                        ": it holds no profile (at least three rows of two numbers)"},
        {session.tempFolder() + "/missing.dat", "Could Not Open MaxEnt Prior File " +
                                                    session.tempFolder() +
                                                    "/missing.dat: it is missing"},
        {folder, "Could Not Open MaxEnt Prior File " + folder + ": it is a folder"},
        {junk, junk + ", line 3: 1???[2J5 is not a number"},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.path);
        session.clearTranscript();
        EXPECT_FALSE(ImportQzPriorFile(c.path));
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
    }
}

}  // namespace
}  // namespace distribution_test
