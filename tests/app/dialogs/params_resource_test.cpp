// The dialog each model gets from the Parameters command: its resource and
// title by the first matching row of the model tests, for every model the
// command knows, those without a dialog yet included.
#include "app/dialogs/params_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "state/buffer_sed_params.h"
#include "state/preference_settings.h"

namespace {

// Keeps BufferSedParams.bBufferMismatchOn as it was before the test: the member initializer reads
// it when the fixture object is built, the table overwrites it row by row, and TearDown writes it
// back, so a later test in the same process doesn't inherit the last row's value.
class ParamsResourceTable : public ModelWindowFixture {
  protected:
    // GoogleTest calls this even when an expectation failed. The base version has to be called by
    // name, since an override replaces it and its own clean-up would otherwise be skipped.
    void TearDown() override {
        BufferSedParams.bBufferMismatchOn = bufferMismatch_;
        ModelWindowFixture::TearDown();
    }

  private:
    // Read at construction, before SetUp and the test body run; reading it any later could save a
    // value the table has already written.
    std::uint8_t bufferMismatch_ = BufferSedParams.bBufferMismatchOn;
};

// Shared by six rows with four different resources (306, 400, 573, 574), so the title alone
// doesn't identify a dialog and each row checks both.
constexpr const char* kDiscrete = "noninteracting species model";
constexpr const char* kZone = "analytical zone centrifugation for non-interacting species";
constexpr const char* kOneDiscrete =
    "Sedimentation Coefficient Distribution c(s) with 1 discrete component";

TEST_F(ParamsResourceTable, FlagsGiveResourceAndTitle) {
    // One row: the complete global state to set up and the choice expected from it. A flag that
    // isn't listed is 0 while the row runs.
    struct Case {
        // Addresses of the global flags, written through in the loop. Their order within a row has
        // no effect, because all of them are set before the choice is made.
        std::vector<std::uint8_t*> flags;
        // Goes to FitControl.bParamsAsM and can change the resource under the same title:
        // bModelMonomerDimer gives 308 when true and 307 when false.
        bool asM;
        // Matters for bModelDiscreteSpecies alone: with asM false, true gives 573 and false gives
        // 400. The rows that add bModelZone expect 316, 317 or 322 although it is on, so those
        // matches come before the mismatch one.
        bool bufferMismatch;
        int resource;
        // Compared character by character, so the blank that ends the title of 327 is part of the
        // expectation.
        const char* title;
    };
    std::uint8_t* const cont = &bModelContinuous;
    std::uint8_t* const inS = &bModelContinuousInS;
    // Rows with several flags pin which match wins. With cont, bModelLsGStar and inS the result is
    // 319; adding bModelZoneLsgStar gives 327 and adding bModelElectroLsgV gives 323, though the
    // general flags are still set. The last row sets none and expects 0 with an empty title.
    const Case cases[] = {
        {{&bModelSedEq[0]}, true, false, 306, kDiscrete},
        {{&bModelSedEq[0]}, false, false, 400, kDiscrete},
        {{&bModelDiscreteSpecies, &bModelZone}, true, true, 316, kZone},
        {{&bModelDiscreteSpecies}, true, true, 574, kDiscrete},
        {{&bModelDiscreteSpecies, &bModelElectrophoresis}, true, false, 306, kDiscrete},
        {{&bModelDiscreteSpecies, &bModelElectrophoresis, &bModelZone},
         false,
         true,
         322,
         "constant force in linear geometry (electrophoresis model) with v (um/sec)"},
        {{&bModelDiscreteSpecies, &bModelZone}, false, true, 317, kZone},
        {{&bModelDiscreteSpecies, &bModelDlsStokesRadii},
         false,
         false,
         339,
         "Discrete Stokes Radii"},
        {{&bModelDiscreteSpecies, &bModelDlsCumulants}, false, false, 891, "Cumulant Analysis"},
        {{&bModelDiscreteSpecies}, false, true, 573, kDiscrete},
        {{&bModelDiscreteSpecies}, false, false, 400, kDiscrete},
        {{&bModelMonomerDimer}, true, false, 308, "rapid monomer-dimer self-association"},
        {{&bModelMonomerDimer}, false, false, 307, "rapid monomer-dimer self-association"},
        {{&bModelSelfAssoc148},
         true,
         false,
         330,
         "Fit and Simulation Parameters for 1-4-8 rapid self-association"},
        {{&bModelSelfAssoc124},
         true,
         false,
         331,
         "Fit and Simulation Parameters for 1-2-4 rapid self-association"},
        {{&bModelNonidealSingle}, true, false, 325, "Non-Ideal Sedimentation"},
        {{&bModelNonidealMultiple},
         true,
         false,
         892,
         "Non-Ideal Sedimentation of Multiple Species s=s0(1-ks*c), D0=D(1+kd*c) [no "
         "backdiffusion]"},
        {{&bModelMonomerTrimer}, true, false, 310, "rapid monomer-trimer self-association"},
        {{&bModelMonomerTrimer}, false, false, 309, "rapid monomer-trimer self-association"},
        {{cont, &bModelContiV, inS},
         true,
         false,
         328,
         "Continuous c(v) for linear geometry (Electrophoretic Mobility Distribution)"},
        {{cont, &bModelCsFf0Discrete, &bModelCsFf0},
         true,
         false,
         599,
         "Continuous c(s) with 1 discrete species"},
        {{cont, &bModelCsFf0}, true, false, 596, "Continuous c(s,ff0)"},
        {{cont, &bModelBimodal}, true, false, 340, "Continuous c(s) with Bimodal Frictional Ratio"},
        {{cont, &bModelBimodalPlusDiscrete},
         true,
         false,
         871,
         "Continuous c(s) with Bimodal Frictional Ratio and 1 Extra Discrete Species"},
        {{cont, &bModelHybrid, inS},
         true,
         false,
         951,
         "Hybrid c(s)/ls-g*(s) with/without 1 extra discrete species"},
        {{cont, &bModelFixFf0FloatVbar},
         true,
         false,
         604,
         "Continuous c(s) with fix f/f0 and floating vbar"},
        {{cont, &bModelFMScaling},
         true,
         false,
         888,
         "c(M) for ideal sedimentation with general scaling law s=Ks*M^bs"},
        {{cont, &bModelScalingLaw},
         true,
         false,
         873,
         "c(s) for ideal sedimentation with general scaling law s=Ks*M^bs"},
        {{cont, &bModelWormlike}, true, false, 605, "Continuous c(s) for worm-like chains"},
        {{cont, &bModelConformational},
         true,
         false,
         329,
         "Continuous c(s) with Conformational Change"},
        {{cont, &bModelContiSPlusDiscrete, inS}, true, false, 337, kOneDiscrete},
        {{cont, &bDiscreteComponentByMass, inS}, true, false, 338, kOneDiscrete},
        {{cont, &bModelContiSMsTable, inS}, true, false, 588, kOneDiscrete},
        {{cont, &bModelContiSDiscreteFromEst, inS}, true, false, 586, kOneDiscrete},
        {{cont, &bModelContiSInvariantD, inS},
         true,
         false,
         336,
         "Continuous s Distribution c(s) with Prior D"},
        {{cont, &bModelLinearRods}, true, false, 332, "Continuous c(s) for linear rods"},
        {{cont, &bLsgAreaExtrapolation, inS, &bModelLsGStar},
         true,
         false,
         324,
         "direct boundary van Holde-Weischet"},
        {{cont, &bModelLsgStarPlusDiscrete, &bModelLsGStar},
         true,
         false,
         538,
         "least-squares g*(s) with 1 discrete component"},
        {{cont, &bModelLsGStar, &bModelElectroLsgV, inS},
         true,
         false,
         323,
         "least-squares g*(s) for linear force (electrophoresis)"},
        {{cont, &bModelLsGStar, &bModelZoneLsgStar, inS},
         true,
         false,
         327,
         "least-squares g*(s) for analytical zone centrifugation "},
        {{cont, &bModelLsGStar, inS}, true, false, 319, "least-squares g*(s)"},
        {{cont, inS, &bModelZoneContiS},
         true,
         false,
         326,
         "Analytical Zone Centrifugation Sedimentation Coefficient Distribution c(s)"},
        {{cont, inS}, true, false, 320, "Continuous Sedimentation Coefficient Distribution c(s)"},
        {{cont, &bModelCMInvariantD},
         true,
         false,
         321,
         "Continuous Buoyant Mass Distribution c(Mb) with Prior D"},
        {{cont, &bModelDlsD},
         true,
         false,
         334,
         "Continuous Diffusion Coefficient Distribution (for DLS)"},
        {{cont, &bModelDlsRh},
         true,
         false,
         333,
         "Continuous Hydrodynamic Radius Distribution (for DLS)"},
        {{cont, &bModelDlsRhTime}, true, false, 335, "Time Course Rh-Distribution(t) (for DLS)"},
        {{cont}, true, false, 311, "Continuous Molar Mass Distribution"},
        {{&bModelHeteroAB}, true, false, 318, "A + B <--> AB"},
        {{&bModelSedEq[1]}, true, false, 318, "A + B <--> AB"},
        {{}, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        // Adds the expected resource to each failure message of the row. 306, 318 and 400 occur in
        // two rows each, so for those the title or the flags must tell which row failed.
        SCOPED_TRACE(c.resource);
        // Clears what the previous row set; without it the last row would still see
        // bModelSedEq[1]. A new flag used in the table must also be in AllModelFlags(), or it
        // stays 1 for the rows that follow.
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        for (std::uint8_t* flag : c.flags) {
            *flag = 1;
        }
        FitControl.bParamsAsM = c.asM;
        BufferSedParams.bBufferMismatchOn = c.bufferMismatch;
        // Takes no arguments and so works from the globals, which is why the flags and both
        // settings are written first.
        const ParamsResourceChoice choice = ParamsResourceForModel();
        EXPECT_EQ(choice.resource, c.resource);
        EXPECT_EQ(std::string(choice.title), c.title);
        // A dialog the command shows carries the resource and title.
        if (const auto dialog = ParamsDialogForModel()) {
            // Reached only for a model that has a dialog; the other rows end with the two checks
            // on the choice.
            EXPECT_EQ(dialog->id, c.resource);
            EXPECT_EQ(dialog->title, c.title);
        }
    }
}

}  // namespace
