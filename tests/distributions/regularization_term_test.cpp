// The second-derivative penalty: exact B'B on every axis length, the models
// whose first unknown is discrete, the two-dimensional grids with their
// f/f0 end pairs, division by the prior (floored where it is not positive),
// symmetry, and the regularized solution against a direct dense solve with
// B built explicitly.
#include "distributions/regularization_term.h"

#include "distribution_fixture.h"
#include "distributions/nnls.h"

namespace {

using distribution_test::Dense;
using distribution_test::DirectSolve;
using distribution_test::DistributionTest;
using distribution_test::MaxRelativeDifference;

// B'B of an axis of length m built from B itself, B the (m - 2) x m matrix
// with rows (1, -2, 1): zero for m < 3.
Dense SecondDifferenceGram(int m) {
    Dense g(m, std::vector<double>(m));
    for (int r = 0; r + 2 < m; ++r) {
        const double row[3] = {1, -2, 1};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                g[r + a][r + b] += row[a] * row[b];
            }
        }
    }
    return g;
}

class RegularizationTerm : public DistributionTest {
  protected:
    // A block of n unknowns whose (symmetric) normal matrix holds values of
    // its own, so that copies and additions can be told apart.
    void LoadDistinct(int n) {
        Dense a(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                a[i][j] = 100 + i * j + i + j + 0.25;
            }
        }
        Load(a, std::vector<double>(n, 1));
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                ppNormalMatrixCopy[i][j] = -999;
            }
        }
    }
    // ppNormalMatrixCopy - ppNormalMatrix over n unknowns.
    Dense Added(int n) const {
        Dense d(n, std::vector<double>(n));
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                d[i - 1][j - 1] = ppNormalMatrixCopy[i][j] - ppNormalMatrix[i][j];
            }
        }
        return d;
    }
};

TEST_F(RegularizationTerm, FourValuesGiveExactlyBTransposeB) {
    LoadDistinct(4);
    AddRegularizationTerm(1);
    const Dense expected = {{1, -2, 1, 0}, {-2, 5, -4, 1}, {1, -4, 5, -2}, {0, 1, -2, 1}};
    EXPECT_EQ(Added(4), expected);
}

TEST_F(RegularizationTerm, EveryAxisLengthGetsItsOwnBTransposeB) {
    for (int m = 1; m <= 7; ++m) {
        LoadDistinct(m);
        AddRegularizationTerm(2.5);
        Dense expected = SecondDifferenceGram(m);
        for (auto& row : expected) {
            for (double& v : row) {
                v *= 2.5;
            }
        }
        EXPECT_EQ(Added(m), expected) << "m " << m;
    }
}

TEST_F(RegularizationTerm, AlphaZeroCopies) {
    LoadDistinct(6);
    AddRegularizationTerm(0);
    EXPECT_EQ(Added(6), Dense(6, std::vector<double>(6)));
}

// In the models whose first unknown is a discrete species, row and column 1
// are copied as they are and the penalty covers unknowns 2..m.
TEST_F(RegularizationTerm, DiscreteFirstModelsLeaveUnknownOneAlone) {
    const int m = 6;
    struct Model {
        const char* name;
        std::vector<std::uint8_t*> flags;
    };
    const Model models[] = {{"ls-g* + discrete", {&bModelLsgStarPlusDiscrete}},
                            {"hybrid with discrete", {&bModelHybrid, &bHybridDiscreteComponent}},
                            {"c(s) + discrete by D", {&bModelContiSPlusDiscrete}},
                            {"c(s) + discrete by M", {&bDiscreteComponentByMass}},
                            {"bimodal + discrete", {&bModelBimodalPlusDiscrete}},
                            {"M(s) table", {&bModelContiSMsTable}},
                            {"discrete from estimates", {&bModelContiSDiscreteFromEst}},
                            {"buffer mismatch", {&BufferSedParams.bBufferMismatchOn}}};
    Dense shifted(m, std::vector<double>(m));
    const Dense inner = SecondDifferenceGram(m - 1);
    for (int i = 1; i < m; ++i) {
        for (int j = 1; j < m; ++j) {
            shifted[i][j] = inner[i - 1][j - 1];
        }
    }
    for (const Model& model : models) {
        LoadDistinct(m);
        for (std::uint8_t* flag : model.flags) {
            *flag = 1;
        }
        AddRegularizationTerm(1);
        EXPECT_EQ(Added(m), shifted) << model.name;
        for (std::uint8_t* flag : model.flags) {
            *flag = 0;
        }
    }
    // The hybrid model without its discrete species is plain.
    bModelHybrid = 1;
    LoadDistinct(m);
    AddRegularizationTerm(1);
    EXPECT_EQ(Added(m), SecondDifferenceGram(m));
}

// With one unknown fewer regularized than kernel components (a fixed buffer
// component), the buffer-mismatch model takes the plain stencil.
TEST_F(RegularizationTerm, FixedBufferComponentTakesThePlainStencil) {
    LoadDistinct(6);
    BufferSedParams.bBufferMismatchOn = 1;
    nKernelComponents = 7;
    AddRegularizationTerm(1);
    EXPECT_EQ(Added(6), SecondDifferenceGram(6));
}

TEST_F(RegularizationTerm, PriorDividesEveryEntry) {
    LoadDistinct(5);
    std::vector<double> prior = {0, 1, 2, 0.5, 4, 0.25};
    pMaxEntPrior = prior.data();
    bPriorEnabled = 1;
    AddRegularizationTerm(3);
    const Dense gram = SecondDifferenceGram(5);
    const Dense added = Added(5);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            EXPECT_DOUBLE_EQ(added[i][j], 3 * gram[i][j] / (prior[i + 1] * prior[j + 1]));
        }
    }
}

// A prior value <= 0 (or NaN) is raised to 1e-6 of the largest; a prior with
// no positive value is not used.
TEST_F(RegularizationTerm, PriorWithoutPositiveValuesIsFlooredOrIgnored) {
    LoadDistinct(4);
    std::vector<double> prior = {0, 2, 0, -1, std::nan("")};
    pMaxEntPrior = prior.data();
    bPriorEnabled = 1;
    AddRegularizationTerm(1);
    const double floor = 2e-6;
    const double p[4] = {2, floor, floor, floor};
    const Dense gram = SecondDifferenceGram(4);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_DOUBLE_EQ(Added(4)[i][j], gram[i][j] / (p[i] * p[j]));
        }
    }
    std::vector<double> none = {0, 0, -1, 0, 0};
    pMaxEntPrior = none.data();
    AddRegularizationTerm(1);
    EXPECT_EQ(Added(4), gram);
}

class TwoDimensionalTerm : public RegularizationTerm {
  protected:
    void Select(int m, int f) {
        bModelCsFf0 = 1;
        nRegComponents = m;
        nFf0Points = f;
        n2DComponents = m * f;
        LoadDistinct(m * f);
        nRegComponents = m;
        nKernelComponents = m;
    }
};

// Along f/f0 (stride m): W alpha times B'B plus ten times the first
// differences of the two end pairs: 11, -12, 1 / -12, 15, -4, 1 / ...
TEST_F(TwoDimensionalTerm, FfZeroAxisCarriesTheEndPairs) {
    const int m = 4;
    const int f = 5;
    Select(m, f);
    fRegWeight2D = 0.5;
    AddRegularizationTerm(2);
    const Dense along = {{11, -12, 1, 0, 0},
                         {-12, 15, -4, 1, 0},
                         {1, -4, 6, -4, 1},
                         {0, 1, -4, 15, -12},
                         {0, 0, 1, -12, 11}};
    const Dense sGram = SecondDifferenceGram(m);
    const Dense added = Added(m * f);
    for (int g = 0; g < f; ++g) {
        for (int h = 0; h < f; ++h) {
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < m; ++j) {
                    double expected = 0;
                    if (g == h) {
                        expected += 2 * sGram[i][j];
                    }
                    if (i == j) {
                        expected += 0.5 * 2 * along[g][h];
                    }
                    EXPECT_DOUBLE_EQ(added[g * m + i][h * m + j], expected)
                        << g << " " << h << " " << i << " " << j;
                }
            }
        }
    }
}

// Two or three f/f0 values (allowed counts): exactly B'B of that length plus
// the end pairs inside the axis, all in the matrix, symmetric.
TEST_F(TwoDimensionalTerm, ShortFfZeroAxesStayInsideTheMatrix) {
    const struct {
        int f;
        Dense along;
    } cases[] = {{2, {{10, -10}, {-10, 10}}}, {3, {{11, -12, 1}, {-12, 24, -12}, {1, -12, 11}}}};
    for (const auto& c : cases) {
        const int m = 4;
        Select(m, c.f);
        AddRegularizationTerm(1);
        const Dense added = Added(m * c.f);
        const Dense sGram = SecondDifferenceGram(m);
        for (int g = 0; g < c.f; ++g) {
            for (int h = 0; h < c.f; ++h) {
                for (int i = 0; i < m; ++i) {
                    for (int j = 0; j < m; ++j) {
                        const double expected =
                            (g == h ? sGram[i][j] : 0) + (i == j ? c.along[g][h] : 0);
                        EXPECT_EQ(added[g * m + i][h * m + j], expected) << "F " << c.f;
                    }
                }
            }
        }
    }
}

// With a discrete species the first f/f0 block regularizes s from 2 on; the
// f/f0 penalty makes no exception. Every variant is symmetric.
TEST_F(TwoDimensionalTerm, DiscreteSpeciesAndPriorsStaySymmetric) {
    const int m = 5;
    const int f = 4;
    std::vector<double> prior = {0, 1, 2, 3, 0, 5};
    std::vector<float> ff0Prior = {0, 0.5f, 1, 2, 0.25f};
    for (int variant = 0; variant < 3; ++variant) {
        Select(m, f);
        bModelCsFf0 = variant == 0;
        bModelCsFf0Discrete = variant != 0;
        bPriorEnabled = bPriorFf0Enabled = variant == 2;
        pMaxEntPrior = prior.data();
        p2DFf0Prior = ff0Prior.data();
        AddRegularizationTerm(1.5);
        const Dense added = Added(m * f);
        for (int i = 0; i < m * f; ++i) {
            for (int j = 0; j < m * f; ++j) {
                EXPECT_DOUBLE_EQ(added[i][j], added[j][i]) << variant;
            }
        }
        if (variant == 1) {
            // Unknown 1 (discrete) gets only the f/f0 term, 11 x 1.5; unknown
            // 1 of the second block both terms.
            EXPECT_DOUBLE_EQ(added[0][0], 11 * 1.5);
            EXPECT_EQ(added[0][1], 0);
            EXPECT_DOUBLE_EQ(added[m][m], 1.5 * (1 + 15));
        }
    }
}

// AddRegularizationTerm(alpha) + NNLS equals the direct solution of
// (A + alpha B'B) x = b, with B built explicitly (divided by the prior; for
// the two-dimensional grid as the Kronecker sum I (x) B_s'B_s + W B_f'B_f (x) I
// with the end pairs), on problems whose solution is positive.
TEST_F(RegularizationTerm, SolutionEqualsTheDirectSolve) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0.5, 2);
    for (int variant = 0; variant < 3; ++variant) {
        const bool twoD = variant == 2;
        const int m = 8;
        const int f = twoD ? 3 : 1;
        const int n = m * f;
        // A random positive definite A and a positive target x.
        Dense design(4 * n, std::vector<double>(n));
        for (auto& row : design) {
            for (double& v : row) {
                v = uniform(random) - 1.2;
            }
        }
        Dense a(n, std::vector<double>(n));
        for (const auto& row : design) {
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a[i][j] += row[i] * row[j];
                }
            }
        }
        std::vector<double> prior(m + 1), weight(m);
        for (int i = 1; i <= m; ++i) {
            prior[i] = uniform(random);
            weight[i - 1] = variant == 1 ? prior[i] : 1;
        }
        const double alpha = 0.7;
        const double w2d = 0.375;  // exact in single precision
        // The penalty built explicitly.
        Dense penalty(n, std::vector<double>(n));
        const Dense sGram = SecondDifferenceGram(m);
        Dense fGram = SecondDifferenceGram(f);
        if (f >= 2) {
            fGram[0][0] += 10, fGram[1][1] += 10, fGram[0][1] -= 10, fGram[1][0] -= 10;
            if (f > 2) {
                fGram[f - 2][f - 2] += 10, fGram[f - 1][f - 1] += 10;
                fGram[f - 2][f - 1] -= 10, fGram[f - 1][f - 2] -= 10;
            }
        }
        for (int g = 0; g < f; ++g) {
            for (int h = 0; h < f; ++h) {
                for (int i = 0; i < m; ++i) {
                    for (int j = 0; j < m; ++j) {
                        double v = 0;
                        if (g == h) {
                            v += alpha * sGram[i][j] / (weight[i] * weight[j]);
                        }
                        if (i == j && twoD) {
                            v += w2d * alpha * fGram[g][h];
                        }
                        penalty[g * m + i][h * m + j] = v;
                    }
                }
            }
        }
        std::vector<double> target(n);
        for (double& v : target) {
            v = uniform(random);
        }
        Dense regularized = a;
        std::vector<double> b(n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                regularized[i][j] += penalty[i][j];
                b[i] += regularized[i][j] * target[j];
            }
        }
        distribution_test::ResetDistributionSettings();
        Load(a, b);
        if (twoD) {
            bModelCsFf0 = 1;
            nFf0Points = f;
            n2DComponents = n;
            nRegComponents = m;
            fRegWeight2D = float(w2d);
        }
        if (variant == 1) {
            pMaxEntPrior = prior.data();
            bPriorEnabled = 1;
        }
        AddRegularizationTerm(alpha);
        ASSERT_TRUE(NNLS());
        const std::vector<double> direct = DirectSolve(regularized, b);
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        EXPECT_LT(MaxRelativeDifference(Solution(n), direct), 1e-10);
    }
}

}  // namespace
