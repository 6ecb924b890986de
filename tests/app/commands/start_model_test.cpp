// The model the Model menu shows checked at the first start is the model the
// program works with: Parameters opens its dialog, and Generate's scans hold
// its boundary, not only noise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using platform::headless::Event;

class FirstStart : public StartedProgramFixture {};

TEST_F(FirstStart, TheCheckedModelIsTheSelectedOne) {
    EXPECT_TRUE(menu().isChecked(198));
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    // Parameters opens the discrete species' dialog.
    session.dialog([](platform::Transfer&) {}, platform::IdCancel);
    Run(212);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "noninteracting species model");
}

TEST_F(FirstStart, GenerateSingleMakesTheStartSpeciesBoundary) {
    const std::string folder = session.programFolder() + "/";
    session.answer(platform::IdNo, "Fit with M and s")
        .enter("0.005")
        .enterShown()
        .answer(platform::IdNo, "acceleration phase")
        .enterShown()
        .enter("10")
        .enter("0")
        .dialog([](platform::Transfer&) {})
        .choose({folder + "0000x.RA0"});
    SeedGaussianDeviate(20261213);
    Run(214);
    ASSERT_EQ(nScans, 10);
    // Without noise the last scan is a boundary: no signal at the meniscus,
    // the loading concentration of the start species on the plateau.
    const int last = nScans;
    EXPECT_NEAR(ppData[last][1], 0, 0.01);
    float plateau = 0;
    for (int k = 1; k <= pnPoints[last]; ++k) {
        plateau = std::max(plateau, ppData[last][k]);
    }
    EXPECT_GT(plateau, 0.1f);
}

}  // namespace
