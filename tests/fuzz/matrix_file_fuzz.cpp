// Feeds arbitrary bytes to the matrix reader as the content of a matrix file
// (the prior, the M(s) table), by rows and by columns with the count of
// columns the first byte chooses, then loads it as the M(s) table and looks
// masses up in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "distributions/mofs_table.h"
#include "fuzz_scratch_file.h"
#include "numerics/arrays.h"
#include "numerics/matrix_file.h"
#include "platform/headless/headless.h"
#include "state/scratch_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string path = fuzz_scratch::pathFor("matrix_file_fuzz", ".dat");
    if (!fuzz_scratch::write(path, data, size)) {
        return 0;
    }
    session.clearTranscript();
    const int columns = 1 + (size > 0 ? data[0] % 4 : 0);
    int rows = 0;
    if (float** m = ReadMatrixFile(path.c_str(), columns, &rows)) {
        free_matrix(m, 1, rows, 1, columns);
    }
    if (float** m = ReadMatrixFileColumns(path.c_str(), columns, &rows)) {
        free_matrix(m, 1, columns, 1, rows);
    }
    szMofsFile = path;
    if (LoadMofSTable()) {
        for (const double s : {-1.0, 0.0, 1.0, 5.0, 1e3}) {
            MassFromMofSTable(s);
        }
    }
    FreeMofSTable();
    return 0;
}
