// The export for the sibling program under a shown c(s) result with two
// peaks (3 S and 7 S): the model file beside the experiment file with both
// peaks as discrete species when the user converts them, the peaks left out
// when not, and the sibling started with the model file; without a continuous
// model it is started with the experiment file.
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "state/serial_fit.h"
#include "tests/app/distribution_commands_fixture.h"

namespace plot_mouse_test {
namespace {

class CorvanePeakExportTest : public DistributionCommandsTest {
  protected:
    void SetUp() override {
        DistributionCommandsTest::SetUp();
        bBatchMode = 1;  // the experiment file's own questions are tested elsewhere
        experiment = session.programFolder() + "/run.xp";
        model = session.programFolder() + "/run_from_velmor_c(s).corvane";
    }
    void TearDown() override {
        bBatchMode = 0;
        DistributionCommandsTest::TearDown();
    }
    // The export with Yes to the launch and the given answer to the peaks.
    void Export(platform::Answer convert) {
        session.choose({experiment})
            .answer(platform::IdYes, "launch CORVANE with data?")
            .answer(convert, "convert all c(s) peaks to discrete species?");
        Command(577);
    }
    // The values of the model parameter file by their keys.
    std::map<std::string, double> Values() const {
        std::ifstream file(model + "_PAR");
        std::map<std::string, double> values;
        for (std::string line; std::getline(file, line);) {
            const auto open = line.find(" (");
            const auto close = line.rfind(')');
            if (open != std::string::npos && close != std::string::npos) {
                values[line.substr(open + 2, close - open - 2)] = std::stod(line.substr(0, open));
            }
        }
        return values;
    }
    std::string StartedWith() const {
        const auto started = session.events(platform::headless::Event::Kind::StartProgram);
        return started.size() == 1 && started[0].argv.size() == 2 ? started[0].argv[1] : "";
    }
    // The molar mass of a sphere of frictional ratio 1.25 sedimenting at s
    // (S) in water at 20 C with vbar 0.73: s = M (1 - vbar rho) / (N f) with
    // f = 1.25 x 6 pi eta (3 M vbar / (4 pi N))^(1/3).
    static double SphereMass(double s) {
        constexpr double kAvogadro = 6.02214e23;
        constexpr double kEta = 0.01002;
        const double pi = std::numbers::pi;
        const double radiusTerm = std::cbrt(3.0 * 0.73 / (4.0 * pi * kAvogadro));
        const double m23 = s * 1e-13 * kAvogadro * 1.25 * 6.0 * pi * kEta * radiusTerm / 0.27;
        return std::pow(m23, 1.5);
    }
    std::string experiment;
    std::string model;
    modeltest::Keep<float> keepResolution{fContiResolution};
};

TEST_F(CorvanePeakExportTest, ConvertedPeaksBecomeTheFirstTwoSpeciesOfTheModelFile) {
    Export(platform::IdYes);
    EXPECT_EQ(StartedWith(), model);
    const auto v = Values();
    ASSERT_FALSE(v.empty()) << "no model parameter file beside " << experiment;
    EXPECT_EQ(v.at("resolution c(s) #1"), 0);
    // Peaks come highest first; both are of the same height, so either order.
    const bool threeFirst = v.at("MCDglobS #1") < v.at("MCDglobS #2");
    const int three = threeFirst ? 1 : 2;
    const int seven = threeFirst ? 2 : 1;
    const auto key = [](const char* name, int k) {
        return std::string(name) + " #" + std::to_string(k);
    };
    // s at standard conditions: at 20 C in a buffer of water's viscosity only
    // the buoyancy differs, (1 - vbar rho_water) / (1 - vbar rho).
    const double toWater = (1 - 0.73 * 0.99823) / (1 - 0.73 * 1.0);
    EXPECT_NEAR(v.at(key("MCDglobS", three)), 3.0 * toWater, 0.01);
    EXPECT_NEAR(v.at(key("MCDglobS", seven)), 7.0 * toWater, 0.01);
    EXPECT_NEAR(v.at(key("MCDglobM", three)), SphereMass(3.0), 0.01 * SphereMass(3.0));
    EXPECT_NEAR(v.at(key("MCDglobM", seven)), SphereMass(7.0), 0.01 * SphereMass(7.0));
    for (const char* flag : {"exist", "MCDfitM", "MCDfitS"}) {
        EXPECT_EQ(v.at(key(flag, 1)), 1) << flag;
        EXPECT_EQ(v.at(key(flag, 2)), 1) << flag;
        EXPECT_EQ(v.at(key(flag, 3)), 0) << flag;
    }
}

TEST_F(CorvanePeakExportTest, UnconvertedPeaksLeaveTheDistributionAndNoSpecies) {
    fContiResolution = 146;
    Export(platform::IdNo);
    EXPECT_EQ(StartedWith(), model);
    const auto v = Values();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.at("resolution c(s) #1"), 146);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(v.at("exist #" + std::to_string(k)), 0) << k;
        EXPECT_EQ(v.at("MCDglobM #" + std::to_string(k)), 0) << k;
    }
}

TEST_F(CorvanePeakExportTest, WithoutAContinuousModelTheSiblingGetsTheExperimentFile) {
    ClearDistribution(false);
    bModelContinuous = bModelContinuousInS = 0;
    session.choose({experiment}).answer(platform::IdYes, "launch CORVANE with data?");
    Command(577);
    EXPECT_EQ(StartedWith(), experiment);
    EXPECT_FALSE(std::ifstream(model).good());
}

}  // namespace
}  // namespace plot_mouse_test
