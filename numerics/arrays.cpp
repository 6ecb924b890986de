#include "numerics/arrays.h"

#include <cstdlib>

namespace {

// A vector's block holds elements nl..nh (one more for float vectors); the
// handle points nl elements before the block so that handle[nl] is its first.
template <class T>
T* allocateVector(long nl, long nh, long extra, const char* failure) {
    const long count = nh - nl + 1 + extra;
    T* block = static_cast<T*>(std::calloc(count > 0 ? count : 1, sizeof(T)));
    if (!block) {
        nrerror(failure);
    }
    return block - nl;
}

template <class T>
void freeVector(T* v, long nl) {
    if (v) {
        std::free(v + nl);
    }
}

template <class T>
T** allocateMatrix(long nrl, long nrh, long ncl, long nch) {
    const long rows = nrh - nrl + 1;
    const long cols = nch - ncl + 1;
    T** table = static_cast<T**>(std::malloc((rows > 0 ? rows : 1) * sizeof(T*)));
    if (!table) {
        nrerror("allocation failure 1 in matrix()");
    }
    const long elements = rows > 0 && cols > 0 ? rows * cols : 1;
    T* block = static_cast<T*>(std::malloc(elements * sizeof(T)));
    if (!block) {
        std::free(table);
        nrerror("allocation failure 2 in matrix()");
    }
    table -= nrl;
    // An empty matrix still keeps its block in the first row handle, where the
    // release function finds it.
    table[nrl] = block - ncl;
    for (long i = 0; i < rows; ++i) {
        table[nrl + i] = block + i * cols - ncl;
    }
    return table;
}

template <class T>
void freeMatrix(T** m, long nrl, long ncl) {
    if (m) {
        std::free(m[nrl] + ncl);
        std::free(m + nrl);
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
