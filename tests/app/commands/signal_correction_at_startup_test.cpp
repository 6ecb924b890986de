// The correction of a Stokes-radius distribution for a size-dependent signal
// ("Transform s to Rh Distribution", 525, its last question) in the program
// as it starts: a power-series file that gives no coefficient (empty, a
// folder, a value that is no finite number) is said in one box
// naming the file and why, and leaves the distribution as the transform made
// it; a good file divides it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "app/window/program_paths.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::headless::Event;

class SignalCorrectionAtStartup : public ProgramStartupFixture {
  protected:
    // Scans of one species at 4 S generated with c(s) on 0-15 S (30
    // points), as a user makes them.
    void GenerateScans() {
        bWizardMessages = 0;
        const std::string folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
        std::ofstream(szDistribScratch) << "3.5 0\n4.0 1\n4.5 0\n";
        Command(275);
        session.dialog([](platform::Transfer& record) {
            runfittest::EnterCofS(record);
            ParamsText(record, 405) = "30";
            // From 0.5 S: a radius of s = 0 has no mass.
            ParamsText(record, 406) = "0.5";
        });
        Command(212);
        generatescript::AnswerSingleOfDistribution(session, "0.01", "600", "6", "0.005", folder);
        SeedGaussianDeviate(5710);
        Command(214);
    }

    // Run, then the transform to Stokes radii with the correction answered
    // (No when file is empty); the shown distribution afterwards, with the
    // error boxes of the transform in errors.
    std::vector<float> RunAndTransform(const std::string& file) {
        Command(213);
        session.answer(platform::IdYes, "transform s to s20?")
            .enter("0.73")
            .enter("0.74")
            .enter("1.02")
            .enter("0.0125")
            .answer(platform::IdYes, "transform s20 to Stokes-Radius?")
            .answer(file.empty() ? platform::IdNo : platform::IdYes,
                    "correct distribution c(R) for a size-dependent signal a(R)?");
        if (!file.empty()) {
            session.choose({file});
        }
        session.clearTranscript();
        Command(525);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        errors.clear();
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.caption == "Error") {
                errors.push_back(box);
            }
        }
        return std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + 1 + nKernelComponents);
    }

    std::vector<Event> errors;
};

TEST_F(SignalCorrectionAtStartup, AFileThatGivesNoCoefficientIsNamedAndChangesNothing) {
    GenerateScans();
    const std::vector<float> transformed = RunAndTransform("");
    ASSERT_TRUE(errors.empty()) << session.transcriptText();
    ASSERT_EQ(transformed.size(), 30u);
    ASSERT_EQ(bDistributionInStokesRadii, 1);

    const std::string folder = session.tempFolder() + "/";
    std::filesystem::create_directory(folder + "coefficients");
    const struct {
        const char* name;
        std::string file, text, box;
    } cases[] = {
        {"empty", "empty.dat", "",
         "the power series file " + folder + "empty.dat holds no coefficient"},
        {"a folder", "coefficients", "",
         "could not read " + folder + "coefficients: Is a directory"},
        {"nan", "nan.dat", "1\nnan\n", folder + "nan.dat, line 2: nan is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file != "coefficients") {
            std::ofstream(folder + c.file, std::ios::binary) << c.text;
        }
        EXPECT_EQ(RunAndTransform(folder + c.file), transformed);
        ASSERT_EQ(errors.size(), 1u) << session.transcriptText();
        EXPECT_NE(errors[0].text.find(c.box), std::string::npos) << errors[0].text;
    }

    // A constant of 2 halves every value.
    std::ofstream(folder + "two.dat") << "2\n";
    const std::vector<float> halved = RunAndTransform(folder + "two.dat");
    EXPECT_TRUE(errors.empty()) << session.transcriptText();
    ASSERT_EQ(halved.size(), transformed.size());
    for (std::size_t i = 0; i < halved.size(); ++i) {
        EXPECT_EQ(halved[i], transformed[i] / 2) << i;
    }
}

}  // namespace
