// The discrete models of light-scattering data as a user chooses and runs
// them: discrete Stokes radii (536) asking the solvent's viscosity, and the
// cumulant analysis (890). The radii follow Stokes-Einstein,
// Rh = kT / (6 pi eta D), computed here with the program's Boltzmann constant
// (1.38065e-23 J/K) in double precision, both ways; Run gives the field
// autocorrelation exp(-D q^2 tau) of the species with q from each
// measurement's angle, wavelength and refractive index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/model_run_fixture.h"
#include "data/data_set.h"
#include "data/dls_header.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

constexpr double kBoltzmann = 1.38065e-23;  // J/K

// The Stokes radius (nm) of D (1e-7 cm^2/s) at the temperature (K) in a
// solvent of the viscosity (poise); the same expression gives D from a
// radius.
double StokesEinstein(double value, double kelvin, double poise) {
    const double pascalSeconds = poise / 10;
    return kBoltzmann * kelvin / (6 * M_PI * pascalSeconds * value * 1e-11) * 1e9;
}

class DlsDiscreteCommands : public ModelRunFixture {
  protected:
    void SetUp() override {
        ModelRunFixture::SetUp();
        LoadLightScattering();
        session.clearTranscript();
    }

    // The discrete-species model by D with species 1 and 2 at these
    // diffusion coefficients (1e-7 cm^2/s), both on.
    void DiscreteSpeciesAt(float d1, float d2) {
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        Command(198);
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = i <= 2;
            DiscreteSpecies.pSpeciesConc[i] = 0.5f;
            DiscreteSpecies.pMOrD[i] = i == 1 ? d1 : i == 2 ? d2 : 0;
        }
        CollectModelParams();
        session.clearTranscript();
    }
};

// The viscosity is asked with the present one shown in poise; a positive
// entry becomes the relative viscosity and the model is chosen. Cancel, and
// an entry of 0 or below (said), change nothing.
TEST_F(DlsDiscreteCommands, StokesRadiiTakeOnlyAPositiveViscosity) {
    // A refused viscosity is asked for again; Cancel there changes nothing.
    static constexpr const char* kRefusal =
        "the viscosity of the solvent must be finite, at least 0.0001 and at most 100";
    struct Case {
        const char* name;
        const char* entry;  // none: Cancel
        bool chosen;
        const char* refusal;
    };
    const Case cases[] = {
        {"0.0089 P", "0.0089", true, nullptr}, {"Cancel", nullptr, false, nullptr},
        {"0", "0", false, kRefusal},           {"negative", "-0.01", false, kRefusal},
        {"1e30", "1e30", false, kRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bModelDlsStokesRadii = 0;
        DiscreteSpeciesAt(6.0f, 2.5f);
        SolutionParams.fRelViscosity = 1.2f;
        const SolutionParamsRecord solutionBefore = SolutionParams;
        const ModelParamsRecord paramsBefore = ModelParams;
        const DiscreteSpeciesRecord speciesBefore = DiscreteSpecies;
        if (c.entry) {
            session.enter(c.entry);
        }
        if (!c.chosen) {
            session.cancel();
        }
        Command(536);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        const auto prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), c.refusal ? 2u : 1u) << session.transcriptText();
        EXPECT_EQ(prompts[0].text, "absolute viscosity of solvent (Poise)");
        EXPECT_EQ(prompts[0].caption, "DISCRETE STOKES RADII");
        EXPECT_NEAR(std::stod(prompts[0].initial), 0.012024, 1e-6);
        EXPECT_EQ(bModelDlsStokesRadii, c.chosen ? 1 : 0);
        EXPECT_EQ(menu().isChecked(536), c.chosen);
        EXPECT_EQ(menu().isChecked(198), !c.chosen);
        if (c.chosen) {
            EXPECT_NEAR(SolutionParams.fRelViscosity, 0.0089 / 0.01002, 1e-6);
            continue;
        }
        EXPECT_EQ(c.refusal != nullptr, c.refusal && session.shownBox(c.refusal))
            << session.transcriptText();
        EXPECT_EQ(std::memcmp(&solutionBefore, &SolutionParams, sizeof solutionBefore), 0);
        EXPECT_EQ(std::memcmp(&paramsBefore, &ModelParams, sizeof paramsBefore), 0);
        EXPECT_EQ(std::memcmp(&speciesBefore, &DiscreteSpecies, sizeof speciesBefore), 0);
        EXPECT_EQ(bModelDiscreteSpecies, 1);
    }
}

// Each D becomes the Stokes radius at the solution's temperature in the
// viscosity entered; each discrete model chosen afterwards turns the radii
// back into the same D.
TEST_F(DlsDiscreteCommands, RadiiFollowStokesEinsteinAndTurnBackIntoDOnLeaving) {
    struct Leaving {
        int command;
        bool keepsSpecies2;  // the cumulant model keeps species 1 alone
    };
    const Leaving leavings[] = {{198, true}, {890, false}};
    constexpr double kKelvin = 298.15;
    constexpr double kPoise = 0.0089;
    const double d[] = {0, 6.0, 2.5};
    for (const Leaving& leaving : leavings) {
        SCOPED_TRACE(leaving.command);
        bModelDlsStokesRadii = bModelDlsCumulants = bModelZone = bModelGeometry282 = 0;
        DiscreteSpeciesAt(static_cast<float>(d[1]), static_cast<float>(d[2]));
        SolutionParams.fTemperature = static_cast<float>(kKelvin);
        session.enter("0.0089");
        Command(536);
        ASSERT_EQ(bModelDlsStokesRadii, 1);
        for (int i = 1; i <= 2; ++i) {
            const double radius = StokesEinstein(d[i], kKelvin, kPoise);
            EXPECT_NEAR(DiscreteSpecies.pMOrD[i], radius, 1e-6 * radius) << i;
            EXPECT_EQ(ModelParams.pValue[i], DiscreteSpecies.pMOrD[i]) << i;
        }
        // Chosen again, the viscosity is asked again; the radii stay radii.
        const DiscreteSpeciesRecord radii = DiscreteSpecies;
        session.enter("0.0089");
        Command(536);
        EXPECT_EQ(std::memcmp(&radii, &DiscreteSpecies, sizeof radii), 0);

        Command(leaving.command);
        ASSERT_EQ(bModelDlsStokesRadii, 0);
        for (int i = 1; i <= (leaving.keepsSpecies2 ? 2 : 1); ++i) {
            EXPECT_NEAR(DiscreteSpecies.pMOrD[i], d[i], 1e-6 * d[i]) << i;
            EXPECT_EQ(ModelParams.pValue[i], DiscreteSpecies.pMOrD[i]) << i;
        }
    }
}

// A species without a positive D has no radius: it is switched off.
TEST_F(DlsDiscreteCommands, ASpeciesWithoutDiffusionIsSwitchedOff) {
    DiscreteSpeciesAt(6.0f, 0.0f);
    session.enter("0.01002");
    Command(536);
    EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
    EXPECT_EQ(DiscreteSpecies.pPresent[2], 0);
    EXPECT_EQ(DiscreteSpecies.pMOrD[2], 0.0f);
}

// Run of each model with species 1 set (a radius of 5 nm or a D of
// 4.3e-7 cm^2/s, loading 0.8, no baseline): the fits are
// 0.8 exp(-D q^2 tau) at every lag of every measurement.
TEST_F(DlsDiscreteCommands, RunGivesTheFieldAutocorrelationOfTheSpecies) {
    struct Case {
        int command;
        float value;
        double d;  // 1e-7 cm^2/s
    };
    const Case cases[] = {
        {536, 5.0f, StokesEinstein(5, 293.15, 0.01002)},
        {890, 4.3f, 4.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SolutionParams.fTemperature = 293.15f;
        if (c.command == 536) {
            session.enter("0.01002");
        }
        Command(c.command);
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = i == 1;
        }
        DiscreteSpecies.pSpeciesConc[1] = 0.8f;
        DiscreteSpecies.pMOrD[1] = c.value;
        Baseline.fValue = 0;
        // The loading and the baseline held as set, not fitted as the
        // records' load floats them.
        DiscreteSpecies.pConcFloated[1] = 0;
        bLinearAmplitudes = 0;
        bLinearBaseline = 0;
        CollectModelParams();
        CurrentPlots.bFitCurvesValid = 0;
        session.clearTranscript();
        Command(213);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
        double worst = 0;
        for (int k = 1; k <= nScans; ++k) {
            const DlsHeader& h = pDlsHeaders[k];
            const double q = 4 * M_PI * h.fRefractiveIndex * std::sin(h.fAngle * M_PI / 360) /
                             h.fWavelength;  // 1/m
            for (int j = 1; j <= pnPoints[k]; ++j) {
                const double tau = std::pow(10.0, ppRadius[k][j]);
                const double g1 = 0.8 * std::exp(-c.d * 1e-11 * q * q * tau);
                worst = std::max(worst, std::fabs(ppFit[k][j] - g1));
            }
        }
        EXPECT_LT(worst, 1e-5);
        std::printf("%d: fits within %.3g of 0.8 exp(-D q^2 tau)\n", c.command, worst);
    }
}

// The dialog of each model (Ctrl+P) under its title shows the model's own
// quantities and no s, filled from the model; an entry goes into the model.
// The cumulants' second cumulant sits in species 2's field and stays fitted
// although species 2 is off.
TEST_F(DlsDiscreteCommands, EachModelsDialogShowsAndTakesItsQuantities) {
    struct Label {
        int id;
        const char* text;
    };
    struct Case {
        int command;
        int resource;
        const char* title;
        std::vector<Label> shown;
        std::vector<int> hidden;
        const char* species1Value;  // what field 406 shows
        int field, box;             // the entry made and its floated box checked
        int slot;                   // where the entry lands
    };
    const Case cases[] = {
        {536,
         339,
         "Discrete Stokes Radii",
         {{401, "species 1"}, {402, "I"}, {403, "Rh (nm)"}, {422, "species 4"}, {405, ""}},
         {404, 407, 411, 414, 418, 421, 425, 428},
         "5.00000",
         413,
         410,
         2},
        {890,
         891,
         "Cumulant Analysis",
         {{402, "I tot"},
          {403, "mu1/q^2 = Dz (1e-7 cm^2/s)"},
          {410, "mu2/q^4 (1e-14 cm^4/s^2)"},
          {417, "mu3/q^6 (1e-21 cm^6/s^3)"}},
         {401, 404, 407, 408, 409, 411, 412, 414, 415, 416,
          418, 419, 421, 422, 423, 424, 425, 426, 427, 428},
         "4.30000",
         413,
         410,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bModelDlsStokesRadii = bModelDlsCumulants = 0;
        DiscreteSpeciesAt(4.3f, 2.5f);
        if (c.command == 536) {
            session.enter("0.01002");
        }
        Command(c.command);
        // Species 1 at a radius of 5 nm or a D of 4.3e-7 cm^2/s.
        DiscreteSpecies.pMOrD[1] = c.command == 536 ? 5.0f : 4.3f;
        CollectModelParams();
        session.clearTranscript();
        std::string shownValue;
        session.dialog([&](platform::Transfer& record) {
            shownValue = ParamsText(record, 406);
            ParamsText(record, c.field) = "3.5";
            ParamsState(record, c.box) = true;
        });
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
        const platform::DialogTemplate& shown = dialogs[0].dialog;
        EXPECT_EQ(shown.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, c.title);
        const auto control = [&](int id) {
            return std::ranges::find(shown.controls, id, &platform::ControlTemplate::id);
        };
        for (const Label& label : c.shown) {
            ASSERT_NE(control(label.id), shown.controls.end()) << label.id;
            EXPECT_FALSE(control(label.id)->hidden) << label.id;
            EXPECT_EQ(control(label.id)->text, label.text) << label.id;
        }
        for (int id : c.hidden) {
            EXPECT_TRUE(control(id)->hidden) << id;
        }
        EXPECT_EQ(shownValue, c.species1Value);
        EXPECT_EQ(bParamsDialogAccepted, 1);
        EXPECT_FLOAT_EQ(ModelParams.pValue[c.slot], 3.5f);
        EXPECT_EQ(ModelParams.pFloated[c.slot], 1);
        EXPECT_FLOAT_EQ(DiscreteSpecies.pMOrD[2], 3.5f);
    }
}

// From a value 20 % off, Fit finds the decay of the measurements: their
// g(2) - 1 = exp(-tau/tau_c) is g(1) = exp(-tau/(2 tau_c)), so D = 1/(2 q^2
// tau_c); the Stokes-radii model finds kT/(6 pi eta D), the cumulants that D
// itself as the mean rate with no second cumulant.
TEST_F(DlsDiscreteCommands, FitFindsTheDecayOfTheData) {
    constexpr double kDecay = 1e-4;  // s, as the fixture's measurements
    constexpr double kKelvin = 293.15;
    const DlsHeader& h = pDlsHeaders[1];
    const double q =
        4 * M_PI * h.fRefractiveIndex * std::sin(h.fAngle * M_PI / 360) / h.fWavelength;  // 1/m
    const double d = 1 / (2 * q * q * kDecay) * 1e11;  // 1e-7 cm^2/s
    struct Case {
        int command;
        double truth;  // the radius (nm) or D
        bool secondCumulant;
    };
    const Case cases[] = {
        {536, StokesEinstein(d, kKelvin, 0.01002), false},
        {890, d, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bModelDlsStokesRadii = bModelDlsCumulants = 0;
        DiscreteSpeciesAt(4.0f, 2.5f);
        SolutionParams.fTemperature = static_cast<float>(kKelvin);
        if (c.command == 536) {
            session.enter("0.01002");
        }
        Command(c.command);
        const std::string start = std::to_string(1.2 * c.truth);
        session.dialog([&](platform::Transfer& record) {
            for (int box : {401, 402, 403, 432}) {
                ParamsState(record, box) = true;
            }
            for (int other : {408, 415, 422}) {
                ParamsState(record, other) = false;
            }
            ParamsText(record, 405) = "0.7";
            ParamsText(record, 406) = start;
            ParamsText(record, 413) = "0";
            ParamsState(record, 410) = c.secondCumulant;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        session.clearTranscript();
        Command(215);
        EXPECT_FALSE(session.shownBox("ERROR")) << session.transcriptText();
        const double found = DiscreteSpecies.pMOrD[1];
        EXPECT_NEAR(found, c.truth, 1e-3 * c.truth);
        EXPECT_NEAR(DiscreteSpecies.pSpeciesConc[1], 1.0, 1e-3);
        std::printf("%d: %.6g found for %.6g (%.2g relative)", c.command, found, c.truth,
                    found / c.truth - 1);
        if (c.secondCumulant) {
            const double polydispersity = DiscreteSpecies.pMOrD[2] / (found * found);
            EXPECT_LT(std::fabs(polydispersity), 1e-3);
            std::printf(", mu2/mu1^2 %.2g", polydispersity);
        }
        std::printf("\n");
    }
}

}  // namespace
