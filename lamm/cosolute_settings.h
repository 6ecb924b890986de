// The settings of the sedimenting co-solute of a per-species solver, as
// SetSedimentingCosolute stores them (the switches it shares with the
// inhomogeneous solvent are in LammSettings). Copied with the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LammCosoluteSettings {
    int nCosoluteGrid = 0;  // nodes of the co-solute's own uniform grid
    double fCosoluteS = 0;  // S, constant model
    double fCosoluteD = 0;  // cm^2/s, constant model
    std::uint8_t bCosoluteLayerRepair = 0;
    std::uint8_t bCosoluteNonideal = 0;  // s and D depend on the co-solute concentration
    std::uint8_t bCosoluteCsCl = 0;      // the built-in CsCl functions
    std::uint8_t bWriteComp2Files = 1;   // write every scan's co-solute profile
    std::uint8_t bShowComp2 = 1;         // draw it into the live plot
    std::string szComp2Path;             // its folder receives the files
    std::string szCosoluteSFile;
    std::string szCosoluteDFile;
    // Polynomial coefficients of s(c) and D(c), constant term first.
    std::vector<double> pCosoluteSCoeffs;
    std::vector<double> pCosoluteDCoeffs;
};
