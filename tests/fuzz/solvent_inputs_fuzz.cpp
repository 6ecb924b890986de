// Feeds arbitrary bytes to the values that describe the solvent and the size
// relation of a model: the first byte chooses, the rest is the input.
// First byte mod 3 = 0: a coefficient file of the co-solute's s(c) and D(c)
// or of the inhomogeneous solvent's density and viscosity (one number a
// line), evaluated over 0 to 5 mol/l; 1: the (s M) pairs of a power-law
// calibration, calibrated with the exponent given when they leave it open;
// 2: the entries of the "Inhomogeneous Solvent" dialog of the started
// program (the next byte sets its check boxes and radios, the lines after it
// are the vbar, compressibility, density, viscosity, solvated vbar, loading,
// s, D and grid entries in that order), read back when the dialog closes
// and used to move the species to standard conditions. A calibration that
// is not finite, or a dialog that closes on a value the program cannot use
// (a vbar, solvent or co-solute value that is not finite or below 0, the
// co-solute's s excepted, which is negative where it floats, a grid
// outside 3 to 100000 points, a species' s or D that is not finite), stops
// the fuzzer.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "fitting/model_params_transfer.h"
#include "fuzz_scratch_file.h"
#include "lamm/cosolute_coefficients.h"
#include "numerics/arrays.h"
#include "numerics/matrix_file.h"
#include "numerics/power_law_calibration.h"
#include "platform/headless/headless.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/one_species_solvent.h"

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

// The started program, made once: the application object makes the main
// window with every hook the program installs, in the program folder of the
// session (with the sibling program there, so that start-up says nothing).
TXLAWindow& StartedWindow(platform::headless::Session& session) {
    static TXLAApp* app = [&session] {
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(session.programFolder());
        auto* made = new TXLAApp;
        made->InitMainWindow();
        made->MainWindow()->SetupWindow();
        return made;
    }();
    return *app->MainWindow();
}

// The solvent and one species as every run of the dialog finds them, with
// the menu's check mark off as the model is.
void StartFromKnownSolvent() {
    solventtest::StartFromOneSpeciesInKnownSolvent();
    platform::mainWindow().checkItem(kInhomogeneousSolventCommand, false);
}

bool FiniteNotNegative(double value) {
    return std::isfinite(value) && value >= 0;
}

// The entries the bytes give, in the order of the dialog's number fields, and
// the most characters such a field takes.
constexpr int kEntryIds[] = {838, 841, 842, 843, 845, 846, 864, 865, 851};
constexpr std::size_t kEntryLimit = 14;

void RunDialogWithEntries(platform::headless::Session& session, const std::uint8_t* data,
                          std::size_t size) {
    TXLAWindow& window = StartedWindow(session);
    StartFromKnownSolvent();
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    std::vector<std::string> entries;
    if (size > 1) {
        std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
        for (std::size_t at = 0; at <= rest.size() && entries.size() < std::size(kEntryIds);) {
            const std::size_t end = std::min(rest.find('\n', at), rest.size());
            entries.emplace_back(rest.substr(at, std::min(end - at, kEntryLimit)));
            at = end + 1;
        }
    }
    session.dialog([&](platform::Transfer& r) {
        DensgradField(r, 857).checked = (flags & 1) != 0;
        DensgradField(r, 839).checked = (flags & 2) != 0;
        const bool dynamic = (flags & 4) != 0;
        DensgradField(r, 840).checked = !dynamic;
        DensgradField(r, 844).checked = dynamic;
        const int cosolute = (flags >> 3) % 3;
        DensgradField(r, 863).checked = cosolute == 0;
        DensgradField(r, 847).checked = cosolute == 1;
        DensgradField(r, 850).checked = cosolute == 2;
        DensgradField(r, 852).checked = (flags & 32) != 0;
        DensgradField(r, 856).checked = (flags & 64) != 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            DensgradField(r, kEntryIds[k]).text = entries[k];
        }
    });
    try {
        window.CmInhomogeneousSolvent();
    } catch (const platform::headless::UnansweredQuestion&) {
        // The dialog refused an entry and stays open: the script has no
        // second answer, so nothing was read back.
        return;
    }
    const LocalSolventParamsRecord& l = LocalSolventParams;
    const SolventGradientParamsRecord& g = SolventGradientParams;
    Require(FiniteNotNegative(SolutionParams.fVbar) && std::isfinite(SolutionParams.fVRho));
    Require(FiniteNotNegative(fSolvatedVbar) && FiniteNotNegative(l.fBuoyancyVbar));
    Require(FiniteNotNegative(l.dCompressibility) && FiniteNotNegative(l.fSolventDensity));
    Require(FiniteNotNegative(l.fSolventViscosity) && FiniteNotNegative(l.fRelativeViscosity));
    // A co-solute less dense than the solvent floats: its s may be negative.
    Require(FiniteNotNegative(g.dCosoluteLoading) && std::isfinite(g.dCosoluteSed));
    Require(FiniteNotNegative(g.dCosoluteDiff));
    Require(g.nCosoluteGridPoints >= 3 && g.nCosoluteGridPoints <= 100000);
    Require(std::isfinite(DiscreteSpecies.pS[1]) && std::isfinite(DiscreteSpecies.pMOrD[1]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (size < 1) {
        return 0;
    }
    if (data[0] % 3 == 2) {
        RunDialogWithEntries(session, data + 1, size - 1);
        return 0;
    }
    const std::string path = fuzz_scratch::pathFor("solvent_inputs_fuzz", ".dat");
    fuzz_scratch::write(path, data + 1, size - 1);
    if (data[0] % 3 == 0) {
        EvaluateCoefficients(path);
    } else {
        CalibratePairs(path);
    }
    return 0;
}
