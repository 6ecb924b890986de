// Feeds arbitrary bytes to the files whose values describe the solvent and
// the size relation of a model: the first byte chooses, the rest is the file.
// First byte mod 2 = 0: a coefficient file of the co-solute's s(c) and D(c)
// or of the inhomogeneous solvent's density and viscosity (one number a
// line), evaluated over 0 to 5 mol/l; 1: the (s M) pairs of a power-law
// calibration, calibrated with the exponent given when they leave it open.
// A calibration that is not finite stops the fuzzer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_scratch_file.h"
#include "lamm/cosolute_coefficients.h"
#include "numerics/arrays.h"
#include "numerics/matrix_file.h"
#include "numerics/power_law_calibration.h"
#include "platform/headless/headless.h"

namespace {

void Require(bool finite) {
    if (!finite) {
        __builtin_trap();
    }
}

void EvaluateCoefficients(const std::string& path) {
    const std::vector<double> read = ReadCoefficientFile(path);
    // The evaluation takes the coefficients 1-based.
    std::vector<double> a(read.size() + 1, 0.0);
    for (std::size_t k = 0; k < read.size(); ++k) {
        Require(std::isfinite(read[k]));
        a[k + 1] = read[k];
    }
    for (const double c : {0.0, 0.01, 0.5, 1.0, 2.5, 5.0}) {
        // Overflow of a polynomial of large coefficients is the caller's to
        // check; the evaluation itself must stay defined.
        static_cast<void>(EvaluatePolynomial(a.data(), static_cast<int>(read.size()), c));
    }
}

void CalibratePairs(const std::string& path) {
    int rows = 0;
    float** columns = ReadMatrixFileColumns(path.c_str(), 2, &rows);
    if (columns == nullptr) {
        return;
    }
    const float* s = columns[1];
    const float* m = columns[2];
    if (PowerLawCalibrationProblem(s, m, rows).empty()) {
        const std::optional<PowerLawCalibration> law = CalibratePowerLaw(s, m, rows, 0.66);
        Require(law.has_value());
        Require(std::isfinite(law->exponent) && std::isfinite(law->intercept));
        const PowerLawPairs pairs = UsablePowerLawPairs(s, m, rows);
        Require(pairs.Count() >= 1);
    }
    free_matrix(columns, 1, 2, 1, rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (size < 1) {
        return 0;
    }
    const std::string path = fuzz_scratch::pathFor("solvent_inputs_fuzz", ".dat");
    fuzz_scratch::write(path, data + 1, size - 1);
    if (data[0] % 2 == 0) {
        EvaluateCoefficients(path);
    } else {
        CalibratePairs(path);
    }
    return 0;
}
