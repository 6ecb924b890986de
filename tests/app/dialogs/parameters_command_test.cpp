// The Parameters command: the dialog each model gets, the check of the
// entries on OK, Cancel, the record filled from and read back into the
// model, and the consistency steps after the dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "app/window/window_buttons.h"
#include "data/data_set.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/model_params_transfer.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

class ParametersCommand : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        bLogGrid = 0;
        bDataChanged = 0;
        FitControl.bParamsAsM = 1;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
    }
    void TearDown() override {
        FreeDataSet();
        bLogGrid = logGrid_;
        bDataChanged = dataChanged_;
        bParamsDialogAccepted = accepted_;
        bMeniscusBottomLimitsKnown = limitsKnown_;
        bMeniscusBottomRangesUserSet = rangesUserSet_;
        ModelWindowFixture::TearDown();
    }
    // One present species with M and s, nothing floated.
    static void OneSpecies(float conc, float m, float s) {
        bModelDiscreteSpecies = 1;
        DiscreteSpecies = {};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = conc;
        DiscreteSpecies.pMOrD[1] = m;
        DiscreteSpecies.pS[1] = s;
        Meniscus = {0, 6.0f};
        Bottom = {0, 7.2f};
        Baseline = {0, 0.0f};
        bLinearAmplitudes = 0;
        CollectModelParams();
    }
    // The f/f0, vbar, density and viscosity (poise) a c(s) model shows: a
    // protein in water.
    static void ProteinInWater() {
        ModelParams.pValue[11] = 1.2f;
        ModelParams.pValue[3] = 0.73f;
        ModelParams.pValue[7] = 0.998f;
        ModelParams.pValue[12] = 0.01002f;
    }
    std::vector<Event> Dialogs() const { return session.events(Event::Kind::Dialog); }

  private:
    std::uint8_t logGrid_ = bLogGrid;
    std::uint8_t dataChanged_ = bDataChanged;
    std::uint8_t accepted_ = bParamsDialogAccepted;
    std::uint8_t limitsKnown_ = bMeniscusBottomLimitsKnown;
    std::uint8_t rangesUserSet_ = bMeniscusBottomRangesUserSet;
};

TEST_F(ParametersCommand, EachBuiltModelGetsItsOwnDialog) {
    struct Case {
        const char* name;
        std::function<void()> select;
        int resource;
        const char* title;
        const char* firstRowLabel;  // the label of field 406
    };
    const Case cases[] = {
        {"discrete species by M", [] { bModelDiscreteSpecies = 1; }, 306,
         "noninteracting species model", "MW"},
        {"discrete species by D",
         [] {
             bModelDiscreteSpecies = 1;
             FitControl.bParamsAsM = 0;
         },
         400, "noninteracting species model", "D"},
        {"c(s)",
         [] {
             bModelContinuous = 1;
             bModelContinuousInS = 1;
         },
         320, "Continuous Sedimentation Coefficient Distribution c(s)", "s min"},
        {"c(M)", [] { bModelContinuous = 1; }, 311, "Continuous Molar Mass Distribution", "M min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bModelDiscreteSpecies = bModelContinuous = bModelContinuousInS = 0;
        FitControl.bParamsAsM = 1;
        c.select();
        session.clearTranscript();
        session.cancel();
        Command(212);
        const auto dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, c.title);
        bool found = false;
        for (const platform::ControlTemplate& control : dialogs[0].dialog.controls) {
            if (control.id == 406 || control.id == 403) {
                found = found || (control.text == c.firstRowLabel && !control.hidden);
            }
        }
        EXPECT_TRUE(found) << "label " << c.firstRowLabel;
        EXPECT_EQ(bParamsDialogAccepted, 0);
    }
}

// The species fields stand in one box that ends after the last species: the
// noise choices and the boundary box stand outside it.
TEST_F(ParametersCommand, TheSpeciesBoxHoldsOnlyTheSpecies) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    session.cancel();
    Command(212);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const platform::DialogTemplate& dialog = dialogs[0].dialog;
    const std::vector<int> groups = platform::controlGroups(dialog);
    const auto boxOf = [&](int id) {
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            if (dialog.controls[i].id == id) {
                return groups[i] < 0 ? std::string() : dialog.controls[groups[i]].text;
            }
        }
        return std::string("missing");
    };
    for (int id : {401, 405, 407, 422, 428}) {
        EXPECT_EQ(boxOf(id), "Species") << id;
    }
    EXPECT_EQ(boxOf(431), "");
    EXPECT_EQ(boxOf(455), "");
    EXPECT_EQ(boxOf(435), "Boundaries");
    EXPECT_EQ(boxOf(439), "Lamm equation solutions (Lamm options)");
}

// OK with an entry: the entries that are not numbers, negative where a size
// is asked, or beyond the range of a present species' concentration, keep the
// dialog open with "Invalid Entry" and a line that names the field and what
// it takes.
TEST_F(ParametersCommand, EntriesThatAreNoNumbersKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* entry;
        const char* refusal;  // the second line; null: accepted
    };
    const Case cases[] = {
        {405, "0", nullptr},
        {405, "", "c of species 1 must be finite, at least -1e+07 and at most 1e+07"},
        {405, "abc", "c of species 1 must be finite, at least -1e+07 and at most 1e+07"},
        // A loading below zero, as an equilibrium fit may leave it.
        {405, "-0.002", nullptr},
        {405, "-2e7", "c of species 1 must be finite, at least -1e+07 and at most 1e+07"},
        // The solver's box shows the Lamm options and is not read back.
        {439, "-500", nullptr},
        {438, "-1", nullptr},
        {435, "-5.9", "meniscus (cm) must be finite, above 0 and at most 100"},
        // Species 2 is absent: a run reads nothing of it.
        {413, "-1", nullptr},
        {406, "-1", "MW of species 1 must be finite, at least 1 and at most 1e+13"},
        {406, ".0", "MW of species 1 must be finite, at least 1 and at most 1e+13"},
        {406, "nan", "MW of species 1 must be finite, at least 1 and at most 1e+13"},
        {406, "1e5", nullptr},
        {405, "1e30", "c of species 1 must be finite, at least -1e+07 and at most 1e+07"},
        {433, "x", "baseline must be finite, at least -1e+07 and at most 1e+07"},
        {433, "-0.05", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.entry + "\"");
        OneSpecies(0.5f, 50000.0f, 4.4f);
        session.clearTranscript();
        session.dialog([&](Transfer& record) { ParamsText(record, c.id) = c.entry; });
        if (c.refusal) {
            session.cancel();
        }
        Command(212);
        const auto boxes = session.events(Event::Kind::Box);
        if (!c.refusal) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(bParamsDialogAccepted, 1);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, std::string("Invalid Entry\n") + c.refusal);
            EXPECT_EQ(boxes[0].caption, "Input Error");
            EXPECT_EQ(boxes[0].owner, platform::Owner::TopDialog);
            EXPECT_EQ(session.events(Event::Kind::Beep).size(), 1u);
            EXPECT_EQ(bParamsDialogAccepted, 0);
            EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.5f) << "nothing reached the model";
        }
    }
    EXPECT_EQ(Meniscus.fValue, 6.0f);
}

// A fit can leave a value a hair below zero, which the fields' precision
// rounds to zero: the dialog shows it unsigned, so that OK on the unchanged
// dialog is accepted instead of refusing the dialog's own "-0.00000", and
// the value untouched keeps what the program holds.
TEST_F(ParametersCommand, ValuesJustBelowZeroAreShownUnsignedAndAccepted) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    Baseline.fValue = -7.8e-9f;
    DiscreteSpecies.pS[1] = -2e-7f;
    CollectModelParams();
    std::string baseline, s1;
    session.dialog([&](Transfer& record) {
        baseline = ParamsText(record, 433);
        s1 = ParamsText(record, 407);
    });
    Command(212);
    EXPECT_EQ(baseline, "0.00000");
    EXPECT_EQ(s1, "0.00000");
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_EQ(bParamsDialogAccepted, 1);
    EXPECT_EQ(Baseline.fValue, -7.8e-9f);
    EXPECT_EQ(DiscreteSpecies.pS[1], -2e-7f);
}

// The first time meniscus or bottom is floated for the loaded data, the
// ranges the fit may vary them in are asked for after the dialog; the next
// time they are known and nothing is asked.
TEST_F(ParametersCommand, AFirstFloatedMeniscusOrBottomAsksForItsRanges) {
    struct Case {
        const char* name;
        int floatedBox;  // 0: nothing floated
        std::uint8_t known;
        bool asked;
    };
    const Case cases[] = {
        {"meniscus floated", 434, 0, true},
        {"bottom floated", 436, 0, true},
        {"meniscus floated, ranges known", 434, 1, false},
        {"nothing floated", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneSpecies(0.5f, 50000.0f, 4.4f);
        bMeniscusBottomLimitsKnown = c.known;
        bMeniscusBottomRangesUserSet = 0;
        FitControl.fMeniscusMax = FitControl.fMeniscusMin = 0;
        for (int time = 1; time <= 2; ++time) {
            session.clearTranscript();
            session.dialog([&](Transfer& record) {
                if (c.floatedBox) {
                    ParamsState(record, c.floatedBox) = true;
                }
            });
            if (c.asked && time == 1) {
                session.enter("6.03").enter("5.97").enter("7.25").enter("7.15");
            }
            Command(212);
            const auto prompts = session.events(Event::Kind::Prompt);
            ASSERT_EQ(prompts.size(), c.asked && time == 1 ? 4u : 0u) << "time " << time;
        }
        EXPECT_EQ(bMeniscusBottomLimitsKnown, c.asked || c.known ? 1 : 0);
        EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, c.asked ? 6.03f : 0.0f);
        EXPECT_FLOAT_EQ(FitControl.fMeniscusMin, c.asked ? 5.97f : 0.0f);
        if (c.asked) {
            EXPECT_FLOAT_EQ(FitControl.fBottomMax, 7.25f);
            EXPECT_FLOAT_EQ(FitControl.fBottomMin, 7.15f);
            EXPECT_EQ(bMeniscusBottomRangesUserSet, 1);
        }
    }
}

// After the dialog the two noise buttons stand in the window while either
// noise is fitted, and are gone once neither is.
TEST_F(ParametersCommand, NoiseButtonsFollowTheNoiseChoices) {
    struct Case {
        const char* name;
        bool timeInvariant, radiallyInvariant;
        bool buttons;
    };
    const Case cases[] = {
        {"time-invariant noise", true, false, true},     {"neither", false, false, false},
        {"radially invariant noise", false, true, true}, {"both", true, true, true},
        {"neither again", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneSpecies(0.5f, 50000.0f, 4.4f);
        session.dialog([&](Transfer& record) {
            ParamsState(record, 431) = c.timeInvariant;
            ParamsState(record, 455) = c.radiallyInvariant;
        });
        Command(212);
        EXPECT_EQ(pRemoveNoiseButton != nullptr, c.buttons);
        EXPECT_EQ(pRestoreNoiseButton != nullptr, c.buttons);
    }
}

TEST_F(ParametersCommand, CancelChangesNothing) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    const DiscreteSpeciesRecord species = DiscreteSpecies;
    const ModelParamsRecord params = ModelParams;
    session.dialog(
        [](Transfer& record) {
            ParamsText(record, 405) = "0.9";
            ParamsState(record, 408) = true;
            ParamsText(record, 435) = "5.95";
            ParamsState(record, 431) = true;
        },
        platform::IdCancel);
    Command(212);
    EXPECT_EQ(std::memcmp(&species, &DiscreteSpecies, sizeof species), 0);
    EXPECT_EQ(std::memcmp(&params, &ModelParams, sizeof params), 0);
    EXPECT_EQ(Meniscus.fValue, 6.0f);
    EXPECT_EQ(FitControl.bFitTINoise, 0);
    EXPECT_EQ(bParamsDialogAccepted, 0);
    EXPECT_EQ(bDataChanged, 0);
}

// The discrete dialog shows the species as they are and reads back what the
// user changed: a species switched on with s and D floated becomes floated
// slots of the parameter vector; a meniscus moved marks the data as changed.
TEST_F(ParametersCommand, TheDialogShowsAndSetsTheSpecies) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    FitControl.bParamsAsM = 0;
    DiscreteSpecies.pMOrD[1] = 6.0f;
    CollectModelParams();
    bool modalFlagWhileOpen = false;
    session.dialog([&](Transfer& record) {
        modalFlagWhileOpen = window->bModalMessageUp;
        ParamsState(record, 403) = true;
        ParamsState(record, 404) = true;
        ParamsText(record, 407) = "4.25";
        ParamsState(record, 434) = true;
        ParamsText(record, 435) = "5.95";
        ParamsState(record, 431) = true;
    });
    // The meniscus floated for the first time: its range is set automatically.
    session.enter("0");
    Command(212);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const Transfer& shown = dialogs[0].before;
    EXPECT_TRUE(ParamsState(shown, 401));
    EXPECT_FALSE(ParamsState(shown, 408));
    EXPECT_EQ(ParamsText(shown, 405), "0.50000");
    EXPECT_EQ(ParamsText(shown, 406), "6.00000");
    EXPECT_EQ(ParamsText(shown, 407), "4.40000");
    EXPECT_EQ(ParamsText(shown, 435), "6.0000");
    EXPECT_EQ(ParamsText(shown, 437), "7.2000");
    EXPECT_TRUE(modalFlagWhileOpen);
    EXPECT_FALSE(window->bModalMessageUp);

    EXPECT_EQ(bParamsDialogAccepted, 1);
    EXPECT_EQ(DiscreteSpecies.pS[1], 4.25f);
    EXPECT_EQ(ModelParams.pValue[5], 4.25f);
    EXPECT_EQ(ModelParams.pFloated[1], 1) << "D floated";
    EXPECT_EQ(ModelParams.pFloated[5], 1) << "s floated";
    EXPECT_EQ(ModelParams.pFloated[9], 0);
    EXPECT_EQ(ModelParams.pFloated[13], 1);
    EXPECT_EQ(Meniscus.fValue, 5.95f);
    EXPECT_EQ(bDataChanged, 1);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bLinearBaseline, 1) << "time-invariant noise solves the baseline linearly";
}

// The c(s) formats of the first species' fields (whole resolution, limits
// with one decimal) belong to c(s): a discrete model chosen after c(s), with
// bModelContinuousInS still set, shows and keeps the species' own values.
TEST_F(ParametersCommand, CofSFormatsOnlyWhileCofSIsSelected) {
    struct Case {
        const char* name;
        bool continuous;
        const char* conc;
        const char* mOrD;
        const char* s;
    };
    const Case cases[] = {
        {"c(s)", true, "100", "0.5", "15.2"},
        {"discrete species after c(s)", false, "0.12345", "5.54321", "4.45678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneSpecies(0.12345f, 5.54321f, 4.45678f);
        FitControl.bParamsAsM = 0;
        bModelContinuousInS = 1;
        bModelDiscreteSpecies = c.continuous ? 0 : 1;
        bModelContinuous = c.continuous ? 1 : 0;
        if (c.continuous) {
            fContiMin = 0.5f;
            fContiMax = 15.2f;
            fContiResolution = 100;
            ModelParams.pValue[1] = 0.5f;
            ModelParams.pValue[5] = 15.2f;
            ModelParams.pValue[9] = 100;
            ProteinInWater();
        }
        session.clearTranscript();
        session.dialog([](Transfer&) {});
        Command(212);
        const auto dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(ParamsText(dialogs[0].before, 405), c.conc);
        EXPECT_EQ(ParamsText(dialogs[0].before, 406), c.mOrD);
        EXPECT_EQ(ParamsText(dialogs[0].before, 407), c.s);
        if (!c.continuous) {
            EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.12345f);
            EXPECT_EQ(DiscreteSpecies.pMOrD[1], 5.54321f);
            EXPECT_EQ(DiscreteSpecies.pS[1], 4.45678f);
        }
    }
}

TEST_F(ParametersCommand, LargeCofSLimitsShowWithoutDecimals) {
    bModelContinuous = bModelContinuousInS = 1;
    fContiMin = 1000;
    fContiMax = 50000;
    fContiResolution = 80;
    ModelParams.pValue[1] = 1000;
    ModelParams.pValue[5] = 50000;
    ModelParams.pValue[9] = 80;
    session.cancel();
    Command(212);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(ParamsText(dialogs[0].before, 405), "80");
    EXPECT_EQ(ParamsText(dialogs[0].before, 406), "1000");
    EXPECT_EQ(ParamsText(dialogs[0].before, 407), "50000");
}

// The grid limits of c(s) and c(M) are refused on OK when they cannot span a
// distribution: a limit beyond any particle, or a max not above the min.
TEST_F(ParametersCommand, AbsurdGridLimitsAreRefusedNamingTheField) {
    struct Case {
        bool inMass;
        const char* min;
        const char* max;
        const char* refusal;  // nullptr: taken
    } cases[] = {
        {false, "0.5", "1e30", "s max must be finite, above s min and at most 1000000"},
        {false, "5", "5", "s max must be finite, above s min and at most 1000000"},
        {false, "5", "2", "s max must be finite, above s min and at most 1000000"},
        {false, "-2e6", "20", "s min must be finite, at least -1000000 and at most 1000000"},
        {false, "-5", "20", nullptr},
        {true, "1000", "1e20", "M max must be finite, above M min and at most 1e+13"},
        {true, "1000", "1e6", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
        bModelDiscreteSpecies = 0;
        bModelContinuous = 1;
        bModelContinuousInS = c.inMass ? 0 : 1;
        fContiMin = ModelParams.pValue[1] = 1;
        fContiMax = ModelParams.pValue[5] = 10;
        ProteinInWater();
        session.clearTranscript();
        session.dialog([&](Transfer& record) {
            ParamsText(record, 406) = c.min;
            ParamsText(record, 407) = c.max;
        });
        if (c.refusal) {
            session.cancel();
        }
        Command(212);
        const auto boxes = session.events(Event::Kind::Box);
        if (!c.refusal) {
            EXPECT_TRUE(boxes.empty()) << session.transcriptText();
            EXPECT_EQ(bParamsDialogAccepted, 1);
            EXPECT_EQ(fContiMax, std::strtof(c.max, nullptr));
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, std::string("Invalid Entry\n") + c.refusal);
        EXPECT_EQ(boxes[0].caption, "Input Error");
        EXPECT_EQ(bParamsDialogAccepted, 0);
        EXPECT_EQ(fContiMax, 10.0f) << "nothing reached the model";
    }
}

// Without a dialog for the selected model (here: none selected) nothing is
// read back: the record's empty fields never overwrite the species.
TEST_F(ParametersCommand, WithoutADialogTheModelKeepsItsValues) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    bModelDiscreteSpecies = 0;
    Command(212);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.5f);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], 50000.0f);
    EXPECT_EQ(DiscreteSpecies.pS[1], 4.4f);
    EXPECT_EQ(Meniscus.fValue, 6.0f);
    EXPECT_EQ(bParamsDialogAccepted, 1);
}

// A log-spaced c(s) grid from s = 0 is switched off after saying so, and the
// dialog opens again showing it off.
TEST_F(ParametersCommand, LogGridFromZeroIsSwitchedOffAndTheDialogReopens) {
    bModelContinuous = bModelContinuousInS = 1;
    fContiMin = 0;
    fContiMax = 15;
    ModelParams.pValue[1] = 0;
    ModelParams.pValue[5] = 15;
    ModelParams.pValue[9] = 100;
    ProteinInWater();
    session.dialog([](Transfer& record) { ParamsState(record, 424) = true; });
    session.dialog([](Transfer&) {});
    Command(212);
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(ParamsState(dialogs[1].before, 424));
    EXPECT_EQ(bLogGrid, 0);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "smin = 0 is incompatible with log spacing of grid\n - switching off - please "
              "confirm");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(bClaverie, 1) << "the continuous models use the fixed grid";
    EXPECT_EQ(bMovingHat, 0);
}

TEST_F(ParametersCommand, LightScatteringSpeciesCannotFloatBothSizeAndS) {
    OneSpecies(0.5f, 5.0f, 4.4f);
    bDlsData = 1;
    // The records' lag-time window (log10 s) where scans have the cell.
    Meniscus = {0, -6.0f};
    Bottom = {0, -1.0f};
    CollectModelParams();
    session.dialog([](Transfer& record) {
        ParamsState(record, 410) = true;
        ParamsState(record, 411) = true;
    });
    session.cancel();
    Command(212);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "linear dependent floating parameters for modeling DLS data\nlight-scattering "
                  "data do not depend on s: untick the \"s\" box of species 2"});
    EXPECT_EQ(session.events(Event::Kind::Box)[0].caption, "Parameter Error");
    EXPECT_EQ(bParamsDialogAccepted, 0);
}

TEST_F(ParametersCommand, VbarAt20IsAskedForScansAwayFrom20Degrees) {
    struct Case {
        const char* name;
        std::initializer_list<float> celsius;
        bool asks;
        platform::Answer answer;
        float vbar20;
    };
    const Case cases[] = {
        {"4 degrees, Yes", {4.0f, 4.0f}, true, platform::IdYes, 0.72f},
        {"4 degrees, No", {3.5f, 4.5f}, true, platform::IdNo, 0.73f},
        {"20.4 degrees: silently", {20.4f}, false, platform::IdOk, 0.72f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDataSet();
        LoadHeaders(c.celsius);
        bModelContinuous = bModelContinuousInS = 1;
        SolutionParams.fVbar = 0.72f;
        SolutionParams.fVbar20 = 0.73f;
        ModelParams.pValue[1] = 0;
        ModelParams.pValue[3] = 0.72f;
        ModelParams.pValue[7] = SolutionParams.fBufferDensity;
        ModelParams.pValue[12] = SolutionParams.fRelViscosity * 0.01002f;
        ModelParams.pValue[9] = 100;
        ModelParams.pValue[5] = 15;
        ModelParams.pValue[11] = 1.2f;
        session.clearTranscript();
        session.dialog([](Transfer&) {});
        if (c.asks) {
            session.answer(c.answer, "set VBAR20 equal to VBAR(4.00C)?");
        }
        Command(212);
        EXPECT_FLOAT_EQ(SolutionParams.fVbar20, c.vbar20);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

TEST_F(ParametersCommand, TimeInvariantNoiseIsSwitchedOffForEquilibriumData) {
    OneSpecies(0.5f, 50000.0f, 4.4f);
    bEquilibriumData = 1;
    session.dialog([](Transfer& record) { ParamsState(record, 431) = true; });
    Command(212);
    EXPECT_EQ(FitControl.bFitTINoise, 0);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"switching off TI noise - not implemented for sed eq data"});
}

}  // namespace
