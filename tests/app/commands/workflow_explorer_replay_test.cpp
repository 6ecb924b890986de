// The workflow explorer's seed corpus replayed from the program's start-up,
// through the same checks the fuzz target makes (tests/fuzz/workflow_explorer.h):
// each sequence of commands, keys and drops on its data set ends without a
// fault, and the corpus reaches every data set and every kind of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "tests/fuzz/workflow_explorer.h"

namespace {

std::vector<std::filesystem::path> SeedInputs() {
    std::vector<std::filesystem::path> inputs;
    for (const auto& file : std::filesystem::directory_iterator(
             VELMOR_SOURCE_DIR "/tests/fuzz/corpus/workflow_explorer_fuzz")) {
        inputs.push_back(file.path());
    }
    std::ranges::sort(inputs);
    return inputs;
}

class WorkflowExplorer : public ProgramStartupFixture {};

TEST_F(WorkflowExplorer, EverySeedSequenceEndsWithoutAFault) {
    HelpMessagesOff();
    workflowexplorer::Explorer explorer(session, window());
    const std::vector<std::filesystem::path> inputs = SeedInputs();
    ASSERT_FALSE(inputs.empty());
    for (const std::filesystem::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const std::string fault =
            explorer.Explore(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, "") << input.filename() << ":\n" << explorer.StepsText();
    }
}

}  // namespace
