// "Serialize Fit by list.* File" (904) as a user meets it: only with a c(s)
// analysis; over the list files of the data folder, each set is run once on
// its own scans (its integral gives its species' s) and keeps files of its
// own, a saturated set is listed with zeros and not run, both summaries are
// rewritten after every set, and a set that does not load is skipped and
// named at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/scan_file.h"
#include "data/time_stamp_files.h"
#include "fitting/serial_fit.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class SerialFitByListFile : public serialtest::SerialFitFixture {
  protected:
    // A list file "list<ext>" in the data folder naming the files.
    void WriteList(const std::string& ext, const std::vector<std::string>& paths) {
        std::ofstream out(folder + "list" + ext);
        out << "newformat n=1\n" << folder.substr(0, folder.size() - 1) << "\n";
        for (const std::string& path : paths) {
            out << NameOfPath(path) << "\n";
        }
    }

    // The eight scans of cell `cell` in the data folder ("0000k.ra<cell>").
    std::vector<std::string> CellScans(int cell) const {
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            paths.push_back(folder + "0000" + std::to_string(k) + ".ra" + std::to_string(cell));
        }
        return paths;
    }

    // Eight flat scans at the signal level as cell `cell` ("0000k.ra<cell>").
    std::vector<std::string> FlatCell(int cell, float level) {
        constexpr int n = 61;
        std::vector<float> radius(n + 1), signal(n + 1), third(n + 1);
        for (int k = 1; k <= n; ++k) {
            radius[k] = 6.0f + 0.02f * float(k - 1);
            signal[k] = level;
            third[k] = 0.01f;
        }
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            const std::string path =
                folder + "0000" + std::to_string(k) + ".ra" + std::to_string(cell);
            ScanHeader header = AbsorbanceScanHeader(600.0 * k, 0);
            EXPECT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), signal.data(), third.data(),
                                      "flat", 1, &header));
            paths.push_back(path);
        }
        return paths;
    }

    // The answers of a run-only series that restores nothing, keeps the
    // right limit and integrates over the ranges given (s min, s max).
    void Series(const std::vector<std::pair<const char*, const char*>>& ranges) {
        session.answer(IdNo, "fit each set?")
            .answer(IdNo, "restore previous params if available?")
            .answer(IdNo, "overwrite the right fitting limit?")
            .answer(IdNo, "PYLIX dfr and c(s)?")
            .answer(ranges.empty() ? IdNo : IdYes, "with automatic integration?");
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            if (k > 0) {
                session.answer(IdYes, "another integration range?");
            }
            session.enter(ranges[k].first).enter(ranges[k].second);
        }
        if (!ranges.empty()) {
            if (ranges.size() < 10) {
                session.answer(IdNo, "another integration range?");
            }
            session.answer(IdNo, "with Monte-Carlo error analysis?");
        }
        Command(904);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }

    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(folder + name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The weight-average s of a distribution file's rows (s, c).
    double MeanSOf(const std::string& name) const {
        double sum = 0, weighted = 0;
        for (const std::vector<double>& row : Rows(name)) {
            if (row.size() == 2 && row[0] > 0 && row[1] > 0) {
                sum += row[1];
                weighted += row[0] * row[1];
            }
        }
        return sum > 0 ? weighted / sum : 0;
    }

    // The sw of a summary range line ("... sw=%.3f , ...").
    static double SwOf(const std::string& line) {
        const std::size_t at = line.find("sw=");
        return at == std::string::npos ? -1 : std::stod(line.substr(at + 3));
    }
};

// A set's own parameter file that cannot be read back is named in its error
// file; the set starts from the parameters the series started with.
TEST_F(SerialFitByListFile, ASetsParameterFileThatCannotBeReadBackIsNamedInItsErrorFile) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    std::vector<std::string> cell1, cell2;
    for (int k = 1; k <= 8; ++k) {
        cell1.push_back(folder + "0000" + std::to_string(k) + ".ra1");
        cell2.push_back(folder + "0000" + std::to_string(k) + ".ra2");
    }
    WriteList(".ra1", cell1);
    WriteList(".ra2", cell2);
    const std::string damaged = folder + "~tmppars.ra2";
    WriteFile(damaged, "1.000000\nnan\n");
    session.answer(IdNo, "fit each set?")
        .answer(IdYes, "restore previous params if available?")
        .answer(IdNo, "overwrite FDS-related parameters?")
        .answer(IdNo, "overwrite the right fitting limit?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdNo, "with automatic integration?");
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(Text("error.txt"), "previous parameters not restored: " + damaged +
                                     ", line 2: nan is not a finite number");
    EXPECT_TRUE(Exists("distribution.ra2"));
    EXPECT_EQ(bBatchMode, 0);
}

// A start-parameter file that cannot be read back is said before the series
// runs; every set then starts from the parameters in use, not from the set
// before it.
TEST_F(SerialFitByListFile, AStartParameterFileThatCannotBeReadBackIsSaidAtTheStart) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::vector<std::string> cell2 = CellScans(2);
    WriteList(".ra2", cell2);
    WriteFile(szTmpParamsPath, "1.000000\n1e300\n");
    const std::string start = szTmpParamsPath;
    Series({});
    EXPECT_TRUE(session.shownBox("the start parameters cannot be read back: " + start +
                                 ", line 2: 1e300 is not a finite number\nevery set starts "
                                 "from the parameters now in use"))
        << session.transcriptText();
    EXPECT_EQ(CaptionOf("the start parameters cannot be read back"), "SERIALIZE FIT");
    EXPECT_TRUE(Exists("distribution.ra2"));
}

// Cancel at a prompt of an integration range ends the ranges: the question
// of another range is not asked again, and the series goes on with the ranges
// given before, to the Monte-Carlo question.
TEST_F(SerialFitByListFile, CancelAtARangePromptEndsTheRanges) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::vector<std::string> cell2 = CellScans(2);
    WriteList(".ra2", cell2);
    const struct {
        int given;            // ranges given before the Cancel
        bool atSecondPrompt;  // Cancel at s max instead of s min
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        session.clearTranscript();
        std::filesystem::remove(folder + "summary.txt");
        session.answer(IdNo, "fit each set?")
            .answer(IdNo, "restore previous params if available?")
            .answer(IdNo, "overwrite the right fitting limit?")
            .answer(IdNo, "PYLIX dfr and c(s)?")
            .answer(IdYes, "with automatic integration?");
        for (int k = 0; k < c.given; ++k) {
            session.enter("1").enter("10").answer(IdYes, "another integration range?");
        }
        if (c.atSecondPrompt) {
            session.enter("1");
        }
        session.cancel().answer(IdNo, "with Monte-Carlo error analysis?");
        Command(904);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<std::string> summary = Lines("summary.txt");
        ASSERT_FALSE(summary.empty()) << c.given;
        // The header, then a line per range, or one that there were none.
        EXPECT_EQ(summary.size(), 1u + std::max(c.given, 1)) << c.given;
        EXPECT_EQ(summary.back().ends_with("no integrations"), c.given == 0) << summary.back();
    }
}

// The right limit offered as it is held: a limit one float below a radius of
// the scans, whose six decimals would read back as that radius, is offered
// with the digits that keep it, so that taking the offer keeps the limit
// and the set's Run fits the points the limit selects, that radius left out.
TEST_F(SerialFitByListFile, TakingTheOfferedRightLimitKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteList(".ra2", CellScans(2));
    float limit = 0;
    for (int k = pnPoints[1]; k >= 1 && limit == 0; --k) {
        const float radius = ppRadius[1][k];
        const float below = std::nextafter(radius, 0.0f);
        char sixDecimals[32];
        std::snprintf(sixDecimals, sizeof sixDecimals, "%f", below);
        if (radius < 7.08f && radius > 6.9f && std::strtof(sixDecimals, nullptr) == radius) {
            limit = below;
        }
    }
    ASSERT_NE(limit, 0.0f) << "no radius whose float below reads back as it in six decimals";
    FitRightLim = limit;
    ApplyRightFitLimit();
    ASSERT_EQ(FitRightLim, limit);
    session.clearTranscript();
    session.answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdYes, "overwrite the right fitting limit?")
        .enterShown()
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdNo, "with automatic integration?");
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(NameOfPath(ppFileNames[1]), "00001.ra2");
    EXPECT_EQ(FitRightLim, limit) << "offered as taken: " << session.transcriptText();
    for (int i = 1; i <= nScans; ++i) {
        const int last = piFitLast[i];
        ASSERT_LT(last, pnPoints[i]);
        EXPECT_LE(ppRadius[i][last], limit) << i;
        EXPECT_GT(ppRadius[i][last + 1], limit) << i;
    }
}

// Escape at a point from the start of the first of two sets to the second: the
// box says how many sets were written; a series that wrote no summary entry
// leaves the summaries of an earlier series byte for byte, and one that
// rewrote them says so in that box.
class SerialFitByListFileStopped : public SerialFitByListFile,
                                   public ::testing::WithParamInterface<int> {
  protected:
    std::vector<std::string> BoxesWith(const std::string& fragment) const {
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.text.find(fragment) != std::string::npos) {
                texts.push_back(e.text);
            }
        }
        return texts;
    }
};

TEST_P(SerialFitByListFileStopped, KeepsTheEarlierSummariesOrSaysItRewroteThem) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteList(".ra1", CellScans(1));
    WriteList(".ra2", CellScans(2));
    const std::string earlierSummary = std::string(kListSeriesHeader) + "#1 - earlier: kept\n";
    const std::string earlierIdSw = "earlier  1.0  2.0 3.0\n";
    WriteFile(folder + "summary.txt", earlierSummary);
    WriteFile(folder + "idswsig.txt", earlierIdSw);
    for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
        platform::Message key;
        key.kind = kind;
        key.code = platform::KeyEscape;
        if (GetParam() > 0) {
            session.postAfterPolls(GetParam(), key);
        } else {
            // Once the first set has left its files.
            const std::string xp1 = folder + "data_ra1.xp", xp2 = folder + "data_ra2.xp";
            session.postWhen(
                [xp1, xp2] { return std::filesystem::exists(xp1) || std::filesystem::exists(xp2); },
                key);
        }
    }
    session.answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdNo, "overwrite the right fitting limit?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdYes, "with automatic integration?")
        .enter("1")
        .enter("10")
        .answer(IdNo, "another integration range?")
        .answer(IdNo, "with Monte-Carlo error analysis?");
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<std::string> stopped = BoxesWith("series stopped: ");
    ASSERT_EQ(stopped.size(), 1u) << session.transcriptText();
    const bool noneWritten = stopped[0].find("series stopped: 0 sets written") != std::string::npos;
    const bool rewritten = Text("summary.txt") != earlierSummary;
    EXPECT_EQ(rewritten, Text("idswsig.txt") != earlierIdSw);
    EXPECT_EQ(rewritten, stopped[0].find(folder + "summary.txt") != std::string::npos)
        << stopped[0];
    EXPECT_EQ(rewritten, stopped[0].find(folder + "idswsig.txt") != std::string::npos)
        << stopped[0];
    if (noneWritten) {
        EXPECT_FALSE(rewritten) << "no set written, yet the summaries were replaced";
    } else {
        EXPECT_TRUE(rewritten);
    }
    // The stop fell where the case meant it: within the first set, or after it.
    EXPECT_EQ(noneWritten, GetParam() > 0) << stopped[0];
    EXPECT_EQ(session.events(Event::Kind::OpenTextFile).size(), rewritten ? 1u : 0u);
    bFitStoppedByUser = 0;
    FitControl.bStopFit = 0;
}

// At the first look for a key (before the first set), within the first set
// at points from its load to its fit, and once it has left its files (0).
INSTANTIATE_TEST_SUITE_P(Escape, SerialFitByListFileStopped, ::testing::Values(1, 60, 3000, 0),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("AfterTheFirstSet")
                                                    : "AfterPoll" + std::to_string(info.param);
                         });

TEST_F(SerialFitByListFile, OnlyForACofSAnalysis) {
    LoadDirectly(GenerateCell(1, 4.4f));
    Command(904);
    EXPECT_EQ(CaptionOf("currently only implemented for c(s) distribution analysis (please "
                        "switch first)"),
              "SERIALIZE FIT");
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
    EXPECT_EQ(nScans, 8);
    EXPECT_FALSE(Exists("summary.txt"));
}

// Lists ra1 (3 S) and ra2 (5 S), ra3 saturated (2.5 at 6.9-7.0 cm), rb1
// naming missing files and rc1 cell 2 again: cell 2 is one set, run once, by
// rc1 (ra2 bears the name a load writes for those scans), and keeps the
// names of its files; ten ranges, the most a series keeps, the first over
// 1-10 S.
TEST_F(SerialFitByListFile, EachListIsRunOnItsOwnScansAndOneThatDoesNotLoadIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteList(".ra1", {folder + "00001.ra1", folder + "00002.ra1", folder + "00003.ra1",
                       folder + "00004.ra1", folder + "00005.ra1", folder + "00006.ra1",
                       folder + "00007.ra1", folder + "00008.ra1"});
    const std::vector<std::string> cell2 = CellScans(2);
    WriteList(".ra2", cell2);
    WriteList(".ra3", FlatCell(3, 2.5f));
    WriteList(".rb1", {folder + "missing1.rb1", folder + "missing2.rb1"});
    WriteList(".rc1", cell2);
    Series({{"1", "10"},
            {"0.5", "1"},
            {"1", "2"},
            {"2", "4"},
            {"4", "6"},
            {"6", "8"},
            {"8", "10"},
            {"10", "12"},
            {"12", "14"},
            {"14", "15"}});
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bSerialRestoreParams, 0);

    const std::vector<std::string> summary = Lines("summary.txt");
    ASSERT_EQ(summary.size(), 1u + 10 + 2 + 10) << "header, ra1's ten ranges, ra3, rc1's ten";
    EXPECT_EQ(summary[0],
              "smin, smax, c(in range), c(tot), sw(in range), Mwavg(in range), rmsd, "
              "rmsd/ctot(%)");
    EXPECT_EQ(summary[1].rfind("#1 - " + folder + "list.ra1:           1.000 - 10.000: c=", 0), 0u)
        << summary[1];
    EXPECT_NEAR(SwOf(summary[1]), 3.0, 0.02 * 3.0);
    EXPECT_EQ(summary[11], folder + "list.ra3");
    EXPECT_EQ(summary[12], "signal maxed out");

    EXPECT_EQ(summary[13].rfind("#4 - " + folder + "list.rc1:           1.000 - 10.000: c=", 0), 0u)
        << summary[13];
    EXPECT_NEAR(SwOf(summary[13]), 5.0, 0.02 * 5.0);
    EXPECT_EQ(Text("summary.txt").find("list.rb1"), std::string::npos);
    EXPECT_EQ(Text("summary.txt").find("list.ra2"), std::string::npos);
    EXPECT_EQ(CaptionOf(folder + "list.rb1"), "SERIALIZE FIT");

    const std::vector<std::string> idsw = Lines("idswsig.txt");
    ASSERT_EQ(idsw.size(), 3u);
    std::string zeros;
    for (int k = 0; k < 10; ++k) {
        zeros += " 0 0 0";
    }
    EXPECT_EQ(idsw[1], folder + "list.ra3" + zeros);
    EXPECT_EQ(idsw[2].rfind(folder + "list.rc1  ", 0), 0u) << idsw[2];
    EXPECT_EQ(idsw[0].rfind(folder + "list.ra1  ", 0), 0u) << idsw[0];

    for (const char* ext : {".ra1", ".ra2"}) {
        const std::vector<std::string> integrals = Lines(std::string("integrals") + ext);
        ASSERT_EQ(integrals.size(), 11u) << ext;
        EXPECT_EQ(integrals[0], summary[0]);
        EXPECT_EQ(integrals[1].rfind("1.000 10.000  ", 0), 0u) << integrals[1];
        EXPECT_TRUE(Exists(std::string("distribution") + ext)) << ext;
        EXPECT_TRUE(Exists(std::string("data_") + (ext + 1) + ".xp")) << ext;
    }
    EXPECT_FALSE(Exists("integrals.ra3")) << "a saturated set is not run";
    EXPECT_FALSE(Exists("error.txt"));
    const auto opened = session.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, folder + "summary.txt");
    EXPECT_EQ(nScans, 8) << "the set of the last list stays loaded";
}

// Three sets of ".RA1" scans in one folder (a_ at 3 S, b_ at 5 S, c_ at 4
// S), each named by a list of its own, beside the "list.RA1" that loading
// a_ wrote: that list names a_'s scans as "list.ra1" does, so it is no set
// of its own and three sets run, each once. Their result files would share
// one name; each set's are named by its list and hold that set's result.
TEST_F(SerialFitByListFile, SetsOfOneExtensionRunOnceEachAndKeepFilesOfTheirOwn) {
    GenerateCell(3, 4.0f, float(velocity_data::DiffusionOf(4.0) * 1e7));
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const struct {
        const char* prefix;
        int cell;
        const char* list;
        double s;
    } sets[] = {{"a_", 1, "list.ra1", 3.0}, {"b_", 2, "list.s2", 5.0}, {"c_", 3, "list.s3", 4.0}};
    std::vector<std::string> loaded;
    for (const auto& set : sets) {
        std::vector<std::string> scans;
        for (const std::string& scan : CellScans(set.cell)) {
            scans.push_back(folder + set.prefix + BaseOfName(NameOfPath(scan)) + ".RA1");
            std::filesystem::copy_file(scan, scans.back());
        }
        WriteList(ExtensionOfName(set.list), scans);
        if (loaded.empty()) {
            loaded = scans;
        }
    }
    ASSERT_NO_FATAL_FAILURE(LoadWithTheCommand(loaded));
    ASSERT_TRUE(Exists("list.RA1")) << "the load's own list";
    Series({{"1", "10"}});

    const std::vector<std::string> summary = Lines("summary.txt");
    ASSERT_EQ(summary.size(), 4u) << Text("summary.txt");
    EXPECT_EQ(Lines("idswsig.txt").size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& set = sets[k];
        SCOPED_TRACE(set.list);
        const std::string list = folder + set.list;
        EXPECT_EQ(summary[k + 1].rfind(FormatText("#%zu - %s: ", k + 1, list.c_str()), 0), 0u)
            << summary[k + 1];
        EXPECT_NEAR(SwOf(summary[k + 1]), set.s, 0.02 * set.s);
        const std::string tag = std::string("_") + set.list;
        const auto integrals = Rows("integrals" + tag + ".RA1");
        ASSERT_EQ(integrals.size(), 2u);
        ASSERT_EQ(integrals[1].size(), 8u);
        EXPECT_NEAR(integrals[1][4], set.s, 0.02 * set.s) << "sw";
        EXPECT_NEAR(MeanSOf("distribution" + tag + ".RA1"), set.s, 0.03 * set.s);
        EXPECT_EQ(Text("ff0" + tag + ".RA1"), "1.250000e+00 \n");
        EXPECT_TRUE(Exists("data" + tag + "_RA1.xp"));
        EXPECT_TRUE(Exists("from_velmor_series" + tag + "_RA1.corvane"));
    }
    for (const char* shared : {"distribution.RA1", "integrals.RA1", "ff0.RA1", "data_RA1.xp"}) {
        EXPECT_FALSE(Exists(shared)) << shared;
    }
    EXPECT_EQ(Text("summary.txt").find("list.RA1"), std::string::npos);
    EXPECT_EQ(bBatchMode, 0);
}

}  // namespace
