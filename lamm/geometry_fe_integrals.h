// Element integrals of the linear hat functions phi_i of a radial grid
// x[1..N] (1-based, rising) for the cells that are not sectors, each integral
// weighted by the cell's relative width g(r): the linear cell and
// electrophoresis (g = 1), the third geometry (g = 1 as well), and the
// external loading cell, whose sample column ends in a taper narrowing it
// linearly toward the bottom unless oil fills that taper.
//
// Where g is constant the integrals are closed forms on the nodes (any
// spacing); where an element reaches into the uncovered taper they are
// Romberg integrals of the element's piece left and right of the taper start.
// Every function returns 0 for an index outside 1..N and for two indices more
// than one node apart.
#pragma once

// The oil (ml) that fills the taper of the external loading cell from its
// narrow end; the external loading model sets it.
extern float fOilVolume;
// The radius (cm) where the uncovered taper begins: the bottom of the grid
// when oil covers the whole taper.
extern double dTaperStart;

// The volume (ml) of the taper: 0.0373 cm deep, its width falling from 1 to
// 0.689 of the 0.32 cm channel, 1.2 cm high.
constexpr double kTaperVolume = 0.0121;

// A cell that is not a sector is selected: the linear cell, the external
// loading cell, the third geometry or electrophoresis. Only the fixed-grid
// solver assembles these cells.
bool CellGeometrySelected();

// Why a simulation of sector-shaped cells only (the finite-element solver and
// the simulations built on it) refuses while such a cell is selected.
inline constexpr const char* kSectorCellsOnlyRefusal =
    "this simulation solves sector-shaped cells only: choose a model without the linear, "
    "external-loading or other cell geometry in the Model menu";

// Chooses the width factor of the selected cell geometry for the grid x[1..N];
// for the external loading cell it places the taper start from fOilVolume:
// the oil rises to the height t in the taper at which the tapered volume
// below equals the oil, and the sample sees the rest of the taper.
void SelectGeometryFactor(const double* x, int N);

// The relative width of the selected cell at radius r.
double GeometryWidthFactor(double r);

// ∫ g phi_i phi_j.
double HatMassGeom(const double* x, int N, int i, int j);
// ∫ g phi_i' phi_j'.
double HatDiffGeom(const double* x, int N, int i, int j);
// ∫ g r phi_i phi_j' (electrophoresis: ∫ g phi_i phi_j'); the transport entry
// of row j multiplies node i.
double HatSedGeom(const double* x, int N, int i, int j);
// ∫ g phi_i.
double HatIntegralGeom(const double* x, int N, int i);
