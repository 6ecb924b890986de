// The blocked product of the normal equations against the plain dot-product
// form (each element one sum over the scans of per-scan dot products of the
// centred single-precision values, in double), for every treatment of the
// noise, the time window and the fixed component, on problems wide enough to
// be cut into several blocks of columns; and the same bits on any number of
// workers and on the window's thread.
#include "distributions/neq_product.h"

#include "distributions/neq_centring.h"
#include "distributions/neq_single_thread.h"
#include "neq_fixture.h"
#include "numerics/scoped_value.h"

namespace {

using distribution_test::NEQTest;

class BlockedNormalEquations : public NEQTest {
  protected:
    static Result PlainReference(NEQVariant variant, int n, int rows, int shift, bool reduced,
                                 int firstScan = 1, int lastScan = -1);
    static double WorstGap(const Result& built, const Result& reference, int rows);
};

// The plain form: element (i, l) is the sum over the scans of the dot product
// of the two centred columns, r[i] that of column i and the data, Q that of
// the data with itself.
NEQTest::Result BlockedNormalEquations::PlainReference(NEQVariant variant, int n, int rows,
                                                       int shift, bool reduced, int firstScan,
                                                       int lastScan) {
    const CentredProblem problem(variant, n, reduced, firstScan, lastScan);
    auto dot = [&](const float* a, const float* b) {
        double sum = 0;
        for (int k = 0; k < problem.points(); ++k) {
            sum += double(a[k]) * b[k];
        }
        return sum;
    };
    Result result{distribution_test::Dense(rows, std::vector<double>(rows)),
                  std::vector<double>(rows), 0};
    for (int s = 1; s <= problem.scans(); ++s) {
        for (int i = 1; i <= rows; ++i) {
            const float* a = problem.kernel(i + shift, s);
            for (int l = 1; l <= rows; ++l) {
                result.m[i - 1][l - 1] += dot(a, problem.kernel(l + shift, s));
            }
            result.r[i - 1] += dot(a, problem.data(s));
        }
        result.q += dot(problem.data(s), problem.data(s));
    }
    return result;
}

// The largest difference over the first `rows` unknowns, each relative to the
// size its element can have: sqrt(M_ii M_ll) for M_il (Cauchy-Schwarz),
// sqrt(M_ii Q) for r_i and Q for Q. An element that cancels to near zero is
// then judged by the size of what cancelled, where the rounding of the sums
// arises.
double BlockedNormalEquations::WorstGap(const Result& built, const Result& reference, int rows) {
    auto gap = [](double b, double r, double scale) {
        return scale == 0 ? std::fabs(b - r) : std::fabs(b - r) / scale;
    };
    double worst = gap(built.q, reference.q, reference.q);
    for (int i = 0; i < rows; ++i) {
        const double mii = reference.m[i][i];
        worst = std::max(worst, gap(built.r[i], reference.r[i], std::sqrt(mii * reference.q)));
        for (int l = 0; l < rows; ++l) {
            const double scale = std::sqrt(mii * reference.m[l][l]);
            worst = std::max(worst, gap(built.m[i][l], reference.m[i][l], scale));
        }
    }
    return worst;
}

struct Treatment {
    NEQVariant variant;
    void (*build)();
    const char* name;
};
const Treatment kTreatments[] = {
    {NEQVariant::Plain, CalcNormalEquations, "plain"},
    {NEQVariant::Baseline, CalcNormalEquationsBaseline, "baseline"},
    {NEQVariant::TimeInvariant, CalcNormalEquationsTI, "time-invariant"},
    {NEQVariant::RadialInvariant, CalcNormalEquationsRI, "radial-invariant"},
    {NEQVariant::BothNoises, CalcNormalEquationsTIRI, "both noises"},
};

void SelectTreatment(NEQVariant variant) {
    FitControl.bFitTINoise =
        variant == NEQVariant::TimeInvariant || variant == NEQVariant::BothNoises;
    bFitRINoise = variant == NEQVariant::RadialInvariant || variant == NEQVariant::BothNoises;
    bLinearBaseline = variant != NEQVariant::Plain;
}

// 300 unknowns (two blocks of columns and the data in the second) over 5
// scans: every element within 1e-12 of the plain form, on the window's thread
// and on 1 and 3 workers alike.
TEST_F(BlockedNormalEquations, EveryTreatmentEqualsThePlainForm) {
    const int n = 300;
    Baseline.fValue = 0.2f;
    for (const Treatment& t : kTreatments) {
        Build(n, 5, 36, 3, 33);
        const Result reference = PlainReference(t.variant, n, n, 0, false);
        SCOPED_TRACE(t.name);
        t.build();
        EXPECT_LT(WorstGap(Current(), reference, n), 1e-12) << "window thread";
        SelectTreatment(t.variant);
        ASSERT_EQ(SelectNEQVariant(), t.variant);
        for (int workers : {1, 3}) {
            nNEQThreads = workers;
            CalcNormalEquationsMT(nullptr);
            EXPECT_LT(WorstGap(Current(), reference, n), 1e-12) << workers << " workers";
        }
    }
}

// The time window of scans 2..4 and the fixed first component (both noises,
// the data reduced by it, unknowns 2..n).
TEST_F(BlockedNormalEquations, WindowAndFixedComponentEqualThePlainForm) {
    const int n = 270;
    Build(n, 6, 30, 2, 29);
    nKernelComponents = n;
    iSubsetFirst = 2;
    iSubsetLast = 4;
    CalcNormalEquationsWindow();
    EXPECT_LT(WorstGap(Current(), PlainReference(NEQVariant::Baseline, n, n, 0, false, 2, 4), n),
              1e-12)
        << "time window";
    CalcNormalEquationsFixedBuffer(1.0);
    EXPECT_LT(WorstGap(Current(), PlainReference(NEQVariant::BothNoises, n, n - 1, 1, true), n - 1),
              1e-12)
        << "fixed component";
}

// Windows that reach beyond the loaded scans, as a window never set (0..0)
// does: only their loaded scans enter, and a window without one forms
// nothing (every element 0) and reads no scan.
TEST_F(BlockedNormalEquations, WindowBeyondTheLoadedScansTakesItsLoadedPart) {
    const int n = 40;
    Build(n, 6, 30, 2, 29);
    nKernelComponents = n;
    const ScopedValue first(iSubsetFirst, 0);
    const ScopedValue last(iSubsetLast, 0);
    const struct {
        int first, last;              // the window asked for
        int loadedFirst, loadedLast;  // its loaded scans (last < first: none)
    } windows[] = {{0, 0, 1, 0}, {0, 3, 1, 3}, {4, 99, 4, 6}, {7, 9, 7, 6}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.first) + ".." + std::to_string(w.last));
        iSubsetFirst = w.first;
        iSubsetLast = w.last;
        CalcNormalEquationsWindow();
        const Result built = Current();
        if (w.loadedLast < w.loadedFirst) {
            EXPECT_EQ(LoadedScansOfWindow(w.first, w.last), 0);
            EXPECT_EQ(built.q, 0.0);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(built.r[std::size_t(i)], 0.0);
                EXPECT_EQ(built.m[std::size_t(i)][std::size_t(i)], 0.0);
            }
            continue;
        }
        EXPECT_EQ(LoadedScansOfWindow(w.first, w.last), w.loadedLast - w.loadedFirst + 1);
        EXPECT_LT(WorstGap(built,
                           PlainReference(NEQVariant::Baseline, n, n, 0, false, w.loadedFirst,
                                          w.loadedLast),
                           n),
                  1e-12);
        EXPECT_GT(built.q, 0.0);
    }
}

// Three blocks of columns over 9 scans: the threaded build on 1, 2, 5 and 8
// workers and the build on the window's thread give the same bits.
TEST_F(BlockedNormalEquations, WorkersAndWindowThreadGiveTheSameBits) {
    const int n = 600;
    Build(n, 9, 14, 1, 14);
    for (const Treatment& t : {kTreatments[0], kTreatments[4]}) {
        SelectTreatment(t.variant);
        t.build();
        const Result single = Current();
        for (int workers : {1, 2, 5, 8}) {
            nNEQThreads = workers;
            CalcNormalEquationsMT(nullptr);
            EXPECT_TRUE(Current() == single) << t.name << ", " << workers << " workers";
        }
    }
}

}  // namespace
