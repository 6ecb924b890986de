// Feeds arbitrary bytes to the planner's parameter file reader: the input is
// split at the first two lines "--" into the parameter file and its two
// history companions. A file that was read then builds its speed-step
// programme and sets up a one-hour simulation of its column and species.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "equilibrium/approach_to_eq_sim.h"
#include "equilibrium/planner_params.h"
#include "equilibrium/planner_programme.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

std::string ScratchPath() {
    return platform::tempFolder() + "/planner_params_fuzz_" + std::to_string(::getpid()) + ".ini";
}

void WriteFile(const std::string& path, std::string_view text) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    const std::string path = ScratchPath();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int k = 0; k < 3; ++k) {
        const std::size_t cut = k < 2 ? rest.find("\n--\n") : std::string_view::npos;
        parts[k] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 4);
    }
    WriteFile(path, parts[0]);
    WriteFile(PlannerCompanionPath(path, "_iniduration"), parts[1]);
    WriteFile(PlannerCompanionPath(path, "_speedsteps"), parts[2]);

    TimeToEqParamsRecord p;
    if (LoadTimeToEqParams(p, path)) {
        std::vector<float> params(p.profileParamCount + 1, 1.0f);
        SpeedStepTable steps;
        BuildProgrammeSteps(p, params.data(), p.rpmRoundingStep > 1, p.rpmRoundingStep, "", steps);
        const float conc[] = {0, 1}, s[] = {0, p.s1}, D[] = {0, p.d1};
        CApproachToEqSim sim;
        if (sim.Setup(nullptr, 1, p.bottom, p.meniscus, p.leftLimit, p.rightLimit, 1, conc, s, D,
                      p.vbar, p.temperature, p.finalRpm)) {
            sim.SetInitialState(p.initialRpm, p.initialStepRadius, nullptr, 0, 0);
        }
    }
    std::remove(path.c_str());
    std::remove(PlannerCompanionPath(path, "_iniduration").c_str());
    std::remove(PlannerCompanionPath(path, "_speedsteps").c_str());
    return 0;
}
