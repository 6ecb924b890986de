// c(M) with a vbar(M) law, chosen from the Model menu after the scans of two
// species (3 and 7 S, vbar 0.73, water at 20 C) were loaded: the law as
// offered sediments, and Run finds the species; a law whose vbar reaches
// 1/density over masses of the grid is refused by Run and Fit with a box that
// names those masses, instead of a distribution of negative s.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

class VbarOfMassRun : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        HelpMessagesOff();
        velocity_data::Make({.scans = 8, .interval = 600, .points = 150, .spacing = 0.008});
        const fs::path scans = fs::path(session.programFolder()) / "scans";
        fs::create_directories(scans);
        session.choose(velocity_data::WriteScansAndFree(scans.string() + "/")).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8) << session.transcriptText();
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
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            texts.push_back(box.text);
        }
        return texts;
    }
    modeltest::Keep<double, double, int> law{dVbarOfMOffset, dVbarOfMIncrement, iVbarOfMScale};
};

// The law as offered gives a vbar near the solution's 0.73 over the grid:
// Run computes c(M) without a word, every grid point sediments, and the
// distribution holds both species' loading (1.0).
TEST_F(VbarOfMassRun, TheLawAsOfferedSedimentsAndFindsTheSpecies) {
    ChooseLaw(nullptr, nullptr, nullptr);
    EXPECT_LT(dVbarOfMOffset * SolutionParams.fBufferDensity, 1);
    Command(213);
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_GT(nKernelComponents, 2);
    for (int i = 1; i <= nKernelComponents; ++i) {
        EXPECT_GT(ContiArrays[0][i], 0) << "grid point " << i << ", M " << pContiGridAux[i];
    }
    float area = 0, mean = 0, total = 0;
    IntegrateDistribution(fContiMin, fContiMax, &area, &mean, &total);
    EXPECT_NEAR(area, 1.0, 0.1);
}

// A law under which particles float: the earlier offer (v0 1.04) over the
// whole grid, or one that crosses 1/density inside it (vbar = 0.9 + 0.22
// (M/10^6)^(1/3) reaches 1/density near 10^5 g/mol).
// Run, Fit and the Monte-Carlo series each show one box naming the masses
// (beside the series' own questions) and compute nothing.
TEST_F(VbarOfMassRun, ALawUnderWhichParticlesFloatIsRefused) {
    struct Case {
        const char* name;
        const char* v0;
        const char* a;
        const char* scale;
        int command;
        const char* masses;  // as the box names them
        bool fromLowest;     // the grid's lowest mass floats
    };
    const Case cases[] = {
        {"whole grid, Run", "1.04248", "0.01909", "8", 213, "10000 to 500000 g/mol", true},
        {"whole grid, Fit", "1.04248", "0.01909", "8", 215, "10000 to 500000 g/mol", true},
        {"upper masses, Run", "0.9", "0.22", "6", 213, "to 500000 g/mol", false},
        {"upper masses, Monte-Carlo", "0.9", "0.22", "6", 296, "to 500000 g/mol", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseLaw(c.v0, c.a, c.scale);
        if (c.command == 296) {
            session.answer(platform::IdYes, "only arising from the distribution")
                .enter("5")
                .enter("0.68")
                .choose({session.tempFolder() + "/mc.dat"})
                .answer(platform::IdNo, "write distribution to file at each iteration?");
        }
        Command(c.command);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        std::vector<std::string> texts = BoxTexts();
        std::erase_if(texts, [](const std::string& text) { return text.ends_with("?"); });
        ASSERT_EQ(texts.size(), 1u) << session.transcriptText();
        EXPECT_NE(texts[0].find(c.masses), std::string::npos) << texts[0];
        EXPECT_EQ(texts[0].find("masses 10000 to") != std::string::npos, c.fromLowest) << texts[0];
        EXPECT_NE(texts[0].find("would float"), std::string::npos) << texts[0];
        EXPECT_FALSE(pContiDistPlot);
        session.clearTranscript();
    }
}

}  // namespace
