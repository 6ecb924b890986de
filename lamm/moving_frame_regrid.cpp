// The end of a frame interval, the laboratory grid and the amount of the
// moving-frame scheme. At the end of an interval the interior nodes have moved
// by exactly one grid ratio, so their values move by one node and the frame
// starts again; the end where the material accumulates keeps its amount, the
// depleting end is interpolated.
#include <algorithm>
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm/moving_frame_scheme.h"

namespace {

// The 1.2 cm column of the cell and its 2 degree sector.
constexpr double kRegridCellFactor = 1.2 * 0.03490658503988659;
// Runaway values without diffusion are damped by this factor per step.
constexpr double kDampedDiffusion = 2e-8;
constexpr double kDamping = 0.1;
constexpr int kDampedNodes = 20;

}  // namespace

void MovingFrameScheme::Regrid() {
    CLammIdeal& l = lamm_;
    double* c = l.pConc;
    const int N = n_;
    const double tau = l.fTime - origin_;
    const double e1 = std::exp(k_ * tau);
    const double e2 = e1 * e1;
    const double x1 = l.fMeniscus / e1;  // frame ends at tau
    const double xN = l.fBottom / e1;
    const double* x = xi_.data();
    const double m = l.fMeniscus;
    const double b = l.fBottom;
    double new1, new2, newN1, newN;
    if (k_ >= 0) {
        // The bottom keeps its amount; the meniscus side is interpolated
        // between node 1 at m and node 2 at x2 e1.
        const double amount = (NodeWeightWithEnds(N, x1, xN) * c[N] +
                               NodeWeightWithEnds(N - 1, x1, xN) * c[N - 1] + rN2_ * c[N - 2]) *
                              e2;
        newN1 = c[N - 2];
        newN = (amount - rN1_ * newN1) / wN_;
        if (l.fS > 0 && newN < newN1) {
            newN = newN1 = (wN_ * newN + wN1_ * newN1) / (wN_ + wN1_);
        }
        new1 = c[1];
        new2 = c[1] + (c[2] - c[1]) * (x[2] - m) / ((x[2] - x1) * e1);
        for (int i = N - 2; i >= 3; --i) {
            c[i] = c[i - 1];
        }
    } else {
        // The meniscus keeps its amount; the bottom side is interpolated.
        const double amount = (NodeWeightWithEnds(2, x1, xN) * c[2] +
                               NodeWeightWithEnds(1, x1, xN) * c[1] + l3_ * c[3]) *
                              e2;
        new2 = c[3];
        new1 = (amount - l2_ * new2) / w1_;
        if (new1 < new2) {
            new1 = new2 = (w1_ * new1 + w2_ * new2) / (w1_ + w2_);
        }
        newN = c[N];
        newN1 = c[N] + (c[N - 1] - c[N]) * (x[N - 1] - b) / ((x[N - 1] - xN) * e1);
        for (int i = 3; i <= N - 2; ++i) {
            c[i] = c[i + 1];
        }
    }
    c[1] = new1;
    c[2] = new2;
    c[N - 1] = newN1;
    c[N] = newN;
    origin_ = l.fTime;
    ++regrids_;
}

void MovingFrameScheme::DampOverflow() {
    CLammIdeal& l = lamm_;
    if (l.fD > kDampedDiffusion) {
        return;
    }
    double* c = l.pConc;
    if (l.fS > 0 && std::fabs(c[n_]) >= 1e30) {
        for (int i = std::max(1, n_ - kDampedNodes); i <= n_; ++i) {
            if (std::fabs(c[i]) > 1e35) {
                c[i] *= kDamping;
            }
        }
    } else if (l.fS < 0 && std::fabs(c[1]) >= 1e15) {
        for (int i = 1; i <= std::min(kDampedNodes, n_); ++i) {
            if (std::fabs(c[i]) > 1e15) {
                c[i] *= kDamping;
            }
        }
    }
}

void MovingFrameScheme::UpdateLabGrid() {
    CLammIdeal& l = lamm_;
    if (n_ == 0) {
        return;
    }
    const double grown = std::exp(k_ * (l.fTime - origin_));
    for (int i = 2; i < n_; ++i) {
        l.pRadius[i] = xi_[i] * grown;
    }
    l.pRadius[1] = l.fMeniscus;
    l.pRadius[n_] = l.fBottom;
}

double MovingFrameScheme::TotalAmount() const {
    const CLammIdeal& l = lamm_;
    const double tau = l.fTime - origin_;
    double sum = 0;
    for (int i = 1; i <= n_; ++i) {
        sum += NodeWeightAt(i, tau) * l.pConc[i];
    }
    return std::exp(2 * k_ * tau) * sum * kRegridCellFactor;
}
