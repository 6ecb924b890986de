// "f(M) vs M (with scaling law)" as a user chooses it: its selection, the
// question for a new calibration of s = Ks M^b with the calibration from a
// file of (s M) pairs, its plot and its acceptance, the switch to
// Tikhonov-Phillips; and the calibration and deconvolution switches of its
// Parameters dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "app/variant_values.h"
#include "data/data_set.h"
#include "plot/auxiliary_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

constexpr const char* kFileNote =
    "select enter ASCII file with calibration data\nformat: each row with two columns "
    "containing (s M) pairs, tab or space-delimited\n(if there's only one calibration "
    "point, scaling exponent will be requested as user input)";

class FMScalingCommand : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        szDataFolder = session.tempFolder();
        bRegShowBoth = 0;
    }
    void TearDown() override {
        szDataFolder = dataFolder_;
        FreeAuxiliaryDisplay();
        ModelWindowFixture::TearDown();
    }
    // Selected from a discrete model, answering the calibration question.
    void Choose(platform::Answer calibrate) {
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        bRegTikhonov = regTikhonov_;
        bRegMaxEnt = !regTikhonov_;
        menu().checkItem(887, false);
        bModelDiscreteSpecies = 1;
        menu().checkItem(198, true);
        session.answer(calibrate, "enter new s(M) power-law calibration?");
    }
    // A calibration file of these rows; its path.
    std::string CalibrationFile(const std::string& rows) {
        const std::string path = session.tempFolder() + "/calibration.dat";
        WriteFile(path, rows);
        return path;
    }
    // The key that ends the look at the calibration plot, pressed while the
    // command waits for it.
    void PressKeyDuringTheWait() {
        platform::Message down;
        down.kind = platform::Msg::KeyDown;
        down.code = ' ';
        platform::Message up = down;
        up.kind = platform::Msg::KeyUp;
        session.postAfterPolls(1, down);
        session.postAfterPolls(1, up);
    }
    // The calibration through the file with these rows, accepted or not.
    void Calibrate(const std::string& rows, platform::Answer accept) {
        session.answer(platform::IdYes, "select enter ASCII file");
        session.choose({CalibrationFile(rows)});
        PressKeyDuringTheWait();
        session.answer(accept, "accept?");
    }

    VariantValuesAtStart values_;
    // The regularization before the command.
    std::uint8_t regTikhonov_ = 0;

  private:
    std::string dataFolder_ = szDataFolder;
};

// Pairs that follow s = 0.0052 M^0.62: the calibration finds
// the law, shows it in the plot's title and, accepted, makes it the model's.
TEST_F(FMScalingCommand, AnAcceptedCalibrationBecomesTheScalingLaw) {
    Choose(platform::IdYes);
    Calibrate("2.01920\t15000\n4.71989\t59000\n11.46768\t247000\n", platform::IdYes);
    Command(887);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bModelFMScaling, 1);
    EXPECT_EQ(bModelContinuous, 1);
    EXPECT_EQ(bModelContinuousInS, 0);
    EXPECT_EQ(bModelDiscreteSpecies, 0);
    EXPECT_EQ(bSuppressDistributionPlot, 1);
    EXPECT_TRUE(menu().isChecked(887));
    EXPECT_FALSE(menu().isChecked(198));
    EXPECT_NEAR(fScalingKs, 0.0052, 2e-6);
    EXPECT_NEAR(fScalingBs, 0.62, 1e-4);
    EXPECT_EQ(ModelParams.pValue[11], fScalingKs);
    EXPECT_EQ(ModelParams.pValue[18], fScalingBs);
    EXPECT_EQ(pExtraValue[3], fScalingBs);
    // Accepted, the plot is taken away.
    EXPECT_EQ(pAuxiliaryPlot, nullptr);
    const auto boxes = session.events(Event::Kind::Box);
    // The regularization is said first: a Cancel in the calibration ends
    // the command.
    ASSERT_EQ(boxes.size(), 4u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "Please Note: Switching now to Tikhonov-Phillips Regularization");
    EXPECT_EQ(boxes[0].caption, "f(M) vs M (with scaling law)");
    EXPECT_EQ(boxes[1].caption, "C(M) POWERLAW");
    EXPECT_EQ(boxes[2].text, kFileNote);
    EXPECT_EQ(boxes[2].caption, "CALIBRATE C(M) POWER LAW");
    EXPECT_EQ(boxes[3].text, "ks = 5.200e-03, kb = 6.200e-01\naccept?");
    EXPECT_EQ(bRegTikhonov, 1);
    EXPECT_EQ(bRegMaxEnt, 0);
    EXPECT_TRUE(menu().isChecked(294));
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "please locate the calibration file");
}

// Declined "accept?": the plot stays for one more look and nothing of the
// law changes; one pair asks the exponent and draws its line through it.
TEST_F(FMScalingCommand, ADeclinedCalibrationChangesNothingAndIsNoFailure) {
    Choose(platform::IdYes);
    session.answer(platform::IdYes, "select enter ASCII file");
    session.choose({CalibrationFile("4.0 65000\n")});
    session.enter("0.5");
    PressKeyDuringTheWait();
    session.answer(platform::IdNo, "accept?");
    Command(887);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bModelFMScaling, 1);
    EXPECT_FLOAT_EQ(fScalingKs, 0.003f);
    EXPECT_FLOAT_EQ(fScalingBs, 0.667f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.003f);
    ASSERT_NE(pAuxiliaryPlot, nullptr);
    char title[100];
    std::snprintf(title, sizeof title, "ks = %.3e, kb = %.3e  (press a key to continue...)",
                  4.0 / std::sqrt(65000.0), 0.5);
    EXPECT_EQ(pAuxiliaryPlot->szTitle, title);
    EXPECT_EQ(pAuxiliaryPlot->szXLabel, "log10(M)");
    EXPECT_EQ(pAuxiliaryPlot->szYLabel, "log10(s)");
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "scaling exponent:");
    EXPECT_EQ(prompts[0].caption, "c(M) with scaling law");
    EXPECT_EQ(prompts[0].initial, "0.660000");
    EXPECT_FALSE(session.shownBox("sorry, s(M) power-law calibration failed!"));
}

// Each way out before the plot: nothing of the law changes and the model
// stays selected; a file without a usable pair is said as a failure, while a
// No or a Cancel ends the calibration without a word.
TEST_F(FMScalingCommand, CalibrationsThatEndEarlyChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* extraBox;  // the box saying why it failed, or null: ended by the user
    };
    const Case cases[] = {
        {"the note declined", [this] { session.answer(platform::IdNo, "select enter ASCII file"); },
         nullptr},
        {"the file dialog cancelled",
         [this] {
             session.answer(platform::IdYes, "select enter ASCII file");
             session.cancel();
         },
         nullptr},
        {"no pair with a logarithm",
         [this] {
             session.answer(platform::IdYes, "select enter ASCII file");
             session.choose({CalibrationFile("0 15000\n2.7 -59000\n")});
         },
         "the calibration file holds no (s M) pair with s and M both above 0"},
        {"one mass only, the exponent cancelled",
         [this] {
             session.answer(platform::IdYes, "select enter ASCII file");
             session.choose({CalibrationFile("2 50000\n2.2 50000\n")});
             session.cancel();
         },
         nullptr},
        {"the exponent cancelled",
         [this] {
             session.answer(platform::IdYes, "select enter ASCII file");
             session.choose({CalibrationFile("4 65000\n")});
             session.cancel();
         },
         nullptr},
    };
    regTikhonov_ = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        Choose(platform::IdYes);
        c.script();
        Command(887);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(bModelFMScaling, 1);
        EXPECT_FLOAT_EQ(fScalingKs, 0.003f);
        EXPECT_EQ(pAuxiliaryPlot, nullptr);
        const auto texts = BoxTexts();
        const std::string failed = "sorry, s(M) power-law calibration failed!";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), failed), c.extraBox ? 1 : 0)
            << session.transcriptText();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(c.extraBox ? c.extraBox : "")),
                  c.extraBox ? 1 : 0);
    }
}

// Rows without a logarithm (s or M not above 0) are left out of the law;
// what remains of one mass has no slope and asks the exponent, as one row
// does: the line then passes through the mean log10 s at that mass.
TEST_F(FMScalingCommand, RowsWithoutLogarithmsAreLeftOutAndOneMassAsksTheExponent) {
    struct Case {
        const char* name;
        const char* rows;
        const char* exponent;
        double ks, b;
    };
    const Case cases[] = {
        {"one usable row among zero and negative ones", "0 15000\n4.0 65000\n-1 20000\n5 0\n",
         "0.5", 4.0 / std::sqrt(65000.0), 0.5},
        {"two rows of one mass", "2 50000\n2.2 50000\n", "0.6",
         std::sqrt(2.0 * 2.2) / std::pow(50000.0, 0.6), 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        Choose(platform::IdYes);
        session.answer(platform::IdYes, "select enter ASCII file");
        session.choose({CalibrationFile(c.rows)});
        session.enter(c.exponent);
        PressKeyDuringTheWait();
        session.answer(platform::IdYes, "accept?");
        Command(887);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_NEAR(fScalingKs, c.ks, 1e-5 * c.ks);
        EXPECT_FLOAT_EQ(fScalingBs, static_cast<float>(c.b));
        EXPECT_EQ(session.events(Event::Kind::Prompt).at(0).text, "scaling exponent:");
    }
}

// An exponent no particle has (0, negative, 1e30) is refused where it is
// typed and asked for again; the one typed then is taken.
TEST_F(FMScalingCommand, AnExponentNoParticleHasIsAskedAgain) {
    for (const char* bad : {"0", "-0.5", "1e30"}) {
        SCOPED_TRACE(bad);
        session.clearTranscript();
        Choose(platform::IdYes);
        session.answer(platform::IdYes, "select enter ASCII file");
        session.choose({CalibrationFile("4.0 65000\n")});
        session.enter(bad).enter("0.5");
        PressKeyDuringTheWait();
        session.answer(platform::IdYes, "accept?");
        Command(887);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox("the scaling exponent must be finite, above 0 and at most 2"));
        EXPECT_FLOAT_EQ(fScalingBs, 0.5f);
    }
}

// No new calibration; Tikhonov-Phillips already on needs no note; chosen
// again, nothing is asked.
TEST_F(FMScalingCommand, WithoutCalibrationOnlyTheSelectionRemains) {
    regTikhonov_ = 1;
    Choose(platform::IdNo);
    Command(887);
    EXPECT_EQ(bModelFMScaling, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.003f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[18], 0.667f);
    EXPECT_EQ(ModelParams.pFloated[18], 0);
    EXPECT_EQ(bContiFf0Floated, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"enter new s(M) power-law calibration?"});
    session.clearTranscript();
    Command(887);
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

// In help mode, from a discrete model: the help prompt, and nothing selected
// or asked.
TEST_F(FMScalingCommand, HelpModeShowsThePromptAndSelectsNothing) {
    bModelDiscreteSpecies = 1;
    menu().checkItem(198, true);
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "On-line help");
    Command(887);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(bModelFMScaling, 0);
    EXPECT_EQ(bSuppressDistributionPlot, 0);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_FALSE(menu().isChecked(887));
    EXPECT_FALSE(session.shownBox("calibration"));
}

// The Parameters dialog of the model: "calibrate" runs the calibration
// (success stops the fit of Ks, failure opens the dialog again, a declined
// one is no failure); without
// diffusional deconvolution Ks is neither fitted nor calibrated; a fitted Ks
// is noted to undo the calibration.
TEST_F(FMScalingCommand, TheDialogCalibratesAndGuardsTheFitOfKs) {
    struct Case {
        const char* name;
        bool calibrate, fitKs, noDeconvolution;
        bool calibrationSucceeds;
        std::vector<std::string> boxes;  // after the calibration's own boxes
        int dialogs;
        bool ksFloated;
    };
    const Case cases[] = {
        {"calibrated", true, true, false, true, {}, 1, false},
        {"calibration failed",
         true,
         false,
         false,
         false,
         {"calibration of scaling law failed"},
         2,
         false},
        {"calibration declined", true, false, false, false, {}, 1, false},
        {"no deconvolution, Ks fitted",
         false,
         true,
         true,
         false,
         {"fitting for ks and bs impossible without diffusion deconvolution, switching this off."},
         1,
         false},
        {"Ks fitted",
         false,
         true,
         false,
         false,
         {"note: fitting ks will make prior calibration invalid"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(platform::IdNo);
        Command(887);
        session.clearTranscript();
        session.dialog([&](Transfer& r) {
            EXPECT_EQ(ParamsText(r, 419), "3.000e-03");
            ParamsState(r, 425) = c.calibrate;
            ParamsState(r, 416) = c.fitKs;
            ParamsState(r, 409) = c.noDeconvolution;
        });
        if (c.calibrate && c.calibrationSucceeds) {
            Calibrate("2.01920\t15000\n11.46768\t247000\n", platform::IdYes);
        } else if (c.dialogs == 2) {
            session.answer(platform::IdYes, "select enter ASCII file");
            session.choose({CalibrationFile("0 15000\n")});
        } else if (c.calibrate) {
            session.answer(platform::IdNo, "select enter ASCII file");
        }
        if (c.dialogs == 2) {
            session.dialog([](Transfer&) {});
        }
        Command(212);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(session.events(Event::Kind::Dialog).size(), std::size_t(c.dialogs));
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.caption != "CALIBRATE C(M) POWER LAW") {
                texts.push_back(e.text);
            }
        }
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(ModelParams.pFloated[11], c.ksFloated ? 1 : 0);
        EXPECT_EQ(bScalingKsFloated, c.ksFloated ? 1 : 0);
        EXPECT_EQ(ModelParams.pFloated[10], c.noDeconvolution ? 1 : 0);
        if (c.calibrationSucceeds) {
            EXPECT_NEAR(fScalingKs, 0.0052, 2e-6);
            EXPECT_NEAR(ModelParams.pValue[18], 0.62, 1e-4);
        } else {
            EXPECT_FLOAT_EQ(fScalingKs, 0.003f);
        }
        fScalingKs = 0.003f;
        fScalingBs = 0.667f;
        bScalingKsFloated = 0;
    }
}

}  // namespace
