// Vectors and matrices over explicit index ranges (as a rule starting at 1).
//
// A vector over nl..nh is a plain pointer indexed with the caller's indices;
// its elements are zeroed. A matrix over rows nrl..nrh and columns ncl..nch is
// a table of row pointers into one contiguous block in row order; its
// elements are not initialized. Each is released by its own free function
// with the same ranges; a null handle is ignored. An allocation failure is a
// numerical failure (nrerror).
#pragma once

#include <stdexcept>

float* vector(long nl, long nh);
int* ivector(long nl, long nh);
double* dvector(long nl, long nh);
float** matrix(long nrl, long nrh, long ncl, long nch);
double** dmatrix(long nrl, long nrh, long ncl, long nch);
int** imatrix(long nrl, long nrh, long ncl, long nch);

void free_vector(float* v, long nl, long nh);
void free_ivector(int* v, long nl, long nh);
void free_dvector(double* v, long nl, long nh);
void free_matrix(float** m, long nrl, long nrh, long ncl, long nch);
void free_dmatrix(double** m, long nrl, long nrh, long ncl, long nch);
void free_imatrix(int** m, long nrl, long nrh, long ncl, long nch);

// A numerical routine met values it cannot work with (a continued fraction
// that does not converge, a singular matrix, memory that cannot be had). The
// routine gives up by throwing it; the window's dispatch of the message that
// started the work catches it, shows its text in the error box once and goes
// on, so the command is refused and nothing else of the program is lost.
class NumericalFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws NumericalFailure with the text.
[[noreturn]] void nrerror(const char* text);
