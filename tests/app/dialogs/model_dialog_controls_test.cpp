// The controls that three Parameters dialogs carry beyond the standard
// layout, as a user meets them: the monomer-dimer by M (308) with its
// nonideal dimer (switch, log10 ks, signal per mg/ml), the c(s) with a
// discrete component from estimates (586) with its signal per mg/ml and the
// source of its signal levels, and the light-scattering distributions
// (333-335) with their integration scale. Each case: the labels shown, the
// values the dialog opens with, what the user changes, and the globals after
// OK, with the settings whose controls were lent left as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "state/association_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

// Fixture for one table-driven test. Reset puts the globals at known values, a selection helper
// sets up a model on top of them, and the test body then opens the Parameters dialog and compares
// the globals afterwards. The helpers only add settings, so each relies on Reset having run just
// before.
class ModelDialogControls : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        Reset();
    }
    // No model selected, the settings the dialogs show at known values.
    static void Reset() {
        // Clears the model selected by an earlier case; a flag left set would leave two models
        // selected when the dialog is chosen.
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        FitControl.bParamsAsM = 0;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        AssocParams = AssociationParamsRecord{};
        // Shown with four decimals as "3.3000", the text the cases expect in field 440.
        dSignalPerConc = 3.3;
        // With 1 the dialog opens with "data" (449) ticked and "fit" (448) clear; choosing "fit"
        // must turn it to 0.
        bContiNonidUseCommonGrid = 1;
        bDlsLinearDistribution = 0;
        // This and the next flag start at opposite values, so a dialog that wrote the same state
        // into both would change at least one of them.
        bLocalBaseline = 1;
        bLocalBottom = 0;
    }
    // Both flags are needed for dialog 308; the argument decides whether the nonideal switch (425)
    // opens ticked. The log10 ks is set either way, so it can be checked that an ideal dimer still
    // shows it.
    static void MonomerDimerByM(bool nonideal) {
        bModelMonomerDimer = 1;
        FitControl.bParamsAsM = 1;
        AssocParams.bNonidealDimer = nonideal ? 1 : 0;
        AssocParams.fLogKs = -3.25f;
    }
    // Goes through the window's commands instead of setting flags, so it needs the running fixture
    // and cannot be static like the other helpers.
    void FromEstimates() {
        bModelDiscreteSpecies = 1;
        Command(275);
        Command(585);
    }
    // Takes the flag of the wanted distribution by reference and sets it together with the general
    // continuous flag.
    static void Dls(std::uint8_t& model) {
        bModelContinuous = 1;
        model = 1;
    }
};

TEST_F(ModelDialogControls, EachDialogShowsAndSetsItsOwnControls) {
    struct Case {
        const char* name;
        std::function<void()> select;
        int resource;
        std::vector<std::pair<int, const char*>> shown;
        std::function<void(Transfer&)> user;  // checks what it sees, then edits
        std::function<void()> outcome;
    };
    const Case cases[] = {
        {"dimer made nonideal",
         [] { MonomerDimerByM(false); },
         308,
         {{425, "non-ideality log10(ks)"}},
         [](Transfer& r) {
             EXPECT_FALSE(ParamsState(r, 425));
             EXPECT_EQ(ParamsText(r, 428), "-3.25000");
             // The switch and the value are changed in the same visit: the new -2.5 is taken
             // because the switch is on at OK.
             ParamsState(r, 425) = true;
             ParamsText(r, 428) = "-2.5";
             ParamsText(r, 440) = "9";  // the solver's step limit, not read back
         },
         [] {
             EXPECT_EQ(AssocParams.bNonidealDimer, 1);
             EXPECT_FLOAT_EQ(AssocParams.fLogKs, -2.5f);
             EXPECT_EQ(dSignalPerConc, 3.3);
         }},
        {"nonideal dimer's signal per mg/ml",
         [] { MonomerDimerByM(true); },
         308,
         {{425, "non-ideality log10(ks)"}, {440, "signal per mg/ml"}},
         [](Transfer& r) {
             EXPECT_TRUE(ParamsState(r, 425));
             EXPECT_EQ(ParamsText(r, 440), "3.3000");
             // Field 440 is the signal only when the dialog opens with the dimer already nonideal;
             // in the case above, the "9" typed there has to leave 3.3 alone.
             ParamsText(r, 440) = "2.75";
         },
         [] {
             EXPECT_EQ(AssocParams.bNonidealDimer, 1);
             EXPECT_FLOAT_EQ(AssocParams.fLogKs, -3.25f);
             EXPECT_FLOAT_EQ(float(dSignalPerConc), 2.75f);
         }},
        {"dimer made ideal keeps its ks",
         [] { MonomerDimerByM(true); },
         308,
         {{425, "non-ideality log10(ks)"}},
         [](Transfer& r) {
             ParamsState(r, 425) = false;
             // Typed with the switch off, so it must be dropped: the outcome expects -3.25 and not
             // -1.
             ParamsText(r, 428) = "-1";
         },
         [] {
             EXPECT_EQ(AssocParams.bNonidealDimer, 0);
             EXPECT_FLOAT_EQ(AssocParams.fLogKs, -3.25f);
         }},
        {"levels from the fit",
         [this] { FromEstimates(); },
         586,
         {{440, "signal per mg/ml"}, {449, "data"}, {448, "fit"}},
         [](Transfer& r) {
             EXPECT_EQ(ParamsText(r, 440), "3.3000");
             EXPECT_TRUE(ParamsState(r, 449));
             EXPECT_FALSE(ParamsState(r, 448));
             // The callback edits the record directly, so both halves of the choice are set by
             // hand.
             ParamsState(r, 449) = false;
             ParamsState(r, 448) = true;
             ParamsText(r, 440) = "1.5";
         },
         [] {
             EXPECT_EQ(bContiNonidUseCommonGrid, 0);
             EXPECT_FLOAT_EQ(float(dSignalPerConc), 1.5f);
         }},
        {"I(Rh) integrated per nm",
         [] { Dls(bModelDlsRh); },
         333,
         {{447, "integrate linear scale"}, {448, "or integrate log scale"}},
         [](Transfer& r) {
             EXPECT_FALSE(ParamsState(r, 447));
             EXPECT_TRUE(ParamsState(r, 448));
             ParamsState(r, 447) = true;
             ParamsState(r, 448) = false;
         },
         [] { EXPECT_EQ(bDlsLinearDistribution, 1); }},
        {"I(D) integrated per decade",
         [] {
             Dls(bModelDlsD);
             // Reset leaves 0, which is also the expected result here; starting from 1 makes the
             // change visible.
             bDlsLinearDistribution = 1;
         },
         334,
         {{447, "integrate linear scale"}, {448, "or integrate log scale"}},
         [](Transfer& r) {
             EXPECT_TRUE(ParamsState(r, 447));
             ParamsState(r, 447) = false;
             ParamsState(r, 448) = true;
         },
         [] { EXPECT_EQ(bDlsLinearDistribution, 0); }},
        {"I(Rh,t) integrated per nm",
         [] { Dls(bModelDlsRhTime); },
         335,
         {{447, "integrate linear scale"}, {448, "or integrate log scale"}},
         [](Transfer& r) {
             ParamsState(r, 447) = true;
             ParamsState(r, 448) = false;
         },
         [] { EXPECT_EQ(bDlsLinearDistribution, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the globals are put back before each case here.
        Reset();
        c.select();
        // Taken after the selection, since the commands it runs may themselves change the species;
        // only what the dialog does is compared below.
        const float s4 = DiscreteSpecies.pS[4];
        const std::int32_t s4Floated = DiscreteSpecies.pSFloated[4];
        session.clearTranscript();
        // The answer is queued before the command, because the dialog opens and closes inside
        // Command(212).
        session.dialog(c.user);
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        // Stops the test here, as the lines below index the first dialog.
        ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        for (const auto& [id, label] : c.shown) {
            const platform::ControlTemplate& control = Control(dialogs[0].dialog, id);
            EXPECT_FALSE(control.hidden) << id;
            EXPECT_FALSE(control.disabled) << id;
            EXPECT_EQ(control.text, label) << id;
        }
        EXPECT_EQ(bParamsDialogAccepted, 1);
        c.outcome();
        // The lent controls' own settings stay.
        EXPECT_EQ(bLocalBaseline, 1);
        EXPECT_EQ(bLocalBottom, 0);
        // Compared exactly: the value must be untouched, not rounded through a text field.
        EXPECT_EQ(DiscreteSpecies.pS[4], s4);
        EXPECT_EQ(DiscreteSpecies.pSFloated[4], s4Floated);
    }
}

}  // namespace
