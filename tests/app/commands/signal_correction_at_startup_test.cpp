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
#include "app/generate_at_startup_fixture.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "state/model_flags.h"

namespace {

using platform::headless::Event;

class SignalCorrectionAtStartup : public GenerateAtStartupFixture {
  protected:
    // Scans of one species at 4 S generated with c(s) on 0.5-15 S (30
    // points), as a user makes them.
    void GenerateScans() {
        GenerateCoarseOneSpecies([](platform::Transfer& record) {
            // From 0.5 S: a radius of s = 0 has no mass.
            ParamsText(record, 406) = "0.5";
        });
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
    ASSERT_NO_FATAL_FAILURE(GenerateScans());
    const std::vector<float> transformed = RunAndTransform("");
    ASSERT_TRUE(errors.empty()) << session.transcriptText();
    ASSERT_EQ(transformed.size(), 30u);
    ASSERT_EQ(bDistributionInStokesRadii, 1);

    const std::string temp = session.tempFolder() + "/";
    std::filesystem::create_directory(temp + "coefficients");
    const struct {
        const char* name;
        std::string file, text, box;
    } cases[] = {
        {"empty", "empty.dat", "",
         "the power series file " + temp + "empty.dat holds no coefficient"},
        {"a folder", "coefficients", "", "could not read " + temp + "coefficients: Is a directory"},
        {"nan", "nan.dat", "1\nnan\n", temp + "nan.dat, line 2: nan is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file != "coefficients") {
            std::ofstream(temp + c.file, std::ios::binary) << c.text;
        }
        EXPECT_EQ(RunAndTransform(temp + c.file), transformed);
        ASSERT_EQ(errors.size(), 1u) << session.transcriptText();
        EXPECT_NE(errors[0].text.find(c.box), std::string::npos) << errors[0].text;
    }

    // A constant of 2 halves every value.
    std::ofstream(temp + "two.dat") << "2\n";
    const std::vector<float> halved = RunAndTransform(temp + "two.dat");
    EXPECT_TRUE(errors.empty()) << session.transcriptText();
    ASSERT_EQ(halved.size(), transformed.size());
    for (std::size_t i = 0; i < halved.size(); ++i) {
        EXPECT_EQ(halved[i], transformed[i] / 2) << i;
    }
}

}  // namespace
