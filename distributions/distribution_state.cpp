/*
 * Defines the shared state of a distribution run with its starting values: null pointers, zero
 * counts and cleared flags, so neither kernel nor prior exists at first.
 */
#include "distributions/distribution_state.h"

float*** ContiKernel = nullptr;
int nKernelComponents = 0;
double* pMaxEntPrior = nullptr;
float* p2DFf0Prior = nullptr;
std::uint8_t bPriorEnabled = 0;
std::uint8_t bPriorFromPeaks = 0;
std::uint8_t bPeakPriorOneRun = 0;
std::uint8_t bPriorFf0Enabled = 0;
float fRegWeight2D = 1;

int nRegComponents = 0;
std::uint8_t bFixedBufferComponent = 0;
std::uint8_t bContiInnerRun = 0;
std::uint8_t bFinalFitRun = 0;
std::uint8_t bMonteCarloRunning = 0;
int iWindowFirst = 0;
int iWindowLast = 0;
int iSubsetFirst = 0;
int iSubsetLast = 0;
