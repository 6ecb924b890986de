// Feeds arbitrary bytes to the reader of the temporary best-parameter file as
// the content of the file, with nothing loaded and beside scans of each kind
// (velocity, equilibrium, fluorescence, electrophoresis), then writes the
// restored parameters back and reads that file again, as a later load of the
// same data would. The parameter file's hooks are those start-up installs,
// so that a file is checked against the kind of the data loaded and the
// models that run on them as in the program.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/wiring/discrete_fit_hooks.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "fitting/tmp_params_file.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = fuzz_scratch::pathFor("tmp_params_fuzz", ".RA1");
    return path;
}

// The data beside the file: none, or one scan of the kind (without points:
// the reader checks the file's cell against the scans' radii, which a scan
// without points leaves open).
enum class Beside { Nothing, Velocity, Equilibrium, Fluorescence, Electrophoresis };

void LoadScanOfKind(Beside kind) {
    if (kind == Beside::Nothing) {
        return;
    }
    AllocateScanArrays(1);
    nScans = 1;
    bEquilibriumData = kind == Beside::Equilibrium ? 1 : 0;
    bFluorescenceData = kind == Beside::Fluorescence ? 1 : 0;
    bAltScanFormat = kind == Beside::Electrophoresis ? 1 : 0;
}

void FreeScan() {
    FreeDataSet();
    bEquilibriumData = bFluorescenceData = bAltScanFormat = 0;
}

// The reader may ask to adjust a VBAR20 of 0 and whether to take the
// fluorescence tools' options: both are answered No.
void AnswerNo(platform::headless::Session& session) {
    session.dropPendingAnswers();
    session.answer(platform::IdNo).answer(platform::IdNo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const bool installed = [] {
        InstallParameterFileKindHooks();
        return true;
    }();
    (void)installed;
    if (!fuzz_scratch::write(scratchPath(), data, size)) {
        return 0;
    }
    for (const Beside kind : {Beside::Nothing, Beside::Velocity, Beside::Equilibrium,
                              Beside::Fluorescence, Beside::Electrophoresis}) {
        session.clearTranscript();
        LoadScanOfKind(kind);
        AnswerNo(session);
        if (TmpLoadBestParams(nullptr, scratchPath()) == 1) {
            const std::string copy = scratchPath() + ".written";
            szTmpParamsPath = copy;
            TmpSaveBestParams(nullptr, false);
            AnswerNo(session);
            TmpLoadBestParams(nullptr, copy);
            szTmpParamsPath.clear();
            std::remove(copy.c_str());
        }
        FreeScan();
    }
    session.dropPendingAnswers();
    std::remove(scratchPath().c_str());
    return 0;
}
