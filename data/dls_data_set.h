// Light-scattering measurements as the loaded data set: each DLSDAT file
// takes the place of one scan (log10 lag times as radii, correlation values
// as data), stored in time order; the mean of the loaded measurements saved
// as one file; and the switch of every measurement between g(1) and g(2)-1.
#pragma once

#include <string>

#include "data/load_data.h"

class TXLAWindow;

// Frees the loaded set and loads every name of the selection (its step is
// not applied; the program's companion files among several names are left
// out). The files are read first: one unreadable file refuses the whole
// selection after "LOAD ERROR" with its path, leaving the loaded set as it
// was, and so does one that goes away before it is read. Sets the solution temperature and
// viscosity from the measurements, meniscus and bottom to the first file's lag-time range (fixed),
// the baseline floated, the noise fits off and every species' s fixed, on the start-up analysis the
// first time records replace data of another kind; records loaded again after another kind get
// their own analysis back whole instead (data/kind_change.h). True when the set was loaded.
bool LoadDlsData(TXLAWindow* window, const FileSelection& selection);

// Writes the mean g(2)-1 over the loaded measurements on the common grid as
// one DLSDAT file ("averaged", the mean temperature, the other constants of
// measurement 1). Does nothing without light-scattering data. Returns
// whether the file was written.
bool SaveMeanDlsData(const std::string& path);

// Converts every measurement to the other form: back to g(2)-1 when the
// first says g(1), else to g(1); the grid rows follow. Returns false,
// changing nothing, without light-scattering data.
bool ToggleDlsCorrelationForm();
// Converts every measurement that holds g(2)-1 to g(1); the grid rows
// follow. Returns false, changing nothing, without light-scattering data.
bool FieldAcfForAllMeasurements();
// Whether the loaded light-scattering values are g(1).
bool DlsDataAreFieldAcf();
