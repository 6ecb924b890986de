// c(M) with a vbar(M) law, chosen from the Model menu after the scans of a
// particle that floats were loaded: a lipid-rich particle of 200 kDa whose
// vbar follows the law offered (1.04248 + 0.01909 (M / 10^8)^(1/3) ml/g) in
// water at 20 C, f/f0 1.2. The law makes masses of the grid float at the
// density given: Run, Fit and the Monte-Carlo series each say so in one box
// that names the masses, 1/density and the density, and go on to a
// distribution; the Run finds the particle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/program_startup_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/serial_fit.h"
#include "numerics/hydrodynamics.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

constexpr double kRunMass = 200000;  // g/mol
constexpr double kRunFf0 = 1.2;      // c(M)'s frictional ratio at start-up

// The law offered, computed here on its own.
double LawVbar(double mass) {
    return 1.04248 + 0.01909 * std::cbrt(mass / 1e8);
}

// s (S) and D (cm^2/s) of a compact particle of the mass with the law's vbar
// in water at 20 C: the Stokes friction of a sphere of volume M vbar / N_A
// enlarged by f/f0, and the Svedberg relation.
struct Sedimentation {
    double s, d;
};
Sedimentation OfMass(double mass) {
    constexpr double kNA = 6.02214e23, kKT = 1.38065e-16 * 293.15, kRT = 8.31451e7 * 293.15;
    const double vbar = LawVbar(mass);
    const double radius = std::cbrt(3 * mass * vbar / (4 * M_PI * kNA));
    const double d = kKT / (6 * M_PI * velocity_data::kViscosity * kRunFf0 * radius);
    const double s = mass * (1 - vbar * velocity_data::kDensity) * d / kRT;
    return {s * 1e13, d};
}

class VbarOfMassRun : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        HelpMessagesOff();
        const Sedimentation particle = OfMass(kRunMass);
        velocity_data::Make({.scans = 8, .interval = 600, .points = 150, .spacing = 0.008},
                            {{particle.s, particle.d, 1.0}});
        const fs::path scans = fs::path(session.programFolder()) / "scans";
        fs::create_directories(scans);
        session.choose(velocity_data::WriteScansAndFree(scans.string() + "/")).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8) << session.transcriptText();
        // The particle floats: the signal gathers at the meniscus and leaves
        // the bottom.
        ASSERT_LT(particle.s, -1);
        ASSERT_GT(ppData[nScans][1], ppData[1][1] + 0.3);
        ASSERT_LT(ppData[nScans][pnPoints[nScans]], ppData[1][pnPoints[1]] - 0.1);
        session.clearTranscript();
    }
    // Model > c(M) with prior knowledge vbar(M), its three values entered
    // (null: the one offered taken).
    void ChooseLaw(const char* v0, const char* a, const char* scale) {
        for (const char* value : {v0, a, scale}) {
            if (value) {
                session.enter(value);
            } else {
                session.enterShown();
            }
        }
        Command(279);
        ASSERT_EQ(bModelVbarM, 1) << session.transcriptText();
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
    }
    // The boxes that say something (the questions of a series left out).
    std::vector<std::string> Notes() const {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (!box.text.ends_with("?")) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }
    // The molar mass at the distribution's highest value.
    static double PeakMass() {
        int peak = 1;
        for (int i = 2; i <= nKernelComponents; ++i) {
            if (ContiArrays[1][i] > ContiArrays[1][peak]) {
                peak = i;
            }
        }
        return pContiGridAux[peak];
    }
    // The folder the scans were loaded from.
    fs::path ScansFolder() { return fs::path(session.programFolder()) / "scans"; }
    // A series by cell over cells 1 and 2 (the loaded scans, and copies of
    // them as cell 2) that runs each set without fitting it.
    void RunSeriesByCellOverTwoCells() {
        for (const fs::directory_entry& entry : fs::directory_iterator(ScansFolder())) {
            if (entry.path().extension() == ".ra1") {
                fs::path copy = entry.path();
                fs::copy_file(entry.path(), copy.replace_extension(".ra2"));
            }
        }
        session.answer(platform::IdYes, "incremental cell number?")
            .answer(platform::IdNo, "incremental highest subdirectory?")
            .enter("1")
            .enter("2")
            .answer(platform::IdNo, "fit each set?")
            .answer(platform::IdNo, "restore previous params if available?")
            .answer(platform::IdNo, "with automatic integration?");
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    // The error file the series wrote for its last set (empty when none).
    std::string LastSetErrorFile() {
        std::ifstream error(ScansFolder() / "error.txt");
        EXPECT_TRUE(error) << session.transcriptText();
        return {std::istreambuf_iterator<char>(error), {}};
    }
};

// The law offered is the one of the particle: every grid mass floats, the
// box says so once, and the Run finds the particle's mass, each grid
// point's s negative.
TEST_F(VbarOfMassRun, TheLawOfferedFloatsEveryMassAndTheRunFindsTheParticle) {
    ChooseLaw(nullptr, nullptr, nullptr);
    // As the float prompt shows them.
    EXPECT_NEAR(dVbarOfMOffset, 1.04248, 1e-7);
    EXPECT_NEAR(dVbarOfMIncrement, 0.01909, 1e-8);
    EXPECT_EQ(iVbarOfMScale, 8);
    Command(213);
    const std::vector<std::string> notes = Notes();
    ASSERT_EQ(notes.size(), 1u) << session.transcriptText();
    for (const char* named :
         {"the vbar(M) law (v0 = 1.04248, a = 0.01909, M-scale 8)", "10000 to 500000 g/mol",
          "1/density = 1.0018 ml/g", "density 0.9982 g/ml", "float"}) {
        EXPECT_NE(notes[0].find(named), std::string::npos) << named << " in " << notes[0];
    }
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    ASSERT_GT(nKernelComponents, 2);
    for (int i = 1; i <= nKernelComponents; ++i) {
        EXPECT_LT(ContiArrays[0][i], 0) << "grid point " << i << ", M " << pContiGridAux[i];
    }
    EXPECT_NEAR(PeakMass(), kRunMass, 0.1 * kRunMass) << session.transcriptText();
}

// A law that crosses 1/density inside the grid (vbar = 0.9 + 0.22
// (M/10^6)^(1/3) reaches it near 10^5 g/mol): the box names only the upper
// masses, and the Run, Fit and Monte-Carlo series each end with a
// distribution whose s is positive below the crossing and negative above.
class VbarOfMassCrossing : public VbarOfMassRun, public ::testing::WithParamInterface<int> {};

TEST_P(VbarOfMassCrossing, IsSaidOnceAndTheComputationEndsWithADistribution) {
    const int command = GetParam();
    ChooseLaw("0.9", "0.22", "6");
    ASSERT_FALSE(pContiDistPlot);
    if (command == 215) {
        // The meniscus fitted within its range, on a grid of 30 points.
        session.dialog([](platform::Transfer& record) { ParamsText(record, 405) = "30"; });
        Command(212);
        Meniscus.bFloated = 1;
    }
    if (command == 296) {
        session.answer(platform::IdYes, "only arising from the distribution")
            .enter("3")
            .enter("0.68")
            .choose({session.tempFolder() + "/mc.dat"})
            .answer(platform::IdNo, "write distribution to file at each iteration?")
            .cancel();
    }
    Command(command);
    Meniscus.bFloated = 0;
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    int floating = 0;
    for (const std::string& note : Notes()) {
        if (note.find("the vbar(M) law") != std::string::npos) {
            ++floating;
            EXPECT_NE(note.find("to 500000 g/mol"), std::string::npos) << note;
            EXPECT_EQ(note.find("masses 10000 to"), std::string::npos) << note;
        }
    }
    EXPECT_EQ(floating, 1) << session.transcriptText();
    if (command == 215) {
        EXPECT_GT(FitControl.nFitSims, 3) << "the fit evaluated the model";
    }
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    ASSERT_GT(nKernelComponents, 2);
    for (int i = 1; i <= nKernelComponents; ++i) {
        const double buoyancy =
            1 - (0.9 + 0.22 * std::cbrt(pContiGridAux[i] / 1e6)) * velocity_data::kDensity;
        if (std::fabs(buoyancy) > 1e-3) {
            EXPECT_EQ(ContiArrays[0][i] > 0, buoyancy > 0)
                << "grid point " << i << ", M " << pContiGridAux[i];
        }
    }
}

// Run, Fit, Monte-Carlo for Distributions.
INSTANTIATE_TEST_SUITE_P(StartedProgram, VbarOfMassCrossing, ::testing::Values(213, 215, 296));

// A series by cell over cells 1 and 2 (the loaded scans, and copies of them
// as cell 2), with a law that makes every grid mass float: a series asks for
// no OK, so no box says it, once per set or at all; each set's error file
// does, once.
TEST_F(VbarOfMassRun, ASeriesWritesTheFloatingMassesIntoTheSetsErrorFile) {
    ChooseLaw(nullptr, nullptr, nullptr);
    RunSeriesByCellOverTwoCells();
    for (const std::string& note : Notes()) {
        EXPECT_EQ(note.find("the vbar(M) law"), std::string::npos) << note;
    }
    const std::string text = LastSetErrorFile();
    EXPECT_EQ(text.find("the vbar(M) law (v0 = 1.04248"), 0u) << text;
    EXPECT_EQ(text.find("the vbar(M) law", 1), std::string::npos) << "said once: " << text;
}

// A series stopped by a key while its only set is fitted ends before the
// set's error file is written: the note of the floating masses, made when the
// set's grid was, goes with the series and is no note of a later series'
// first set.
TEST_F(VbarOfMassRun, AStoppedSeriesLeavesNoNoteBehind) {
    ChooseLaw(nullptr, nullptr, nullptr);
    const auto noteWhenStopped = std::make_shared<std::string>();
    const std::thread::id thread = std::this_thread::get_id();
    for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
        platform::Message key;
        key.kind = kind;
        key.code = ' ';
        session.postWhen(
            [noteWhenStopped, thread] {
                if (std::this_thread::get_id() != thread || !bBatchMode ||
                    !(FitControl.bFitRunning || bContiInnerRun)) {
                    return false;
                }
                *noteWhenStopped = szSerialSetNote;
                return true;
            },
            key);
    }
    session.answer(platform::IdYes, "incremental cell number?")
        .answer(platform::IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("1")
        .answer(platform::IdYes, "fit each set?")
        .answer(platform::IdNo, "restore previous params if available?")
        .answer(platform::IdNo, "with automatic integration?")
        .answer(platform::IdYes, "stop series?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_NE(noteWhenStopped->find("the vbar(M) law"), std::string::npos)
        << "the set under way had its note when the key stopped it: " << session.transcriptText();
    EXPECT_FALSE(fs::exists(ScansFolder() / "error.txt"));
    EXPECT_EQ(szSerialSetNote, "");
}

// A grid that starts at 0 g/mol: the law gives that point no vbar (its s is
// 0 whatever the vbar). A Run says so in one box, not once for each time the
// grid's points are given species; a series says it in no box, once in each
// set's error file.
TEST_F(VbarOfMassRun, AGridFromZeroMassIsSaidOnce) {
    ChooseLaw(nullptr, nullptr, nullptr);
    session.dialog([](platform::Transfer& record) { ParamsText(record, 406) = "0"; });
    Command(212);
    ASSERT_EQ(fContiMin, 0.0f) << session.transcriptText();
    session.clearTranscript();
    const auto zeroMassBoxes = [this] {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        return std::count_if(boxes.begin(), boxes.end(),
                             [](const Event& box) { return box.text == kNoVbarOfZeroMass; });
    };
    Command(213);
    EXPECT_EQ(zeroMassBoxes(), 1) << session.transcriptText();
    ASSERT_TRUE(pContiDistPlot) << "the Run ends with a distribution";
    EXPECT_EQ(pContiGridAux[1], 0.0f);
    EXPECT_EQ(ContiArrays[0][1], 0.0) << "the s of mass 0";

    session.clearTranscript();
    RunSeriesByCellOverTwoCells();
    EXPECT_EQ(zeroMassBoxes(), 0) << session.transcriptText();
    const std::string text = LastSetErrorFile();
    const std::size_t said = text.find(kNoVbarOfZeroMass);
    EXPECT_NE(said, std::string::npos) << text;
    EXPECT_EQ(text.find(kNoVbarOfZeroMass, said + 1), std::string::npos) << "said once: " << text;
}

}  // namespace
