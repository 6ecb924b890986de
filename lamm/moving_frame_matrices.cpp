// The frame grid and the element matrices of the moving-frame scheme, with the
// hat functions phi_i of the frame grid xi and the sector weights:
//   M(i,j) = int phi_i phi_j xi,      A(i,j) = int phi_i' phi_j' xi,
//   B(i,j) = int phi_i' phi_j xi^2,   C(i,j) = -int phi_i phi_j' xi^2,
// where the two end elements carry the frame motion of their moving end node
// in C. The step operator is K = -(D exp(-2 k tau)) A - E with the frame
// matrix E = k C - w^2 s B.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/lamm_tridiag.h"
#include "lamm/moving_frame_scheme.h"

namespace {

// A frame that does not move has this interval (s).
constexpr double kStillFrameInterval = 1e10;

// Band of entry (i, j) in a row: 0 lower, 1 diagonal, 2 upper.
int Band(int i, int j) {
    return j - i + 1;
}

// Element [a, b] with the falling hat F of its first node and the rising hat
// R of its second; local index 0 is F, 1 is R.
double ElementMass(double a, double b, int li, int lj) {
    const double h = b - a;
    if (li != lj) {
        return h * (a + b) / 12;
    }
    return li == 0 ? h * (3 * a + b) / 12 : h * (a + 3 * b) / 12;
}

double ElementDiffusion(double a, double b, int li, int lj) {
    const double value = (a + b) / (2 * (b - a));
    return li == lj ? value : -value;
}

// int F xi^2 and int R xi^2, divided by the element length.
double FallingSquare(double a, double b) {
    return (3 * a * a + 2 * a * b + b * b) / 12;
}
double RisingSquare(double a, double b) {
    return (a * a + 2 * a * b + 3 * b * b) / 12;
}

double ElementSedimentation(double a, double b, int li, int lj) {
    const double integral = lj == 0 ? FallingSquare(a, b) : RisingSquare(a, b);
    return li == 0 ? -integral : integral;
}

double ElementFrameMotion(double a, double b, int li, int lj, bool first, bool last) {
    const double sign = lj == 0 ? 1.0 : -1.0;
    if (first) {
        // The meniscus node moves in the frame.
        return sign * (li == 0 ? b * (a + b) : b * (a + 3 * b)) / 12;
    }
    if (last) {
        // The bottom node moves in the frame.
        return sign * (li == 0 ? a * (b + 3 * a) : a * (b + a)) / 12;
    }
    return sign * (li == 0 ? FallingSquare(a, b) : RisingSquare(a, b));
}

// The integral of the rising or falling hat of element [a, b] times xi.
double RisingWeight(double a, double b) {
    return (b - a) * (2 * b + a) / 6;
}
double FallingWeight(double a, double b) {
    return (b - a) * (b + 2 * a) / 6;
}

}  // namespace

void MovingFrameScheme::BuildFrameGrid() {
    CLammIdeal& l = lamm_;
    const double omega = l.fRpm * 2 * M_PI / 60;
    const double m = l.fMeniscus;
    const double b = l.fBottom;
    const int N = n_;
    k_ = omega * omega * l.fFrameS * 1e-13;
    sw2_ = omega * omega * l.fS * 1e-13;
    origin_ = l.fTime;
    interval_ = l.fFrameS != 0 ? std::log(b / m) / (std::fabs(k_) * (N - 1)) : kStillFrameInterval;
    q_ = std::pow(b / m, 1.0 / (N - 1));
    xi_.assign(static_cast<std::size_t>(N) + 2, 0.0);
    xi_[1] = m;
    xi_[N] = b;
    if (l.fFrameS >= 0) {
        for (int i = 2; i < N; ++i) {
            xi_[i] = m * std::pow(b / m, (i - 1.5) / (N - 1));
        }
    } else {
        xi_[2] = m * std::pow(b / m, 1.5 / (N - 1));
        for (int i = 3; i < N; ++i) {
            xi_[i] = xi_[i - 1] * q_;
        }
    }
    for (int i = 1; i <= N; ++i) {
        l.pRadius[i] = xi_[i];
    }
}

double MovingFrameScheme::Mass(int i, int j) const {
    double sum = 0;
    for (int e = std::max({i, j, 2}) - 1; e <= std::min({i, j, n_ - 1}); ++e) {
        sum += ElementMass(xi_[e], xi_[e + 1], i - e, j - e);
    }
    return sum;
}

double MovingFrameScheme::Diffusion(int i, int j) const {
    const CLammIdeal& l = lamm_;
    double value = 0;
    if (l.bInhomogeneousSolvent) {
        value = l.SolventDiffusionIntegral(i, j, xi_.data(), n_);
    } else {
        for (int e = std::max({i, j, 2}) - 1; e <= std::min({i, j, n_ - 1}); ++e) {
            value += ElementDiffusion(xi_[e], xi_[e + 1], i - e, j - e);
        }
    }
    // Back-diffusion shut off where the material accumulates.
    if (l.CLbShutOffBackDiffusion && l.fS < 0 && i == 1 && j <= 2) {
        value += (j == 1 ? -1 : 1) * xi_[1] / (xi_[2] - xi_[1]);
    }
    if (l.CLbShutOffBackDiffusion && l.fS > 0 && i == n_ && j >= n_ - 1) {
        value += (j == n_ ? -1 : 1) * xi_[n_] / (xi_[n_] - xi_[n_ - 1]);
    }
    return value;
}

double MovingFrameScheme::Sedimentation(int i, int j) const {
    const CLammIdeal& l = lamm_;
    double value = 0;
    if (l.bInhomogeneousSolvent) {
        value = l.SolventSedimentationIntegral(i, j, xi_.data(), n_);
    } else {
        for (int e = std::max({i, j, 2}) - 1; e <= std::min({i, j, n_ - 1}); ++e) {
            value += ElementSedimentation(xi_[e], xi_[e + 1], i - e, j - e);
        }
    }
    // Material leaves the cell by sedimentation where it accumulates.
    if (l.CLbShutOffBackDiffusion && l.fS < 0 && i == 1 && j == 1) {
        value += xi_[1] * xi_[1];
    }
    if (l.CLbShutOffBackDiffusion && l.fS > 0 && i == n_ && j == n_) {
        value -= xi_[n_] * xi_[n_];
    }
    return value;
}

double MovingFrameScheme::FrameMotion(int i, int j) const {
    double sum = 0;
    for (int e = std::max({i, j, 2}) - 1; e <= std::min({i, j, n_ - 1}); ++e) {
        sum += ElementFrameMotion(xi_[e], xi_[e + 1], i - e, j - e, e == 1, e == n_ - 1);
    }
    return sum;
}

double MovingFrameScheme::NodeWeightWithEnds(int i, double x1, double xN) const {
    const auto x = [&](int j) { return j == 1 ? x1 : j == n_ ? xN : xi_[j]; };
    double sum = 0;
    if (i > 1) {
        sum += RisingWeight(x(i - 1), x(i));
    }
    if (i < n_) {
        sum += FallingWeight(x(i), x(i + 1));
    }
    return sum;
}

double MovingFrameScheme::NodeWeightAt(int i, double tau) const {
    const double grown = std::exp(k_ * tau);
    return NodeWeightWithEnds(i, lamm_.fMeniscus / grown, lamm_.fBottom / grown);
}

void MovingFrameScheme::SetFrameEnds(double tau) {
    const double grown = std::exp(k_ * tau);
    xi_[1] = lamm_.fMeniscus / grown;
    xi_[n_] = lamm_.fBottom / grown;
}

bool MovingFrameScheme::Comoving() const {
    return lamm_.bFrameFollowsSpecies && !lamm_.bInhomogeneousSolvent && sw2_ == k_;
}

double MovingFrameScheme::FrameMatrix(double B, double C) const {
    // A frame that moves with the species carries it as w^2 s (C - B), whose
    // interior rows are exactly 2 w^2 s M.
    return Comoving() ? sw2_ * (C - B) : k_ * C - sw2_ * B;
}

MovingFrameScheme::EndEntries MovingFrameScheme::EndEntriesAt(double tau) {
    static constexpr int kRow[8] = {1, 1, 2, 2, -1, -1, 0, 0};  // 0: N, -1: N - 1
    static constexpr int kCol[8] = {1, 2, 1, 2, -1, 0, -1, 0};
    SetFrameEnds(tau);
    EndEntries ends{};
    for (int p = 0; p < 8; ++p) {
        const int i = kRow[p] > 0 ? kRow[p] : n_ + kRow[p];
        const int j = kCol[p] > 0 ? kCol[p] : n_ + kCol[p];
        ends.M[p] = Mass(i, j);
        ends.A[p] = Diffusion(i, j);
        ends.B[p] = Sedimentation(i, j);
        ends.C[p] = FrameMotion(i, j);
    }
    SetFrameEnds(0);
    return ends;
}

void MovingFrameScheme::BuildMatrices() {
    BuildFrameGrid();
    const std::size_t size = static_cast<std::size_t>(n_) + 2;
    for (int band = 0; band < 3; ++band) {
        for (std::vector<double>* v : {&M_[band], &A_[band], &B_[band], &C_[band], &lhs_[band],
                                       &rhs_[band], &frameLhs_[band], &frameRhs_[band]}) {
            v->assign(size, 0.0);
        }
    }
    for (std::vector<double>* v : {&y_, &gam_, &bet_, &old_}) {
        v->assign(size, 0.0);
    }
    for (int i = 1; i <= n_; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(n_, i + 1); ++j) {
            const int band = Band(i, j);
            M_[band][i] = Mass(i, j);
            A_[band][i] = Diffusion(i, j);
            B_[band][i] = Sedimentation(i, j);
            C_[band][i] = FrameMotion(i, j);
        }
    }
    // Weights of the end elements on the fresh grid, for the regrid.
    const double* x = xi_.data();
    const int N = n_;
    w1_ = FallingWeight(x[1], x[2]);
    w2_ = NodeWeightAt(2, 0);
    l2_ = RisingWeight(x[1], x[2]);
    l3_ = RisingWeight(x[2], x[3]);
    rN2_ = FallingWeight(x[N - 2], x[N - 1]);
    rN1_ = FallingWeight(x[N - 1], x[N]);
    wN1_ = NodeWeightAt(N - 1, 0);
    wN_ = RisingWeight(x[N - 1], x[N]);
    prepared_ = false;
}

void MovingFrameScheme::UpdateSpeedMatrices() {
    CLammIdeal& l = lamm_;
    const double omega = l.fRpm * 2 * M_PI / 60;
    sw2_ = omega * omega * l.fS * 1e-13;
    if (l.bSedimentingCosolute) {
        // The solvent factors follow the co-solute, and with them A and B.
        for (int i = 1; i <= n_; ++i) {
            for (int j = std::max(1, i - 1); j <= std::min(n_, i + 1); ++j) {
                A_[Band(i, j)][i] = Diffusion(i, j);
                B_[Band(i, j)][i] = Sedimentation(i, j);
            }
        }
        prepared_ = false;
    }
}

void MovingFrameScheme::BuildSystem(double tau, double dt, std::vector<double>* lhs,
                                    std::vector<double>* rhs) {
    const double D = lamm_.fD;
    const double dOld = D / std::exp(2 * k_ * tau);
    const double dNew = D / std::exp(2 * k_ * (tau + dt));
    const double half = dt / 2;
    for (int band = 0; band < 3; ++band) {
        for (int i = 1; i <= n_; ++i) {
            const double E = FrameMatrix(B_[band][i], C_[band][i]);
            const double A = A_[band][i];
            rhs[band][i] = M_[band][i] + half * (-dOld * A - E);
            lhs[band][i] = M_[band][i] - half * (-dNew * A - E);
        }
    }
    const EndEntries now = EndEntriesAt(tau);
    const EndEntries ahead = EndEntriesAt(tau + dt);
    static constexpr int kRow[8] = {1, 1, 2, 2, -1, -1, 0, 0};
    static constexpr int kBand[8] = {1, 2, 0, 1, 1, 2, 0, 1};
    for (int p = 0; p < 8; ++p) {
        const int i = kRow[p] > 0 ? kRow[p] : n_ + kRow[p];
        const double M = (now.M[p] + ahead.M[p]) / 2;
        const double kOld = -dOld * now.A[p] - FrameMatrix(now.B[p], now.C[p]);
        const double kNew = -dNew * ahead.A[p] - FrameMatrix(ahead.B[p], ahead.C[p]);
        rhs[kBand[p]][i] = M + half * kOld;
        lhs[kBand[p]][i] = M - half * kNew;
    }
}

void MovingFrameScheme::PrepareFrameStep() {
    BuildSystem(0, interval_, frameLhs_, frameRhs_);
    preparedSw2_ = sw2_;
    const TridiagonalResult result =
        frameSolver_.Factor(frameLhs_[0].data(), frameLhs_[1].data(), frameLhs_[2].data(), n_);
    prepared_ = result == kTridiagonalSolved;
    if (!prepared_) {
        lamm_.ReportSingularPivot(result);
    }
}
