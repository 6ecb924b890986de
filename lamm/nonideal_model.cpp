// Choosing the concentration-dependent model: one species whose s and D
// change linearly with the local concentration, or several components that
// share one such dependence on their total concentration.
#include "lamm/lamm_ideal.h"

namespace {

// Copies n + 1 values, so element 0 comes along and the copy stays 1-based; the source must hold
// elements 0 to n.
std::vector<double> CopyTable(const double* table, int n) {
    return std::vector<double>(table, table + n + 1);
}

}  // namespace

void CLammIdeal::SetNonidealModel(bool ideal, bool optionA, bool nonidealScheme, bool optionB,
                                  bool componentMode, int n, const double* c, const double* sTable,
                                  const double* dTable, const double* weights, float p1, float p2,
                                  bool f1, bool f2, double p3, double s, double D, double c0) {
    // Cleared first, so that the early return for a missing table leaves the model refused even if
    // an earlier call had one accepted.
    bNonidealLoaded = 0;
    bNonidealModel = 0;
    bModelSet = 1;
    bIdealModel = ideal;
    bLinearNonideality = optionA;
    bNonidealScheme = nonidealScheme;
    bNonidealOptionB = optionB;
    bMultiComponent = componentMode;
    nNonidealTable = n;
    if (n > 0) {
        if (c == nullptr || sTable == nullptr || dTable == nullptr) {
            return;
        }
        // Trailing components without material are dropped.
        while (nNonidealTable > 0 && c[nNonidealTable] == 0) {
            // Concentrations 1, 0, 2, 0 with n = 4 leave three components: the zero in the middle
            // stays, which keeps the indices of those after it.
            --nNonidealTable;
        }
        pComponentConc = CopyTable(c, nNonidealTable);
        pComponentS = CopyTable(sTable, nNonidealTable);
        pComponentD = CopyTable(dTable, nNonidealTable);
        pComponentWeight = weights != nullptr ? CopyTable(weights, nNonidealTable)
                                              : std::vector<double>(nNonidealTable + 1, 1.0);
    }
    fLogKs = p1;
    fLogKd = p2;
    bKsPositive = f1;
    bKdPositive = f2;
    fNonidealConcScale = p3;
    fS = s;
    fD = D;
    fC0 = c0;
    // Component mode with no material at all has been trimmed to zero components and is refused
    // here. The loop below also refuses the whole model when one remaining component has a D that
    // is not above zero.
    bool accepted = D != 0 && !ideal && nonidealScheme && (!componentMode || nNonidealTable >= 1);
    for (int k = 1; k <= nNonidealTable; ++k) {
        accepted = accepted && pComponentD[k] > 0;
    }
    bNonidealModel = accepted;
    bNonidealLoaded = accepted;
    bAutoGrid = 0;
    bSpreadingGrid = 0;
    if (componentMode) {
        bForceSteep = 1;
    }
}
