// The calls of the data tools, the loaders and the simulation into the
// discrete-species fits: the grid statistics, the linear part of every
// simulation, and (with the fit driver) the limits and the restore of the
// previous analysis.
#pragma once

// Allocates the linear fits' work arrays and installs the hooks: the data
// tools recompute the grid means with CalculateTINoise; every simulation
// solves its linear part with FitLinearPart; a load forgets the meniscus and
// bottom ranges, sets the automatic ones and offers the previous analysis
// from the temporary parameter file, which a dropped parameter file is read
// from too; the fits write to the window's log and reset its model
// selection, refresh the window's data, residual, residual-bitmap and
// distribution displays while they run, and their information names the prior
// of the regularization. The parameter file's hooks below are installed with
// them.
void InstallDiscreteFitHooks();

// The parameter file's knowledge of the data loaded: the kind of the data
// (recorded in the file and compared with a file's own), the kinds' names,
// and whether the model an older file holds runs on the data loaded.
void InstallParameterFileKindHooks();
