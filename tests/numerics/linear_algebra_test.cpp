// LU decomposition, Cholesky decomposition and the normal-equation solvers,
// checked against hand-computed solutions and the identities P A = L U,
// L L' = A and A x = b.
#include "numerics/linear_algebra.h"

#include <gtest/gtest.h>

#include <random>

#include "numerics/linear_algebra_test_support.h"
#include "platform/headless/headless.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using linear_algebra_test::gaussianMatrix;
using linear_algebra_test::oneBased;
using linear_algebra_test::OneBasedMatrix;
using linear_algebra_test::residual;

// A well-conditioned random matrix: Gaussian entries plus n on the diagonal.
template <class T>
OneBasedMatrix<T> randomMatrix(std::mt19937& random, int n) {
    // The matrix is built in double for both precisions and rounded to T only in the return, so
    // the diagonal shift is added before precision is lost.
    OneBasedMatrix<double> a(gaussianMatrix(random, n, n));
    for (int i = 1; i <= n; ++i) {
        a(i, i) += n;
    }
    return a.as<T>();
}

// A random symmetric positive-definite matrix B'B + I.
template <class T>
OneBasedMatrix<T> randomPositiveDefinite(std::mt19937& random, int n) {
    // The rows and columns of b count from 0, those of a from 1, hence the i - 1 and j - 1 below.
    const auto b = gaussianMatrix(random, n, n);
    OneBasedMatrix<T> a(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // Starting the diagonal at 1 adds the identity, which keeps the eigenvalues at 1 or
            // above (up to rounding) even if B'B is nearly singular. Entries (i, j) and (j, i) add
            // the same products in the same order, so the result is exactly symmetric.
            double sum = i == j ? 1 : 0;
            for (int k = 0; k < n; ++k) {
                sum += b[k][i - 1] * b[k][j - 1];
            }
            a(i, j) = T(sum);
        }
    }
    return a;
}

// Gives a one-based vector: n + 1 elements, with element 0 left at zero so that comparisons of
// whole vectors stay meaningful.
template <class T>
std::vector<T> randomVector(std::mt19937& random, int n) {
    std::normal_distribution<double> normal;
    std::vector<T> v(n + 1);
    for (int i = 1; i <= n; ++i) {
        v[i] = T(normal(random));
    }
    return v;
}

// These overloads give the float and double routines one name, so a typed test picks the right one
// through its pointer types. The sign d has the element type of the matrix.
void decomposeLU(float** a, int n, int* indx, float* d) {
    ludcmp(a, n, indx, d);
}
void decomposeLU(double** a, int n, int* indx, double* d) {
    dludcmp(a, n, indx, d);
}
// With copy true the matrix survives the solve; with copy false it ends up holding the LU factors.
// In both cases the solution replaces b.
void solveLU(float** a, float* b, int n, bool copy) {
    SolveLU(a, b, n, copy);
}
void solveLU(double** a, double* b, int n, bool copy) {
    SolveLUDouble(a, b, n, copy);
}
// The result is false for a matrix that is not positive definite; p receives the diagonal of L.
bool decomposeCholesky(float** a, int n, float* p) {
    return choldc(a, n, p);
}
bool decomposeCholesky(double** a, int n, double* p) {
    return dcholdc(a, n, p);
}
// Takes the matrix and p as decomposeCholesky left them. x may be the same array as b.
void solveCholesky(float** a, int n, const float* p, const float* b, float* x) {
    cholsl(a, n, p, b, x);
}
void solveCholesky(double** a, int n, const double* p, const double* b, double* x) {
    dcholsl(a, n, p, b, x);
}

template <class T>
class DenseSolvers : public ::testing::Test {
  protected:
    // Relative accuracy expected of a well-conditioned solve.
    static constexpr double kTolerance = std::is_same_v<T, float> ? 1e-4 : 1e-11;
    // GoogleTest builds a new fixture object for each test, so every test starts from this seed
    // and its data do not depend on which tests ran before.
    std::mt19937 random{20240611};
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DenseSolvers, Precisions);

// From 2x + y = 3 and x + 3y = 5 follow x = 4/5 and y = 7/5.
TYPED_TEST(DenseSolvers, SolveLUWithCopyGivesHandSolutionAndKeepsMatrix) {
    OneBasedMatrix<TypeParam> a({{2, 1}, {1, 3}});
    const OneBasedMatrix<TypeParam> original = a;
    auto b = oneBased<TypeParam>({3, 5});
    solveLU(a.get(), b.data(), 2, true);
    EXPECT_NEAR(b[1], 0.8, this->kTolerance);
    EXPECT_NEAR(b[2], 1.4, this->kTolerance);
    EXPECT_TRUE(a == original);
}

TYPED_TEST(DenseSolvers, SolveLUWithoutCopyLeavesTheFactors) {
    OneBasedMatrix<TypeParam> a({{2, 1}, {1, 3}});
    auto b = oneBased<TypeParam>({3, 5});
    solveLU(a.get(), b.data(), 2, false);
    EXPECT_NEAR(b[1], 0.8, this->kTolerance);
    EXPECT_NEAR(b[2], 1.4, this->kTolerance);
    // No exchange (2 is the larger scaled pivot): L = [[1,0],[0.5,1]],
    // U = [[2,1],[0,2.5]].
    EXPECT_NEAR(a(1, 1), 2, this->kTolerance);
    EXPECT_NEAR(a(1, 2), 1, this->kTolerance);
    // The multiplier 1/2 sits below the diagonal, where elimination made a zero. The unit diagonal
    // of L is not stored, since U needs those places; the last pivot is 3 - 0.5 * 1 = 2.5.
    EXPECT_NEAR(a(2, 1), 0.5, this->kTolerance);
    EXPECT_NEAR(a(2, 2), 2.5, this->kTolerance);
}

TYPED_TEST(DenseSolvers, LUFactorsReproduceThePermutedMatrix) {
    for (int n : {1, 3, 7}) {
        OneBasedMatrix<TypeParam> a = randomMatrix<TypeParam>(this->random, n);
        OneBasedMatrix<TypeParam> permuted = a;
        std::vector<int> indx(n + 1);
        TypeParam d;
        decomposeLU(a.get(), n, indx.data(), &d);
        int exchanges = 0;
        // indx[j] is the row exchanged with row j at step j, not a finished permutation. The
        // exchanges must therefore be replayed in ascending j, as a later one acts on rows already
        // moved.
        for (int j = 1; j <= n; ++j) {
            if (indx[j] != j) {
                ++exchanges;
                for (int k = 1; k <= n; ++k) {
                    std::swap(permuted(j, k), permuted(indx[j], k));
                }
            }
        }
        // The sign d flips with each real exchange, so an odd count gives -1; steps with indx[j]
        // == j do not count.
        EXPECT_EQ(d, exchanges % 2 ? -1 : 1);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                double lu = 0;
                // L is zero right of its diagonal and U below its own, so terms beyond min(i, j)
                // vanish. At k == i the factor is the implied 1 of L, because a(i, i) belongs to
                // U.
                for (int k = 1; k <= std::min(i, j); ++k) {
                    lu += (k == i ? 1.0 : double(a(i, k))) * double(a(k, j));
                }
                EXPECT_NEAR(lu, permuted(i, j), this->kTolerance * n) << n << ": " << i << j;
            }
        }
    }
}

// The determinant is the product of the pivots times the sign of the row exchanges. The first case
// has a zero in the top left corner and needs an exchange: the pivots are 1 and 1, d is -1, and
// the result is -1.
TYPED_TEST(DenseSolvers, DeterminantFromFactorsAndSign) {
    struct Case {
        std::vector<std::vector<TypeParam>> values;
        double determinant;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, -1},
        {{{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}, -16},
        {{{4, 0, 0}, {0, 2, 0}, {0, 0, 0.5}}, 4},
    };
    for (const Case& c : cases) {
        OneBasedMatrix<TypeParam> a(c.values);
        const int n = a.size();
        std::vector<int> indx(n + 1);
        TypeParam d;
        decomposeLU(a.get(), n, indx.data(), &d);
        double determinant = d;
        for (int i = 1; i <= n; ++i) {
            determinant *= a(i, i);
        }
        EXPECT_NEAR(determinant, c.determinant, this->kTolerance * 16);
    }
}

// Subtracting one row from the other leaves a second pivot of exactly 2 - 1 * 2 = 0. As neither
// row is entirely zero, this is no numerical failure: the pivot is replaced by a tiny value that
// depends on the precision, as 1e-100 would round to zero in float.
TYPED_TEST(DenseSolvers, EqualNonzeroRowsGetTheTinyPivot) {
    OneBasedMatrix<TypeParam> a({{1, 2}, {1, 2}});
    std::vector<int> indx(3);
    TypeParam d;
    decomposeLU(a.get(), 2, indx.data(), &d);
    const TypeParam tiny = std::is_same_v<TypeParam, float> ? TypeParam(1e-20f) : TypeParam(1e-100);
    EXPECT_EQ(a(2, 2), tiny);
    // On equal scaled magnitudes the later row is the pivot.
    EXPECT_EQ(indx[1], 2);
    EXPECT_EQ(d, -1);
}

TYPED_TEST(DenseSolvers, SolveLUResidualIsSmall) {
    for (int n : {1, 2, 6, 25}) {
        OneBasedMatrix<TypeParam> a = randomMatrix<TypeParam>(this->random, n);
        auto b = randomVector<TypeParam>(this->random, n);
        // Leading zeros of b take the shortcut of the forward substitution.
        b[1] = 0;
        // The solver overwrites its right-hand side, so it works on a copy and b stays available
        // for the residual. The matrix is needed there too, hence copy = true.
        auto x = b;
        solveLU(a.get(), x.data(), n, true);
        EXPECT_LT(residual(a, x, b), this->kTolerance * n) << n;
    }
}

// The first pivot is 1, the second would be 1 - 2 * 2 = -3, which has no real square root.
TYPED_TEST(DenseSolvers, CholeskyOfIndefiniteMatrixFails) {
    OneBasedMatrix<TypeParam> a({{1, 2}, {2, 1}});
    std::vector<TypeParam> p(3);
    EXPECT_FALSE(decomposeCholesky(a.get(), 2, p.data()));
}

TYPED_TEST(DenseSolvers, CholeskyFactorsMultiplyBackAndKeepUpperTriangle) {
    for (int n : {1, 4, 12}) {
        OneBasedMatrix<TypeParam> a = randomPositiveDefinite<TypeParam>(this->random, n);
        const OneBasedMatrix<TypeParam> original = a;
        std::vector<TypeParam> p(n + 1);
        ASSERT_TRUE(decomposeCholesky(a.get(), n, p.data()));
        // Assembles L from its two stores: the diagonal is in p, the part below it in the lower
        // triangle of a, and everything above counts as zero.
        auto l = [&](int i, int k) -> double {
            return i == k ? double(p[i]) : i > k ? double(a(i, k)) : 0.0;
        };
        for (int i = 1; i <= n; ++i) {
            // L L' is symmetric, so j from i onwards covers all distinct entries. The same range
            // checks that the diagonal and upper triangle of a are untouched, exactly and not just
            // within tolerance.
            for (int j = i; j <= n; ++j) {
                double product = 0;
                for (int k = 1; k <= n; ++k) {
                    product += l(i, k) * l(j, k);
                }
                EXPECT_NEAR(product, original(i, j), this->kTolerance * n * n);
                EXPECT_EQ(a(i, j), original(i, j));
            }
        }
    }
}

TYPED_TEST(DenseSolvers, CholeskySolveResidualIsSmallAlsoInPlace) {
    const int n = 9;
    OneBasedMatrix<TypeParam> a = randomPositiveDefinite<TypeParam>(this->random, n);
    // The decomposition overwrites the lower triangle of a, so the residual has to be taken
    // against this copy.
    const OneBasedMatrix<TypeParam> original = a;
    const auto b = randomVector<TypeParam>(this->random, n);
    std::vector<TypeParam> p(n + 1);
    ASSERT_TRUE(decomposeCholesky(a.get(), n, p.data()));
    std::vector<TypeParam> x(n + 1);
    solveCholesky(a.get(), n, p.data(), b.data(), x.data());
    EXPECT_LT(residual(original, x, b), this->kTolerance * n * n);
    auto inPlace = b;
    solveCholesky(a.get(), n, p.data(), inPlace.data(), inPlace.data());
    // Exact equality is intended: solving in place must do the same arithmetic as solving into a
    // separate array.
    EXPECT_EQ(inPlace, x);
}

TEST(SolveCholeskyDouble, PositiveDefiniteTakesCholeskyAndKeepsInputs) {
    std::mt19937 random(7);
    const int n = 8;
    OneBasedMatrix<double> a = randomPositiveDefinite<double>(random, n);
    const OneBasedMatrix<double> original = a;
    const auto b = randomVector<double>(random, n);
    const auto bBefore = b;
    std::vector<double> x(n + 1), p(n + 1);
    EXPECT_TRUE(SolveCholeskyDouble(a.get(), b.data(), n, x.data(), p.data()));
    EXPECT_LT(residual(a, x, b), 1e-10);
    EXPECT_TRUE(a == original);
    EXPECT_EQ(b, bBefore);
}

// The result false reports that Cholesky was not possible, not that the solve failed: x = (1, 1)
// is still right, since 1 + 2 = 3 in both rows.
TEST(SolveCholeskyDouble, IndefiniteFallsBackToLU) {
    OneBasedMatrix<double> a({{1, 2}, {2, 1}});
    const OneBasedMatrix<double> original = a;
    const auto b = oneBased<double>({3, 3});
    std::vector<double> x(3), p(3);
    EXPECT_FALSE(SolveCholeskyDouble(a.get(), b.data(), 2, x.data(), p.data()));
    EXPECT_NEAR(x[1], 1, 1e-14);
    EXPECT_NEAR(x[2], 1, 1e-14);
    EXPECT_TRUE(a == original);
}

// The LU step would end the program on a row that is entirely zero; the
// unknown of that row carries no information and is left at 0.
TEST(SolveCholeskyDouble, ZeroRowIsLeftAtZeroWithoutEndingTheProgram) {
    OneBasedMatrix<double> a({{2, 0, 1}, {0, 0, 0}, {1, 0, 2}});
    const auto b = oneBased<double>({3, 1e-6, 3});
    // The -1 prefill shows that the 0 expected for the second unknown is really written. The other
    // two rows reduce to 2x + z = 3 and x + 2z = 3, so both unknowns are 1.
    std::vector<double> x(4, -1), p(4);
    EXPECT_FALSE(SolveCholeskyDouble(a.get(), b.data(), 3, x.data(), p.data()));
    EXPECT_NEAR(x[1], 1, 1e-14);
    EXPECT_EQ(x[2], 0);
    EXPECT_NEAR(x[3], 1, 1e-14);
}

// One system with its expected solution and return value. The arrays count from 0 and are shifted
// to one-based form in the test. In the cases below, result is false only where nothing is dropped
// and the matrix is indefinite; once a variable is dropped it is true, even if the remaining
// system is indefinite.
struct ReducedCase {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    std::vector<double> x;
    bool result;
};

class SolveCholeskyReducedCases : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(SolveCholeskyReducedCases, SolvesTheKeptVariablesAndZeroesTheDropped) {
    const ReducedCase& c = GetParam();
    OneBasedMatrix<double> a(c.a);
    const OneBasedMatrix<double> original = a;
    const auto b = oneBased(c.b);
    const int n = a.size();
    // The -99 prefill exposes an unknown that the routine fails to set, dropped ones included.
    std::vector<double> x(n + 1, -99), p(n + 1);
    EXPECT_EQ(SolveCholeskyReduced(a.get(), b.data(), n, x.data(), p.data()), c.result);
    for (int i = 1; i <= n; ++i) {
        EXPECT_NEAR(x[i], c.x[i - 1], 1e-13) << i;
    }
    EXPECT_TRUE(a == original);
    EXPECT_EQ(b, oneBased(c.b));
}

// [[4,2],[2,3]] (x1, x3) = (8, 7) gives x1 = 10/8, x3 = 12/8.
INSTANTIATE_TEST_SUITE_P(
    HandSolved, SolveCholeskyReducedCases,
    ::testing::Values(
        ReducedCase{
            "ZeroSecondRow", {{4, 0, 2}, {0, 0, 0}, {2, 0, 3}}, {8, 5, 7}, {1.25, 0, 1.5}, true},
        ReducedCase{"ZeroRowWithNonzeroColumn",
                    {{4, 1, 2}, {0, 0, 0}, {2, 1, 3}},
                    {8, 5, 7},
                    {1.25, 0, 1.5},
                    true},
        // Row 1 only couples to the dropped variable 2, so it carries no
        // information either; solving it would meet a zero row.
        ReducedCase{"RowEmptiedByDropping",
                    {{0, 5, 0}, {0, 0, 0}, {0, 0, 2}},
                    {1, 1, 3},
                    {0, 0, 1.5},
                    true},
        ReducedCase{"IndefiniteReducedSystem",
                    {{1, 0, 2}, {0, 0, 0}, {2, 0, 1}},
                    {3, 1, 3},
                    {1, 0, 1},
                    true},
        ReducedCase{"NothingDroppedPositiveDefinite", {{2, 1}, {1, 3}}, {3, 5}, {0.8, 1.4}, true},
        ReducedCase{"NothingDroppedIndefinite", {{1, 2}, {2, 1}}, {3, 3}, {1, 1}, false},
        ReducedCase{"AllZero", {{0, 0}, {0, 0}}, {1, 2}, {0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The routine gives up with its text and shows nothing itself: the command
// that called it shows the text once.
TEST(SingularLU, ZeroRowIsANumericalFailureWithItsText) {
    platform::headless::Session session;
    // The zero row comes last here and first in the double matrix below, so both positions are
    // covered.
    OneBasedMatrix<float> a({{1, 2}, {0, 0}});
    OneBasedMatrix<double> b({{0, 0}, {1, 2}});
    std::vector<int> indx(3);
    float d;
    double e;
    EXPECT_EQ(NumericalFailureText([&] { ludcmp(a.get(), 2, indx.data(), &d); }),
              "Singular matrix in routine ludcmp");
    // The double routine reports the same text as the float one, naming ludcmp and not dludcmp.
    EXPECT_EQ(NumericalFailureText([&] { dludcmp(b.get(), 2, indx.data(), &e); }),
              "Singular matrix in routine ludcmp");
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

}  // namespace
