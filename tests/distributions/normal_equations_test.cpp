// The normal equations on worker threads and on the window's thread: the
// variant table, equality to the last bit for any number of workers, each
// noise variant (on either thread) against the
// explicitly projected problem and against a fit with explicit noise
// unknowns, the degenerate one-scan and one-point cases, data
// and kernel unchanged bit for bit (also after a key press), the empty
// equations a key press leaves, the progress and the diagnostics log.
#include "distributions/normal_equations.h"

#include <algorithm>
#include <string>

#include "data/load_hooks.h"
#include "distributions/distribution_hooks.h"
#include "distributions/neq_single_thread.h"
#include "neq_fixture.h"

namespace {

using distribution_test::Dense;
using distribution_test::DirectSolve;
using distribution_test::MaxRelativeDifference;
using distribution_test::NEQTest;
using distribution_test::Projection;

struct VariantCase {
    std::uint8_t ti, ri, baseline;
    NEQVariant variant;
    const char* name;
};
const VariantCase kVariants[] = {
    {1, 1, 0, NEQVariant::BothNoises, "both noises"},
    {1, 1, 1, NEQVariant::BothNoises, "both noises, baseline set"},
    {1, 0, 1, NEQVariant::TimeInvariant, "time-invariant"},
    {0, 1, 1, NEQVariant::RadialInvariant, "radial-invariant"},
    {0, 0, 1, NEQVariant::Baseline, "baseline"},
    {0, 0, 0, NEQVariant::Plain, "plain"},
};

void Select(const VariantCase& v) {
    FitControl.bFitTINoise = v.ti;
    bFitRINoise = v.ri;
    bLinearBaseline = v.baseline;
}

using NormalEquations = NEQTest;

// The build on the window's thread for the selected variant.
void BuildOnWindowThread() {
    switch (SelectNEQVariant()) {
        case NEQVariant::Plain:
            return CalcNormalEquations();
        case NEQVariant::Baseline:
            return CalcNormalEquationsBaseline();
        case NEQVariant::TimeInvariant:
            return CalcNormalEquationsTI();
        case NEQVariant::RadialInvariant:
            return CalcNormalEquationsRI();
        case NEQVariant::BothNoises:
            return CalcNormalEquationsTIRI();
    }
}

// The two builds that must give the same equations: on worker threads and on
// the window's thread.
struct Builder {
    void (*build)();
    const char* name;
};
const Builder kBuilders[] = {{[] { CalcNormalEquationsMT(nullptr); }, "worker threads"},
                             {BuildOnWindowThread, "window thread"}};

TEST_F(NormalEquations, VariantFollowsTheNoiseSwitches) {
    for (const VariantCase& v : kVariants) {
        Select(v);
        EXPECT_EQ(SelectNEQVariant(), v.variant) << v.name;
    }
}

TEST_F(NormalEquations, EachVariantEqualsTheProjectedProblem) {
    Baseline.fValue = 0.3f;
    for (const Builder& builder : kBuilders) {
        for (const VariantCase& v : kVariants) {
            Build(6, 7, 50, 5, 44);
            Select(v);
            builder.build();
            const Projection projected(v.variant, 6);
            Dense m(6, std::vector<double>(6));
            std::vector<double> r(6);
            long double q = 0;
            for (int s = 1; s <= nScans; ++s) {
                for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                    for (int i = 1; i <= 6; ++i) {
                        for (int j = 1; j <= 6; ++j) {
                            m[i - 1][j - 1] += double(projected(i, s, k) * projected(j, s, k));
                        }
                        r[i - 1] += double(projected(i, s, k) * projected(0, s, k));
                    }
                    q += projected(0, s, k) * projected(0, s, k);
                }
            }
            const auto built = Current();
            SCOPED_TRACE(testing::Message() << v.name << ", " << builder.name);
            for (int i = 0; i < 6; ++i) {
                EXPECT_LT(MaxRelativeDifference(built.m[i], m[i]), 1e-6) << "row " << i + 1;
            }
            EXPECT_LT(MaxRelativeDifference(built.r, r), 1e-6);
            EXPECT_NEAR(built.q, double(q), 1e-6 * double(q));
        }
    }
}

// The distribution of the reduced system equals the distribution of a fit
// that solves for the noise explicitly (one unknown per grid point of the fit
// range, per scan, or a constant).
TEST_F(NormalEquations, ReducedSystemGivesTheFitWithExplicitNoise) {
    for (const Builder& builder : kBuilders) {
        for (const VariantCase& v : kVariants) {
            const int n = 5;
            Build(n, 6, 30, 3, 26);
            Select(v);
            builder.build();
            const auto built = Current();
            const std::vector<double> reduced = DirectSolve(built.m, built.r);

            const int points = iGridFitLast - iGridFitFirst + 1;
            const bool ti =
                v.variant == NEQVariant::TimeInvariant || v.variant == NEQVariant::BothNoises;
            const bool ri =
                v.variant == NEQVariant::RadialInvariant || v.variant == NEQVariant::BothNoises;
            const bool constant = v.variant == NEQVariant::Baseline;
            // Both noises: the last scan's column lies in the span of the others.
            const int noise =
                (ti ? points : 0) + (ri ? nScans - (ti ? 1 : 0) : 0) + (constant ? 1 : 0);
            const int unknowns = n + noise;
            Dense a(unknowns, std::vector<double>(unknowns));
            std::vector<double> b(unknowns);
            std::vector<double> column(unknowns);
            for (int s = 1; s <= nScans; ++s) {
                for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
                    std::fill(column.begin(), column.end(), 0);
                    for (int c = 1; c <= n; ++c) {
                        column[c - 1] = ContiKernel[c][s][k];
                    }
                    int next = n;
                    if (ti) {
                        column[next + k - iGridFitFirst] = 1;
                        next += points;
                    }
                    if (ri && s <= nScans - (ti ? 1 : 0)) {
                        column[next + s - 1] = 1;
                    }
                    if (constant) {
                        column[unknowns - 1] = 1;
                    }
                    const double y = ppGridData[s][k] - (v.variant == NEQVariant::Plain ? 0 : 0);
                    for (int i = 0; i < unknowns; ++i) {
                        for (int j = 0; j < unknowns; ++j) {
                            a[i][j] += column[i] * column[j];
                        }
                        b[i] += column[i] * y;
                    }
                }
            }
            const std::vector<double> full = DirectSolve(a, b);
            const std::vector<double> distribution(full.begin(), full.begin() + n);
            EXPECT_LT(MaxRelativeDifference(reduced, distribution), 1e-4)
                << v.name << ", " << builder.name;
        }
    }
}

// The plain variant with a fixed baseline b: r and Q are those of the data
// less b.
TEST_F(NormalEquations, PlainVariantSubtractsTheFixedBaseline) {
    for (const Builder& builder : kBuilders) {
        for (const float baseline : {0.3f, 0.05f}) {
            Build(4, 5, 20, 1, 20);
            Baseline.fValue = baseline;
            builder.build();
            const auto withBaseline = Current();
            for (int s = 1; s <= nScans; ++s) {
                for (int k = 1; k <= nGridPoints; ++k) {
                    rows[s][k] -= baseline;
                }
            }
            Baseline.fValue = 0;
            builder.build();
            const auto shifted = Current();
            SCOPED_TRACE(testing::Message() << baseline << ", " << builder.name);
            EXPECT_LT(MaxRelativeDifference(withBaseline.r, shifted.r), 1e-6);
            EXPECT_NEAR(withBaseline.q, shifted.q, 1e-6 * shifted.q);
            EXPECT_EQ(withBaseline.m, shifted.m);
        }
    }
}

// Tasks shared out over 1, 3, 8 or 16 workers (more workers than rows, too)
// give M, r and Q equal to the last bit, and data and kernel come back
// unchanged in every variant.
TEST_F(NormalEquations, AnyNumberOfWorkersGivesTheSameBits) {
    for (const VariantCase& v : kVariants) {
        Build(11, 6, 40, 4, 37);
        Select(v);
        const std::vector<float> before = Snapshot();
        nNEQThreads = 1;
        CalcNormalEquationsMT(nullptr);
        const auto single = Current();
        for (int workers : {3, 8, 16}) {
            nNEQThreads = workers;
            for (int i = 1; i <= 11; ++i) {
                std::fill(ppNormalMatrix[i] + 1, ppNormalMatrix[i] + 12, -1.0);
            }
            CalcNormalEquationsMT(nullptr);
            EXPECT_TRUE(Current() == single) << v.name << ", " << workers << " workers";
            EXPECT_EQ(Snapshot(), before) << v.name;
            EXPECT_EQ(bAbortComputation, 0);
        }
    }
}

// The means the fit with its noise needs stay in the block.
TEST_F(NormalEquations, MeansStayInTheBlock) {
    Build(3, 4, 12, 3, 10);
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    CalcNormalEquationsMT(nullptr);
    const Projection means(NEQVariant::Plain, 3);
    double grand = 0;
    for (int s = 1; s <= 4; ++s) {
        double scan = 0;
        for (int k = 3; k <= 10; ++k) {
            scan += ppGridData[s][k];
        }
        EXPECT_NEAR(pDataScanMeans[s], scan / 8, 1e-12);
        grand += scan / 32;
        double kernel = 0;
        for (int k = 3; k <= 10; ++k) {
            kernel += ContiKernel[2][s][k];
        }
        EXPECT_NEAR(ppKernelScanMeans[2][s], kernel / 8, 1e-12);
    }
    EXPECT_NEAR(dDataGrandMean, grand, 1e-12);
    for (int k = 1; k <= 12; ++k) {
        double point = 0;
        for (int s = 1; s <= 4; ++s) {
            point += ppGridData[s][k];
        }
        EXPECT_NEAR(pDataPointMeans[k], point / 4, 1e-12);
    }
}

// Time-invariant noise with one scan, and radial-invariant noise with one
// point in the fit range, leave nothing to fit: all zeros, no NaN.
TEST_F(NormalEquations, DegenerateNoiseProblemsAreZero) {
    const struct {
        int scans, first, last;
        std::uint8_t ti, ri;
    } cases[] = {{1, 2, 18, 1, 0}, {5, 7, 7, 0, 1}, {1, 7, 7, 1, 1}};
    for (const Builder& builder : kBuilders) {
        for (const auto& c : cases) {
            Build(4, c.scans, 20, c.first, c.last);
            FitControl.bFitTINoise = c.ti;
            bFitRINoise = c.ri;
            nNEQThreads = 3;
            builder.build();
            const auto built = Current();
            for (const auto& row : built.m) {
                for (double value : row) {
                    EXPECT_EQ(value, 0);
                }
            }
            for (double value : built.r) {
                EXPECT_EQ(value, 0);
            }
            EXPECT_EQ(built.q, 0);
        }
    }
}

TEST_F(NormalEquations, AllZeroDataGiveZeroRightHandSide) {
    Build(4, 3, 20, 1, 20);
    for (auto& row : rows) {
        std::fill(row.begin(), row.end(), 0.0f);
    }
    for (const VariantCase& v : kVariants) {
        Select(v);
        CalcNormalEquationsMT(nullptr);
        const auto built = Current();
        for (double value : built.r) {
            EXPECT_EQ(value, 0) << v.name;
        }
        EXPECT_EQ(built.q, 0);
        for (const auto& row : built.m) {
            for (double value : row) {
                EXPECT_TRUE(std::isfinite(value));
            }
        }
    }
}

// A key pressed while the workers run stops them: the flag stays set, the
// equations are left zero (nothing half-built passes for equations), and data
// and kernel come back unchanged.
TEST_F(NormalEquations, KeyPressStopsTheBuild) {
    const int n = 96;
    for (const VariantCase& v : {kVariants[0], kVariants[5]}) {
        Build(n, 40, 300, 1, 300);
        Select(v);
        const std::vector<float> before = Snapshot();
        for (int workers : {1, 3, 8, 16}) {
            nNEQThreads = workers;
            bAbortComputation = 0;
            platform::Message down;
            down.kind = platform::Msg::KeyDown;
            down.code = platform::KeyEscape;
            platform::Message up = down;
            up.kind = platform::Msg::KeyUp;
            session.post(down);
            session.post(up);
            CalcNormalEquationsMT(nullptr);
            SCOPED_TRACE(testing::Message() << v.name << ", " << workers << " workers");
            EXPECT_EQ(bAbortComputation, 1);
            const auto stopped = Current();
            for (int i = 0; i < n; ++i) {
                EXPECT_TRUE(std::all_of(stopped.m[i].begin(), stopped.m[i].end(),
                                        [](double x) { return x == 0; }))
                    << "row " << i + 1;
                EXPECT_EQ(stopped.r[i], 0) << "row " << i + 1;
            }
            EXPECT_EQ(stopped.q, 0);
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

// The build's progress is drawn as worker 1's, rising to 1; the both-noises
// build shows it complete on the single display as well.
TEST_F(NormalEquations, ProgressGoesThroughTheHook) {
    Build(12, 3, 20, 1, 20);
    std::vector<std::vector<double>> seen(4);
    double single = -1;
    DistributionHooks.drawNEQProgress = [&](int worker, double fraction) {
        seen.at(worker).push_back(fraction);
    };
    DistributionHooks.showNEQProgress = [&](double fraction) { single = fraction; };
    nNEQThreads = 3;
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    CalcNormalEquationsMT(nullptr);
    ASSERT_FALSE(seen[1].empty());
    EXPECT_TRUE(std::is_sorted(seen[1].begin(), seen[1].end()));
    for (double f : seen[1]) {
        EXPECT_GT(f, 0);
        EXPECT_LE(f, 1);
    }
    EXPECT_EQ(seen[1].back(), 1);
    EXPECT_TRUE(seen[2].empty() && seen[3].empty());
    EXPECT_EQ(single, 1);
}

TEST_F(NormalEquations, LogLinesOnlyWithDiagnostics) {
    Build(3, 2, 10, 1, 10);
    std::string log;
    LoadHooks.writeDebugLog = [&](TXLAWindow*, const std::string& text) { log += text; };
    auto* window = reinterpret_cast<TXLAWindow*>(&log);
    CalcNormalEquationsMT(window);
    EXPECT_EQ(log, "");
    bDiagnosticsOutput = 1;
    CalcNormalEquationsMT(window);
    EXPECT_EQ(log, "\n\tnormal equations prep, allocated threads, all done, deleted, finished");
}

}  // namespace
