// Feeds arbitrary bytes to the vector reader as the content of a vector file
// (the polynomial, co-solute coefficients, sdist, the planner's values):
// read into a new vector and into one of three elements, as both callers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_scratch_file.h"
#include "numerics/cvector.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string path = fuzz_scratch::pathFor("vector_file_fuzz", ".txt");
    if (!fuzz_scratch::write(path, data, size)) {
        return 0;
    }
    session.clearTranscript();
    CVector grown;
    grown.Read(path.c_str());
    CVector fixed(3);
    fixed.Read(path.c_str());
    return 0;
}
