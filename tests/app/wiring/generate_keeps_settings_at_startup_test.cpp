// Generate in the program as it starts, over scans loaded by Load New Files
// (the loader puts their meniscus on the first radius and their bottom on
// the last): a Generate Single or Series refused or cancelled at any of its
// questions leaves the meniscus, the bottom, the fitting limits, the
// variation ranges and every parameter of the loaded data as they were; and
// a Generate that makes its set leaves the fit settings of the linear part
// (a floated loading, time- and radial-invariant noise) as the user set
// them, so that the next Run fits them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/random_numbers.h"
#include "platform/replace_file.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"
#include "tests/support/write_faults.h"

namespace {

using platform::headless::Session;

class GenerateKeepsSettings : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
    }

    // Six scans of a boundary of 4 S (radii 5.95 to 7.147 cm) written as
    // files and loaded with Load New Files.
    void LoadScans() {
        std::vector<std::string> files;
        {
            const modeltest::Keep<FitParam, FitParam, float, float> cell{Meniscus, Bottom,
                                                                         FitLeftLim, FitRightLim};
            velocity_data::Shape shape;
            shape.scans = 6;
            shape.interval = 600;
            shape.points = 400;
            shape.spacing = 0.003;
            velocity_data::MakeFromSignal(shape,
                                          [] { return velocity_data::SharpBoundary(4.0, 0.5); });
            const std::string scans = session.programFolder() + "/scans/";
            std::filesystem::create_directories(scans);
            for (int i = 1; i <= nScans; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "%05d.ra1", i);
                files.push_back(scans + name);
                ASSERT_TRUE(WriteScanFile(files.back().c_str(), pnPoints[i], ppRadius[i], ppData[i],
                                          ppThirdColumn[i], "boundary", 1, &pScanHeaders[i]));
            }
            FreeDataSet();
        }
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 6) << session.transcriptText();
        ASSERT_NEAR(Meniscus.fValue, 5.95f, 1e-5);
        ASSERT_NE(Bottom.fValue, 7.2f);
        session.clearTranscript();
    }

    // Every value of the cell and of the parameters, with the fitting
    // indexes of the first scan.
    static std::vector<double> Settings() {
        std::vector<double> v = {Meniscus.fValue,
                                 Bottom.fValue,
                                 FitLeftLim,
                                 FitRightLim,
                                 FitControl.fMeniscusMin,
                                 FitControl.fMeniscusMax,
                                 FitControl.fBottomMin,
                                 FitControl.fBottomMax,
                                 static_cast<double>(FitControl.bParamsAsM),
                                 static_cast<double>(nScans > 0 ? piFitFirst[1] : 0),
                                 static_cast<double>(nScans > 0 ? piFitLast[1] : 0)};
        for (int k = 1; k <= ModelParamsRecord::kSlots; ++k) {
            v.push_back(ModelParams.pValue[k]);
            v.push_back(ModelParams.pFloated[k]);
        }
        for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
            for (const double x : {static_cast<double>(DiscreteSpecies.pPresent[i]),
                                   static_cast<double>(DiscreteSpecies.pSpeciesConc[i]),
                                   static_cast<double>(DiscreteSpecies.pMOrD[i]),
                                   static_cast<double>(DiscreteSpecies.pS[i])}) {
                v.push_back(x);
            }
        }
        return v;
    }

    std::string folder;
};

// What Single is answered up to the step that ends it.
struct GenerateRefusalCase {
    const char* name;
    int model;  // the model command chosen before loading
    std::function<void(Session&, const std::string& folder)> script;
};

void UpToNoise(Session& s) {
    s.answer(platform::IdNo, "Fit with M and s")
        .enter("0.01")
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enter("300")
        .enter("5");
}

// Every setting of Single up to Parameters: five scans without noise.
void AllSettings(Session& s) {
    s.answer(platform::IdNo, "Fit with M and s");
    generatescript::AnswerSingleSettings(s, "0.01", "300", "5", "0");
}

// Parameters with another meniscus, bottom and s of species 1.
void ChangedParameters(Session& s) {
    s.dialog([](platform::Transfer& record) {
        ParamsText(record, 435) = "6.1";
        ParamsText(record, 437) = "7.0";
        ParamsText(record, 407) = "6.5";
    });
}

const GenerateRefusalCase kGenerateRefusals[] = {
    {"spacing cancelled", 198,
     [](Session& s, const std::string&) { s.answer(platform::IdNo, "Fit with M and s").cancel(); }},
    {"rotor speed cancelled", 198,
     [](Session& s, const std::string&) {
         s.answer(platform::IdNo, "Fit with M and s").enter("0.01").cancel();
     }},
    {"interval cancelled", 198,
     [](Session& s, const std::string&) {
         s.answer(platform::IdNo, "Fit with M and s")
             .enter("0.01")
             .enterShown()
             .answer(platform::IdNo, "acceleration phase")
             .cancel();
     }},
    {"scan count cancelled", 198,
     [](Session& s, const std::string&) {
         s.answer(platform::IdNo, "Fit with M and s")
             .enter("0.01")
             .enterShown()
             .answer(platform::IdNo, "acceleration phase")
             .enter("300")
             .cancel();
     }},
    {"noise cancelled", 198,
     [](Session& s, const std::string&) {
         UpToNoise(s);
         s.cancel();
     }},
    // Asks nothing more: no save dialog.
    {"Parameters cancelled", 198,
     [](Session& s, const std::string&) {
         AllSettings(s);
         s.dialog([](platform::Transfer&) {}, platform::IdCancel);
     }},
    {"the save dialog cancelled after Parameters changed the cell", 198,
     [](Session& s, const std::string&) {
         AllSettings(s);
         ChangedParameters(s);
         s.cancel();
     }},
    {"the association constant cancelled", 197,
     [](Session& s, const std::string&) {
         AllSettings(s);
         s.enterShown().enterShown().cancel();
     }},
    {"overwriting earlier scan files refused", 198,
     [](Session& s, const std::string& folder) {
         std::ofstream(folder + "00001.ra0") << "earlier\n";
         AllSettings(s);
         ChangedParameters(s);
         s.choose({folder + "0000x.ra0"}).answer(platform::IdNo, "existing scan file");
     }},
};

TEST_F(GenerateKeepsSettings, ARefusedOrCancelledSingleLeavesTheLoadedCellAndParameters) {
    for (const GenerateRefusalCase& c : kGenerateRefusals) {
        SCOPED_TRACE(c.name);
        Command(c.model);
        ASSERT_NO_FATAL_FAILURE(LoadScans());
        const std::vector<double> before = Settings();
        c.script(session, folder);
        Command(214);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(nScans, 6);
        EXPECT_EQ(Settings(), before);
        std::filesystem::remove(folder + "00001.ra0");
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a file was written";
    }
}

// A set refused as it is written (a read-only folder) or failing after the
// loaded set gave way to it (a disk that fills).
TEST_F(GenerateKeepsSettings, ASingleThatCannotBeWrittenLeavesTheLoadedCellAndParameters) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full disk" : "a read-only folder");
        Command(198);
        ASSERT_NO_FATAL_FAILURE(LoadScans());
        const std::vector<double> before = Settings();
        AllSettings(session);
        ChangedParameters(session);
        session.choose({folder + "0000x.ra0"});
        {
            std::optional<write_faults::UnwritableFolder> readOnly;
            std::optional<platform::FailingWritesForTests> fills;
            if (full) {
                fills.emplace(1000);
            } else {
                readOnly.emplace(folder);
            }
            Command(214);
        }
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox("could not open")) << session.transcriptText();
        EXPECT_EQ(nScans, 6);
        EXPECT_EQ(Settings(), before);
    }
}

// A series whose only set cannot get its folder (it exists already), one
// cancelled at its first list after Parameters changed the cell, and one
// cancelled in Parameters, which asks nothing more.
TEST_F(GenerateKeepsSettings, ASeriesThatMakesNoSetLeavesTheLoadedCellAndParameters) {
    const struct {
        const char* name;
        std::function<void(Session&, const std::string& folder)> script;
        const char* box;  // empty: none
    } cases[] = {
        {"its folder exists",
         [](Session& s, const std::string& folder) {
             ChangedParameters(s);
             s.choose({folder + "0000x.ra0"});
             s.enter("1").enter("0.01").enter("1").enterShown();
             s.answer(platform::IdNo, "acceleration phase").enter("300").enter("5");
             s.enter("1").enter("0").enter("1").enter("6.1").enter("1").enterShown();
             s.enter("0");
         },
         "exists already: a series writes only into new folders"},
        {"cancelled at its first list",
         [](Session& s, const std::string& folder) {
             ChangedParameters(s);
             s.choose({folder + "0000x.ra0"}).cancel();
         },
         ""},
        {"Parameters cancelled",
         [](Session& s, const std::string&) {
             s.dialog([](platform::Transfer&) {}, platform::IdCancel);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command(198);
        ASSERT_NO_FATAL_FAILURE(LoadScans());
        std::filesystem::create_directories(folder + "1");
        const std::vector<double> before = Settings();
        session.clearTranscript();
        c.script(session, folder);
        Command(647);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        if (*c.box) {
            EXPECT_TRUE(session.shownBox(c.box)) << session.transcriptText();
        }
        EXPECT_EQ(nScans, 6);
        EXPECT_EQ(Settings(), before);
        EXPECT_TRUE(std::filesystem::is_empty(folder + "1"));
    }
}

// Species 1 with its loading floated and both noises on, as Parameters sets
// them: Generate leaves them so, and a Run of the generated set fits the
// loading and both noises.
TEST_F(GenerateKeepsSettings, RunAfterGenerateFitsTheLoadingAndTheNoisesAsBefore) {
    Command(198);
    ASSERT_NO_FATAL_FAILURE(LoadScans());
    session.dialog([](platform::Transfer& record) {
        ParamsState(record, 402) = true;
        ParamsState(record, 431) = true;
        ParamsState(record, 455) = true;
    });
    Command(212);
    ASSERT_EQ(bLinearAmplitudes, 1);
    ASSERT_EQ(FitControl.bFitTINoise, 1);
    ASSERT_EQ(bFitRINoise, 1);
    const float loading = DiscreteSpecies.pSpeciesConc[1];

    session.answer(platform::IdNo, "Fit with M and s");
    generatescript::AnswerSingleSettings(session, "0.01", "500", "10", "0.01");
    session.dialog([](platform::Transfer&) {}).choose({folder + "0000x.ra0"});
    SeedGaussianDeviate(77);
    Command(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(szDataFolder, folder);
    EXPECT_EQ(bLinearAmplitudes, 1);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 1);

    Command(213);
    // The loading is fitted to the noisy scans, near the one they were made
    // with (the noises take a share of a plateau), and both noises are
    // found.
    EXPECT_NE(DiscreteSpecies.pSpeciesConc[1], loading);
    EXPECT_NEAR(DiscreteSpecies.pSpeciesConc[1], loading, 0.1 * loading);
    ASSERT_NE(pTINoise, nullptr);
    ASSERT_NE(pRINoise, nullptr);
    bool tiFound = false, riFound = false;
    for (int j = 1; j <= nGridPoints; ++j) {
        tiFound = tiFound || pTINoise[j] != 0;
    }
    for (int i = 1; i <= nScans; ++i) {
        riFound = riFound || pRINoise[i] != 0;
    }
    EXPECT_TRUE(tiFound);
    EXPECT_TRUE(riFound);
}

}  // namespace
