// The automatic range of a distribution while scans keep coming: the share
// of the distribution in its last grid interval against its limits, on a
// distribution whose integrals are known by hand.
#include <gtest/gtest.h>

#include "distributions/distribution_grid.h"
#include "fitting/model_params_transfer.h"
#include "post_fixture.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"

namespace distribution_test {
namespace {

class RangeAdjustTest : public PostTest {};

// On the grid 1..11 with c = 1 up to 9, a at 10 and 0 at 11, the
// distribution from point 2 holds 7.5 + a and the last interval a / 2.
TEST_F(RangeAdjustTest, TheLastIntervalsShareMovesTheUpperLimit) {
    struct Case {
        const char* name;
        float a;  // value at grid point 10
        float factor;
        bool grew;
    };
    const Case cases[] = {
        {"0.05 % in the tail: narrowed", 0.0075f, 0.9f, false},
        {"2 % in the tail: kept", 0.3125f, 1.0f, false},
        {"5 % in the tail: widened by half", 0.8333333f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 1, 1, 1, 1, 1, 1, 1, 1, c.a, 0});
        fContiMax = 11.0f;
        EXPECT_EQ(AutoAdjustDistributionRange(), c.grew);
        EXPECT_FLOAT_EQ(fContiMax, 11.0f * c.factor);
        if (c.factor != 1.0f) {
            // A moved limit stays through what brings the parameter vector
            // up to date later.
            CollectModelParams();
            EXPECT_FLOAT_EQ(ModelParams.pValue[5], fContiMax);
            EXPECT_FLOAT_EQ(fContiMax, 11.0f * c.factor);
        }
    }
}

// Without a distribution nothing changes.
TEST_F(RangeAdjustTest, NoDistributionLeavesTheLimit) {
    Lay({1, 2, 3}, {0, 0, 0});
    fContiMax = 3.0f;
    EXPECT_FALSE(AutoAdjustDistributionRange());
    EXPECT_FLOAT_EQ(fContiMax, 3.0f);
}

}  // namespace
}  // namespace distribution_test
