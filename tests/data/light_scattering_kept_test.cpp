// The record of the settings a light-scattering load changed: what comes
// back for the data loaded next, in which order, and what a failed load of
// them puts back again. Its own settings stand in for the program's.
#include "state/light_scattering_kept.h"

#include <gtest/gtest.h>

namespace {

struct Settings {
    int alone = 1;
    float pair[2] = {10, 20};
    int flag = 0;
};

// Two loads of records in a row, then data of another kind: the settings
// come back as before the first load; a setting written by both the first
// keeping and a later group ends as it was before either.
TEST(SettingsBeforeLightScattering, GiveBackWhatWasBeforeTheFirstLoad) {
    Settings s;
    SettingsBeforeLightScatteringRecord record;
    for (int load = 1; load <= 2; ++load) {
        record.keep(s.alone);
        s.alone = 100 + load;
        record.keep(s.pair[0]);
        s.pair[0] = -1;
        record.noteLeft();
        // Later in the same load, one choice of two settings, one of them
        // already written above.
        record.keep(s.flag, s.pair);
        s.flag = 1;
        s.pair[1] = -2;
        record.noteLeft();
    }
    EXPECT_TRUE(record.held());
    EXPECT_TRUE(record.covers(&s.pair[1], sizeof(float)));
    record.giveBack();
    EXPECT_EQ(s.alone, 1);
    EXPECT_EQ(s.pair[0], 10.0f);
    EXPECT_EQ(s.pair[1], 20.0f);
    EXPECT_EQ(s.flag, 0);
    EXPECT_FALSE(record.held());
}

// A setting the user changed while the records were loaded stays as the
// user left it, and so does every setting of its group; the others come
// back. A load that then fails puts back what the records had.
TEST(SettingsBeforeLightScattering, KeepWhatTheUserChangedAndUndoOnFailure) {
    Settings s;
    SettingsBeforeLightScatteringRecord record;
    record.keep(s.alone);
    s.alone = 5;
    record.keep(s.flag, s.pair);
    s.flag = 1;
    s.pair[0] = 0.5f;
    record.noteLeft();
    s.pair[1] = 7;  // the user's change

    const SettingsBeforeLightScatteringRecord replaced = record.giveBack();
    EXPECT_EQ(s.alone, 1);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(s.pair[0], 0.5f);
    EXPECT_EQ(s.pair[1], 7.0f);
    EXPECT_TRUE(replaced.covers(&s.alone, sizeof(int)));
    EXPECT_FALSE(replaced.covers(&s.flag, sizeof(int)));

    replaced.putBack();
    EXPECT_EQ(s.alone, 5);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(s.pair[1], 7.0f);
}

}  // namespace
