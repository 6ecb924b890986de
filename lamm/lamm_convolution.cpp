// Gaussian radial convolution of an output row, the blur of the detector's
// radial resolution. Signal comes only from inside the cell, but neighbours
// outside it still weigh in, so the signal drops towards the cell's ends.
#include <cmath>

#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"

namespace {

// Spacings of "uniform" radii differ by at most this much (cm).
constexpr double kUniformTolerance = 1e-5;

}  // namespace

// iRadiiUniformity ends as 1 when every spacing agrees with the first one, and as 2 otherwise,
// also for missing radii or fewer than two points. Only with 1 is a kernel tabulated, because one
// weight per neighbour number holds just for equal spacings.
void CLammIdeal::CheckUniformRadii() {
    iRadiiUniformity = 2;
    if (pOutputRadius == nullptr || nOutputPoints < 2) {
        return;
    }
    const double first = pOutputRadius[2] - pOutputRadius[1];
    for (int j = 2; j <= nOutputPoints; ++j) {
        if (std::fabs(pOutputRadius[j] - pOutputRadius[j - 1] - first) > kUniformTolerance) {
            return;
        }
    }
    iRadiiUniformity = 1;
}

// Relies on the result of CheckUniformRadii, so that must run first. Both have to run again when
// the radii change, and this one also when the width, the range or the cell's ends do.
void CLammIdeal::BuildConvolutionKernel() {
    free_vector(pConvolutionKernel, 1, nConvolutionKernel);
    pConvolutionKernel = nullptr;
    nConvolutionKernel = 0;
    iFirstInside = iLastInside = 0;
    if (pOutputRadius == nullptr || nOutputPoints < 2) {
        return;
    }
    if (iRadiiUniformity == 1) {
        const double delta = pOutputRadius[2] - pOutputRadius[1];
        const double reach = fConvolutionWidth * fConvolutionRange;
        // Entry j is the weight of a neighbour j spacings away; the centre's weight of 1 is not
        // stored. Width 0.01, range 2.5 and spacing 0.003 give a reach of 0.025, K = ceil(8.33) =
        // 9 and 10 entries.
        const int K = static_cast<int>(std::ceil(reach / delta));
        nConvolutionKernel = K + 1;
        pConvolutionKernel = vector(1, nConvolutionKernel);
        for (int j = 1; j <= nConvolutionKernel; ++j) {
            const double x = j * delta / fConvolutionWidth;
            pConvolutionKernel[j] = static_cast<float>(std::exp(-x * x));
        }
    }
    // The index stays 0 when no radius qualifies, which keeps ConvolveRadially off the kernel
    // form. Both searches expect radii that rise with the index.
    for (int j = 1; j <= nOutputPoints && iFirstInside == 0; ++j) {
        if (pOutputRadius[j] >= fMeniscus) {
            iFirstInside = j;
        }
    }
    for (int j = nOutputPoints; j >= 1 && iLastInside == 0; --j) {
        if (pOutputRadius[j] <= fBottom) {
            iLastInside = j;
        }
    }
}

void CLammIdeal::ConvolveRadially(float* row, const float* radii, int n, float width, float range,
                                  float meniscus, float bottom) const {
    if (n < 2 || width <= 0) {
        return;
    }
    const double g = (double(radii[n]) - radii[1]) / (n - 1);
    if (g <= 0) {
        return;
    }
    const double reach = double(width) * range;
    // The result needs its own buffer: later points still read the unblurred values of earlier
    // ones.
    double* out = dvector(1, n);
    // The table fits only the radii it was built from, hence the comparison of pointers; other
    // radii, such as those of a single scan, take the direct sum below.
    const bool kernelForm = radii == pOutputRadius && n == nOutputPoints && iRadiiUniformity == 1 &&
                            pConvolutionKernel != nullptr && iFirstInside > 0 && iLastInside > 0;
    if (kernelForm) {
        int L = static_cast<int>(std::floor(reach / g));
        L = L < nConvolutionKernel ? L : nConvolutionKernel;
        double weights = 1;
        for (int j = 1; j <= L; ++j) {
            weights += 2.0 * pConvolutionKernel[j];
        }
        // Returning 0 outside the cell also keeps i + j and i - j from reading beyond the row's
        // ends.
        const auto signal = [&](int k) {
            return k >= iFirstInside && k <= iLastInside ? double(row[k]) : 0.0;
        };
        for (int i = 1; i <= n; ++i) {
            // With L = 1 and a weight of 0.5, a constant row of 1 stays 1 well inside the cell,
            // but becomes (1 + 0.5) / 2 = 0.75 at its first inside point.
            double sum = row[i];
            for (int j = 1; j <= L; ++j) {
                sum += pConvolutionKernel[j] * (signal(i + j) + signal(i - j));
            }
            out[i] = sum / weights;
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            const double centre = radii[i];
            double weights = 1;
            double sum = row[i];
            for (int side = -1; side <= 1; side += 2) {
                for (int k = 1;; ++k) {
                    const int index = i + side * k;
                    double u;
                    // Beyond the row's ends the radii continue at the mean spacing g, so the
                    // weights there still count and the loop is sure to reach its limit.
                    if (index > n) {
                        u = radii[n] + (index - n) * g;
                    } else if (index < 1) {
                        u = radii[1] - (1 - index) * g;
                    } else {
                        u = radii[index];
                    }
                    const double d = (u - centre) / width;
                    const double w = std::exp(-d * d);
                    weights += w;
                    if (index >= 1 && index <= n && u >= meniscus && u <= bottom) {
                        sum += w * row[index];
                    }
                    // Tested after adding, so the first neighbour at or beyond the reach still
                    // counts.
                    if (std::fabs(u - centre) >= reach) {
                        break;
                    }
                }
            }
            out[i] = sum / weights;
        }
    }
    for (int i = 1; i <= n; ++i) {
        row[i] = static_cast<float>(out[i]);
    }
    free_dvector(out, 1, n);
}
