// Sorting loaded equilibrium scans to disk, as the user meets it through
// "Sort Eq Data to Disk": groups by cell, wavelength and speed, the questions
// per subset, the written scans and experiment files; and the rms
// difference of two scans against a difference known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "data/speed_steps.h"
#include "equilibrium/eq_experiment_file.h"
#include "equilibrium/eq_sort.h"
#include "mstar_fixture.h"
#include "numerics/arrays.h"
#include "plot/auxiliary_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// One scan file to write: its name, cell, wavelength, speed, time and type.
struct ScanSpec {
    std::string name;
    int cell = 1;
    float wavelength = 280.0f;
    float rpm = 10000.0f;
    double time = 1000.0;
    char type = 'R';
    double offset = 0.0;  // added to the profile
};

class EqSort : public MstarFixture {
  protected:
    void TearDown() override {
        bUseSpeedSteps = 0;
        // The sort leaves its last plot for the window's next paint.
        FreeAuxiliaryDisplay();
        MstarFixture::TearDown();
    }
    // The 50 kDa profile at the scan's speed, plus its offset; intensity
    // scans carry it as log10(third / signal) with third = 1.
    std::string Write(const ScanSpec& s) const {
        EqProfile p;
        p.rpm = s.rpm;
        std::vector<float> radius{0}, signal{0}, third{0};
        for (int k = 0; k <= 290; ++k) {
            const double r = 6.905 + 0.001 * k;
            const double value = Signal(p, r) + s.offset;
            radius.push_back(static_cast<float>(r));
            if (s.type == 'I') {
                signal.push_back(static_cast<float>(std::pow(10.0, -value)));
                third.push_back(1.0f);
            } else {
                signal.push_back(static_cast<float>(value));
                third.push_back(0.0f);
            }
        }
        ScanHeader header = AbsorbanceScanHeader(s.time, 0);
        header.cType = s.type;
        header.iCell = s.cell;
        header.fWavelength = s.wavelength;
        header.fRpm = s.rpm;
        const std::string path = folder + s.name;
        EXPECT_TRUE(WriteScanFile(path.c_str(), 291, radius.data(), signal.data(), third.data(),
                                  "eq scan", 1, &header));
        return path;
    }
    void Load(const std::vector<ScanSpec>& specs) {
        std::vector<std::string> paths;
        for (const ScanSpec& s : specs) {
            paths.push_back(Write(s));
        }
        Meniscus.fValue = 6.90f;
        Bottom.fValue = 7.20f;
        FitLeftLim = 6.92f;
        FitRightLim = 7.18f;
        bEquilibriumData = 1;
        LoadDirectly(paths);
        ASSERT_EQ(nScans, static_cast<int>(specs.size()));
    }
    std::string Out() const { return folder + "out/"; }
    EqSortOptions Options(bool xp = true) const {
        std::filesystem::create_directories(Out());
        EqSortOptions o;
        o.outputPath = Out() + "eq.ra1";
        o.makeXp = xp;
        return o;
    }
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Out())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Answers every question of the sort with Yes.
    void AcceptAll(int questions) {
        for (int k = 0; k < questions; ++k) {
            session.answer(IdYes);
        }
    }
};

// Cell 1 at 280 nm at three speeds, two scans each: three files named after
// speed and wavelength and the experiment file listing them; a single scan
// of cell 1 at 320 nm: its own file, asked without a time course, and an
// experiment file of type 3.
TEST_F(EqSort, GroupsBySpeedAndWavelength) {
    Load({{"a1.ra1", 1, 280, 10000, 1000},
          {"a2.ra1", 1, 280, 10000, 5000},
          {"a3.ra1", 1, 282, 15000, 9000},
          {"a4.ra1", 1, 280, 15000, 8000},
          {"a5.ra1", 1, 280, 20000, 12000},
          {"a6.ra1", 1, 280, 20000, 13000},
          {"b1.ra1", 1, 320, 10000, 1000}});
    AcceptAll(3 * 2 + 1);
    SortEqData(Options());
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"cell1_280.xp", "cell1_320.xp", "eq10k_280.ra1",
                                        "eq10k_320.ra1", "eq15k_280.ra1", "eq20k_280.ra1"}));
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[0].text, "was equilibrium attained at 280 nm and 10000 rpm?");
    EXPECT_EQ(boxes[0].caption, "EQ Test");
    EXPECT_EQ(boxes[1].text, "accept EQ scan at 280 nm and 10000 rpm to be included? ");
    // The latest of the 15000 rpm subset is a3 (9000 s), recorded at 282 nm.
    EXPECT_EQ(boxes[3].text, "accept EQ scan at 282 nm and 15000 rpm to be included? ");
    EXPECT_EQ(boxes[6].text,
              "accept EQ scan at 320 nm and 10000 rpm to be included? (no time-course available)");
    const std::vector<std::string> xp = Lines(Text(Out() + "cell1_280.xp"));
    ASSERT_GT(xp.size(), 40u);
    EXPECT_EQ(xp[0], "4 (ExperimentType: MULTISEDEQ)");
    EXPECT_EQ(xp[1], "(exported xp file from VELMOR)");
    EXPECT_EQ(xp[2], "\"" + Out() + "\" \" eq10k_280.ra1 eq15k_280.ra1 eq20k_280.ra1\"");
    EXPECT_EQ(Lines(Text(Out() + "cell1_320.xp"))[0], "3 (ExperimentType: SEDEQUILIBRIUM)");
    // The written scan is the latest of its subset, marked time-checked.
    ScanHeader header;
    int n = 0;
    float *r = nullptr, *s = nullptr, *t = nullptr;
    ASSERT_EQ(ReadScanFile((Out() + "eq15k_280.ra1").c_str(), &header, &n, &r, &s, &t, nullptr, 0),
              1);
    EXPECT_EQ(n, 291);
    EXPECT_FLOAT_EQ(header.fWavelength, 282.0f);
    EXPECT_FLOAT_EQ(s[100], ppData[3][100]);
    free_vector(r, 1, n);
    free_vector(s, 1, n);
    free_vector(t, 1, n);
}

// The experiment file whole, line by line, for one written file.
TEST_F(EqSort, ExperimentFileLines) {
    Load({{"a1.ra1"}});
    EqSortOptions o = Options();
    o.density = 1.005f;
    o.vbar = 0.72f;
    o.extinctionA = 2.0f;
    o.extinctionB = 3.0f;
    o.extinctionC = 1.0f;
    EqExperimentGroup g;
    g.folder = "/data/run";
    g.cell = 3;
    g.wavelength = 280.4f;
    g.files = {"eq10k_280.ra3", "eq15k_280.ra3"};
    g.lastIsInterference = true;
    EXPECT_EQ(EqExperimentFilePath(g), "/data/run/cell3_280.xp");
    const std::vector<std::string> lines = Lines(EqExperimentFileText(g, o));
    const std::vector<std::string> head = {
        "4 (ExperimentType: MULTISEDEQ)",
        "(exported xp file from VELMOR)",
        "\"/data/run/\" \" eq10k_280.ra3 eq15k_280.ra3\"",
        "1.005000 (fBufferDensity)",
        "0.001002 (fBufferViscosity)",
        "0.720000 (VBAR)",
        "6.900000 (Meniscus)",
        "7.200000 (Bottom)",
        "0.000000 (MAXMENISCUS)",
        "0.000000 (MINMENISCUS)",
        "0.000000 (MAXBOTTOM)",
        "0.000000 (MINBOTTOM)",
        "6.920000 (FitLeftLim)",
        "7.180000 (FitRightLim)",
        "1.000000 (WeightExperiment)",
        "0.005000 (ExperimentalNoise)",
        "1 (blocalFitTimeIndepNoise)",
        "1 (blocalFitRINoise)",
        "1 (blocalAutoVaryBaseline)",
        "0 (blocalVaryBottom)",
        "0 (blocalVaryMeniscus)",
        "0 (blocalVaryMeniscusWarned)",
        "0.000000 (xBaseline)",
        "1.00000 (xConcentrationFactor)",
        "2.000000 (xExtinctionCoeffA)",
        "0 (bVaryExtinctionCoeffA)",
        "3.000000 (xExtinctionCoeffB)",
        "0 (bVaryExtinctionCoeffB)",
        "2 (Centerpiece)",
        "1.000000e-6 (pLocalConcentrations[1])",
        "1.000000e-6 (pLocalConcentrations[2])",
        "1.000000e-6 (pLocalConcentrations[3])",
        "1.000000e-6 (pLocalConcentrations[4])",
        "2 (NFILES)",
        "0 (ppMultiLocalConcentrations)",
        "0.720000 (global VBAR20)",
        "0.300000 (global HYDRATION)",
        "1.200000 (pathlength)",
        "8 (rotor type:  EIGHTHOLE)",
        "0 (correct for rotor stretch in TI noise)",
        "0 (correct for rotor stretch in mass balance)",
        "3 (sets of extra parameters follow)",
        "0.000000e+00 (pLocalExtraConcs[1])",
        "0.000000e+00 (pLocalExtraConcs[2])",
        "0.000000e+00 (pLocalExtraConcs[3])",
        "0.000000e+00 (ppMultiLocalExtraConcs[1][1])",
        "0.000000e+00 (ppMultiLocalExtraConcs[1][2])",
        "0.000000e+00 (ppMultiLocalExtraConcs[1][3])",
        "0.000000e+00 (ppMultiLocalExtraConcs[2][1])",
        "0.000000e+00 (ppMultiLocalExtraConcs[2][2])",
        "0.000000e+00 (ppMultiLocalExtraConcs[2][3])",
        "0 (bContainsNoBackdiffusion)",
        "0 (bSwIsothermAInvisible)",
        "1.000000 (xExtinctionCoeffC)",
        "0 (bVaryExtinctionCoeffC)",
    };
    ASSERT_EQ(lines.size(), head.size() + 16);
    for (std::size_t k = 0; k < head.size(); ++k) {
        EXPECT_EQ(lines[k], head[k]) << k;
    }
    EXPECT_EQ(lines[head.size()], "0 (bPartialBoundaryFit)");
    EXPECT_EQ(lines.back(), "-1 (Temperature)");
    g.wavelength = 675.0f;
    g.kind = 'i';
    EXPECT_EQ(EqExperimentFilePath(g), "/data/run/i_cell3_IF.xp");
}

// Interference at 675 nm in cell 2 gives cell2_IF.xp; an intensity file
// .RI1 is written as .Ra1 in absorbance, type R.
TEST_F(EqSort, InterferenceAndIntensityFiles) {
    Load({{"p1.ip2", 2, 675, 10000, 1000, 'P'}});
    AcceptAll(1);
    SortEqData(Options());
    EXPECT_TRUE(std::filesystem::exists(Out() + "cell2_IF.xp"));
    EXPECT_TRUE(std::filesystem::exists(Out() + "eq10k_675.ip2"));

    std::filesystem::remove_all(Out());
    Load({{"s1.RI1", 1, 280, 10000, 1000, 'I'}});
    AcceptAll(1);
    SortEqData(Options(false));
    EXPECT_EQ(Written(), std::vector<std::string>{"eq10k_280.Ra1"});
    ScanHeader header;
    int n = 0;
    float *r = nullptr, *s = nullptr, *t = nullptr;
    ASSERT_EQ(ReadScanFile((Out() + "eq10k_280.Ra1").c_str(), &header, &n, &r, &s, &t, nullptr, 0),
              1);
    EXPECT_EQ(header.cType, 'R');
    EqProfile p;
    p.rpm = 10000;
    EXPECT_NEAR(s[100], Signal(p, r[100]), 1e-4);
    // A point whose intensities are not both positive compares as 10.
    ppThirdColumn[1][6] = 0.0f;
    EXPECT_FLOAT_EQ(EqComparisonValue(1, 6), 10.0f);
    free_vector(r, 1, n);
    free_vector(s, 1, n);
    free_vector(t, 1, n);
}

// Every scan is written once: one exactly the tolerance away forms its own
// group; two speeds in the same thousand rpm keep apart as "_2"; with a
// rotor-speed profile a group is one subset named after the last speed.
TEST_F(EqSort, EveryScanOnceAndNamesKeptApart) {
    Load({{"a1.ra1", 1, 280, 10000, 1000},
          {"a2.ra1", 1, 285, 10000, 2000},
          {"a3.ra1", 1, 280, 10500, 3000}});
    AcceptAll(3);
    SortEqData(Options(false));
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"eq10k_280.ra1", "eq10k_280_2.ra1", "eq10k_285.ra1"}));

    std::filesystem::remove_all(Out());
    session.clearTranscript();
    bUseSpeedSteps = 1;
    AcceptAll(3);
    SortEqData(Options(false));
    const std::vector<EqSubset> subsets = GroupEqScans(5.0f);
    ASSERT_EQ(subsets.size(), 2u);
    EXPECT_EQ(subsets[0].scans, (std::vector<int>{1, 3}));
    EXPECT_EQ(Written(), (std::vector<std::string>{"eq10k_280.ra1", "eq10k_285.ra1"}));
}

// A rejected subset writes nothing and its group no experiment file; an
// unreadable blank is said and the sort goes on without it.
TEST_F(EqSort, RejectedSubsetsAndAnUnreadableBlank) {
    Load({{"a1.ra1", 1, 280, 10000, 1000}, {"a2.ra1", 1, 280, 10000, 2000}});
    session.answer(IdNo, "was equilibrium attained");
    EqSortOptions o = Options();
    o.blankPath = folder + "missing.ip1";
    SortEqData(o);
    EXPECT_TRUE(session.shownBox("LOAD ERROR in blank"));
    EXPECT_TRUE(Written().empty());
}

// A copy plus 0.01 + 0.002 sin(2 pi (r - 6.9) / 0.1) over whole periods:
// the offset does not count and the sine's rms is 0.002 / sqrt(2).
TEST_F(EqSort, ComparedScansLoseTheirOffset) {
    Load({{"a1.ra1"}, {"a2.ra1", 1, 280, 10000, 2000, 'R', 0.01}});
    FitLeftLim = 6.92f;
    FitRightLim = 7.12f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    EXPECT_NEAR(CompareEqScans(1, 2), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(CompareEqScans(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(CompareEqScans(0, 2), 0.0f);
    for (int k = 1; k <= pnPoints[2]; ++k) {
        ppData[2][k] +=
            0.002f *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * (ppRadius[2][k] - 6.9) / 0.1));
    }
    EXPECT_NEAR(CompareEqScans(1, 2), 0.002 / std::sqrt(2.0), 0.01 * 0.002 / std::sqrt(2.0));
}

// The commands: 579 without data, with a coarse resolution; 225 only with
// the equilibrium simulation, and only with a computed model.
TEST_F(EqSort, Commands) {
    Command(579);
    ASSERT_TRUE(session.shownBox("please load data first"));
    EXPECT_EQ(session.events(Event::Kind::Box)[0].caption, "Sort SE data");
    Load({{"a1.ra1"}});
    const float resolution = fRadialResolution;
    fRadialResolution = 0.002f;
    session.clearTranscript();
    session.answer(IdNo, "resolution is limiting data points - continue?")
        .answer(IdNo, "change resolution?");
    Command(579);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
    fRadialResolution = resolution;

    session.clearTranscript();
    bSimulateToEquilibrium = 0;
    Command(225);
    EXPECT_TRUE(session.transcript().empty());
    bSimulateToEquilibrium = 1;
    CurrentPlots.bFitCurvesValid = 0;
    Command(225);
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
    CurrentPlots.bFitCurvesValid = 1;
    for (int k = 1; k <= pnPoints[1]; ++k) {
        ppFit[1][k] = 0.5f;
    }
    session.choose({folder + "eq.rxx"});
    Command(225);
    bSimulateToEquilibrium = 0;
    const auto dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save equilibrium data as");
    const std::vector<std::string> lines = Lines(Text(folder + "eq.rxx"));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_NE(lines[0].find("equilibrium"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("5.00000e-01"), std::string::npos) << lines[2];
}

// 225 saves the model signal of the scan recorded last, wherever it stands
// among the loaded scans, with its header and the description "equilibrium".
TEST_F(EqSort, SavedModelIsTheLastScanInTime) {
    Load({{"late.ra1", 1, 280, 10000, 9000}, {"early.ra1", 1, 280, 10000, 1000}});
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            ppFit[s][k] = pScanHeaders[s].dTime > 5000.0 ? 0.75f : 0.25f;
        }
    }
    bSimulateToEquilibrium = 1;
    CurrentPlots.bFitCurvesValid = 1;
    session.choose({folder + "eq.rxx"});
    Command(225);
    bSimulateToEquilibrium = 0;
    ScanHeader header;
    int n = 0;
    float *r = nullptr, *s = nullptr, *t = nullptr;
    ASSERT_EQ(ReadScanFile((folder + "eq.rxx").c_str(), &header, &n, &r, &s, &t, nullptr, 0), 1);
    EXPECT_EQ(n, 291);
    EXPECT_DOUBLE_EQ(header.dTime, 9000.0);
    EXPECT_FLOAT_EQ(s[1], 0.75f);
    EXPECT_FLOAT_EQ(s[n], 0.75f);
    EXPECT_NEAR(r[1], 6.905f, 1e-5f);
    const std::string description = Lines(Text(folder + "eq.rxx"))[0];
    EXPECT_NE(description.find("equilibrium"), std::string::npos) << description;
    free_vector(r, 1, n);
    free_vector(s, 1, n);
    free_vector(t, 1, n);
}

}  // namespace
