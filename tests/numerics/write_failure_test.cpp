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

// Two tests that fail to write beside the data in one folder: each is the
// first to do so in its own run, and each is told once, in whichever order
// they run (the folders already said are given back after each test).
class CompanionWriteInOneFolder : public WriteFailure,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(CompanionWriteInOneFolder, IsSaidOnceInTheFirstTestAsInTheSecond) {
    const std::string path = std::string("/velmor-unwritable/run/") + GetParam();
    const platform::WriteResult denied{false, "Permission denied"};
    SayCompanionWriteFailed("could not write " + path, "Error", path, denied);
    SayCompanionWriteFailed("could not write " + path, "Error", path, denied);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "could not write " + path +
                                 "\nPermission denied\nthe program's files beside the data are "
                                 "not written in /velmor-unwritable/run: this is said once");
}

INSTANTIATE_TEST_SUITE_P(TwoTests, CompanionWriteInOneFolder,
                         ::testing::Values("ScanList.txt", "ScanRms.dat"));

}  // namespace
