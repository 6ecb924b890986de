#include "numerics/arrays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/headless/headless.h"
#include "tests/support/numerical_failure_text.h"

namespace {

TEST(Vectors, AreZeroedOverTheirWholeRange) {
    const long n = 37;
    float* v = vector(1, n);
    double* d = dvector(1, n);
    int* i = ivector(0, n);
    for (long k = 1; k <= n; ++k) {
        EXPECT_EQ(v[k], 0.0f) << k;
        EXPECT_EQ(d[k], 0.0) << k;
    }
    for (long k = 0; k <= n; ++k) {
        EXPECT_EQ(i[k], 0) << k;
    }
    free_vector(v, 1, n);
    free_dvector(d, 1, n);
    free_ivector(i, 0, n);
}

TEST(Vectors, HoldValuesAtTheCallersIndices) {
    double* d = dvector(-3, 3);
    for (long k = -3; k <= 3; ++k) {
        d[k] = 10.0 * k;
    }
    EXPECT_EQ(&d[3] - &d[-3], 6);
    for (long k = -3; k <= 3; ++k) {
        EXPECT_EQ(d[k], 10.0 * k);
    }
    free_dvector(d, -3, 3);
}

TEST(Vectors, FloatVectorsReserveTheElementAboveTheRange) {
    float* v = vector(1, 4);
    v[5] = 1.5f;
    EXPECT_EQ(v[5], 1.5f);
    free_vector(v, 1, 4);
}

TEST(Vectors, EmptyRangeGivesAHandleThatCanBeFreed) {
    float* v = vector(1, 0);
    int* i = ivector(1, 0);
    double* d = dvector(1, 0);
    EXPECT_NE(v, nullptr);
    EXPECT_NE(i, nullptr);
    EXPECT_NE(d, nullptr);
    free_vector(v, 1, 0);
    free_ivector(i, 1, 0);
    free_dvector(d, 1, 0);
}

TEST(Matrices, RowsFollowEachOtherInOneBlock) {
    float** m = matrix(1, 3, 1, 4);
    double** d = dmatrix(1, 3, 1, 4);
    int** i = imatrix(1, 3, 1, 4);
    EXPECT_EQ(&m[1][4] + 1, &m[2][1]);
    EXPECT_EQ(&d[1][4] + 1, &d[2][1]);
    EXPECT_EQ(&i[2][4] + 1, &i[3][1]);
    // The whole matrix walked as one flat array from m[1][1].
    for (int k = 0; k < 12; ++k) {
        (&m[1][1])[k] = static_cast<float>(k);
    }
    EXPECT_EQ(m[2][3], 6.0f);  // (row 2 - 1) * 4 + (column 3 - 1)
    EXPECT_EQ(m[3][4], 11.0f);
    free_matrix(m, 1, 3, 1, 4);
    free_dmatrix(d, 1, 3, 1, 4);
    free_imatrix(i, 1, 3, 1, 4);
}

struct MatrixRange {
    long nrl, nrh, ncl, nch;
};

void PrintTo(const MatrixRange& r, std::ostream* os) {
    *os << r.nrl << ".." << r.nrh << " x " << r.ncl << ".." << r.nch;
}

class MatrixRanges : public ::testing::TestWithParam<MatrixRange> {};

TEST_P(MatrixRanges, IndexCorrectlyInBothDimensions) {
    const MatrixRange r = GetParam();
    double** m = dmatrix(r.nrl, r.nrh, r.ncl, r.nch);
    const long cols = r.nch - r.ncl + 1;
    for (long row = r.nrl; row <= r.nrh; ++row) {
        for (long col = r.ncl; col <= r.nch; ++col) {
            m[row][col] = 100.0 * row + col;
        }
    }
    for (long row = r.nrl; row <= r.nrh; ++row) {
        for (long col = r.ncl; col <= r.nch; ++col) {
            EXPECT_EQ(m[row][col], 100.0 * row + col) << row << "," << col;
            EXPECT_EQ(&m[row][col] - &m[r.nrl][r.ncl], (row - r.nrl) * cols + (col - r.ncl));
        }
    }
    free_dmatrix(m, r.nrl, r.nrh, r.ncl, r.nch);
}

INSTANTIATE_TEST_SUITE_P(Arrays, MatrixRanges,
                         ::testing::Values(MatrixRange{0, 2, 0, 2}, MatrixRange{1, 1, 1, 1},
                                           MatrixRange{-2, 1, 3, 7}, MatrixRange{2, 5, -1, 0}));

TEST(ArrayRelease, NullHandlesAreIgnored) {
    free_vector(nullptr, 1, 10);
    free_ivector(nullptr, 0, 10);
    free_dvector(nullptr, 1, 10);
    free_matrix(nullptr, 1, 3, 1, 3);
    free_dmatrix(nullptr, 1, 3, 1, 3);
    free_imatrix(nullptr, 1, 3, 1, 3);
}

// A session that also writes every box to standard error, so that a death
// test can see the box of the process that ended.
class EchoingSession : public platform::headless::Session {
  public:
    platform::Answer messageBox(std::string_view text, std::string_view caption,
                                platform::BoxStyle style) override {
        std::cerr << "box [" << caption << "] " << text << std::endl;
        return Session::messageBox(text, caption, style);
    }
};

constexpr long kUnobtainable = 1L << 60;

// Under AddressSanitizer a request this large ends the program inside the
// sanitizer unless its allocator may return null. The threadsafe death-test
// style runs each child as a new program, which reads the option at start.
class AllocatorMayReturnNull {
  public:
    AllocatorMayReturnNull() {
        const char* options = std::getenv("ASAN_OPTIONS");
        hadOptions_ = options != nullptr;
        if (hadOptions_) {
            saved_ = options;
        }
        const std::string extended =
            saved_ + (saved_.empty() ? "" : ":") + "allocator_may_return_null=1";
        setenv("ASAN_OPTIONS", extended.c_str(), 1);
    }
    ~AllocatorMayReturnNull() {
        if (hadOptions_) {
            setenv("ASAN_OPTIONS", saved_.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }

  private:
    bool hadOptions_ = false;
    std::string saved_;
};

// An allocation that cannot be had is a numerical failure with its text; the
// routine shows nothing itself. Each runs in a child program that the
// sanitizer's allocator lets return null; the child writes the failure's text
// and ends with status 0 only when no box was shown.
TEST(ArraysDeathTest, AllocationFailureIsANumericalFailureWithItsText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AllocatorMayReturnNull mayReturnNull;
    const struct {
        void (*allocate)();
        const char* text;
    } cases[] = {
        {[] { vector(1, kUnobtainable); }, "allocation failure in vector\\(\\)"},
        {[] { dvector(1, kUnobtainable); }, "allocation failure in dvector\\(\\)"},
        {[] { matrix(1, 2, 1, kUnobtainable); }, "allocation failure 2 in matrix\\(\\)"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                EchoingSession session;
                std::cerr << NumericalFailureText(c.allocate) << "\n";
                std::exit(session.events(platform::headless::Event::Kind::Box).empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.text);
    }
}

}  // namespace
