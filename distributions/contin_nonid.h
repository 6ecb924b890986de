// Per-scan signal-level tables of the c(s) model that takes its discrete
// component from estimates: for every level of the signal, the radius at
// which each scan reaches it, and the boundary radius of each level on a
// regular time grid (fitted at early times, interpolated between scans
// later). Built once per grid set-up after the noise and baseline of the
// previous fit are subtracted, and written as two scratch tables.
#pragma once

#include <cstdint>
#include <vector>

class CContiNonid {
  public:
    CContiNonid();
    ~CContiNonid();
    CContiNonid(const CContiNonid&) = delete;
    CContiNonid& operator=(const CContiNonid&) = delete;

    // Sets nLevels and carves the tables from one zeroed block; false (and
    // bTablesAllocated false) when the memory is not available.
    bool AllocTables();
    void FreeTables();
    // Subtracts the previous fit's systematic noise and baseline, computes
    // both tables and writes them (szBoundaryFractsScratch,
    // szNonIdCtotScratch). Without tables nothing is computed or written.
    void FillTables();

    std::uint8_t bUseCommonGrid;  // levels from the data on the common grid
    std::uint8_t bUsePerScanFit;  // ... or from each scan's fit on its own radii
    std::uint8_t bTablesAllocated = 0;
    int nLevelsRequested = 100;
    int nTimes = 100;
    int nLevels = 0;
    double dEarlyTimeFactor = 2.0;
    // [scan position in time order 1..nScans][level 1..nLevels] (cm),
    // [time 1..nTimes][level] (cm), levels [1..nLevels], times [1..nTimes] (s).
    double** ppRadiusTable = nullptr;
    double** ppTimeTable = nullptr;
    double* pLevels = nullptr;
    double* pTimeGrid = nullptr;

  private:
    void fillRadiusTable();
    void fillTimeTable();

    std::vector<double> block_;
    std::vector<double*> radiusRows_;
    std::vector<double*> timeRows_;
};

// The one instance, null until the first grid set-up of that model.
extern CContiNonid* pContiNonid;
// The tables read the common grid (else each scan's fit).
extern std::uint8_t bContiNonidUseCommonGrid;

// Replaces pContiNonid by a new instance with filled tables.
void BuildContiNonidTables();
// For the data loaders: deletes the tables and forgets the fitting-window
// warnings accepted for the old data.
void ReleaseContinuousAnalysis();
