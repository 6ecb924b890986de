// A series of fits that a numerical failure ends, as a user meets it: a
// folder whose parameter file holds vbar 0 (edited by hand, or written by an
// older version), Serialize Fit by list file restoring each set's previous
// parameters and integrating each distribution (whose molar mass needs vbar).
// The failure is said in one box, and afterwards the session is
// out of batch mode: Save Raw Data Set over existing files asks and replaces
// them all, as it did before the series.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/file_list.h"
#include "fitting/tmp_params_file.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/app/commands/serial_fit_fixture.h"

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
    session.answer(IdNo, "fit each set?")
        .answer(IdYes, "restore previous params if available?")
        .answer(IdNo, "overwrite FDS-related parameters?")
        .answer(IdNo, "overwrite FitRightLim?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdYes, "with automatic integration?")
        .enter("1")
        .enter("10")
        .answer(IdNo, "another integration range?")
        .answer(IdNo, "with Monte-Carlo error analysis?");
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    std::erase_if(boxes, [](const Event& box) { return box.buttons != platform::Buttons::Ok; });
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_NE(boxes[0].text.find("VBAR <= 0"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bSerialRestoreParams, 0);
    EXPECT_FALSE(std::filesystem::exists(szTempFolder + "series_start_params"));

    // After it: the same save asks again and replaces every file.
    EXPECT_EQ(SaveRawDataSetOverStaleFiles(true), scans);
}

}  // namespace
