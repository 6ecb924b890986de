// Feeds arbitrary bytes to the curve reader as the content of a curve file
// (a loaded distribution, a light-scattering table), reading the columns the
// first byte chooses, and writes what it took back out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_scratch_file.h"
#include "numerics/ccurve.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string path = fuzz_scratch::pathFor("curve_file_fuzz", ".txt");
    static const std::string copy = fuzz_scratch::pathFor("curve_file_fuzz_copy", ".txt");
    if (!fuzz_scratch::write(path, data, size)) {
        return 0;
    }
    session.clearTranscript();
    // Columns 1/2 mostly; 2/3 and 1/4 as the light-scattering tables read.
    const int choice = size > 0 ? data[0] % 3 : 0;
    const int xColumn = choice == 1 ? 2 : 1;
    const int yColumn = choice == 0 ? 2 : choice == 1 ? 3 : 4;
    CCurve curve;
    if (curve.Read(path.c_str(), xColumn, yColumn)) {
        curve.Write(copy.c_str());
        CCurve again;
        again.Read(copy.c_str(), 1, 2);
    }
    return 0;
}
