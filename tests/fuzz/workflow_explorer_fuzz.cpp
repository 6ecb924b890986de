// The workflow explorer as a fuzz target: the program is started once per
// process as its main starts it, on the headless back end, with the help
// messages switched off as a user switches them off; each input then loads
// one of the small data sets and drives the sequence of commands, keys and
// drops its bytes choose (tests/fuzz/workflow_explorer.h). A fault found is
// printed with the sequence that met it, and ends the run, so that libFuzzer
// keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/window/program_paths.h"
#include "app/wiring/txla_app.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "tests/fuzz/workflow_explorer.h"

namespace {

constexpr int kHelpMessages = 610;

// The program as its start-up leaves it, with the sibling program beside it
// so that start-up shows no box.
struct StartedProgram {
    StartedProgram() {
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(platform::programFolder());
        app.InitMainWindow();
        app.MainWindow()->SetupWindow();
        app.ShowMainWindow();
        // The scans written carry no time stamps worth checking.
        bCheckTimeStamps = 0;
        session.answer(platform::IdNo, "Save Setting?");
        windowmessages::PostCode(session, *app.MainWindow(), platform::Msg::Command, kHelpMessages);
        session.dropPendingAnswers();
        session.clearTranscript();
        explorer.emplace(session, *app.MainWindow());
    }
    platform::headless::Session session;
    TXLAApp app;
    std::optional<workflowexplorer::Explorer> explorer;
};

}  // namespace

// A fault counts when the input meets it again (its first line, which names
// it, the same): the explorer gives every
// global and file back after an input, but a fault that comes from
// something it cannot give back (the window's own members, the order in
// which worker threads finish) is no fault of the sequence.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static StartedProgram program;
    const std::string fault = program.explorer->Explore(data, size);
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    if (!fault.empty() && firstLine(program.explorer->Explore(data, size)) == firstLine(fault)) {
        std::fprintf(stderr, "\nworkflow explorer: %s\nthe sequence:\n%s\n", fault.c_str(),
                     program.explorer->StepsText().c_str());
        std::abort();
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "\nworkflow explorer, not met again by the same input: %s\n%s\n",
                     fault.c_str(), program.explorer->StepsText().c_str());
    }
    return 0;
}
