// The co-solute profile inside a run of the solver: its settings, its start
// and its steps alongside the species, the local solvent factors that follow
// it, and its scan files. The rotor speed of a co-solute step is the
// effective speed of that step's own interval, computed here without touching
// the speed the species' scheme uses.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/scan_header.h"
#include "lamm/cosolute_coefficients.h"
#include "lamm/cosolute_scan_output.h"
#include "lamm/lamm_ideal.h"
#include "lamm/live_plot.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"

namespace {

// Ramps shorter than this are not simulated (s), as for the species.
constexpr double kCosoluteShortestRamp = 10;

// The folder of a path (with its separator), or "" without one.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // The separator stays at the end so that a file name can be appended directly: runs/a.dat
    // gives runs/.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Takes over the settings of the co-solute. A null file name or an empty coefficient list keeps
// what was set before, whereas a null comp2Path clears the path.
void CLammIdeal::SetSedimentingCosolute(
    bool inhomogeneous, bool sedimentingCosolute, bool addWaterCompressibility, double cosoluteS,
    double cosoluteD, bool coComponent, int gridPoints, bool layerRepair, bool cosoluteNonideal,
    double cosoluteLoading, bool writeFiles, bool showProfile, double compressibility,
    const char* comp2Path, bool cosoluteCsCl, const char* sFile, const char* dFile,
    const double* viscosityCoeffs, int nViscosity, const double* densityCoeffs, int nDensity) {
    bInhomogeneousSolvent = inhomogeneous;
    bSedimentingCosolute = sedimentingCosolute;
    bAddWaterCompressibility = addWaterCompressibility;
    fCosoluteS = cosoluteS;
    fCosoluteD = cosoluteD;
    bCoComponent = coComponent;
    nCosoluteGrid = gridPoints;
    bCosoluteLayerRepair = layerRepair;
    bCosoluteNonideal = cosoluteNonideal;
    fCosoluteLoading = cosoluteLoading;
    bWriteComp2Files = writeFiles;
    bShowComp2 = showProfile;
    fCompressibility = compressibility;
    szComp2Path = comp2Path != nullptr ? comp2Path : "";
    bCosoluteCsCl = cosoluteCsCl;
    if (sFile != nullptr) {
        szCosoluteSFile = sFile;
    }
    if (dFile != nullptr) {
        szCosoluteDFile = dFile;
    }
    // Comes after the file names are stored, because the reading uses them.
    if (bCosoluteNonideal) {
        LoadCosoluteCoefficients();
    }
    if (viscosityCoeffs != nullptr && nViscosity > 0) {
        // The old vector is released with its old count, so the count may change only afterwards.
        // The source counts from 1 too, and its element 0 is not read.
        free_dvector(pViscosityCoeffs, 1, nViscosityCoeffs);
        pViscosityCoeffs = dvector(1, nViscosity);
        std::copy(viscosityCoeffs + 1, viscosityCoeffs + nViscosity + 1, pViscosityCoeffs + 1);
        nViscosityCoeffs = nViscosity;
    }
    if (densityCoeffs != nullptr && nDensity > 0) {
        free_dvector(pDensityCoeffs, 1, nDensityCoeffs);
        pDensityCoeffs = dvector(1, nDensity);
        std::copy(densityCoeffs + 1, densityCoeffs + nDensity + 1, pDensityCoeffs + 1);
        nDensityCoeffs = nDensity;
    }
}

void CLammIdeal::LoadCosoluteCoefficients() {
    if (bCosoluteCsCl) {
        return;
    }
    // Read once per solver.
    if (pCosoluteDCoeffs.empty()) {
        pCosoluteDCoeffs = ReadCoefficientFile(szCosoluteDFile);
    }
    if (pCosoluteSCoeffs.empty()) {
        pCosoluteSCoeffs = ReadCoefficientFile(szCosoluteSFile);
    }
}

bool CLammIdeal::InitCosolute() {
    CosoluteModel model;
    model.nNodes = nCosoluteGrid;
    model.meniscus = fMeniscus;
    model.bottom = fBottom;
    model.s = fCosoluteS;
    model.D = fCosoluteD;
    model.loading = fCosoluteLoading;
    model.concentrationDependent = bCosoluteNonideal;
    // Passed on as it stands: the profile looks at this flag only when the model is
    // concentration-dependent.
    model.cscl = bCosoluteCsCl;
    model.sCoeffs = pCosoluteSCoeffs;
    model.dCoeffs = pCosoluteDCoeffs;
    model.layerRepair = bCosoluteLayerRepair;
    model.layeredLoading = bZoneLoading;
    model.lamellaWidth = fLamellaWidth;
    // The first co-solute step has to begin at time 0, where the loading just set applies.
    fStepStartTime = 0;
    return cosolute.Init(model, fRpm);
}

// The centrifugal field grows with the square of the speed, so an interval is represented by the
// root mean square of its end speeds: 30000 and 40000 rpm give about 35355, not 35000.
double CLammIdeal::CosoluteIntervalRpm(double t0, double t1) const {
    // A speed schedule takes precedence over the acceleration settings, which are then not looked
    // at.
    if (bSpeedSchedule) {
        const double a = ScheduledRotorSpeed(t0);
        const double b = ScheduledRotorSpeed(t1);
        return std::sqrt((a * a + b * b) / 2);
    }
    // Without a ramp, with one too short to simulate, or once it is over, the rotor counts as
    // running at its final speed.
    if (!bRotorAcceleration || fAccelDuration < kCosoluteShortestRamp || t0 >= fAccelDuration) {
        return fFinalRpm;
    }
    const double a = fAccelRate * t0;
    // An interval that reaches past the ramp is cut at its end. At 200 rpm/s for 250 s, the
    // interval from 240 to 300 s uses 48000 and 50000 rpm, which gives about 49010.
    const double b = fAccelRate * std::min(t1, fAccelDuration);
    return std::min(std::sqrt((a * a + b * b) / 2), fFinalRpm);
}

void CLammIdeal::AdvanceCosolute() {
    // fStepStartTime is read here but not moved. It must stand at the end of this step before the
    // next call, or the same interval would be advanced twice.
    const double rpm = CosoluteIntervalRpm(fStepStartTime, fTime);
    if (!cosolute.Advance(fStepStartTime, fTime, rpm)) {
        bSingularMatrix = 1;
    }
}

void CLammIdeal::UpdateSolventFactors(const double* radii) {
    if (!bSedimentingCosolute || !bCoComponent || cosolute.Count() == 0 ||
        pViscosityFactor == nullptr || pBuoyancyFactor == nullptr) {
        return;
    }
    // The co-solute has its own grid, so its concentrations are first brought onto the species'
    // nodes, where the factors are needed.
    InterpolateOntoGridDouble(nGrid, radii, pCosoluteGridConc, cosolute.Count(), cosolute.Radius(),
                              cosolute.Conc());
    const double standardBuoyancy = 1 - fVbar * double(STANDARDDENSITY);
    for (int i = 1; i <= nGrid; ++i) {
        const double c = pCosoluteGridConc[i];
        double rho = CosoluteDensity(c);
        if (bAddWaterCompressibility) {
            // Only the excess over the standard density is added, so that the base density is not
            // counted twice.
            rho += pSolventDensity[i] - STANDARDDENSITY;
        }
        pViscosityFactor[i] = STANDARDVISCOSITY / CosoluteViscosity(c);
        // The factor turns negative once rho exceeds 1 / fVbarSolvated, and the species then
        // floats: with 0.73 that happens above about 1.37.
        pBuoyancyFactor[i] = (1 - fVbarSolvated * rho) / standardBuoyancy;
    }
}

void CLammIdeal::CosoluteScanOutput(int scan) {
    if (!bCoComponent || bNoProgressText || bNoProgressText2 || iSolutionIndex != 1 ||
        cosolute.Count() == 0) {
        return;
    }
    // A null plot and an empty file name tell OutputCosoluteScan to leave out the drawing or the
    // file.
    const LivePlot* plot = bShowComp2 && pWindow != nullptr ? pLivePlot : nullptr;
    std::string file;
    if (bWriteComp2Files && !szComp2Path.empty() && pScanHeaders != nullptr) {
        char name[40];
        std::snprintf(name, sizeof name, "comp2_%d.r00", iNextScan);
        // Only the folder of szComp2Path is used: with iNextScan at 7 the file is comp2_7.r00 in
        // that folder.
        file = FolderOf(szComp2Path) + name;
    }
    OutputCosoluteScan(plot, file, pScanHeaders != nullptr ? &pScanHeaders[scan] : nullptr,
                       cosolute.Radius(), cosolute.Conc(), cosolute.Count());
}
