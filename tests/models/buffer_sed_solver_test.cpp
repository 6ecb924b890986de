// The buffer component's Lamm solution against independent truth: the
// amount of material between meniscus and bottom, the equilibrium
// exponential, a fine finite-volume solution mid-run; and its delivery of
// the profile to every scan, including equal scan times and the scans after
// the profile became stationary.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "models/buffer_sed_solver.h"

namespace {

constexpr int kN = BufferSedSolver::kGridPoints;

struct Delivered {
    int position;
    std::vector<double> r, c;
};

std::vector<Delivered> RunPass(const BufferPassSetup& setup, BufferPassResult* result = nullptr) {
    std::vector<Delivered> out;
    BufferSedSolver solver;
    const BufferPassResult r =
        solver.Run(setup, [&](int position, const double* x, const double* c, int n) {
            out.push_back(
                {position, std::vector<double>(x, x + n + 1), std::vector<double>(c, c + n + 1)});
        });
    if (result != nullptr) {
        *result = r;
    }
    return out;
}

BufferPassSetup PassSetup(double s, double D, double rpm, std::vector<double> times) {
    BufferPassSetup setup;
    setup.meniscus = 6.9;
    setup.bottom = 7.2;
    setup.s = s;
    setup.D = D;
    setup.loading = 1.0;
    setup.rotorSpeed = setup.rampTarget = rpm;
    setup.scanTimes = {0.0};
    setup.scanTimes.insert(setup.scanTimes.end(), times.begin(), times.end());
    return setup;
}

// The integral of r c(r) over the piecewise linear profile, exactly.
double Amount(const Delivered& d) {
    double sum = 0;
    for (int i = 1; i < kN; ++i) {
        const double a = d.r[i], b = d.r[i + 1], h = b - a;
        sum += h / 6 * ((2 * a + b) * d.c[i] + (a + 2 * b) * d.c[i + 1]);
    }
    return sum;
}

double Omega2(double rpm) {
    const double w = rpm * 2 * std::numbers::pi / 60;
    return w * w;
}

TEST(BufferSedSolver, EveryScanKeepsTheLoadedAmount) {
    struct Case {
        const char* name;
        double s, D, rpm;
    };
    const Case cases[] = {{"salt at 50000 rpm", 0.21, 8.6e-6, 50000},
                          {"sugar at 3000 rpm", 0.3, 5e-6, 3000},
                          {"floating component", -0.5, 1e-5, 40000},
                          {"protein-like at 12000 rpm", 5, 5e-7, 12000}};
    for (const Case& c : cases) {
        const auto scans = RunPass(PassSetup(c.s, c.D, c.rpm, {300, 900, 2700, 8100}));
        ASSERT_EQ(scans.size(), 4u) << c.name;
        const double loaded = (7.2 * 7.2 - 6.9 * 6.9) / 2;
        for (const Delivered& d : scans) {
            EXPECT_NEAR(Amount(d) / loaded, 1.0, 1e-9) << c.name << " scan " << d.position;
        }
    }
}

// At equilibrium c = c0 exp(sigma r^2 / 2), sigma = s w^2 / D, with c0 from
// the amount. A buffer component's pass ends as stationary and every later
// scan gets the final profile; a slowly diffusing one, held to steps of
// 10 s, never counts as quiet and solves up to the last scan.
TEST(BufferSedSolver, EquilibriumIsTheExponentialAndLaterScansGetIt) {
    struct Case {
        double s, D, rpm;
        BufferPassEnd end;
    };
    for (const Case& c : {Case{5, 5e-7, 12000, BufferPassEnd::AllScans},
                          Case{0.21, 8.6e-6, 50000, BufferPassEnd::Stationary},
                          Case{-1, 2e-6, 20000, BufferPassEnd::Stationary}}) {
        BufferPassResult result;
        const auto scans = RunPass(PassSetup(c.s, c.D, c.rpm, {4e5, 6e5, 8e5, 8e5}), &result);
        ASSERT_EQ(scans.size(), 4u);
        EXPECT_EQ(result.end, c.end);
        const double sigma = c.s * 1e-13 * Omega2(c.rpm) / c.D;
        // Amount of exp(sigma r^2/2) r between meniscus and bottom.
        const double shape =
            (std::exp(sigma * 7.2 * 7.2 / 2) - std::exp(sigma * 6.9 * 6.9 / 2)) / sigma;
        const double c0 = (7.2 * 7.2 - 6.9 * 6.9) / 2 / shape;
        for (const Delivered& d : scans) {
            for (int i = 1; i <= kN; i += 11) {
                const double exact = c0 * std::exp(sigma * d.r[i] * d.r[i] / 2);
                EXPECT_NEAR(d.c[i] / exact, 1.0, 1e-3) << "s " << c.s << " r " << d.r[i];
            }
            if (c.end == BufferPassEnd::Stationary) {
                EXPECT_EQ(d.c, scans.back().c);
            }
        }
    }
}

// A conservative finite-volume solution with Crank-Nicolson steps of dt: the
// reference of the mid-run profiles.
std::vector<double> FineReference(double s, double D, double rpm, double t, int cells, double dt) {
    const double m = 6.9, b = 7.2, h = (b - m) / cells;
    const double A = s * 1e-13 * Omega2(rpm);
    std::vector<double> c(cells, 1.0), rc(cells), lower(cells), diag(cells), upper(cells);
    // Flux at face f between cells f-1 and f: r (D dc/dr - A r c).
    auto faceR = [&](int f) { return m + f * h; };
    auto volume = [&](int i) { return (faceR(i) + h / 2) * h; };
    std::vector<double> L(cells, 0), Dg(cells, 0), U(cells, 0);
    for (int f = 1; f < cells; ++f) {
        const double r = faceR(f);
        // Flux into cell f from f-1 (positive into f): -(r D (c_f - c_{f-1})/h - A r^2
        // (c_{f-1}+c_f)/2)
        const double kd = r * D / h, ka = A * r * r / 2;
        // d(vol_f c_f)/dt += kd (c_{f-1} - c_f) + ka (c_{f-1} + c_f)
        // d(vol_{f-1} c_{f-1})/dt -= same
        Dg[f] += -kd + ka;
        L[f] += kd + ka;
        Dg[f - 1] += -kd - ka;
        U[f - 1] += kd - ka;
    }
    std::vector<double> rhs(cells), gam(cells);
    for (double time = 0; time < t - 1e-9; time += dt) {
        for (int i = 0; i < cells; ++i) {
            double v = volume(i) * c[i] + dt / 2 * Dg[i] * c[i];
            if (i > 0)
                v += dt / 2 * L[i] * c[i - 1];
            if (i < cells - 1)
                v += dt / 2 * U[i] * c[i + 1];
            rhs[i] = v;
        }
        double bet = volume(0) - dt / 2 * Dg[0];
        c[0] = rhs[0] / bet;
        for (int i = 1; i < cells; ++i) {
            gam[i] = -dt / 2 * U[i - 1] / bet;
            bet = volume(i) - dt / 2 * Dg[i] + dt / 2 * L[i] * gam[i];
            c[i] = (rhs[i] + dt / 2 * L[i] * c[i - 1]) / bet;
        }
        for (int i = cells - 2; i >= 0; --i) {
            c[i] -= gam[i + 1] * c[i + 1];
        }
    }
    return c;
}

// The reference on 500 cells with steps of 2 s lies within 1e-5 of the same
// on 4000 cells with steps of 0.25 s, two orders below the tolerance; the
// solver is compared with it at every cell centre.
TEST(BufferSedSolver, MidRunProfileFollowsAFineSolution) {
    struct Case {
        double s, D, rpm, t;
    };
    for (const Case& c : {Case{0.21, 8.6e-6, 50000, 1800}, Case{2, 1e-6, 30000, 1200}}) {
        const auto scans = RunPass(PassSetup(c.s, c.D, c.rpm, {c.t}));
        ASSERT_EQ(scans.size(), 1u);
        const int cells = 500;
        const auto fine = FineReference(c.s, c.D, c.rpm, c.t, cells, 2.0);
        const double h = 0.3 / cells;
        double worst = 0;
        for (int cell = 0; cell < cells; ++cell) {
            const double r = 6.9 + (cell + 0.5) * h;
            const auto& d = scans[0];
            const int i = std::min(kN - 1, 1 + static_cast<int>((r - 6.9) / (0.3 / (kN - 1))));
            const double w = (r - d.r[i]) / (d.r[i + 1] - d.r[i]);
            const double coarse = (1 - w) * d.c[i] + w * d.c[i + 1];
            worst = std::max(worst, std::fabs(coarse - fine[cell]));
        }
        EXPECT_LT(worst, 2e-3) << "s " << c.s;
    }
}

TEST(BufferSedSolver, DeliveryEdgeCases) {
    struct Case {
        const char* name;
        BufferPassSetup setup;
        std::vector<int> positions;
        BufferPassEnd end;
    };
    BufferPassSetup zero = PassSetup(0.21, 8.6e-6, 50000, {600, 1200});
    zero.loading = 0;
    BufferPassSetup flat = PassSetup(0.21, 8.6e-6, 50000, {600, 1200});
    flat.bottom = flat.meniscus;
    BufferPassSetup shortRamp = PassSetup(0.21, 8.6e-6, 50000, {600, 1200});
    shortRamp.ramp = true;
    shortRamp.rampEnd = 5;
    shortRamp.acceleration = 200;
    BufferPassSetup ramp = shortRamp;
    ramp.rampEnd = 250;
    const Case cases[] = {
        {"equal scan times share a profile",
         PassSetup(0.21, 8.6e-6, 50000, {600, 600, 1200}),
         {1, 2, 3},
         BufferPassEnd::AllScans},
        {"zero loading solves nothing", zero, {}, BufferPassEnd::Skipped},
        {"meniscus on the bottom is singular", flat, {}, BufferPassEnd::Singular},
        {"acceleration under 10 s", shortRamp, {1, 2}, BufferPassEnd::AllScans},
        {"acceleration of 250 s", ramp, {1, 2}, BufferPassEnd::AllScans},
    };
    for (const Case& c : cases) {
        BufferPassResult result;
        const auto scans = RunPass(c.setup, &result);
        std::vector<int> positions;
        for (const auto& d : scans) {
            positions.push_back(d.position);
        }
        EXPECT_EQ(positions, c.positions) << c.name;
        EXPECT_EQ(result.end, c.end) << c.name;
    }
    const auto equal = RunPass(PassSetup(0.21, 8.6e-6, 50000, {600, 600, 1200}));
    EXPECT_EQ(equal[0].c, equal[1].c);
}

// An acceleration under 10 s runs at full speed from the start: the same
// profiles as without it. A real acceleration moves less material.
TEST(BufferSedSolver, AccelerationPhase) {
    const BufferPassSetup plain = PassSetup(2, 1e-6, 50000, {600});
    BufferPassSetup shortRamp = plain;
    shortRamp.ramp = true;
    shortRamp.rampEnd = 5;
    shortRamp.acceleration = 200;
    EXPECT_EQ(RunPass(plain)[0].c, RunPass(shortRamp)[0].c);
    BufferPassSetup ramp = shortRamp;
    ramp.rampEnd = 250;
    const auto slow = RunPass(ramp)[0];
    const auto fast = RunPass(plain)[0];
    EXPECT_GT(slow.c[1], fast.c[1]);  // less depletion at the meniscus
}

TEST(BufferSedSolver, LargestStep) {
    EXPECT_EQ(BufferSedSolver::LargestStep(50000, 8.6e-6, 0), 1000);
    EXPECT_NEAR(BufferSedSolver::LargestStep(3000, 8.6e-6, 0.21), 0.5 * 9e6 * 8.6e-6 / 0.21, 1e-9);
    EXPECT_EQ(BufferSedSolver::LargestStep(50000, 8.6e-6, 0.21), 1000);
    EXPECT_EQ(BufferSedSolver::LargestStep(12000, 5e-7, 5), 10);
    EXPECT_EQ(BufferSedSolver::LargestStep(3000, 1, 0.21), 1000);
}

}  // namespace
