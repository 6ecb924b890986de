// The settings of the concentration-dependent model of a per-species solver,
// as SetNonidealModel stores them. The component tables are 1-based (element
// 0 unused) and copied with the record.
#pragma once

#include <cstdint>
#include <vector>

struct LammNonidealSettings {
    std::uint8_t bLinearNonideality = 0;   // one species, s0 (1 - ks c), D0 (1 + kD c)
    std::uint8_t bNonidealOptionB = 0;     // stored; selects nothing
    int nNonidealTable = 0;                // components K (0 for one species)
    std::vector<double> pComponentConc;    // loading concentration (signal units)
    std::vector<double> pComponentS;       // S
    std::vector<double> pComponentD;       // cm^2/s
    std::vector<double> pComponentWeight;  // signal weight
    float fLogKs = 0;                      // log10 of |ks| and |kD|
    float fLogKd = 0;
    std::uint8_t bKsPositive = 1;
    std::uint8_t bKdPositive = 1;
    double fNonidealConcScale = 1;  // signal per concentration unit of ks and kD
};
