// The time-stepping schemes that advance a profile with diffusion. Solve runs
// the one the solver's flags select through this table, its one dispatch
// point.
//
// A scheme starts from pConc on pRadius at fTime, ends every step exactly at
// fNextOutputTime while bHitOutputTime is set, hands every finished scan to
// the output (SampleScan), loops while bRunning is set and no failure flag is
// set, and sets bDiscretizationError or bSingularMatrix when it fails. The
// default and the moving-frame scheme carry the co-solute profile when
// bCoComponent is set; when it cannot be made they set bCosoluteFailed and
// do not run.
#pragma once

class CLammIdeal;

using LammSchemeRun = void (*)(CLammIdeal&);

struct LammSchemeTable {
    LammSchemeRun runNonideal;  // concentration-dependent scheme
    LammSchemeRun runMain;      // default finite-element scheme
    LammSchemeRun runAlt;       // moving-frame scheme, ending with the laboratory-grid update
};

const LammSchemeTable& LammSchemes();
