// Feeds arbitrary bytes to the reader of the temporary best-parameter file as
// the content of the file, then writes the restored parameters back and reads
// that file again, as a later load of the same data would.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = fuzz_scratch::pathFor("tmp_params_fuzz", ".RA1");
    return path;
}

// The reader may ask to adjust a VBAR20 of 0; the answer is No.
void AnswerVbarQuestion(platform::headless::Session& session) {
    if (session.pendingAnswers() == 0) {
        session.answer(platform::IdNo, "VBAR20");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (!fuzz_scratch::write(scratchPath(), data, size)) {
        return 0;
    }

    AnswerVbarQuestion(session);
    if (TmpLoadBestParams(nullptr, scratchPath()) == 1) {
        szTmpParamsPath = scratchPath();
        TmpSaveBestParams(nullptr, false);
        AnswerVbarQuestion(session);
        TmpLoadBestParams(nullptr, scratchPath());
        szTmpParamsPath.clear();
    }
    std::remove(scratchPath().c_str());
    return 0;
}
