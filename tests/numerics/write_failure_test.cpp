// The box that says a failed write, and the batch code in its place.
#include "numerics/write_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "state/serial_fit.h"
#include "support/write_faults.h"

namespace {

using platform::headless::Event;

class WriteFailure : public ::testing::Test {
  protected:
    platform::headless::Session session;
    std::string folder = session.programFolder();
    void TearDown() override {
        bBatchMode = 0;
        iFitErrorCode = 0;
    }
};

TEST_F(WriteFailure, SaysTheFileAndTheReasonOrTheCallersTextWithTheReasonBelow) {
    const platform::WriteResult full{false, "No space left on device"};
    SayWriteFailed("/data/a.ra1", full);
    SayWriteFailed("\n\aAttention: could not open /data/b.ra1\n", "ATTENTION", full);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "could not write /data/a.ra1: No space left on device");
    EXPECT_EQ(boxes[1].caption, "ATTENTION");
    EXPECT_EQ(boxes[1].text, "\n\aAttention: could not open /data/b.ra1\nNo space left on device");
}

TEST_F(WriteFailure, InBatchModeTheCodeIsRecordedInsteadOfABox) {
    bBatchMode = 1;
    SayWriteFailed("/data/a.ra1", {false, "Permission denied"});
    EXPECT_EQ(iFitErrorCode, kWriteFailedErrorCode);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

// The texts of the failed writes in batch mode go to the innermost
// UnwrittenFiles of the thread, those said in a box to none, and none after
// it ended.
TEST_F(WriteFailure, InBatchModeTheInnermostUnwrittenFilesTakesTheTexts) {
    const platform::WriteResult denied{false, "Permission denied"};
    UnwrittenFiles outer;
    SayWriteFailed("/data/said.ra1", denied);
    bBatchMode = 1;
    {
        UnwrittenFiles inner;
        SayWriteFailed("/data/a.ra1", denied);
        std::thread([&] { SayWriteFailed("/data/other-thread.ra1", denied); }).join();
        EXPECT_EQ(inner.Texts(),
                  std::vector<std::string>{"could not write /data/a.ra1: Permission denied"});
    }
    SayWriteFailed("/data/b.ra1", denied);
    EXPECT_EQ(outer.Texts(),
              std::vector<std::string>{"could not write /data/b.ra1: Permission denied"});
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
}

TEST_F(WriteFailure, WriteFileWholeSaysAFailureAndWritesOtherwise) {
    const std::string good = folder + "/good.txt";
    EXPECT_TRUE(WriteFileWhole(good, [](std::FILE* f) { std::fputs("rows\n", f); }));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());

    const std::string blocked = write_faults::blockedPath(folder, "x.txt");
    EXPECT_FALSE(WriteFileWhole(blocked, "rows\n"));
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "could not write " + blocked + ": Not a directory");
}

}  // namespace
