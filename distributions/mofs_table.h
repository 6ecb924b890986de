// The table of molar mass against sedimentation coefficient that the c(s)
// model with an M(s) table uses to give every s its molar mass: "mofs.dat"
// beside the program (szMofsFile), two numbers per line, s at standard
// conditions (S) and M (kDa). Loaded by the grid set-up of that model.
#pragma once

#include <utility>
#include <vector>

// Reads szMofsFile, replacing a table loaded before, with its rows in
// ascending s. False (after a box) when the file cannot be
// read or holds no rows; then no table is loaded.
bool LoadMofSTable();

// The molar mass (g/mol) of a species of s (S, at the conditions of
// SolutionParams): s is brought to standard conditions and M interpolated
// linearly between the rows around it, from the origin below the first row
// and along the last two rows above the last. 1 without a table, and when the
// two rows have the same s.
double MassFromMofSTable(double s);

// The table's rows in ascending s: s20,w (S) and M (kDa); empty while none is
// loaded.
extern std::vector<std::pair<double, double>> MofSTableRows;

// Releases the table.
void FreeMofSTable();
