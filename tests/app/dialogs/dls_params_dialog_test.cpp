// The Parameters dialogs of the light-scattering distributions: I(Rh) (333)
// and I(D) (334) with their titles and range labels, no sedimentation
// fields, and the grid spacing shown and set (even in 1/tau or in
// log(1/tau)) while the meniscus choice the layout lends a button from stays.
#include <gtest/gtest.h>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "distributions/distribution_grid.h"
#include "fitting/model_params_transfer.h"
#include "state/model_params.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

class DlsParamsDialogs : public ModelWindowFixture {
  protected:
    const platform::ControlTemplate* Control(const Event& dialog, int id) const {
        for (const platform::ControlTemplate& c : dialog.dialog.controls) {
            if (c.id == id) {
                return &c;
            }
        }
        return nullptr;
    }
};

TEST_F(DlsParamsDialogs, EachDistributionShowsItsRangeAndGridSpacing) {
    struct Case {
        std::uint8_t* model;
        int resource;
        const char* title;
        const char* minLabel;
    } cases[] = {
        {&bModelDlsRh, 333, "Continuous Hydrodynamic Radius Distribution (for DLS)", "Rh (nm) min"},
        {&bModelDlsD, 334, "Continuous Diffusion Coefficient Distribution (for DLS)",
         "D (1e-7 cm^2/s) min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        bModelDlsRh = bModelDlsD = bModelDiscreteSpecies = 0;
        bModelContinuous = 1;
        *c.model = 1;
        bDlsLogRhGrid = bDlsLogDGrid = 1;
        bDlsLinearDGrid = 0;
        bLocalMeniscus = 1;
        // The viscosity of the solvent the radii are computed in: water's.
        ModelParams.pValue[12] = 0.01002f;
        session.clearTranscript();
        // Shown with the log spacing; the user picks the spacing in 1/tau.
        session.dialog([](Transfer& record) {
            EXPECT_TRUE(ParamsState(record, 451));
            EXPECT_FALSE(ParamsState(record, 450));
            ParamsState(record, 450) = true;
            ParamsState(record, 451) = false;
        });
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, c.title);
        EXPECT_EQ(Control(dialogs[0], 406)->text, c.minLabel);
        for (int hidden : {419, 416, 427, 420, 421}) {
            EXPECT_TRUE(Control(dialogs[0], hidden)->hidden) << hidden;
        }
        for (int shown : {450, 451}) {
            EXPECT_FALSE(Control(dialogs[0], shown)->hidden) << shown;
        }
        EXPECT_EQ(bDlsLinearDGrid, 1);
        EXPECT_EQ(bDlsLogDGrid, 0);
        EXPECT_EQ(bDlsLogRhGrid, 0);
        EXPECT_EQ(bLocalMeniscus, 1);

        // And back to the log spacing.
        session.dialog([](Transfer& record) {
            EXPECT_TRUE(ParamsState(record, 450));
            ParamsState(record, 450) = false;
            ParamsState(record, 451) = true;
        });
        Command(212);
        EXPECT_EQ(bDlsLinearDGrid, 0);
        EXPECT_EQ(bDlsLogDGrid, 1);
        EXPECT_EQ(bDlsLogRhGrid, 1);
        EXPECT_EQ(bLocalMeniscus, 1);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

}  // namespace
