// Generate Single (214) into a folder that holds scan files of the set's
// names, in the program as it starts: one question before anything is
// written, and a set that is written whole or not at all, so that a write
// that fails part-way (a full disk, a folder where a file should go) leaves
// every earlier file byte-identical and no temporary behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "numerics/write_failure.h"
#include "platform/replace_file.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/write_faults.h"

namespace {

class GenerateOverEarlierFiles : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        folder = session.programFolder() + "/earlier";
        std::filesystem::create_directories(folder);
        // Scan files of an earlier run, not loaded.
        for (int i = 1; i <= 3; ++i) {
            std::ofstream(folder + "/0000" + std::to_string(i) + ".ra0")
                << "earlier scan " << i << "\nR 1 20.0 50000 300 1.0e10 100 1\n   6.0  1.0  0.0\n";
        }
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
    }
    // Single with five scans without noise into the folder, the Parameters
    // dialog kept as shown.
    void ScriptSingle(const std::string& into) {
        generatescript::AnswerSingleOfSpecies(session, "0.01", "300", "5", "0", into + "/");
    }
    std::string Question() const { return "overwrite 3 existing scan files in " + folder + "?"; }

    std::string folder;
};

TEST_F(GenerateOverEarlierFiles, AsksOnceAndOnNoLeavesEveryFile) {
    const auto before = write_faults::snapshot(folder);
    ScriptSingle(folder);
    session.answer(platform::IdNo, Question());
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(write_faults::snapshot(folder), before);
    EXPECT_EQ(nScans, 0);
}

TEST_F(GenerateOverEarlierFiles, OnYesTheWholeSetIsWritten) {
    ScriptSingle(folder);
    session.answer(platform::IdYes, Question());
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 5);
    const auto files = write_faults::snapshot(folder);
    EXPECT_EQ(files.size(), 5u);
    for (const auto& [path, text] : files) {
        EXPECT_EQ(text.rfind("[T OK]synthetic\n", 0), 0u) << path;
    }
    // The first scan's plateau: the loading of species 1, radially diluted
    // by well under 2 % after 300 s; the file holds the loaded values.
    const float loading = DiscreteSpecies.pSpeciesConc[1];
    const int first = piScanOrder[1], middle = pnPoints[first] / 2;
    EXPECT_LT(ppData[first][middle], loading);
    EXPECT_GT(ppData[first][middle], 0.98f * loading);
    char row[64];
    std::snprintf(row, sizeof row, "   %1.4f  %1.5e ", ppRadius[first][middle],
                  ppData[first][middle]);
    EXPECT_NE(files.at(folder + "/" + ppFileNames[first]).find(row), std::string::npos) << row;
}

// While a series runs nobody answers the question: nothing is overwritten,
// no box is shown, and the series learns that the set was not made.
TEST_F(GenerateOverEarlierFiles, InBatchModeNothingIsReplacedAndTheErrorIsRecorded) {
    const auto before = write_faults::snapshot(folder);
    ScriptSingle(folder);
    bBatchMode = 1;
    iFitErrorCode = 0;
    Command(214);
    const int code = iFitErrorCode;
    bBatchMode = 0;
    iFitErrorCode = 0;
    EXPECT_EQ(code, kWriteFailedErrorCode);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("overwrite")) << session.transcriptText();
    EXPECT_EQ(write_faults::snapshot(folder), before);
    EXPECT_EQ(nScans, 0);
}

// A set that cannot be written whole: the box names the file and the
// system's reason, every earlier file is byte-identical, no temporary is
// left, and the set loaded before stays loaded.
TEST_F(GenerateOverEarlierFiles, AFailedWriteLeavesEveryEarlierFile) {
    const std::string loaded = session.programFolder() + "/loaded";
    std::filesystem::create_directories(loaded);
    ScriptSingle(loaded);
    Command(214);
    ASSERT_EQ(nScans, 5) << session.transcriptText();
    const std::vector<float> values(ppData[1] + 1, ppData[1] + pnPoints[1] + 1);
    struct Case {
        const char* name;
        std::string reason;
        std::string failed;  // the file the box names
        bool asked;          // the overwrite question came before the failure
    };
    for (const Case& c :
         {Case{"a small disk that fills at the second file", "No space left on device", "00002.ra0",
               true},
          Case{"a folder in place of the second file", "Is a directory", "00002.ra0", false},
          Case{"a read-only folder", "Permission denied", "00001.ra0", false}}) {
        SCOPED_TRACE(c.name);
        const std::string second = folder + "/00002.ra0";
        const bool folderInPlace = c.reason == "Is a directory";
        if (folderInPlace) {
            std::filesystem::remove(second);
            std::filesystem::create_directory(second);
        }
        const auto before = write_faults::snapshot(folder);
        session.clearTranscript();
        ScriptSingle(folder);
        if (c.asked) {
            session.answer(platform::IdYes, "existing scan files in " + folder);
        }
        {
            std::optional<platform::FailingWritesForTests> full;
            std::optional<write_faults::UnwritableFolder> readOnly;
            if (c.reason == "No space left on device") {
                // Room for one and a half scan files of the set.
                full.emplace(std::filesystem::file_size(loaded + "/00001.ra0") * 3 / 2, ENOSPC,
                             platform::FailingWritesForTests::Count::AcrossFiles);
            } else if (c.reason == "Permission denied") {
                readOnly.emplace(folder);
            }
            Command(214);
        }
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox("could not open " + folder + "/" + c.failed))
            << session.transcriptText();
        EXPECT_TRUE(session.shownBox(c.reason));
        EXPECT_EQ(write_faults::snapshot(folder), before);
        ASSERT_EQ(nScans, 5);
        EXPECT_EQ(szDataFolder, loaded + "/");
        EXPECT_EQ(std::vector<float>(ppData[1] + 1, ppData[1] + pnPoints[1] + 1), values);
        if (folderInPlace) {
            std::filesystem::remove(second);
        }
    }
}

}  // namespace
