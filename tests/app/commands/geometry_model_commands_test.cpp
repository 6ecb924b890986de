// The discrete-species models of the other cells as a user chooses them from
// the Model menu: the linear cell (280), the external loading cell (281,
// asking for its oil) and the third geometry (282, no menu item), coming from
// a discrete and from a continuous model, with sedimentation-velocity and
// light-scattering data.
#include <gtest/gtest.h>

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
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

class GeometryModelCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        bDlsData = 0;
        fOilVolume = oil_;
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
};

struct GeometryCommand {
    int id;
    std::uint8_t* flag;
    bool refusesDls;
    bool asksOil;
};
const GeometryCommand kGeometryCommands[] = {
    {280, &bModelLinearGeometry, true, false},
    {281, &bModelExternalLoading, true, true},
    {282, &bModelGeometry282, false, false},
};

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
                bDlsData = dls ? 1 : 0;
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
                EXPECT_TRUE(Boxes().empty()) << session.transcriptText();
                EXPECT_EQ(*g.flag, 1);
                EXPECT_EQ(bModelDiscreteSpecies, 1);
                EXPECT_EQ(bModelContinuous, 0);
                EXPECT_EQ(bModelContinuousInS, 0);
                EXPECT_EQ(bAutoFEAlgorithm, 0);
                EXPECT_EQ(bMovingHat, 0);
                EXPECT_EQ(bClaverie, 1);
                EXPECT_TRUE(menu().isChecked(g.id));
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
                // The species dialog of the discrete model, by D or by M.
                const std::optional<platform::DialogTemplate> dialog = ParamsDialogForModel();
                ASSERT_TRUE(dialog.has_value());
                EXPECT_EQ(dialog->id, FitControl.bParamsAsM ? 306 : 400);
                EXPECT_EQ(dialog->title, "noninteracting species model");
            }
        }
    }
}

TEST_F(GeometryModelCommands, TheCellItemsAreEnabledAndTheThirdGeometryHasNone) {
    EXPECT_TRUE(menu().isEnabled(280));
    EXPECT_TRUE(menu().isEnabled(281));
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
