// The discrete-species models of the other cells as a user chooses them from
// the Model menu beyond what every model command shares: the external loading
// cell (281) asking for its oil each time, a cell chosen again, the species
// coming from the Stokes-radii model, and the electrophoresis dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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

  private:
    float oil_ = fOilVolume;
    float length_ = fElectrophoresisLength;
};

struct GeometryCommand {
    int id;
    bool asksOil;
};
const GeometryCommand kGeometryCommands[] = {{280, false}, {281, true}, {282, false}, {291, false}};
constexpr const char* kModelElectrophoresisTitle =
    "constant force in linear geometry (electrophoresis model) with v (um/sec)";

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
    EXPECT_EQ(dialogs[0].caption, kModelElectrophoresisTitle);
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
