// Allocation, carving and release of the kernel and normal-equations blocks.
#include "distributions/work_blocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "distributions/distribution_state.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"

// Keeps two zeroed memory blocks and hands out pointers into them, so that one free releases all
// the numbers of a block and only the small row tables are released apart. Both allocators first
// release what exists, check the size for overflow, carve the block by moving one cursor forward,
// and undo their work when a step fails. Callers reach the results through global pointers that
// change on allocation and release, so a copy kept across such a call dangles.
double** ppKernelScanMeans = nullptr;
double** ppKernelPointMeans = nullptr;
double* pDataScanMeans = nullptr;
double* pDataPointMeans = nullptr;
double* pNormalRhs = nullptr;
double** ppNormalMatrix = nullptr;
double** ppNormalMatrixCopy = nullptr;
double* pContiSolution = nullptr;
double* pNNLSGradient = nullptr;
double** ppNNLSWork = nullptr;
double* pNNLSWorkRhs = nullptr;
double* pNNLSDiag = nullptr;
double* pNNLSWorkSolution = nullptr;
double* pNNLSTrial = nullptr;
double* pKernelGrandMeans = nullptr;
double* pMaxEntStepRhs = nullptr;
double* pContiSolution2 = nullptr;
int* piNNLSPassive = nullptr;
double* pNormalEquationsBlock = nullptr;
long long nNormalEquationsBlockSize = 0;
double dDataSumOfSquares = 0;

namespace {

float* kernelBlock = nullptr;
int kernelCount = 0;   // the count the kernel block was allocated for
int passiveCount = 0;  // the size piNNLSPassive was allocated for

// a * b, or false when it does not fit in size_t (or a negative factor).
bool multiply(long long a, long long b, std::size_t& product) {
    if (a < 0 || b < 0) {
        return false;
    }
    const auto ua = static_cast<unsigned long long>(a);
    const auto ub = static_cast<unsigned long long>(b);
    // Dividing first finds the overflow without forming the wrapped product, and the test of ua
    // comes before it to keep a zero out of the divisor. On false, product keeps its former value.
    if (ua != 0 && ub > std::numeric_limits<std::size_t>::max() / ua) {
        return false;
    }
    product = static_cast<std::size_t>(ua * ub);
    return true;
}

// count elements of the given size, zeroed; null when they do not fit.
template <class T>
T* zeroedArray(std::size_t count) {
    // A zero count is refused because calloc may answer it with null or with a pointer, while
    // callers here read null as failure.
    if (count == 0 || count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
        return nullptr;
    }
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

// A table of count + 1 row pointers (row 0 null), each row `stride` elements
// apart from the start; returns the table and advances start.
template <class T>
T** carveRows(T*& start, int count, std::size_t stride) {
    T** rows = new (std::nothrow) T*[std::size_t(count) + 1];
    if (rows == nullptr) {
        return nullptr;
    }
    rows[0] = nullptr;
    for (int i = 1; i <= count; ++i) {
        // Nothing checks bounds here: the caller's total must cover count x stride elements from
        // start. With count 3 and stride 5 the rows begin at offsets 0, 5 and 10, and start ends
        // at 15.
        rows[i] = start;
        start += stride;
    }
    return rows;
}

double* carveVector(double*& start, std::size_t length) {
    double* vector = start;
    start += length;
    return vector;
}

// Frees nothing, so the row tables and the block must be released first or they leak.
// piNNLSPassive is not part of the block and is left alone.
void clearBlockPointers() {
    ppKernelScanMeans = ppKernelPointMeans = ppNormalMatrix = ppNormalMatrixCopy = ppNNLSWork =
        nullptr;
    pDataScanMeans = pDataPointMeans = pNormalRhs = pContiSolution = pNNLSGradient = nullptr;
    pNNLSWorkRhs = pNNLSDiag = pNNLSWorkSolution = pNNLSTrial = pKernelGrandMeans = nullptr;
    pMaxEntStepRhs = pContiSolution2 = nullptr;
    pNormalEquationsBlock = nullptr;
    nNormalEquationsBlockSize = 0;
}

// Leaves the globals dangling, so clearBlockPointers has to follow. A table that could not be
// obtained is null, which delete[] accepts, so a half-failed carving can use this too.
void releaseRowTables() {
    delete[] ppKernelScanMeans;
    delete[] ppKernelPointMeans;
    delete[] ppNormalMatrix;
    delete[] ppNormalMatrixCopy;
    delete[] ppNNLSWork;
}

void releasePassiveFlags() {
    // The bounds must match those given to ivector, hence the remembered size and not a caller's
    // n.
    free_ivector(piNNLSPassive, 1, passiveCount);
    piNNLSPassive = nullptr;
    passiveCount = 0;
}

bool allocateNormalEquations(int n, int nScans, int nPoints) {
    if (n < 0 || nScans < 0 || nPoints < 0) {
        return false;
    }
    const long long rows = static_cast<long long>(n) + 1;
    const long long columns =
        static_cast<long long>(nScans) + nPoints + 3LL * n + 12;  // fits: each term < 2^33
    std::size_t total = 0;
    if (!multiply(rows, columns, total)) {
        return false;
    }
    double* block = zeroedArray<double>(total);
    if (block == nullptr) {
        return false;
    }
    double* next = block;
    // The carving uses the total exactly: the mean tables with their data vectors take (n + 1) x
    // (nScans + nPoints + 2), the three matrices 3n(n + 1), the ten vectors 10(n + 1). For n = 2,
    // nScans = 3, nPoints = 4 that is 27 + 18 + 30 = 75 = 3 x 25. A further array needs columns
    // enlarged to match.
    const std::size_t vector = std::size_t(n) + 1;
    ppKernelScanMeans = carveRows(next, n, std::size_t(nScans) + 1);
    ppKernelPointMeans = carveRows(next, n, std::size_t(nPoints) + 1);
    pDataScanMeans = carveVector(next, std::size_t(nScans) + 1);
    pDataPointMeans = carveVector(next, std::size_t(nPoints) + 1);
    pNormalRhs = carveVector(next, vector);
    ppNormalMatrix = carveRows(next, n, vector);
    ppNormalMatrixCopy = carveRows(next, n, vector);
    pContiSolution = carveVector(next, vector);
    pNNLSGradient = carveVector(next, vector);
    ppNNLSWork = carveRows(next, n, vector);
    pNNLSWorkRhs = carveVector(next, vector);
    pNNLSDiag = carveVector(next, vector);
    pNNLSWorkSolution = carveVector(next, vector);
    pNNLSTrial = carveVector(next, vector);
    pKernelGrandMeans = carveVector(next, vector);
    pMaxEntStepRhs = carveVector(next, vector);
    pContiSolution2 = carveVector(next, vector);
    pNormalEquationsBlock = block;
    nNormalEquationsBlockSize = static_cast<long long>(total);
    // One test after all the carving is enough: a table that failed did not advance the cursor, so
    // the later pieces still lie inside the block.
    if (!ppKernelScanMeans || !ppKernelPointMeans || !ppNormalMatrix || !ppNormalMatrixCopy ||
        !ppNNLSWork) {
        releaseRowTables();
        std::free(block);
        clearBlockPointers();
        return false;
    }
    piNNLSPassive = ivector(1, n);
    passiveCount = n;
    return true;
}

}  // namespace

bool AllocKernelArrays(int count, int nScans, int nPoints) {
    // Has to run before kernelCount changes, because the release walks the old rows by that count.
    FreeKernelArrays(kernelCount);
    kernelCount = count;
    std::size_t perUnknown = 0;
    std::size_t total = 0;
    if (count < 0 || nScans < 0 || nPoints < 0 ||
        !multiply(nScans, static_cast<long long>(nPoints) + 1, perUnknown) ||
        !multiply(count, static_cast<long long>(perUnknown), total)) {
        return false;
    }
    float* block = zeroedArray<float>(total);
    if (block == nullptr) {
        return false;
    }
    float*** table = new (std::nothrow) float**[std::size_t(count) + 1]();
    if (table == nullptr) {
        std::free(block);
        return false;
    }
    float* next = block;
    for (int i = 1; i <= count; ++i) {
        table[i] = carveRows(next, nScans, std::size_t(nPoints) + 1);
        if (table[i] == nullptr) {
            // Row table i failed, so exactly the tables 1..i-1 exist and need deleting.
            for (int k = 1; k < i; ++k) {
                delete[] table[k];
            }
            delete[] table;
            std::free(block);
            return false;
        }
    }
    // Published only when complete, so a failed call exposes no half-built table.
    kernelBlock = block;
    ContiKernel = table;
    return true;
}

int KernelArrayCount() {
    // kernelCount alone would not do, as a failed allocation stores the count without having a
    // block.
    return ContiKernel != nullptr ? kernelCount : 0;
}

// The rows are released with the count of the allocation, whatever count the
// caller passes, so that a changed count can neither leak nor overrun them.
void FreeKernelArrays([[maybe_unused]] int count) {
    if (ContiKernel == nullptr || kernelBlock == nullptr) {
        return;
    }
    for (int i = 1; i <= kernelCount; ++i) {
        delete[] ContiKernel[i];
    }
    delete[] ContiKernel;
    std::free(kernelBlock);
    ContiKernel = nullptr;
    kernelBlock = nullptr;
}

bool AllocNormalEquations(int n, int nScans, int nPoints) {
    FreeNormalEquations(n);
    if (!allocateNormalEquations(n, nScans, nPoints)) {
        ErrorBox("could not allocate arrays, increase memory or take fewer scans", 0);
        return false;
    }
    return true;
}

void FreeNormalEquations([[maybe_unused]] int n) {
    if (ppNormalMatrix != nullptr && ppNormalMatrixCopy != nullptr && pNormalRhs != nullptr) {
        releaseRowTables();
        std::free(pNormalEquationsBlock);
        clearBlockPointers();
    }
    releasePassiveFlags();
}
