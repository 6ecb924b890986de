// The fields of a species whose box is off, from the program's start-up with
// the discrete species chosen: a text that is no number (nan, junk, "0,5",
// nothing) is refused at OK naming the field, a number is kept and shown
// whole, and a box ticked later has its fields checked as if typed then (an
// s of 1e30 kept while the box was off among them). A species value that is
// no finite number reaches neither a generated file nor a Run or a Fit, and
// a parameter file beside the data whose present species no species can be
// is refused at the load, naming its line, while one with what a fit leaves
// (a D below zero) is restored.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

// The controls of species i: its box, then its concentration, its molar mass
// (or D) and its s.
constexpr int Box(int i) {
    return 401 + 7 * (i - 1);
}
constexpr int ConcField(int i) {
    return Box(i) + 4;
}
constexpr int MassField(int i) {
    return Box(i) + 5;
}
constexpr int SField(int i) {
    return Box(i) + 6;
}

class UnusedSpeciesFields : public GenerateAtStartupFixture {
  protected:
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        ASSERT_EQ(FitControl.bParamsAsM, 1);
        session.clearTranscript();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GenerateAtStartupFixture::TearDown();
    }

    // Parameters with edit applied to the dialog as it opened: true when OK
    // was taken, else the one refusal box is in the transcript and the
    // dialog that opened again is cancelled.
    bool Parameters(const std::function<void(Transfer&)>& edit) {
        session.clearTranscript();
        session.dialog(edit);
        session.cancel();
        Command(212);
        session.dropPendingAnswers();
        return bParamsDialogAccepted == 1;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // The text a field shows as the Parameters dialog opens.
    std::string Shown(int id) {
        std::string shown;
        Parameters([&](Transfer& record) { shown = ParamsText(record, id); });
        return shown;
    }

    modeltest::ModelGlobalsGuard model_;
};

// A text that is no number in a field of an absent species is refused at
// OK, named as with the box ticked, and nothing changes; a number is kept
// (here an s of 1e30) and shown in a form the field holds whole, so that an
// untouched OK keeps it. The same text with the box ticked is refused at
// that OK, and the box ticked later checks what the species' fields hold,
// the default molar mass of 0 of a species never used first among them.
TEST_F(UnusedSpeciesFields, WhatAnAbsentSpeciesFieldCannotHoldIsRefusedAndTheTickedBoxChecksIt) {
    struct Case {
        const char* name;
        int species;
        const char* label;  // of the species' box
        int field;
        const char* typed;
        bool kept;            // a number, kept until its box is ticked
        const char* refusal;  // of the text typed, and typed with the box ticked
    };
    const Case cases[] = {
        {"nan as c", 2, "species 2", ConcField(2), "nan", false,
         "c of species 2 must be finite, at least -1e+07 and at most 1e+07"},
        {"1e30 as s", 3, "species 3", SField(3), "1e30", true,
         "s of species 3 must be finite, at least -1000000 and at most 1000000"},
        {"a decimal comma in s", 3, "species 3", SField(3), "0,5", false,
         "s of species 3 must be finite, at least -1000000 and at most 1000000"},
        {"junk after a molar mass", 2, "species 2", MassField(2), "50000kDa", false,
         "MW of species 2 must be finite, at least 1 and at most 1e+13"},
        {"nothing as c", 4, "Comp. 4/Buffer", ConcField(4), "", false,
         "c of Comp. 4/Buffer must be finite, at least -1e+07 and at most 1e+07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int box = Box(c.species);
        const DiscreteSpeciesRecord before = DiscreteSpecies;
        const std::string shown = Shown(c.field);

        EXPECT_EQ(Parameters([&](Transfer& r) { ParamsText(r, c.field) = c.typed; }), c.kept);
        EXPECT_EQ(DiscreteSpecies.pPresent[c.species], 0);
        EXPECT_EQ(DiscreteSpecies.pSpeciesConc[c.species], before.pSpeciesConc[c.species]);
        EXPECT_EQ(DiscreteSpecies.pMOrD[c.species], before.pMOrD[c.species]);
        if (c.kept) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << session.transcriptText();
            const float held = std::stof(c.typed);
            EXPECT_EQ(DiscreteSpecies.pS[c.species], held);
            // Opened and taken untouched: the text fits the field and the
            // value stays.
            const std::string again = Shown(c.field);
            EXPECT_LE(again.size(), static_cast<std::size_t>(kParamsEditChars)) << again;
            EXPECT_EQ(std::stof(again), held) << again;
            EXPECT_EQ(DiscreteSpecies.pS[c.species], held);
        } else {
            EXPECT_EQ(BoxTexts(),
                      std::vector<std::string>{std::string("Invalid Entry\n") + c.refusal});
            EXPECT_EQ(DiscreteSpecies.pS[c.species], before.pS[c.species]);
            EXPECT_EQ(Shown(c.field), shown);
        }

        // Ticked with a molar mass a species has, the text typed beside it.
        EXPECT_FALSE(Parameters([&](Transfer& r) {
            ParamsText(r, MassField(c.species)) = "50000";
            ParamsText(r, c.field) = c.typed;
            ParamsState(r, box) = true;
        }));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string("Invalid Entry\n") + c.refusal});
        EXPECT_EQ(DiscreteSpecies.pPresent[c.species], 0);

        // Ticked alone: the molar mass held since the start is 0.
        EXPECT_FALSE(Parameters([&](Transfer& r) { ParamsState(r, box) = true; }));
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{std::string("Invalid Entry\nMW of ") + c.label +
                                           " must be finite, at least 1 and at most "
                                           "1e+13"});
        EXPECT_EQ(DiscreteSpecies.pPresent[c.species], 0);
    }
}

// A way to scans of nan: nan typed as species 2's c with its box off, then
// species 2 ticked with M and s in Generate's dialog. The nan is refused and
// the c held stays, so every scan written holds finite values and species
// 1's plateau.
TEST_F(UnusedSpeciesFields, GenerateAfterNanInAnAbsentSpeciesWritesFiniteScans) {
    ASSERT_TRUE(Parameters([](Transfer& r) {
        ParamsText(r, ConcField(1)) = "0.6";
        ParamsText(r, MassField(1)) = "60000";
        ParamsText(r, SField(1)) = "4.4";
    }));
    EXPECT_FALSE(Parameters([](Transfer& r) { ParamsText(r, ConcField(2)) = "nan"; }));
    session.answer(platform::IdYes, "Fit with M and s");
    generatescript::AnswerSingleSettings(session, "0.01", "600", "5", "0")
        .dialog([](Transfer& r) {
            ParamsState(r, Box(2)) = true;
            ParamsText(r, MassField(2)) = "50000";
            ParamsText(r, SField(2)) = "4";
        })
        .choose({folder + "0000x.ra0"});
    Command(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 5) << session.transcriptText();
    EXPECT_EQ(DiscreteSpecies.pPresent[2], 1);
    EXPECT_TRUE(std::isfinite(DiscreteSpecies.pSpeciesConc[2]));
    for (int k = 1; k <= nScans; ++k) {
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ASSERT_TRUE(std::isfinite(ppData[k][j])) << "scan " << k << ", point " << j;
        }
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("nan"), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 5u);
    // Species 1's plateau, diluted radially, in the first scan.
    const double omega = 50000 * M_PI / 30;
    const double plateau = 0.6 * std::exp(-2 * 4.4e-13 * omega * omega * 600);
    EXPECT_NEAR(ppData[1][PlateauPoint(1, 4.4, 50000)], plateau, 0.05);
}

// A species value that is no finite number, as a file of an older version
// may leave it, is refused by Generate, Run and Fit before anything is
// simulated: no file is written, and the fits shown are not replaced.
TEST_F(UnusedSpeciesFields, NoGenerateRunOrFitTakesASpeciesValueThatIsNoNumber) {
    ASSERT_TRUE(Parameters([](Transfer& r) {
        ParamsText(r, ConcField(1)) = "0.6";
        ParamsText(r, MassField(1)) = "60000";
        ParamsText(r, SField(1)) = "4.4";
    }));
    ASSERT_NO_FATAL_FAILURE(GenerateSpecies("0.01", "600", 5, "0"));
    const std::vector<std::string> written = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }();
    struct Case {
        const char* name;
        float* value;
        const char* quantity;
    };
    const Case cases[] = {
        {"c", &DiscreteSpecies.pSpeciesConc[1], "concentration"},
        {"M", &DiscreteSpecies.pMOrD[1], "molar mass"},
        {"s", &DiscreteSpecies.pS[1], "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float held = *c.value;
        *c.value = std::nanf("");
        const std::string why = std::string("species 1 cannot be simulated: the ") + c.quantity +
                                " of species 1 must be finite";
        for (const auto& [command, said] :
             {std::pair{213, "nothing was run: " + why + " (it is nan)"},
              std::pair{215, "nothing was fitted: " + why + " (it is nan)"}}) {
            session.clearTranscript();
            CurrentPlots.bFitCurvesValid = 0;
            Command(command);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{said});
            EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        }
        *c.value = held;
    }
    EXPECT_EQ(written.size(),
              static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                     std::filesystem::directory_iterator())));
}

// A parameter file beside the scans, as the program writes it, with one
// line changed: a present species whose value no species has is refused at
// the load with its line and value, and nothing is asked; a value of an
// absent species is not read by the simulation and the analysis is offered.
TEST_F(UnusedSpeciesFields, ARestoredParameterFileWithASpeciesNoSpeciesCanBeIsRefused) {
    ASSERT_TRUE(Parameters([](Transfer& r) {
        ParamsText(r, ConcField(1)) = "0.6";
        ParamsText(r, MassField(1)) = "60000";
        ParamsText(r, SField(1)) = "4.4";
    }));
    ASSERT_NO_FATAL_FAILURE(GenerateSpecies("0.01", "600", 5, "0"));
    std::vector<std::string> scans;
    for (int i = 1; i <= 5; ++i) {
        scans.push_back(folder + "0000" + std::to_string(i) + ".ra0");
    }
    // The line of the switch to D in place of the molar mass, and of species
    // 1's molar mass or D.
    constexpr int kByMassLine = 60;
    constexpr int kMassOrDLine = 5;
    struct Case {
        std::vector<std::pair<int, const char*>> lines;  // (line, value) written
        std::string said;  // empty: offered, and restored when restore is set
        bool restore = false;
    };
    const Case cases[] = {
        {{{7, "1e30"}},
         "line 7: 1e30 is out of range: the s of species 1 must be finite, at least -1000000 "
         "and at most 1000000"},
        {{{kMassOrDLine, "0"}},
         "line 5: 0 is out of range: the molar mass of species 1 must be finite, at least 1 and "
         "at most 1e+13"},
        {{{3, "-2e7"}},
         "line 3: -2e7 is out of range: the concentration of species 1 must be finite, at least "
         "-1e+07 and at most 1e+07"},
        {{{16, "1e30"}}, ""},
        // A fit by D that ended below zero: the simulation takes its
        // magnitude, as the Run and the Fit do.
        {{{kByMassLine, "0.000000"}, {kMassOrDLine, "-0.020000"}}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back().first);
        ASSERT_TRUE(TmpSaveBestParams(&window(), false));
        std::vector<std::string> lines;
        {
            std::ifstream file(szTmpParamsPath);
            for (std::string line; std::getline(file, line);) {
                lines.push_back(line);
            }
        }
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTmpParamsValues));
        for (const auto& [line, value] : c.lines) {
            lines[static_cast<std::size_t>(line - 1)] = value;
        }
        {
            std::ofstream file(szTmpParamsPath, std::ios::trunc);
            for (const std::string& line : lines) {
                file << line << '\n';
            }
        }
        const std::string path = szTmpParamsPath;
        session.clearTranscript();
        session.choose(scans).enter("1");
        if (c.said.empty()) {
            session.answer(c.restore ? platform::IdYes : platform::IdNo, "load previous analysis?");
        }
        Command(200);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5);
        const std::string said =
            c.said.empty() ? "load previous analysis?"
                           : "the previous analysis cannot be offered: " + path + ", " + c.said;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{said}) << session.transcriptText();
        EXPECT_FLOAT_EQ(DiscreteSpecies.pS[1], 4.4f);
        if (c.restore) {
            EXPECT_EQ(FitControl.bParamsAsM, 0);
            EXPECT_EQ(DiscreteSpecies.pMOrD[1], -0.02f);
        }
    }
}

}  // namespace
