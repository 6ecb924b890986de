// c(s) on sedimentation-equilibrium data, as a user reaches it from the
// program's start: scan files of one ideal species of 50 kDa at equilibrium
// at two rotor speeds (its exponential, computed here, with seeded noise)
// loaded as equilibrium data (515), c(s) chosen (275), the cell, the grid and
// the solution entered in its Parameters dialog and run. Every grid point's
// kernel is the equilibrium profile of its mass at the run's f/f0, vbar and
// density, so the distribution's peak converted to a mass with those gives
// the species' mass, and Show Peak Mw in c(s) labels the peak with it. The
// ls-g*(s) kinds run too, after one warning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/fit_limit_drag.h"
#include "app/run_at_startup_fixture.h"
#include "app/window/peak_labels.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

using platform::headless::Event;

constexpr double kMass = 50000;          // g/mol
constexpr double kSpeciesLoading = 0.5;  // signal
constexpr double kVbar = 0.73;
constexpr double kDensity = 0.99823;
constexpr double kFf0 = 1.25;
constexpr double kViscosity = 0.01002;  // poise, water at 20 C
constexpr double kColumnMeniscus = 6.90, kColumnBottom = 7.20;
constexpr double kNoise = 0.002;                   // signal units, as an absorbance scan
constexpr double kTwoRT = 2 * 8.31451e7 * 293.15;  // erg/mol
constexpr double kAvogadro = 6.02214e23;

// M of a sphere-like particle of frictional ratio f/f0 sedimenting at s (S):
// s = M (1 - vbar rho) / (N_A f/f0 6 pi eta R0), R0 = (3 M vbar / 4 pi N_A)^(1/3).
double MassOfS(double s) {
    const double r0PerM = std::cbrt(3 * kVbar / (4 * std::numbers::pi * kAvogadro));
    const double m23 = s * 1e-13 * kAvogadro * kFf0 * 6 * std::numbers::pi * kViscosity * r0PerM /
                       (1 - kVbar * kDensity);
    return std::pow(m23, 1.5);
}

// The reduced mass M (1 - vbar rho) w^2 / 2RT of the species at the speed.
double Sigma(double rpm) {
    const double omega = rpm * 2 * std::numbers::pi / 60;
    return kMass * (1 - kVbar * kDensity) * omega * omega / kTwoRT;
}

// The species at equilibrium in the sector from meniscus to bottom:
// c(r) = c0 exp(sigma (r^2 - rm^2)), its amount that of the loading,
// c0 = loading sigma (rb^2 - rm^2) / (exp(sigma (rb^2 - rm^2)) - 1).
double Equilibrium(double r, double sigma) {
    const double span = kColumnBottom * kColumnBottom - kColumnMeniscus * kColumnMeniscus;
    const double c0 = kSpeciesLoading * sigma * span / std::expm1(sigma * span);
    return c0 * std::exp(sigma * (r * r - kColumnMeniscus * kColumnMeniscus));
}

class CofSOfEquilibriumData : public RunAtStartupFixture {
  protected:
    // Two scans of the species at 12000 and 18000 rpm, 20 C, 6.905 to
    // 7.195 cm every 0.002 cm, written and loaded as equilibrium data.
    void LoadEquilibriumScans() {
        const std::string folder = session.programFolder() + "/eq/";
        std::filesystem::create_directories(folder);
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0, kNoise);
        std::vector<std::string> paths;
        const double speeds[] = {12000, 18000};
        for (int k = 0; k < 2; ++k) {
            std::vector<float> radius{0}, signal{0}, third{0};
            for (int j = 0; j <= 145; ++j) {
                const double r = 6.905 + 0.002 * j;
                radius.push_back(static_cast<float>(r));
                signal.push_back(
                    static_cast<float>(Equilibrium(r, Sigma(speeds[k])) + noise(random)));
                third.push_back(0.0f);
            }
            ScanHeader header = AbsorbanceScanHeader(30000.0 * (k + 1), 0);
            header.fRpm = static_cast<float>(speeds[k]);
            const std::string path = folder + "eq" + std::to_string(k + 1) + ".ra1";
            ASSERT_TRUE(WriteScanFile(path.c_str(), static_cast<int>(radius.size()) - 1,
                                      radius.data(), signal.data(), third.data(), "eq", 1,
                                      &header));
            paths.push_back(path);
        }
        session.choose(paths);
        Command(515);
        ASSERT_EQ(nScans, 2) << session.transcriptText();
        ASSERT_EQ(bEquilibriumData, 1);
    }

    // c(s) chosen, its s range, the grid, the cell and the solution entered
    // in Parameters, the whole column fitted and Run.
    void RunCofS(const char* min, const char* max) {
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        session.dialog([min, max](platform::Transfer& record) {
            for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{{406, min},
                                                                                   {407, max},
                                                                                   {405, "300"},
                                                                                   {419, "1.25"},
                                                                                   {420, "0.73"},
                                                                                   {421, "0.99823"},
                                                                                   {426, "0.01002"},
                                                                                   {435, "6.9"},
                                                                                   {437, "7.2"}}) {
                ParamsText(record, id) = text;
            }
            for (const int box : {416, 431, 455, 434, 436}) {
                ParamsState(record, box) = false;
            }
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        ASSERT_FLOAT_EQ(Meniscus.fValue, static_cast<float>(kColumnMeniscus));
        ASSERT_FLOAT_EQ(Bottom.fValue, static_cast<float>(kColumnBottom));
        // The load leaves a velocity run's margin before the bottom out; the
        // whole column is fitted here.
        ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, window(), 7.19f));
        session.clearTranscript();
        Command(213);
    }

    // The slope of ln(signal) over r^2 of scan i, from its ends.
    static double LogSlope(int i) {
        const int last = pnPoints[i];
        const double r1 = ppRadius[i][1], r2 = ppRadius[i][last];
        return std::log(ppData[i][last] / ppData[i][1]) / (r2 * r2 - r1 * r1);
    }
};

TEST_F(CofSOfEquilibriumData, ThePeakGivesTheMassOfTheSpecies) {
    ASSERT_NO_FATAL_FAILURE(LoadEquilibriumScans());
    // The data hold the species' exponential: ln c rises with r^2 at
    // M (1 - vbar rho) w^2 / 2RT (to the noise at the ends).
    for (int i = 1; i <= nScans; ++i) {
        const double expected = Sigma(pScanHeaders[i].fRpm);
        EXPECT_NEAR(LogSlope(i), expected, 0.02 * expected) << i;
    }

    ASSERT_NO_FATAL_FAILURE(RunCofS("1", "8"));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    ASSERT_EQ(nKernelComponents, 300);
    float area = 0, meanS = 0, total = 0;
    IntegrateDistribution(1, 8, &area, &meanS, &total);
    const double mass = MassOfS(meanS);
    std::printf("c(s) of equilibrium data: peak %.4f S, M %.0f g/mol (species %.0f), area %.4f\n",
                meanS, mass, kMass, area);
    EXPECT_NEAR(mass, kMass, 0.02 * kMass);
    EXPECT_NEAR(area, kSpeciesLoading, 0.05);
}

// Show Peak Mw in c(s) after c(s) of the same data: the peak inside the s
// range is labelled with the species' mass; with the range above the
// species' s the signal piles up at the lower end of the grid, which is no
// peak, and the command says so instead of doing nothing.
struct PeakMwCase {
    const char* name;
    const char* min;
    const char* max;
    bool labelled;
};

void PrintTo(const PeakMwCase& c, std::ostream* out) {
    *out << c.name;
}

class PeakMwOfEquilibriumData : public CofSOfEquilibriumData,
                                public ::testing::WithParamInterface<PeakMwCase> {};

TEST_P(PeakMwOfEquilibriumData, LabelsThePeakOrSaysWhyNot) {
    const PeakMwCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadEquilibriumScans());
    ASSERT_NO_FATAL_FAILURE(RunCofS(c.min, c.max));
    ASSERT_NE(pContiDistPlot, nullptr) << session.transcriptText();
    session.clearTranscript();
    Command(608);
    const auto boxes = session.events(Event::Kind::Box);
    if (c.labelled) {
        EXPECT_TRUE(boxes.empty()) << session.transcriptText();
        ASSERT_GE(nPeakLabels, 1);
        ASSERT_NE(ppPeakLabelButtons[1], nullptr);
        // "Mf~50.0 kDa": the mass of the peak's sw at the run's f/f0.
        const std::string text = ppPeakLabelButtons[1]->szText;
        ASSERT_EQ(text.rfind("Mf~", 0), 0u) << text;
        EXPECT_NEAR(std::stod(text.substr(3)) * 1000, kMass, 0.02 * kMass) << text;
        EXPECT_NEAR(MassOfS(pfPeakSw[1]), kMass, 0.02 * kMass);
    } else {
        for (int k = 1; k <= kMaxPeakLabels; ++k) {
            EXPECT_EQ(ppPeakLabelButtons[k], nullptr) << k;
        }
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Show Peak Mw in c(s)");
        EXPECT_EQ(boxes[0].text,
                  "no peak inside the s range of the distribution holds more than 0.01 % of its "
                  "signal (a maximum at an end of the grid is no peak): widen the s range in "
                  "Parameters and Run again");
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, PeakMwOfEquilibriumData,
                         ::testing::Values(PeakMwCase{"PeakInsideTheRange", "1", "8", true},
                                           PeakMwCase{"RangeAboveThePeak", "5", "15", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ls-g*(s) on the same data: the warning once, and the run goes on to a
// distribution.
TEST_F(CofSOfEquilibriumData, LsgStarWarnsOnceAndRuns) {
    ASSERT_NO_FATAL_FAILURE(LoadEquilibriumScans());
    Command(288);
    ASSERT_EQ(bModelLsGStar, 1);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 0);
    session.clearTranscript();
    Command(213);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "not implemented for sed eq data");
    EXPECT_EQ(boxes[0].caption, "EQUILIBRIUM DATA");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

}  // namespace
