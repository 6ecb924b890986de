// The discrete-species models of the other cells as a user chooses them from
// the Model menu: the linear cell (280), the external loading cell (281,
// asking for its oil) and the third geometry (282, no menu item), coming from
// a discrete and from a continuous model, with sedimentation-velocity and
// light-scattering data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "lamm/geometry_fe_integrals.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

class GeometryModelCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        bDlsData = 0;
        fOilVolume = oil_;
        fElectrophoresisLength = length_;
        ModelWindowFixture::TearDown();
    }

    // Every species on with a loading, every parameter floated.
    static void LoadAndFloatEverything() {
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = 1;
            DiscreteSpecies.pSpeciesConc[i] = 0.5f;
        }
        for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
            ModelParams.pValue[slot] = 0.5f;
            ModelParams.pFloated[slot] = 1;
        }
    }

    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

  private:
    float oil_ = fOilVolume;
    float length_ = fElectrophoresisLength;
};

struct GeometryCommand {
    int id;
    std::uint8_t* flag;
    bool refusesDls;
    bool asksOil;
    bool byD;  // switches the species to D and s
};
const GeometryCommand kGeometryCommands[] = {
    {280, &bModelLinearGeometry, true, false, false},
    {281, &bModelExternalLoading, true, true, false},
    {282, &bModelGeometry282, false, false, false},
    {291, &bModelElectrophoresis, true, false, true},
};
constexpr const char* kDiscreteTitle = "noninteracting species model";
constexpr const char* kElectrophoresisTitle =
    "constant force in linear geometry (electrophoresis model) with v (um/sec)";

struct StartModel {
    const char* name;
    int item;
    std::function<void()> select;
};
const StartModel kStartModels[] = {
    {"discrete species", 198, [] { bModelDiscreteSpecies = 1; }},
    {"c(s)", 275,
     [] {
         bModelContinuous = 1;
         bModelContinuousInS = 1;
     }},
};

TEST_F(GeometryModelCommands, EachCellIsChosenOnTheFixedGridWithNothingFloatedOrLoaded) {
    for (const GeometryCommand& g : kGeometryCommands) {
        for (const StartModel& from : kStartModels) {
            for (const bool dls : {false, true}) {
                SCOPED_TRACE(std::to_string(g.id) + " from " + from.name +
                             (dls ? " with DLS data" : ""));
                bModelDiscreteSpecies = bModelContinuous = bModelContinuousInS = 0;
                bModelLinearGeometry = bModelExternalLoading = bModelGeometry282 = 0;
                bModelElectrophoresis = 0;
                bDlsData = dls ? 1 : 0;
                FitControl.bParamsAsM = 1;
                Meniscus.fValue = 5.9f;
                Bottom.fValue = 7.2f;
                fElectrophoresisLength = 0.4f;
                from.select();
                menu().checkItem(198, false);
                menu().checkItem(275, false);
                menu().checkItem(from.item, true);
                bAutoFEAlgorithm = bMovingHat = 1;
                bClaverie = 0;
                LoadAndFloatEverything();
                const ModelParamsRecord before = ModelParams;
                session.clearTranscript();
                if (g.asksOil && !(dls && g.refusesDls)) {
                    session.enter("0.005");
                }
                Command(g.id);
                EXPECT_EQ(session.pendingAnswers(), 0u);
                if (dls && g.refusesDls) {
                    const auto boxes = Boxes();
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_EQ(boxes[0].text, "this model is not implemented for DLS data");
                    EXPECT_EQ(boxes[0].caption, "ERROR");
                    EXPECT_EQ(*g.flag, 0);
                    EXPECT_TRUE(menu().isChecked(from.item));
                    EXPECT_EQ(bAutoFEAlgorithm, 1);
                    EXPECT_EQ(std::memcmp(&before, &ModelParams, sizeof before), 0);
                    continue;
                }
                // Without scans the switch to D and s says which temperature
                // it assumes.
                for (const Event& box : Boxes()) {
                    EXPECT_TRUE(g.byD && box.text == "assuming t = 20 'C")
                        << session.transcriptText();
                }
                EXPECT_EQ(*g.flag, 1);
                EXPECT_EQ(bModelDiscreteSpecies, 1);
                EXPECT_EQ(bModelContinuous, 0);
                EXPECT_EQ(bAutoFEAlgorithm, 0);
                EXPECT_EQ(bMovingHat, 0);
                EXPECT_EQ(bClaverie, 1);
                // The third geometry has no menu item.
                EXPECT_EQ(menu().isChecked(g.id), g.id != 282);
                EXPECT_FALSE(menu().isChecked(from.item));
                for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
                    EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
                }
                for (int slot = 9; slot <= 12; ++slot) {
                    EXPECT_EQ(ModelParams.pValue[slot], 0.0f) << slot;
                }
                if (g.asksOil) {
                    EXPECT_FLOAT_EQ(fOilVolume, 0.005f);
                }
                // The species dialog of the model; electrophoresis by D and v
                // in a column that ends its length after the meniscus.
                EXPECT_EQ(FitControl.bParamsAsM, g.byD ? 0 : 1);
                const std::optional<platform::DialogTemplate> dialog = ParamsDialogForModel();
                ASSERT_TRUE(dialog.has_value());
                EXPECT_EQ(dialog->id, g.byD ? 322 : 306);
                EXPECT_EQ(dialog->title, g.byD ? kElectrophoresisTitle : kDiscreteTitle);
                EXPECT_FLOAT_EQ(Bottom.fValue, g.byD ? 6.3f : 7.2f);
                if (g.byD) {
                    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.3f);
                }
            }
        }
    }
}

TEST_F(GeometryModelCommands, TheCellItemsAreEnabledAndTheThirdGeometryHasNone) {
    EXPECT_TRUE(menu().isEnabled(280));
    EXPECT_TRUE(menu().isEnabled(281));
    EXPECT_TRUE(menu().isEnabled(291));
    EXPECT_FALSE(menu().contains(282));
}

TEST_F(GeometryModelCommands, ChosenAgainAVolumeOfOilIsAskedEachTimeAndCancelMeansNone) {
    fOilVolume = 0.01f;
    session.enter("0.007");
    Command(281);
    ASSERT_EQ(bModelExternalLoading, 1);
    EXPECT_FLOAT_EQ(fOilVolume, 0.007f);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "enter volume of oil used in run [ml]");
    EXPECT_EQ(prompts[0].caption, "EXTERNAL LOADING GEOMETRY");

    // Chosen again only the oil is asked: the loadings entered stay.
    ModelParams.pValue[9] = 0.8f;
    ModelParams.pFloated[9] = 1;
    session.cancel();
    Command(281);
    EXPECT_EQ(fOilVolume, 0.0f);
    EXPECT_EQ(bModelExternalLoading, 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 0.8f);
    EXPECT_EQ(ModelParams.pFloated[9], 1);
    EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 2u);
}

TEST_F(GeometryModelCommands, LinearCellChosenAgainChangesNothing) {
    Command(280);
    ModelParams.pValue[9] = 0.8f;
    ModelParams.pFloated[5] = 1;
    menu().checkItem(280, false);
    const ModelParamsRecord before = ModelParams;
    Command(280);
    EXPECT_EQ(std::memcmp(&before, &ModelParams, sizeof before), 0);
    EXPECT_FALSE(menu().isChecked(280)) << "not even the check mark";
}

TEST_F(GeometryModelCommands, ComingFromStokesRadiiTheSpeciesGetTheirDiffusionCoefficients) {
    for (const GeometryCommand& g : kGeometryCommands) {
        SCOPED_TRACE(g.id);
        bModelLinearGeometry = bModelExternalLoading = bModelGeometry282 = 0;
        bModelElectrophoresis = 0;
        FitControl.bParamsAsM = 0;
        bModelDiscreteSpecies = bModelDlsStokesRadii = 1;
        SolutionParams.fTemperature = 293.15f;
        SolutionParams.fRelViscosity = 1.0f;
        DiscreteSpecies.pMOrD[1] = 2.0f;  // nm
        if (g.asksOil) {
            session.enter("0.01");
        }
        Command(g.id);
        EXPECT_EQ(bModelDlsStokesRadii, 0);
        // Stokes-Einstein in water at 20 C: kT / (6 pi eta R), in 1e-7 cm^2/s.
        const double d = 1.380649e-23 * 293.15 / (6 * M_PI * 1.002e-3 * 2e-9) * 1e4 / 1e-7;
        EXPECT_NEAR(DiscreteSpecies.pMOrD[1], d, 0.005 * d);
    }
}

TEST_F(GeometryModelCommands, ANegativeVolumeOfOilIsAskedAgain) {
    session.enter("-0.01").enter("0.002");
    Command(281);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FLOAT_EQ(fOilVolume, 0.002f);
}

}  // namespace

namespace {

using platform::Transfer;

// The electrophoresis dialog shows the column length where the bottom stands
// and the drift velocity where s stands; the bottom follows the meniscus.
TEST_F(GeometryModelCommands, TheElectrophoresisDialogSetsTheColumnLength) {
    FitControl.bParamsAsM = 0;
    Meniscus.fValue = 6.0f;
    fElectrophoresisLength = 0.4f;
    Command(291);
    ASSERT_EQ(bModelElectrophoresis, 1);
    session.clearTranscript();
    session.dialog([](Transfer& record) {
        EXPECT_EQ(ParamsText(record, 437), "0.4000");
        ParamsText(record, 437) = "0.35";
        ParamsText(record, 435) = "5.95";
        ParamsState(record, 431) = false;
        ParamsState(record, 455) = false;
    });
    Command(212);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.id, 322);
    EXPECT_EQ(dialogs[0].caption, kElectrophoresisTitle);
    for (const platform::ControlTemplate& c : dialogs[0].dialog.controls) {
        if (c.id == 404 || c.id == 436) {
            EXPECT_EQ(c.text, c.id == 404 ? "v" : "column length (cm)");
        }
    }
    EXPECT_FLOAT_EQ(fElectrophoresisLength, 0.35f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 6.3f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.3f);
}

}  // namespace
