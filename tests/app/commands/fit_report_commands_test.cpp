// The fit report as a user gets it: written beside the saved fit with the
// data's extension, and copied by "Copy Fit Parameters", byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/hooks/save_command_hooks.h"
#include "app/load_fixture.h"
#include "app/wiring/save_fit_hooks.h"
#include "fitting/model_params_transfer.h"
#include "state/model_flags.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

// One species by M, s and M floated, a floated meniscus, fixed bottom and
// baseline, rmsd 0.0625 over 1000 points (SSR 1000 x 0.0625^2 = 3.90625).
constexpr const char* kOneSpeciesFile =
    "\n\ncomponent 1 included:\nM\t=\t50000.000000 g/Mol\t(floated)\ns\t=\t4.400 S\t\t\t(floated)\n"
    "\n\nconcentrations = 0.500 | (first is total, next are fractions)"
    "\n\nmeniscus at \t6.0500 cm\t\t(floated)\nbottom at \t7.2000 cm\t\t(fixed)\n\n"
    "baseline at \t0.01000 OD\t\t(fixed)\n\nfitted from 6.1000 to 7.1000 cm\n"
    "with constant initial distribution\nsimulation start time 0.000000 sec\t\t(fixed)\n"
    "\nrmsd=0.062500 (n=1000,SSR=3.906250)\n";
// The clipboard's form: no line end after the s flag.
constexpr const char* kOneSpeciesClipboard =
    "\n\ncomponent 1 included:\nM\t=\t50000.000000 g/Mol\t(floated)\ns\t=\t4.400 S\t\t\t(floated)"
    "\n\nconcentrations = 0.500 | (first is total, next are fractions)"
    "\n\nmeniscus at \t6.0500 cm\t\t(floated)\nbottom at \t7.2000 cm\t\t(fixed)\n\n"
    "baseline at \t0.01000 OD\t\t(fixed)\n\nfitted from 6.1000 to 7.1000 cm\n"
    "with constant initial distribution\nsimulation start time 0.000000 sec\t\t(fixed)\n"
    "\nrmsd=0.062500 (n=1000,SSR=3.906250)\n";

class FitReportCommands : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallSaveCommandHooks();
        LoadDirectly(NumberedScans(2, "RA1"));
        SetReportGlobals();
    }
    void SetReportGlobals() {
        bModelDiscreteSpecies = 1;
        FitControl.bParamsAsM = 1;
        FitControl.bFitTINoise = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        SetSpecies(1, 50000, 4.4f, 0.5f, true, true);
        Meniscus = {1, 6.05f};
        Bottom = {0, 7.2f};
        Baseline = {0, 0.01f};
        bLinearBaseline = 0;
        FitLeftLim = 6.1f;
        FitRightLim = 7.1f;
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
        fStartTime = 0;
        bFitStartTime = 0;
        FitControl.fRmsd = 0.0625f;
        FitControl.fRmsdPoints = 1000;
        // The values above are those of a fit, as a Run leaves them.
        CurrentPlots.bFitCurvesValid = 1;
    }
    void TearDown() override {
        SaveCommandHooks = SaveCommandHookTable{};
        bModelDiscreteSpecies = modelDiscrete_;
        LoadFixture::TearDown();
    }
    static void SetSpecies(int i, float mOrD, float s, float conc, bool mFloated, bool sFloated) {
        DiscreteSpecies.pPresent[i] = 1;
        DiscreteSpecies.pMOrD[i] = mOrD;
        DiscreteSpecies.pS[i] = s;
        DiscreteSpecies.pSpeciesConc[i] = conc;
        DiscreteSpecies.pMOrDFloated[i] = mFloated;
        DiscreteSpecies.pSFloated[i] = sFloated;
    }
    // The report copied by command 204 from the globals as set now.
    std::string Copied() {
        CollectModelParams();
        session.clearTranscript();
        Command(204);
        const auto copies = session.events(Event::Kind::ClipboardText);
        return copies.empty() ? std::string("(nothing copied)") : copies.back().text;
    }
    // Save Fit Data with the fits and residuals declined and the report
    // saved under the name chosen, answering "Overwrite?" when given.
    void SaveReportAs(const std::string& path, std::optional<platform::Answer> overwrite = {}) {
        CollectModelParams();
        session.cancel().cancel().choose({path});
        if (overwrite) {
            session.answer(*overwrite, "Overwrite?");
        }
        Command(203);
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    std::uint8_t modelDiscrete_ = bModelDiscreteSpecies;
};

// One species: the file (named fit.RA1 after the data) and the clipboard
// hold the report byte for byte in their two forms.
TEST_F(FitReportCommands, OneSpeciesByteForByteInFileAndClipboard) {
    SaveReportAs(folder + "fit.txt");
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(folder + "fit.txt"));
    EXPECT_EQ(ReadFile(folder + "fit.RA1"), kOneSpeciesFile);
    EXPECT_EQ(Copied(), kOneSpeciesClipboard);
}

// What the settings change in the text: further species, none, the D
// parameterization, the noise and the floated baseline, the initial
// condition and a floated start time.
TEST_F(FitReportCommands, EachSettingShowsInItsLine) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<std::string> parts;  // each once in the clipboard text, in order
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"two species, the second fixed",
         [] { SetSpecies(2, 150000, 7.1f, 0.25f, false, false); },
         {"component 1 included:\nM\t=\t50000.000000 g/Mol\t(floated)\ns\t=\t4.400 "
          "S\t\t\t(floated)",
          "\n\ncomponent 2 included:\nM\t=\t150000.000000 g/Mol\t(fixed)\ns\t=\t7.100 "
          "S\t\t\t(fixed)",
          "\n\nconcentrations = 0.500 | 0.250 | (first is total, next are fractions)"},
         {}},
        {"no species",
         [] { DiscreteSpecies.pPresent[1] = 0; },
         {"\n\nconcentrations = (first is total, next are fractions)\n\nmeniscus"},
         {"component"}},
        {"D instead of M",
         [] {
             FitControl.bParamsAsM = 0;
             DiscreteSpecies.pMOrD[1] = 6.0f;
         },
         {"D\t=\t6.000 *10^-7 cm^2/sec\t(floated)\n"},
         {"g/Mol"}},
        {"time-invariant noise",
         [] { FitControl.bFitTINoise = 1; },
         {"baseline at \t0.01000 OD\t\t(fixed)\n\t\ttime independent baseline fitted\n\nfitted"},
         {}},
        {"baseline solved linearly",
         [] { bLinearBaseline = 1; },
         {"baseline at \t0.01000 OD\t\t(floated)\n"},
         {"OD\t\t(fixed)"}},
        {"experimental initial distribution, start time floated",
         [] {
             bExpInitialDist = 1;
             bConstantInitialDist = 0;
             fStartTime = 12.5f;
             bFitStartTime = 1;
         },
         {"with experimental initial distribution\nsimulation start time 12.500000 "
          "sec\t\t(floated)\n"},
         {"constant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetReportGlobals();
        c.set();
        const std::string text = Copied();
        std::size_t from = 0;
        for (const std::string& part : c.parts) {
            const std::size_t at = text.find(part, from);
            ASSERT_NE(at, std::string::npos) << part << "\nin\n" << text;
            EXPECT_EQ(text.find(part, at + 1), std::string::npos) << part;
            from = at + part.size();
        }
        for (const std::string& gone : c.absent) {
            EXPECT_EQ(text.find(gone), std::string::npos) << gone;
        }
        EXPECT_EQ(text.find("baseline at"), text.rfind("baseline at"));
    }
}

// With time-invariant noise the file says so after the baseline's flag.
TEST_F(FitReportCommands, TheFileNamesTheTimeInvariantNoise) {
    FitControl.bFitTINoise = 1;
    SaveReportAs(folder + "fit.txt");
    EXPECT_NE(ReadFile(folder + "fit.RA1")
                  .find("OD\t\t(fixed)\n\t\t(time independently fitted)\nfitted from"),
              std::string::npos);
}

// An existing report is replaced only after Yes; No keeps it and says
// "parameters not saved".
TEST_F(FitReportCommands, AnExistingReportIsReplacedOnlyWhenAllowed) {
    const std::string report = folder + "fit.RA1";
    WriteFile(report, "an earlier report\n");
    SaveReportAs(folder + "fit.txt", platform::IdNo);
    EXPECT_EQ(ReadFile(report), "an earlier report\n");
    EXPECT_TRUE(session.shownBox("parameters not saved"));
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "file " + report + " already exists!\nOverwrite?");
    EXPECT_EQ(boxes[0].caption, "ERROR");

    session.clearTranscript();
    SaveReportAs(folder + "fit.txt", platform::IdYes);
    EXPECT_EQ(ReadFile(report), kOneSpeciesFile);
    EXPECT_FALSE(session.shownBox("parameters not saved"));
}

// A write that fails leaves the earlier report and is said; a clipboard
// that does not open is said.
TEST_F(FitReportCommands, FailuresAreSaid) {
    const std::string report = folder + "fit.RA1";
    WriteFile(report, "an earlier report\n");
    {
        platform::FailingWritesForTests full(10);
        SaveReportAs(folder + "fit.txt", platform::IdYes);
    }
    EXPECT_EQ(ReadFile(report), "an earlier report\n");
    EXPECT_TRUE(session.shownBox("could not write " + report));

    session.refuseClipboard(true);
    EXPECT_EQ(Copied(), "(nothing copied)");
    EXPECT_TRUE(session.shownBox("could not open the clipboard"));
    session.refuseClipboard(false);
}

}  // namespace
