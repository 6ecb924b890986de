#include "numerics/arrays.h"

#include <cstdlib>

namespace {

// Every handle points into its own block, so that an index of the caller's
// range is an element of the block and no pointer is formed outside it: the
// block starts at index min(first, 0) (a range from 1 keeps the unused
// element 0 in front) and reaches past the last index.
long FirstHeld(long first) {
    return first < 0 ? first : 0;
}

// A vector's block holds elements FirstHeld(nl)..nh (one more for float
// vectors), at least element nl.
template <class T>
T* allocateVector(long nl, long nh, long extra, const char* failure) {
    const long first = FirstHeld(nl);
    const long count = (nh > nl ? nh : nl) - first + 1 + extra;
    T* block = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (!block) {
        nrerror(failure);
    }
    return block - first;
}

template <class T>
void freeVector(T* v, long nl) {
    if (v) {
        std::free(v + FirstHeld(nl));
    }
}

// A matrix's table holds the row handles FirstHeld(nrl)..nrh; its rows lie
// one after another in one block, in front of them the unused elements
// FirstHeld(ncl)..ncl-1 of the first row's handle, behind them those up to
// index 0 of the last row's.
template <class T>
T** allocateMatrix(long nrl, long nrh, long ncl, long nch) {
    const long rows = nrh - nrl + 1;
    const long cols = nch - ncl + 1;
    const long firstRow = FirstHeld(nrl);
    T** table =
        static_cast<T**>(std::malloc(((nrh > nrl ? nrh : nrl) - firstRow + 1) * sizeof(T*)));
    if (!table) {
        nrerror("allocation failure 1 in matrix()");
    }
    const long front = ncl > 0 ? ncl : 0;
    const long behind = nch < 0 ? -nch : 0;
    // An empty matrix keeps a block that its first row handle points into.
    const long held = rows > 0 && cols > 0 ? rows * cols : 1 - FirstHeld(ncl);
    const long elements = front + held + behind;
    T* block = static_cast<T*>(std::malloc(elements * sizeof(T)));
    if (!block) {
        std::free(table);
        nrerror("allocation failure 2 in matrix()");
    }
    T** handle = table - firstRow;
    // An empty matrix still keeps its block in the first row handle, where the
    // release function finds it.
    handle[nrl] = block + front - ncl;
    for (long i = 0; i < rows; ++i) {
        handle[nrl + i] = block + front + i * cols - ncl;
    }
    return handle;
}

template <class T>
void freeMatrix(T** m, long nrl, long ncl) {
    if (m) {
        std::free(m[nrl] + FirstHeld(ncl));
        std::free(m + FirstHeld(nrl));
    }
}

}  // namespace

float* vector(long nl, long nh) {
    return allocateVector<float>(nl, nh, 1, "allocation failure in vector()");
}
int* ivector(long nl, long nh) {
    return allocateVector<int>(nl, nh, 0, "allocation failure in ivector()");
}
double* dvector(long nl, long nh) {
    return allocateVector<double>(nl, nh, 0, "allocation failure in dvector()");
}
float** matrix(long nrl, long nrh, long ncl, long nch) {
    return allocateMatrix<float>(nrl, nrh, ncl, nch);
}
double** dmatrix(long nrl, long nrh, long ncl, long nch) {
    return allocateMatrix<double>(nrl, nrh, ncl, nch);
}
int** imatrix(long nrl, long nrh, long ncl, long nch) {
    return allocateMatrix<int>(nrl, nrh, ncl, nch);
}

void free_vector(float* v, long nl, long) {
    freeVector(v, nl);
}
void free_ivector(int* v, long nl, long) {
    freeVector(v, nl);
}
void free_dvector(double* v, long nl, long) {
    freeVector(v, nl);
}
void free_matrix(float** m, long nrl, long, long ncl, long) {
    freeMatrix(m, nrl, ncl);
}
void free_dmatrix(double** m, long nrl, long, long ncl, long) {
    freeMatrix(m, nrl, ncl);
}
void free_imatrix(int** m, long nrl, long, long ncl, long) {
    freeMatrix(m, nrl, ncl);
}

void nrerror(const char* text) {
    throw NumericalFailure(text ? text : "");
}
