// Writers of the plotting programs' files.
#include "app/commands/plot_program_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/window/program_paths.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_header.h"
#include "data/scan_file.h"
#include "distributions/distribution_save_2d.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/write_failure.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Turns the loaded scans, their fits, the noise and the calculated distributions into text files,
// by default in the scratch folder, for outside plotting programs to read. The writers work from
// shared arrays whose scans, points and grid points count from 1, so index 0 is left unused
// throughout. Noise subtracted earlier lives on the common grid and is interpolated to a scan's
// own radii before it is added back. A result of zero or false tells the calling command not to
// start its program.
std::string TempFile(const char* name) {
    return szTempFolder + name;
}

// The time-invariant noise already subtracted from scan s, at its radii.
std::vector<float> SubtractedNoiseAtScan(int s) {
    // Stays all zeros when no noise was removed or there is no common grid, so callers can add it
    // without a check.
    std::vector<float> noise(static_cast<std::size_t>(pnPoints[s]) + 1, 0.0f);
    if (pTINoiseRemoved && nGridPoints > 0) {
        InterpolateOntoGrid(pnPoints[s], ppRadius[s], noise.data(), nGridPoints, pGridRadius,
                            pTINoiseRemoved);
    }
    return noise;
}

// One file per display position of the column of each scan.
int ExportScanColumns(const char* extension, const std::vector<float*>& column) {
    for (int p = 1; p <= nScans; ++p) {
        // The file number is the display position, not the scan index: if piScanOrder[1] is 3,
        // scan 3 goes to "1.dat".
        const int s = piScanOrder[p];
        char name[32];
        std::snprintf(name, sizeof name, "%d.%s", p, extension);
        const bool written = WriteFileWhole(TempFile(name), [&](std::FILE* file) {
            for (int j = 1; j <= pnPoints[s]; ++j) {
                std::fprintf(file, "%e %e\n", ppRadius[s][j], column[s][j]);
            }
        });
        // One failed file ends the export with 0; the files of earlier positions stay in the
        // folder.
        if (!written) {
            return 0;
        }
    }
    return nScans;
}

// The common grid's indices of the noise column: one before the first fitted
// grid point and one after the last, where the grid has them.
std::pair<int, int> NoiseGridRange() {
    // With fitted grid points 5 to 90 of 100 this gives 4 to 91; with 1 to 100 it stays 1 to 100,
    // so the indices never leave the grid.
    const int first = iGridFitFirst > 1 ? iGridFitFirst - 1 : iGridFitFirst;
    const int last = iGridFitLast < nGridPoints ? iGridFitLast + 1 : iGridFitLast;
    return {first, last};
}

}  // namespace

int ExportScanData() {
    if (ExportScanColumns("dat", ppData) == 0) {
        return 0;
    }
    // Times are written in display order too, so that line p belongs to the scan in file p.
    const bool written = WriteFileWhole(TempFile("times.dat"), [](std::FILE* file) {
        for (int p = 1; p <= nScans; ++p) {
            std::fprintf(file, "%e\n", pScanHeaders[piScanOrder[p]].dTime);
        }
    });
    return written ? nScans : 0;
}

int ExportFitCurves() {
    return ExportScanColumns("fit", ppFit);
}

int ExportDistribution(bool endRow, const std::string& path) {
    if (!ContiArrays[1] || nKernelComponents < 1) {
        return 0;
    }
    const std::string target = path.empty() ? TempFile(endRow ? "dist.txt" : "dist.dat") : path;
    // The abscissa of light-scattering data is a log10 of the radius, so adding 9 multiplies the
    // radius by 1e9, from metres to nanometres: -8.3 becomes 0.7.
    const float shift = bDlsData ? 9.0f : 0.0f;
    const bool written = WriteFileWhole(target, [&](std::FILE* file) {
        for (int i = 1; i <= nKernelComponents; ++i) {
            std::fprintf(file, "%e %e\n", ContiArrays[0][i] + shift, ContiArrays[1][i]);
        }
        // The closing row goes only into the variant that PYLIX reads; the auxiliary program's
        // file ends with the last grid point.
        if (endRow) {
            std::fprintf(file, "-999.999 -999.999\n");
        }
    });
    return written ? 1 : 0;
}

bool ExportSizeShapeDistribution() {
    return ModelIsTwoDimensional() && Save2DDistribution(TempFile("sasdist.dat"));
}

int ExportSvdfrData(const std::string& path) {
    bool noFit = true;
    int rows = nScans;
    for (int s = 1; s <= nScans; ++s) {
        // A single nonzero fit value in any scan clears the flag and stops the search; it stays
        // true only while every value looked at is zero.
        for (int j = 1; j <= pnPoints[s] && noFit; ++j) {
            noFit = ppFit[s][j] == 0;
        }
        // The table needs a row for each scan's offset, for the longest fitted range and for each
        // noise grid point. With 3 scans, at most 50 fitted points and 52 grid points it gets 52
        // rows.
        rows = std::max(rows, piFitLast[s] - piFitFirst[s] + 1);
    }
    const auto [g1, g2] = NoiseGridRange();
    const int k = nGridPoints > 0 ? g2 - g1 + 1 : 0;
    rows = std::max(rows, k);
    // Block 0: radius, time-invariant noise, radial-invariant offset.
    std::vector<std::array<float, 3>> block0(static_cast<std::size_t>(rows) + 1, {0, 0, 0});
    const auto noiseAt = [](int g) {
        return (pTINoiseRemoved ? pTINoiseRemoved[g] : 0.0f) +
               (FitControl.bFitTINoise && pTINoise ? pTINoise[g] : 0.0f);
    };
    if (k > 0 && !bFluorescenceData) {
        for (int i = 1; i <= k; ++i) {
            block0[i][0] = pGridRadius[g1 + i - 1];
            block0[i][1] = noiseAt(g1 + i - 1);
        }
    } else if (k > 0 && k < rows) {
        for (int i = 2; i <= k; ++i) {
            block0[i][0] = pGridRadius[g1 + i - 2];
            block0[i][1] = noiseAt(g1 + i - 2);
        }
        block0[1] = block0[2];
    } else if (k > 0) {
        for (int i = 1; i <= k; ++i) {
            block0[i][0] = pGridRadius[g1 + i - 1];
            block0[i][1] = noiseAt(g1 + i - 1);
        }
        // No spare row is left here to repeat the first grid point, so its radius is lowered by
        // 0.001 instead.
        block0[1][0] -= 0.001f;
    }
    if (bFitRINoise && pRINoise) {
        for (int l = 1; l <= nScans; ++l) {
            block0[piScanOrder[l]][2] = pRINoise[l];
        }
    }
    // Interpolated once per scan beforehand, because the file is written row by row across all
    // scans.
    std::vector<std::vector<float>> noise(static_cast<std::size_t>(nScans) + 1);
    for (int s = 1; s <= nScans; ++s) {
        noise[s] = SubtractedNoiseAtScan(s);
    }
    const std::string target = path.empty() ? TempFile("svdfrdata.dat") : path;
    const bool written = WriteFileWhole(target, [&](std::FILE* file) {
        for (int i = 1; i <= rows; ++i) {
            std::fprintf(file, "%e %e %e ", block0[i][0], block0[i][1], block0[i][2]);
            for (int p = 1; p <= nScans; ++p) {
                const int s = piScanOrder[p];
                const int m = piFitLast[s] - piFitFirst[s] + 1;
                // Shorter scans are padded with zeros so that every row keeps three columns per
                // scan.
                if (i > m) {
                    std::fprintf(file, "%e %e %e ", 0.0, 0.0, 0.0);
                    continue;
                }
                const int point = piFitFirst[s] + i - 1;
                const float n = noise[s][point];
                // Without a fit the data raised by 0.001 stand in for it. The removed noise is
                // added to data and fit alike, which leaves their difference unchanged.
                const float fit = noFit ? ppData[s][point] + 0.001f : ppFit[s][point];
                std::fprintf(file, "%e %e %e ", ppRadius[s][point], ppData[s][point] + n, fit + n);
            }
            std::fprintf(file, "\n");
        }
    });
    return written ? nScans : 0;
}

int ExportSedEqData() {
    const bool written = WriteFileWhole(TempFile("SEdata.dat"), [](std::FILE* file) {
        for (int s = 1; s <= nScans; ++s) {
            const std::vector<float> noise = SubtractedNoiseAtScan(s);
            // Each scan gives its data and then its fit over the fitted points, each section
            // closed by its own marker, before -999.999 closes the scan.
            for (const auto& [column, marker] : {std::pair{ppData[s], "-666.666 -666.666\n"},
                                                 std::pair{ppFit[s], "-777.777 -777.777\n"}}) {
                for (int j = piFitFirst[s]; j <= piFitLast[s]; ++j) {
                    std::fprintf(file, "%f\t%f\n", ppRadius[s][j], column[j] + noise[j]);
                }
                std::fprintf(file, "%s", marker);
            }
            std::fprintf(file, "-999.999 -999.999\n");
        }
        std::fprintf(file, "-1001 -1001\n");
        // This section needs a noise fit in force: the noise removed earlier is added to the
        // fitted noise, but is not written by itself. Otherwise a "0 nan" line holds the section's
        // place between its markers.
        if (FitControl.bFitTINoise && pTINoise && nGridPoints > 0) {
            const int first = iGridFitFirst > 1 ? iGridFitFirst - 1 : iGridFitFirst;
            for (int g = first; g <= iGridFitLast; ++g) {
                const float removed = pTINoiseRemoved ? pTINoiseRemoved[g] : 0.0f;
                std::fprintf(file, "%f\t%f\n", pGridRadius[g], removed + pTINoise[g]);
            }
        } else {
            std::fprintf(file, "0 nan\n");
        }
        std::fprintf(file, "-1010 -1010\n-1100 -1100\n");
        if (bFitRINoise && pRINoise) {
            for (int s = 1; s <= nScans; ++s) {
                std::fprintf(file, "0\t%f\n", pRINoise[s]);
            }
        } else {
            std::fprintf(file, "0 nan\n");
        }
        std::fprintf(file, "-1110 -1110\n");
    });
    return written ? nScans : 0;
}

int ExportDlsData() {
    const bool written = WriteFileWhole(TempFile("dlsdata.dat"), [](std::FILE* file) {
        for (int i = 1; i <= nScans; ++i) {
            for (const auto& [column, marker] :
                 {std::pair{ppData[i], "-666.666 -666.666\n"},
                  std::pair{ppFit[i], "-777.777 -777.777\n"},
                  std::pair{ppResiduals[i], "-888.888 -888.888\n"}}) {
                for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
                    // The abscissa is held as log10 and written as the plain value, so -6 becomes
                    // 1e-6.
                    std::fprintf(file, "%e\t%e\n", std::pow(10.0, double(ppRadius[i][j])),
                                 column[j]);
                }
                std::fprintf(file, "%s", marker);
            }
            std::fprintf(file, "-999.999 -999.999\n");
        }
    });
    return written ? nScans : 0;
}
