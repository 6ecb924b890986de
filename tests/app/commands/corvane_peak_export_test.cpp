// The export for the sibling program (577) under a c(s) result with two
// peaks, reached from the program's start: scans generated (214) from a
// distribution file of two species at 3 S and 7 S under c(s) at f/f0 1.25,
// and c(s) run (213) on them. The model file lies beside the experiment file
// with both peaks as discrete species when the user converts them, the peaks
// left out when not, and the sibling is started with the model file; without
// a continuous model it is started with the experiment file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/fit_limit_drag.h"
#include "app/generate_at_startup_fixture.h"
#include "app/sigmoid_scans.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::headless::Event;

// s at standard conditions: at 20 C in a buffer of water's viscosity and a
// density of 1 g/ml only the buoyancy differs, (1 - vbar rho_water) /
// (1 - vbar rho).
constexpr double kToWater = (1 - 0.73 * 0.99823) / (1 - 0.73 * 1.0);

class CorvanePeakExport : public GenerateAtStartupFixture {
  protected:
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        experiment = session.programFolder() + "/run.xp";
        model = session.programFolder() + "/run_from_velmor_c(s).corvane";
    }

    // c(s) on 0-15 S (76 points, every 0.2 S, so that both species lie on
    // grid points; f/f0 1.25 not fitted) chosen, scans of the two species
    // generated from its distribution file and c(s) run on them: the
    // distribution holds both peaks.
    void TwoPeaksOfCofS() {
        std::ofstream(szDistribScratch) << "2.8 0\n3.0 0.4\n3.2 0\n6.8 0\n7.0 0.6\n7.2 0\n";
        ASSERT_NO_FATAL_FAILURE(ChooseCofS([](platform::Transfer& record) {
            ParamsText(record, 405) = "76";
            // A buffer denser than water, so that s at standard conditions
            // differs from the run's.
            ParamsText(record, 421) = "1.0";
        }));
        ASSERT_NO_FATAL_FAILURE(GenerateFromDistribution("0.004", "600", 12, "0.005"));
        // The pile-up at the bottom is left out of the fit, as a user does.
        ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, window(), 7.1f));
        Command(213);
        ASSERT_EQ(nKernelComponents, 76);
        runfittest::ExpectPeaksOfTheTwoSpecies();
        session.clearTranscript();
    }

    // The export into the experiment file with the shown values taken, Yes
    // to the launch and the given answer to the peaks when asked.
    void Export(std::optional<platform::Answer> convert) {
        session.choose({experiment});
        for (int k = 0; k < 5; ++k) {
            session.enterShown();
        }
        session.answer(platform::IdYes, "launch CORVANE with data?");
        if (convert) {
            session.answer(*convert, "convert all c(s) peaks to discrete species?");
        }
        Command(577);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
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
        const auto started = session.events(Event::Kind::StartProgram);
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
};

TEST_F(CorvanePeakExport, ConvertedPeaksBecomeTheFirstTwoSpeciesOfTheModelFile) {
    ASSERT_NO_FATAL_FAILURE(TwoPeaksOfCofS());
    Export(platform::IdYes);
    EXPECT_EQ(StartedWith(), model);
    const auto v = Values();
    ASSERT_FALSE(v.empty()) << "no model parameter file beside " << experiment;
    EXPECT_EQ(v.at("resolution c(s) #1"), 0);
    const bool threeFirst = v.at("MCDglobS #1") < v.at("MCDglobS #2");
    const int three = threeFirst ? 1 : 2;
    const int seven = threeFirst ? 2 : 1;
    const auto key = [](const char* name, int k) {
        return std::string(name) + " #" + std::to_string(k);
    };
    // Each species at its peak of the fitted distribution, its s given at
    // standard conditions, its mass that of the sphere at the run's s; the
    // mass and s of each species belong together within 0.2 %.
    EXPECT_NEAR(v.at(key("MCDglobS", three)), 3.0 * kToWater, 0.01);
    EXPECT_NEAR(v.at(key("MCDglobS", seven)), 7.0 * kToWater, 0.01);
    EXPECT_NEAR(v.at(key("MCDglobM", three)), SphereMass(3.0), 0.01 * SphereMass(3.0));
    EXPECT_NEAR(v.at(key("MCDglobM", seven)), SphereMass(7.0), 0.01 * SphereMass(7.0));
    for (const int k : {three, seven}) {
        const double mass = SphereMass(v.at(key("MCDglobS", k)) / kToWater);
        EXPECT_NEAR(v.at(key("MCDglobM", k)), mass, 0.002 * mass) << k;
    }
    // The distribution's tails hold nothing but maxima of its numerical
    // floor, many orders below the peaks: no species of their own.
    for (const char* flag : {"exist", "MCDfitM", "MCDfitS"}) {
        EXPECT_EQ(v.at(key(flag, 1)), 1) << flag;
        EXPECT_EQ(v.at(key(flag, 2)), 1) << flag;
        EXPECT_EQ(v.at(key(flag, 3)), 0)
            << flag << ": species 3 at " << v.at(key("MCDglobS", 3)) << " S";
    }
}

TEST_F(CorvanePeakExport, UnconvertedPeaksLeaveTheDistributionAndNoSpecies) {
    ASSERT_NO_FATAL_FAILURE(TwoPeaksOfCofS());
    Export(platform::IdNo);
    EXPECT_EQ(StartedWith(), model);
    const auto v = Values();
    ASSERT_FALSE(v.empty());
    // The distribution's grid as entered.
    EXPECT_EQ(v.at("resolution c(s) #1"), 76);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(v.at("exist #" + std::to_string(k)), 0) << k;
        EXPECT_EQ(v.at("MCDglobM #" + std::to_string(k)), 0) << k;
    }
}

TEST_F(CorvanePeakExport, WithoutAContinuousModelTheSiblingGetsTheExperimentFile) {
    const std::string scans = session.programFolder() + "/scans/";
    std::filesystem::create_directories(scans);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(scans, 3)) {
        paths.push_back(scans + name);
    }
    session.choose(paths).enterShown();
    Command(200);
    ASSERT_EQ(nScans, 3);
    Command(198);
    ASSERT_EQ(bModelContinuous, 0);
    session.clearTranscript();
    Export(std::nullopt);
    EXPECT_EQ(StartedWith(), experiment);
    EXPECT_FALSE(std::ifstream(model).good());
}

}  // namespace
