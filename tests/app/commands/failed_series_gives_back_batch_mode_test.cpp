// A series of fits that a numerical failure ends, as a user meets it: a
// folder whose parameter file holds vbar 0 (edited by hand, or written by an
// older version), Serialize Fit by list file restoring each set's previous
// parameters and integrating each distribution (whose molar mass needs vbar).
// The failure is said in one box, and afterwards the session is
// out of batch mode: Save Raw Data Set over existing files asks and replaces
// them all, as it did before the series.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/file_list.h"
#include "fitting/tmp_params_file.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/app/failed_command_checks.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class FailedSeriesAtStartup : public serialtest::SerialFitFixture {
  protected:
    // A list file "list<ext>" in the data folder naming cell `cell`'s scans.
    void WriteCellList(int cell) {
        std::ofstream out(folder + "list.ra" + std::to_string(cell));
        out << "newformat n=1\n" << folder.substr(0, folder.size() - 1) << "\n";
        for (int k = 1; k <= 8; ++k) {
            out << "0000" << k << ".ra" << cell << "\n";
        }
    }

    // The parameter file of cell `cell`'s set as the program writes it, but
    // with vbar 0 (0.000000), as a hand edit leaves it.
    void WriteParameterFileWithVbarZero(int cell) {
        const std::string path = folder + "~tmppars.ra" + std::to_string(cell);
        const std::string own = szTmpParamsPath;
        szTmpParamsPath = path;
        ASSERT_TRUE(TmpSaveBestParams(nullptr, false));
        szTmpParamsPath = own;
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        in.close();
        // Line 53 holds vbar, line 47 vbar20 (kept), and the c(s) model's
        // slot of the solution constants carries vbar too.
        constexpr std::size_t kVbarLine = 52, kVbar20Line = 46;
        ASSERT_GT(lines.size(), kVbarLine);
        ASSERT_EQ(std::stof(lines[kVbarLine]), SolutionParams.fVbar);
        int zeroed = 0;
        for (std::size_t k = 1; k < lines.size(); ++k) {
            if (k != kVbar20Line && std::stof(lines[k]) == SolutionParams.fVbar) {
                lines[k] = "0.000000";
                ++zeroed;
            }
        }
        ASSERT_EQ(zeroed, 2);
        std::ofstream out(path);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }

    // The series by list files runs each set, restoring its own parameters
    // and integrating its distribution from 1 to 10 S.
    void AnswerSeriesRestoringAndIntegrating() {
        session.answer(IdNo, "fit each set?")
            .answer(IdYes, "restore previous params if available?")
            .answer(IdNo, "overwrite FDS-related parameters?")
            .answer(IdNo, "overwrite the right fitting limit?")
            .answer(IdNo, "PYLIX dfr and c(s)?")
            .answer(IdYes, "with automatic integration?")
            .enter("1")
            .enter("10")
            .answer(IdNo, "another integration range?")
            .answer(IdNo, "with Monte-Carlo error analysis?");
    }

    // Save Raw Data Set of the loaded scans into "saved/run_<name>",
    // answering Yes to replacing the files there; the number of files whose
    // contents the save wrote (each is "stale" before it).
    int SaveRawDataSetOverStaleFiles(bool expectQuestion) {
        const std::string saved = folder + "saved/";
        std::filesystem::create_directories(saved);
        std::vector<std::string> paths;
        for (int i = 1; i <= nScans; ++i) {
            paths.push_back(saved + "run_" + ppFileNames[i]);
            std::ofstream(paths.back()) << "stale";
        }
        session.clearTranscript();
        session.answer(IdNo, "wavelength/speed information").choose({saved + "run_.ra1"});
        if (expectQuestion) {
            session.answer(IdYes, "overwrite");
        }
        Command(263);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        int written = 0;
        for (const std::string& path : paths) {
            std::ifstream in(path);
            written += std::string(std::istreambuf_iterator<char>(in), {}) != "stale" ? 1 : 0;
        }
        return written;
    }
};

TEST_F(FailedSeriesAtStartup, ListSeriesEndedByVbarZeroLeavesBatchModeAndSaveAsksAgain) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteCellList(1);
    WriteCellList(2);
    ASSERT_NO_FATAL_FAILURE(WriteParameterFileWithVbarZero(1));
    const int scans = nScans;
    ASSERT_EQ(scans, 8);
    // Before the series: Save Raw Data Set asks and replaces every file.
    EXPECT_EQ(SaveRawDataSetOverStaleFiles(true), scans);

    session.clearTranscript();
    AnswerSeriesRestoringAndIntegrating();
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    std::erase_if(boxes, [](const Event& box) { return box.buttons != platform::Buttons::Ok; });
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_NE(boxes[0].text.find("vbar (ml/g) must be above 0"), std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bSerialRestoreParams, 0);
    EXPECT_FALSE(std::filesystem::exists(szTempFolder + "series_start_params"));

    // After it: the same save asks again and replaces every file.
    EXPECT_EQ(SaveRawDataSetOverStaleFiles(true), scans);
}

// The same failure in the second of three sets: the set loaded before the
// series comes back with its parameters, and a Run computes what a Run
// before the series computed, bit for bit; the first set's results are there
// whole, the second set left no file (the third was not reached), and one
// box says the failure and that one set was written.
TEST_F(FailedSeriesAtStartup, ListSeriesFailedInItsSecondSetGivesBackTheSetBefore) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    // Set 3 holds cell 2's scans under an extension of its own.
    for (int k = 1; k <= 8; ++k) {
        const std::string name = folder + "0000" + std::to_string(k);
        std::filesystem::copy_file(name + ".ra2", name + ".ra3");
    }
    for (int cell : {1, 2, 3}) {
        WriteCellList(cell);
    }
    ASSERT_NO_FATAL_FAILURE(WriteParameterFileWithVbarZero(2));
    const std::vector<std::string> names = LoadedNames();
    Command(213);
    const std::vector<float> fitsBefore = failedcommand::Fits();
    const std::vector<std::vector<unsigned char>> records = failedcommand::StartupRecordBytes();
    const std::map<std::string, std::string> files = failedcommand::FilesBelow(folder);

    session.clearTranscript();
    AnswerSeriesRestoringAndIntegrating();
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> boxes = failedcommand::SaidBoxes(session);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters "
              "dialog\nseries stopped: 1 set written\nthe summaries " +
                  folder + "summary.txt and " + folder +
                  "idswsig.txt were rewritten with the sets of this series");

    EXPECT_EQ(LoadedNames(), names);
    EXPECT_EQ(failedcommand::ChangedRecords(records), std::vector<std::size_t>{});
    std::vector<std::string> changed =
        failedcommand::ChangedFiles(files, failedcommand::FilesBelow(folder));
    for (std::string& path : changed) {
        path = std::filesystem::path(path).filename().string();
    }
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::string>{"data_ra1.xp", "distribution.ra1", "ff0.ra1",
                                                 "from_velmor_series_ra1.corvane",
                                                 "from_velmor_series_ra1.corvane_PAR",
                                                 "idswsig.txt", "integrals.ra1", "summary.txt"}));
    // Set 1's integrals: the header and its one range, c and sw of a set
    // of 3 S.
    const std::vector<std::vector<double>> integrals = Rows("integrals.ra1");
    ASSERT_EQ(integrals.size(), 2u);
    ASSERT_EQ(integrals[1].size(), 8u);
    EXPECT_GT(integrals[1][2], 0.0);
    EXPECT_NEAR(integrals[1][4], 3.0, 0.3);
    EXPECT_NE(Text("summary.txt").find("#1 - "), std::string::npos);
    EXPECT_EQ(Text("summary.txt").find("#2 - "), std::string::npos);

    session.clearTranscript();
    Command(213);
    EXPECT_TRUE(failedcommand::SaidBoxes(session).empty()) << session.transcriptText();
    EXPECT_TRUE(failedcommand::Fits() == fitsBefore);
}

}  // namespace
