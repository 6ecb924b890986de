// The normal equations of every noise treatment against those formed from the
// data and kernels projected off the noise vectors by orthogonal projection:
// the noise vectors (a constant, an indicator per grid point of the fit range,
// an indicator per scan) are orthonormalized by Gram-Schmidt in long double
// and removed from every data and kernel vector, with no use of means. The
// fixed-amplitude component is removed from the data with unit weight first.
#include <algorithm>
#include <cmath>

#include "distributions/neq_single_thread.h"
#include "neq_fixture.h"

namespace {

using distribution_test::Dense;
using distribution_test::MaxRelativeDifference;
using distribution_test::NEQTest;

using Vector = std::vector<long double>;

long double Dot(const Vector& a, const Vector& b) {
    long double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

// An orthonormal basis of the span of the given vectors (dependent ones are
// dropped), by Gram-Schmidt with a second orthogonalization pass.
std::vector<Vector> Orthonormal(const std::vector<Vector>& vectors) {
    std::vector<Vector> basis;
    for (Vector v : vectors) {
        const long double length = std::sqrt(Dot(v, v));
        for (int pass = 0; pass < 2; ++pass) {
            for (const Vector& q : basis) {
                const long double c = Dot(v, q);
                for (std::size_t i = 0; i < v.size(); ++i) {
                    v[i] -= c * q[i];
                }
            }
        }
        const long double rest = std::sqrt(Dot(v, v));
        if (rest > 1e-9L * length) {
            for (long double& x : v) {
                x /= rest;
            }
            basis.push_back(v);
        }
    }
    return basis;
}

Vector ProjectedOff(Vector v, const std::vector<Vector>& basis) {
    for (const Vector& q : basis) {
        const long double c = Dot(v, q);
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] -= c * q[i];
        }
    }
    return v;
}

struct ProjectionTreatment {
    const char* name;
    void (*build)();
    bool constant, perPoint, perScan;
    bool fixedFirst;   // component 1 has unit amplitude, the unknowns are 2..n
    float baseline;    // the fixed Baseline, subtracted by the plain build
    bool multiThread;  // built on worker threads (the noise switches select)
    std::uint8_t ti, ri, linear;
};

const ProjectionTreatment kProjectionTreatments[] = {
    {"none", CalcNormalEquations, false, false, false, false, 0.07f, false, 0, 0, 0},
    {"baseline", CalcNormalEquationsBaseline, true, false, false, false, 0, false, 0, 0, 1},
    {"time-invariant", CalcNormalEquationsTI, false, true, false, false, 0, false, 1, 0, 0},
    {"radial-invariant", CalcNormalEquationsRI, false, false, true, false, 0, false, 0, 1, 0},
    {"both noises", CalcNormalEquationsTIRI, false, true, true, false, 0, false, 1, 1, 0},
    {"fixed buffer", [] { CalcNormalEquationsFixedBuffer(1); }, false, true, true, true, 0, false,
     1, 1, 0},
    {"none, worker threads", nullptr, false, false, false, false, 0.07f, true, 0, 0, 0},
    {"baseline, worker threads", nullptr, true, false, false, false, 0, true, 0, 0, 1},
    {"time-invariant, worker threads", nullptr, false, true, false, false, 0, true, 1, 0, 0},
    {"radial-invariant, worker threads", nullptr, false, false, true, false, 0, true, 0, 1, 0},
    {"both noises, worker threads", nullptr, false, true, true, false, 0, true, 1, 1, 0},
};

using NormalEquationsProjected = NEQTest;

TEST_F(NormalEquationsProjected, EveryTreatmentEqualsTheOrthogonalProjection) {
    const int n = 7;
    for (const ProjectionTreatment& t : kProjectionTreatments) {
        Build(n, 6, 45, 4, 39, 11);
        FitControl.bFitTINoise = t.ti;
        bFitRINoise = t.ri;
        bLinearBaseline = t.linear;
        Baseline.fValue = t.baseline;
        nNEQThreads = 3;
        if (t.multiThread) {
            CalcNormalEquationsMT(nullptr);
        } else {
            t.build();
        }
        const auto built = Current();

        // Vectors over (scan, fit-range point), scan by scan.
        const int points = iGridFitLast - iGridFitFirst + 1;
        const std::size_t size = std::size_t(nScans) * points;
        const auto index = [&](int s, int k) {
            return std::size_t(s - 1) * points + (k - iGridFitFirst);
        };
        std::vector<Vector> noise;
        if (t.constant) {
            noise.push_back(Vector(size, 1));
        }
        if (t.perPoint) {
            for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                Vector v(size, 0);
                for (int s = 1; s <= nScans; ++s) {
                    v[index(s, k)] = 1;
                }
                noise.push_back(v);
            }
        }
        if (t.perScan) {
            for (int s = 1; s <= nScans; ++s) {
                Vector v(size, 0);
                for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                    v[index(s, k)] = 1;
                }
                noise.push_back(v);
            }
        }
        const std::vector<Vector> basis = Orthonormal(noise);
        Vector data(size);
        for (int s = 1; s <= nScans; ++s) {
            for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                long double y = ppGridData[s][k];
                y -= t.baseline;
                if (t.fixedFirst) {
                    y -= ContiKernel[1][s][k];
                }
                data[index(s, k)] = y;
            }
        }
        data = ProjectedOff(data, basis);
        const int first = t.fixedFirst ? 2 : 1;
        const int m = n - first + 1;
        std::vector<Vector> kernels;
        for (int c = first; c <= n; ++c) {
            Vector v(size);
            for (int s = 1; s <= nScans; ++s) {
                for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                    v[index(s, k)] = ContiKernel[c][s][k];
                }
            }
            kernels.push_back(ProjectedOff(v, basis));
        }

        SCOPED_TRACE(t.name);
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(m);
            for (int j = 0; j < m; ++j) {
                row[j] = double(Dot(kernels[i], kernels[j]));
            }
            const std::vector<double> builtRow(built.m[i].begin(), built.m[i].begin() + m);
            EXPECT_LT(MaxRelativeDifference(builtRow, row), 1e-5) << "row " << i + 1;
        }
        std::vector<double> rhs(m);
        for (int i = 0; i < m; ++i) {
            rhs[i] = double(Dot(kernels[i], data));
        }
        EXPECT_LT(
            MaxRelativeDifference(std::vector<double>(built.r.begin(), built.r.begin() + m), rhs),
            1e-5);
        const double q = double(Dot(data, data));
        EXPECT_NEAR(built.q, q, 1e-5 * q);
        Baseline.fValue = 0;
    }
}

}  // namespace
