// The publication of the hydrodynamics program HydroPro that its users are
// asked to cite, and the web pages the launcher offers.
#pragma once

inline constexpr const char* kHydroProReference =
    "A. Ortega, D. Amoros, J. Garcia de la Torre: Prediction of hydrodynamic and other solution "
    "properties of rigid proteins from atomic- and residue-level models. Biophysical Journal "
    "101 (2011) 892-898";
inline constexpr const char* kHydroProDownloadPage =
    "http://leonardo.inf.um.es/macromol/programs/hydropro/hydropro.htm";
inline constexpr const char* kHydroProGuidePage =
    "http://leonardo.inf.um.es/macromol/programs/hydropro/hydropro10-manual.pdf";
inline constexpr const char* kHydroProPaperPage = "https://doi.org/10.1016/j.bpj.2011.06.046";
