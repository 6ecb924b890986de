// The maximum-entropy prior over the grid and over f/f0.
#include "distributions/maxent_prior.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "distributions/delta_peak.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/prior_settings.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/matrix_file.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"

namespace {

constexpr double kPriorFloor = 0.001;
// The normalization of the Gaussian peaks, kept at this rounded value of the
// square root of pi so that priors stay as they were.
constexpr double kGaussNorm = 1.772;

double gaussian(double amplitude, double position, double width, double x) {
    return amplitude * std::exp(-(position - x) * (position - x) / (width * width)) /
           (width * kGaussNorm);
}

// The prior file's second column over its first, interpolated onto the
// grid; false, said in one box naming the file and why (outside batch
// mode), when it gives no row.
bool priorFromFile(int n) {
    const auto refuse = [](const std::string& why) {
        if (!bBatchMode) {
            ErrorBox(why.c_str(), 0);
        }
        return false;
    };
    if (const std::string why = UnopenedPriorFile(szPriorFileName); !why.empty()) {
        return refuse(why);
    }
    int rows = 0;
    // The reader says itself why it refuses the file.
    float** columns = ReadMatrixFileColumns(szPriorFileName.c_str(), 2, &rows);
    if (columns == nullptr) {
        return false;
    }
    if (rows < 1) {
        free_matrix(columns, 1, 2, 1, 1);
        return refuse("the MaxEnt prior file " + szPriorFileName + " holds no values");
    }
    InterpolateOntoGridToDouble(n, pMaxEntPriorX, pMaxEntPrior, rows, columns[1], columns[2]);
    free_matrix(columns, 1, 2, 1, rows);
    return true;
}

// A delta peak of area a at p: its two values go to the grid values j and
// j+1 that enclose p (x_j <= p < x_(j+1)) when the bump's four grid values
// exist and the cell is neither the first nor one of the last two.
void addDeltaPeak(int n, double p, double a) {
    const double* x = pMaxEntPriorX;
    for (int j = 2; j <= n - 3; ++j) {
        if (x[j] <= p && p < x[j + 1]) {
            const double m = a / (x[j + 1] - x[j]);
            const DeltaPeakValues v = SplitDeltaPeak(x[j - 1], x[j], x[j + 1], x[j + 2], m, p);
            pMaxEntPrior[j] += v.first;
            pMaxEntPrior[j + 1] += v.second;
            return;
        }
    }
}

void priorFromPeaks(int n) {
    for (int i = 1; i <= n; ++i) {
        pMaxEntPrior[i] = kPriorFloor;
    }
    for (int k = 1; k <= nPriorPeaks; ++k) {
        const double p = pPriorPeakLocation[k];
        const double w = pPriorPeakWidth[k];
        const double a = pPriorPeakAmplitude[k];
        // A negative width is no peak: it would make the prior negative.
        if (p == 0 || a == 0 || w < 0) {
            continue;
        }
        if (w == 0) {
            addDeltaPeak(n, p, a);
            continue;
        }
        for (int i = 1; i <= n; ++i) {
            pMaxEntPrior[i] += gaussian(a, p, w, pMaxEntPriorX[i]);
        }
    }
}

void ff0Prior() {
    const int count = std::min(nFf0Points, nFf0AxisPoints);
    for (int k = 1; k <= count; ++k) {
        double value = kPriorFloor;
        for (int j = 1; j <= nPriorPeaks; ++j) {
            const double p = pFf0GaussPosition[j];
            const double w = pFf0GaussHalfWidth[j];
            const double a = pFf0GaussEnhancement[j];
            if (p != 0 && w != 0 && a != 0) {
                value += gaussian(a, p, w, p2DFf0Axis[k]);
            }
        }
        p2DFf0Prior[k] = float(value);
    }
}

}  // namespace

std::string UnopenedPriorFile(const std::string& path) {
    std::error_code error;
    const std::string prefix = "Could Not Open MaxEnt Prior File " + path + ": ";
    if (std::filesystem::is_directory(path, error)) {
        return prefix + "it is a folder";
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return prefix + (errno == ENOENT ? "it is missing" : std::strerror(errno));
    }
    std::fclose(file);
    return {};
}

bool MakeMaxEntPrior() {
    const int n = std::min(nKernelComponents, nGridArrayPoints);
    const float* x = DistributionAbscissa();
    if (n < 1 || x == nullptr || pMaxEntPrior == nullptr || pMaxEntPriorX == nullptr) {
        return true;
    }
    for (int i = 1; i <= n; ++i) {
        pMaxEntPriorX[i] = x[i];
    }
    if (bPriorEnabled) {
        if (!szPriorFileName.empty()) {
            if (!priorFromFile(n)) {
                bPriorEnabled = 0;
            }
        } else if (bPriorFromPeaks || bQzPriorLoaded) {
            if (nImportedPrior > 0) {
                InterpolateOntoGridDouble(n, pMaxEntPriorX, pMaxEntPrior, nImportedPrior,
                                          pImportedPriorAbscissa, pImportedPriorValues);
            }
        } else {
            priorFromPeaks(n);
        }
    }
    if (ModelIsTwoDimensional() && bPriorFf0Enabled && p2DFf0Prior != nullptr &&
        p2DFf0Axis != nullptr) {
        ff0Prior();
    }
    return true;
}
