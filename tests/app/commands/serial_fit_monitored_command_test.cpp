// "Serialize Fit With PYLIX Monitoring" (923) as a user meets it, with a
// stand-in for PYLIX that writes the file of sets the test gave it
// (pylix_stand_in_fixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/serial_fit_series.h"
#include "app/window/plot_programs.h"
#include "app/window/program_paths.h"
#include "data/file_list.h"
#include "fitting/rmsd.h"
#include "platform/window.h"
#include "tests/app/commands/pylix_stand_in_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class SerialFitWithPylix : public serialtest::PylixStandInInstantPauses {
  protected:
    // The weight-average s of a distribution file's rows (s, c).
    double MeanSOf(const std::string& name) const {
        std::ifstream in(folder + name);
        double s = 0, c = 0, sum = 0, weighted = 0;
        while (in >> s >> c) {
            if (s > 0 && c > 0) {
                sum += c;
                weighted += s * c;
            }
        }
        return sum > 0 ? weighted / sum : 0;
    }
    std::vector<std::vector<std::string>> DistFinis() const {
        std::ifstream in(folder + "distFinis.txt");
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::vector<std::string> row;
            for (std::string field; std::getline(fields, field, '\t');) {
                row.push_back(field);
            }
            rows.push_back(row);
        }
        return rows;
    }
    void RunOnlySeries() {
        session.answer(IdNo, "fit each set?").answer(IdNo, "restore previous params if available?");
    }
};

// Refusals before PYLIX starts leave nothing; once it watches, a file of sets
// that never comes (ten pauses, or fewer when a key is pressed) ends the
// command with its message and an empty "distFinis.txt" to end the watch.
TEST_F(SerialFitWithPylix, RefusalsAndAFileOfSetsThatNeverComes) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::string program = PylixPath();
    const std::string sets = folder + "toBeProcessed.txt";
    const struct {
        const char* what;
        bool standIn, cofs, keyPressed;
        std::function<void(platform::headless::Session&)> script;
        std::string message;
        int pauses;
        bool finis;
    } cases[] = {
        {"not part of the series", true, true, false,
         [](auto& s) { s.answer(IdNo, "Are currently loaded data part of the series"); },
         "please load first data set and analyze manually, then invoke serialization", 0, false},
        // Another model is refused before the question.
        {"not a c(s) model", true, false, false, [](auto&) {},
         "sorry, currently only envisioned for c(s)", 0, false},
        {"no PYLIX", false, true, false,
         [](auto& s) { s.answer(IdYes, "Are currently loaded data part of the series"); },
         "sorry, could not find PYLIX file at " + program, 0, false},
        {"ten pauses without the file", true, true, false,
         [](auto& s) {
             s.answer(IdYes, "Are currently loaded data part of the series")
                 .answer(IdNo, "look for existing series of lists?");
         },
         "oops - can't seem to find " + sets + " ... sorry, stopping here", 10, true},
        {"a key press", true, true, true,
         [](auto& s) {
             s.answer(IdYes, "Are currently loaded data part of the series")
                 .answer(IdNo, "look for existing series of lists?");
         },
         "oops - can't seem to find " + sets + " ... sorry, stopping here", 1, true},
    };
    const std::uint8_t cofs = bModelContinuousInS;
    for (const auto& c : cases) {
        fs::remove_all(szShippedFolder + "PYLIX");
        fs::remove(folder + "distFinis.txt");
        if (c.standIn) {
            InstallStandIn("");
        }
        bModelContinuousInS = c.cofs ? cofs : 0;
        pauses = 0;
        runStandInAt = 0;
        session.clearTranscript();
        if (c.keyPressed) {
            // The real pause, with a key pressed as it begins: it ends at once.
            serial_series::MonitoredSeriesPause = [this] {
                ++pauses;
                for (platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
                    platform::Message key;
                    key.kind = kind;
                    key.code = 'Q';
                    session.post(key);
                }
                return serial_series::PauseAboutASecond();
            };
        }
        c.script(session);
        Command(923);
        CountPauses();
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.what;
        EXPECT_EQ(CaptionOf(c.message), "SERIALIZE FIT") << c.what;
        EXPECT_EQ(pauses, c.pauses) << c.what;
        EXPECT_EQ(session.events(Event::Kind::StartProgram).size(), c.finis ? 1u : 0u) << c.what;
        EXPECT_EQ(Exists("distFinis.txt"), c.finis) << c.what;
        if (c.finis) {
            EXPECT_EQ(Text("distFinis.txt"), "") << c.what;
        }
        EXPECT_EQ(nScans, 8) << c.what;
    }
    bModelContinuousInS = cofs;
}

// Two sets of scan numbers in one folder with one extension (so they share
// the list file "list.ra1"): a_ holds cell 1 (3 S), b_ cell 2 (5 S). Each is
// run on its own scans. A third line whose step never advances ends the
// table after the two. The old file of sets moves aside first.
TEST_F(SerialFitWithPylix, SetsOfScanNumbersAreEachRunOnTheirOwnScans) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CopyCell(1, "a_");
    CopyCell(2, "b_");
    std::ofstream(folder + "toBeProcessed.txt") << "old";
    std::ofstream(folder + "toBeProcessed(1).txt") << "older";
    std::ofstream(folder + "SerialFit.pptx") << "slides";
    const std::string userList =
        "newformat n=1\n" + folder.substr(0, folder.size() - 1) + "\n00001.ra1\n00002.ra1\n";
    WriteFile(folder + "list.ra1", userList);
    InstallStandIn("a_ ra1 1 8 1\nb_ ra1 1 8 2\nb_ ra1 1 8 0");
    session.answer(IdYes, "Are currently loaded data part of the series")
        .answer(IdNo, "look for existing series of lists?");
    RunOnlySeries();
    Command(923);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(pauses, 2);

    const auto started = session.events(Event::Kind::StartProgram);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].argv, (std::vector<std::string>{PylixPath(), "--cofs", "--watch",
                                                         folder.substr(0, folder.size() - 1)}));
    EXPECT_EQ(Text("toBeProcessed(2).txt"), "old");
    EXPECT_EQ(Text("SerialFit(2).pptx"), "slides");
    EXPECT_EQ(CaptionOf("problem creating list #3: b_ ra1 1 8 0"), "Error");

    EXPECT_NEAR(MeanSOf("dista_ra1.txt"), 3.0, 0.03 * 3.0);
    EXPECT_NEAR(MeanSOf("distb_ra1.txt"), 5.0, 0.03 * 5.0);
    EXPECT_TRUE(Exists("dfra_ra1.txt"));
    EXPECT_TRUE(Exists("dfrb_ra1.txt"));
    const std::string distB = Text("distb_ra1.txt");
    EXPECT_EQ(distB.substr(distB.size() - 18), "-999.999 -999.999\n");
    // The last set stays loaded: b_ by steps of two, scans 1, 3, 5, 7 and
    // the last, 8.
    ASSERT_EQ(nListFiles, 5);
    for (const int k : {1, 3, 5, 7, 8}) {
        EXPECT_TRUE(std::count(ppListFiles.begin(), ppListFiles.end(),
                               folder + "b_0000" + std::to_string(k) + ".ra1") == 1)
            << k;
    }
    // The user's list of the scans loaded before is theirs: the series loads
    // its sets without writing a list of them.
    EXPECT_EQ(Text("list.ra1"), userList);

    const auto finis = DistFinis();
    ASSERT_EQ(finis.size(), 2u);
    EXPECT_EQ(finis[0][0], "a_ra1");
    EXPECT_EQ(finis[1][0], "b_ra1");
    for (const auto& row : finis) {
        ASSERT_EQ(row.size(), 4u);
        EXPECT_GT(std::stod(row[1]), 0.0) << "rmsd";
        EXPECT_LT(std::stod(row[1]), 0.02) << "rmsd";
        EXPECT_FLOAT_EQ(std::stof(row[2]), Meniscus.fValue);
        EXPECT_EQ(row[3], "1.250000");
    }
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bSerialRestoreParams, 0);
}

// Two ranges of scans of one prefix and extension: cell 1 (3 S) as a_00001 to
// a_00008, cell 2 (5 S) as a_00009 to a_00016. Both sets are named "a_ra1";
// the second's files take "a_ra1_2", so neither replaces the other, and
// "distFinis.txt" names each set's files.
TEST_F(SerialFitWithPylix, TwoSetsOfOneNameKeepFilesOfTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CopyCell(1, "a_");
    for (int k = 1; k <= 8; ++k) {
        fs::copy_file(folder + "0000" + std::to_string(k) + ".ra2",
                      folder + "a_000" + (k + 8 < 10 ? "0" : "") + std::to_string(k + 8) + ".ra1");
    }
    InstallStandIn("a_ ra1 1 8 1\na_ ra1 9 16 1\n");
    session.answer(IdYes, "Are currently loaded data part of the series")
        .answer(IdNo, "look for existing series of lists?");
    RunOnlySeries();
    Command(923);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_NEAR(MeanSOf("dista_ra1.txt"), 3.0, 0.03 * 3.0);
    EXPECT_NEAR(MeanSOf("dista_ra1_2.txt"), 5.0, 0.03 * 5.0);
    EXPECT_TRUE(Exists("dfra_ra1.txt"));
    EXPECT_TRUE(Exists("dfra_ra1_2.txt"));
    const auto finis = DistFinis();
    ASSERT_EQ(finis.size(), 2u);
    EXPECT_EQ(finis[0][0], "a_ra1");
    EXPECT_EQ(finis[1][0], "a_ra1_2");
}

// Existing list files where a set cannot be loaded (its scans missing, or
// one of them damaged as a half-copied file is): the set is skipped and
// named in one box, the series goes on with the next, and "distFinis.txt"
// has a line for each set, the skipped one with -1 in every field, which no
// result holds.
TEST_F(SerialFitWithPylix, ASetThatCannotBeLoadedIsSkippedAndSaid) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::string base = folder.substr(0, folder.size() - 1);
    std::string cell1 = "newformat n=1\n" + base + "\n";
    std::string damaged = cell1;
    for (int k = 1; k <= 8; ++k) {
        cell1 += "0000" + std::to_string(k) + ".ra1\n";
        damaged += "d_0000" + std::to_string(k) + ".ra1\n";
    }
    CopyCell(2, "d_");
    const std::string half = folder + "d_00005.ra1";
    std::string whole;
    {
        std::ifstream in(half, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 100u);
    std::ofstream(half, std::ios::binary | std::ios::trunc) << whole.substr(0, 40);
    std::ofstream(folder + "list.ra1") << cell1;
    std::ofstream(folder + "list.rb1") << "newformat n=1\n" + base + "\nnone1.rb1\nnone2.rb1\n";
    std::ofstream(folder + "list.rd1") << damaged;
    const struct {
        const char* what;
        std::string sets;
        std::string skipped;
        std::size_t written;  // the line of the set written
    } cases[] = {
        {"scans missing in the second set", folder + "list.ra1\nlist.rb1\n", folder + "list.rb1",
         0},
        {"a damaged scan in the first set", "list.rd1\n" + folder + "list.ra1\n",
         folder + "list.rd1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(szShippedFolder + "PYLIX");
        fs::remove(folder + "distFinis.txt");
        fs::remove(folder + "distlist.ra1.txt");
        fs::remove(folder + "listOfLists.txt");
        InstallStandIn(c.sets);
        pauses = 0;
        runStandInAt = 2;
        session.clearTranscript();
        session.answer(IdYes, "Are currently loaded data part of the series")
            .answer(IdYes, "look for existing series of lists?");
        RunOnlySeries();
        Command(923);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(session.events(Event::Kind::StartProgram)[0].argv[2], "--watchlist");
        EXPECT_EQ(CaptionOf("sets that could not be loaded were skipped"), "SERIALIZE FIT")
            << session.transcriptText();
        EXPECT_NE(CaptionOf(c.skipped), "<not shown>") << session.transcriptText();
        const auto finis = DistFinis();
        ASSERT_EQ(finis.size(), 2u) << Text("distFinis.txt");
        const auto& written = finis[c.written];
        const auto& skipped = finis[1 - c.written];
        EXPECT_EQ(written[0], folder + "list.ra1");
        EXPECT_GT(std::stod(written[1]), 0.0);
        EXPECT_EQ(skipped, (std::vector<std::string>{fs::path(c.skipped).filename().string(),
                                                     "-1.000000", "-1.000000", "-1.000000"}));
        EXPECT_NEAR(MeanSOf("distlist.ra1.txt"), 3.0, 0.03 * 3.0);
        EXPECT_FALSE(Exists("distlist.rb1.txt"));
        EXPECT_FALSE(Exists("distlist.rd1.txt"));
        EXPECT_EQ(nScans, 8);
        EXPECT_EQ(bBatchMode, 0);
    }
}

// Sets of scan numbers that are not written: one that cannot be loaded (a
// half-copied scan), and those a series stopped during its first set's fit
// leaves. The box names each by its own name, not by "list.ra1", which every
// set of scan numbers is written to, and "distFinis.txt" holds a line for
// every set, one without a result with -1 in each field.
TEST_F(SerialFitWithPylix, SetsOfScanNumbersNotWrittenAreNamedAndHaveLinesOfNoResult) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CopyCell(1, "a_");
    CopyCell(2, "b_");
    CopyCell(2, "d_");
    const std::string half = folder + "d_00005.ra1";
    fs::resize_file(half, 40);
    const std::vector<std::string> noResult = {"-1.000000", "-1.000000", "-1.000000"};
    const struct {
        const char* what;
        std::string sets;
        bool stopInFirstFit;
        std::string box;
        std::vector<bool> written;
    } cases[] = {
        {"a set that cannot be loaded",
         "a_ ra1 1 8 1\nd_ ra1 1 8 1\n",
         false,
         "sets that could not be loaded were skipped (nothing written for them):\nd_ra1",
         {true, false}},
        {"a series stopped in its first set",
         "a_ ra1 1 8 1\nb_ ra1 1 8 1\n",
         true,
         "sets left when the series ended (nothing written for them):\na_ra1\nb_ra1",
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(szShippedFolder + "PYLIX");
        fs::remove(folder + "distFinis.txt");
        fs::remove(folder + "toBeProcessed.txt");
        InstallStandIn(c.sets);
        pauses = 0;
        runStandInAt = 2;
        session.clearTranscript();
        if (c.stopInFirstFit) {
            // The fit floats f/f0; a key at its sixth simulation stops it.
            session.dialog([](platform::Transfer& record) { ParamsState(record, 416) = true; });
            Command(212);
        }
        session.answer(IdYes, "Are currently loaded data part of the series")
            .answer(IdNo, "look for existing series of lists?");
        if (c.stopInFirstFit) {
            for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
                platform::Message key;
                key.kind = kind;
                key.code = ' ';
                session.postWhen(
                    [this] { return window->bFitInProgress && FitControl.nFitSims >= 6; }, key);
            }
            session.answer(IdYes, "fit each set?")
                .answer(IdNo, "restore previous params if available?")
                .answer(IdYes, "stop series?");
        } else {
            RunOnlySeries();
        }
        Command(923);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox(c.box)) << session.transcriptText();
        EXPECT_EQ(CaptionOf(c.box), "SERIALIZE FIT");
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_EQ(box.text.find("list.ra1"), std::string::npos) << box.text;
        }
        const auto finis = DistFinis();
        ASSERT_EQ(finis.size(), c.written.size()) << Text("distFinis.txt");
        for (std::size_t k = 0; k < finis.size(); ++k) {
            ASSERT_EQ(finis[k].size(), 4u) << k;
            const std::vector<std::string> fields(finis[k].begin() + 1, finis[k].end());
            if (c.written[k]) {
                EXPECT_GT(std::stod(fields[0]), 0.0) << finis[k][0];
            } else {
                EXPECT_EQ(fields, noResult) << finis[k][0];
            }
        }
        EXPECT_EQ(bBatchMode, 0);
        bFitStoppedByUser = 0;
    }
}

// A run-only series writes for each set the rmsd of that set's own Run: the
// same as a Run of the set loaded alone, although nothing paints between
// the sets.
TEST_F(SerialFitWithPylix, RunOnlySetsWriteTheRmsdOfTheirOwnRun) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CopyCell(2, "b_");
    CopyCell(1, "a_");
    InstallStandIn("b_ ra1 1 8 1\na_ ra1 1 8 1\n");
    session.answer(IdYes, "Are currently loaded data part of the series")
        .answer(IdNo, "look for existing series of lists?");
    RunOnlySeries();
    Command(923);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto finis = DistFinis();
    ASSERT_EQ(finis.size(), 2u);
    const char* prefixes[] = {"b_", "a_"};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(prefixes[k]);
        std::vector<std::string> scans;
        for (int i = 1; i <= 8; ++i) {
            scans.push_back(folder + prefixes[k] + "0000" + std::to_string(i) + ".ra1");
        }
        LoadDirectly(scans);
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
        const double alone = CalculateRmsd();
        ASSERT_GT(alone, 0.5 * serialtest::kNoise);
        ASSERT_EQ(finis[k].size(), 4u);
        EXPECT_NEAR(std::stod(finis[k][1]), alone, 2e-6);
    }
}

// A set whose Run is refused (cell 2's scans start so late that the c(s)
// range exceeds the s it can show) has the result shown before put back,
// which is no result of its own; every series kind skips it and goes on:
// no file of the set is written (its distribution, integrals, the sibling
// program's files and the monitored series' files; its line in
// "distFinis.txt" holds no result), the summary holds no entry of it, and
// the series' one box names it once. The sets around it are written with their own s.
TEST_F(SerialFitWithPylix, EverySeriesSkipsASetWhoseRunIsRefusedAndGoesOn) {
    GenerateCell(3, 4.0f, float(velocity_data::DiffusionOf(4.0) * 1e7));
    ASSERT_NO_FATAL_FAILURE(CofSCells(6000));
    const std::string base = folder.substr(0, folder.size() - 1);
    std::vector<std::string> cellOne;
    for (const char* ext : {".ra1", ".ra2", ".ra3"}) {
        std::string list = "newformat n=1\n" + base + "\n";
        for (int k = 1; k <= 8; ++k) {
            const std::string scan = "0000" + std::to_string(k) + ext;
            list += scan + "\n";
            if (ext == std::string(".ra1")) {
                cellOne.push_back(folder + scan);
            }
        }
        WriteFile(folder + "list" + ext, list);
    }
    const auto integrateOneToTen = [](platform::headless::Session& s) {
        s.answer(IdYes, "with automatic integration?")
            .enter("1")
            .enter("10")
            .answer(IdNo, "another integration range?")
            .answer(IdNo, "with Monte-Carlo error analysis?");
    };
    const struct {
        const char* what;
        int command;
        std::function<void()> answer;
        std::string refusedSet;
    } cases[] = {
        {"by cell", 593,
         [&] {
             session.answer(IdYes, "incremental cell number?")
                 .answer(IdNo, "incremental highest subdirectory?")
                 .enter("1")
                 .enter("3")
                 .answer(IdNo, "fit each set?")
                 .answer(IdNo, "restore previous params if available?");
             integrateOneToTen(session);
         },
         "00001.ra2"},
        {"by list files", 904,
         [&] {
             session.answer(IdNo, "fit each set?")
                 .answer(IdNo, "restore previous params if available?")
                 .answer(IdNo, "overwrite the right fitting limit?")
                 .answer(IdNo, "PYLIX dfr and c(s)?");
             integrateOneToTen(session);
         },
         "list.ra2"},
        {"monitored", 923,
         [&] {
             InstallStandIn(folder + "list.ra1\n" + folder + "list.ra2\n" + folder + "list.ra3\n");
             pauses = 0;
             runStandInAt = 2;
             session.answer(IdYes, "Are currently loaded data part of the series")
                 .answer(IdYes, "look for existing series of lists?");
             RunOnlySeries();
         },
         "list.ra2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each series starts from cell 1 loaded and run.
        LoadDirectly(cellOne);
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
        fs::remove_all(szShippedFolder + "PYLIX");
        for (const std::string ext : {".ra1", ".ra3"}) {
            for (const std::string name : {"distribution", "integrals"}) {
                fs::remove(folder + name + ext);
            }
            fs::remove(folder + "distlist" + ext + ".txt");
        }
        for (const char* name : {"distFinis.txt", "listOfLists.txt", "summary.txt"}) {
            fs::remove(folder + name);
        }
        session.clearTranscript();
        c.answer();
        Command(c.command);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(CaptionOf("exceeding maximum observable"), "MAXIMUM OBSERVABLE S")
            << session.transcriptText();
        std::size_t named = 0;
        for (const Event& box : session.events(Event::Kind::Box)) {
            for (std::size_t at = box.text.find(c.refusedSet); at != std::string::npos;
                 at = box.text.find(c.refusedSet, at + 1)) {
                ++named;
            }
        }
        EXPECT_EQ(named, 1u) << session.transcriptText();
        EXPECT_EQ(CaptionOf("sets whose run ended without a result were skipped"), "SERIALIZE FIT")
            << session.transcriptText();
        for (const char* name :
             {"distribution.ra2", "ff0.ra2", "integrals.ra2", "MCintegrals.ra2", "data_ra2.xp",
              "from_velmor_series_ra2.corvane", "distlist.ra2.txt", "dfrlist.ra2.txt"}) {
            EXPECT_FALSE(Exists(name)) << name;
        }
        EXPECT_EQ(Text("summary.txt").find("list.ra2"), std::string::npos) << Text("summary.txt");
        const struct {
            const char* ext;
            double s;
        } written[] = {{".ra1", 3.0}, {".ra3", 4.0}};
        if (c.command == 923) {
            const auto finis = DistFinis();
            ASSERT_EQ(finis.size(), 3u) << Text("distFinis.txt");
            EXPECT_EQ(finis[1], (std::vector<std::string>{folder + "list.ra2", "-1.000000",
                                                          "-1.000000", "-1.000000"}));
            for (std::size_t k = 0; k < 2; ++k) {
                const std::string ext = written[k].ext;
                EXPECT_EQ(finis[2 * k][0], folder + "list" + ext);
                EXPECT_NEAR(MeanSOf("distlist" + ext + ".txt"), written[k].s, 0.03 * written[k].s);
            }
        } else {
            // The sw column of the cell series' integrals, and of the list
            // series' (after the loading and the total).
            const std::size_t sw = c.command == 593 ? 3 : 4;
            for (const auto& set : written) {
                const auto integrals = Rows(std::string("integrals") + set.ext);
                ASSERT_EQ(integrals.size(), 2u) << set.ext;
                ASSERT_GT(integrals[1].size(), sw);
                EXPECT_NEAR(integrals[1][sw], set.s, 0.02 * set.s) << set.ext;
            }
        }
        EXPECT_EQ(bBatchMode, 0);
    }
}

// Three sets of scans of one folder and extension, by list files and by scan
// numbers: each set's distribution, frictional ratio and the sibling
// program's files are its own, named by the set (its list file, or the name
// of its scans), and hold that set's result: 3 S for the sets of cell 1's
// scans, 5 S for cell 2's; the two sets of cell 1's scans (all of them, and
// every second) leave distributions of their own.
TEST_F(SerialFitWithPylix, EachOfThreeSetsOfOneFolderAndExtensionHasItsOwnFiles) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CopyCell(1, "a_");
    CopyCell(2, "b_");
    CopyCell(1, "c_");
    const std::string base = folder.substr(0, folder.size() - 1);
    const auto list = [&](const char* prefix, int step) {
        std::string text = "newformat n=1\n" + base + "\n";
        for (int k = 1; k <= 8; k += step) {
            text += prefix + ("0000" + std::to_string(k)) + ".ra1\n";
        }
        return text;
    };
    std::ofstream(folder + "list.s1") << list("a_", 1);
    std::ofstream(folder + "list.s2") << list("b_", 1);
    std::ofstream(folder + "list.s3") << list("c_", 2);
    const struct {
        const char* what;
        bool listMode;
        std::string sets;
        std::vector<std::string> tags;
    } cases[] = {
        {"by list files",
         true,
         "list.s1\nlist.s2\nlist.s3\n",
         {"_list.s1", "_list.s2", "_list.s3"}},
        {"by scan numbers",
         false,
         "a_ ra1 1 8 1\nb_ ra1 1 8 1\nc_ ra1 1 8 2\n",
         {"_a_ra1", "_b_ra1", "_c_ra1"}},
    };
    const double meanS[] = {3.0, 5.0, 3.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(szShippedFolder + "PYLIX");
        for (const char* name : {"distFinis.txt", "listOfLists.txt", "toBeProcessed.txt"}) {
            fs::remove(folder + name);
        }
        InstallStandIn(c.sets);
        pauses = 0;
        runStandInAt = 2;
        session.clearTranscript();
        session.answer(IdYes, "Are currently loaded data part of the series")
            .answer(c.listMode ? IdYes : IdNo, "look for existing series of lists?");
        RunOnlySeries();
        Command(923);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(DistFinis().size(), 3u) << Text("distFinis.txt");
        for (const char* shared :
             {"distribution.ra1", "ff0.ra1", "data_ra1.xp", "from_velmor_series_ra1.corvane"}) {
            EXPECT_FALSE(Exists(shared)) << shared;
        }
        std::vector<std::string> distributions, experiments;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string& tag = c.tags[k];
            SCOPED_TRACE(tag);
            EXPECT_NEAR(MeanSOf("distribution" + tag + ".ra1"), meanS[k], 0.03 * meanS[k]);
            EXPECT_TRUE(Exists("ff0" + tag + ".ra1"));
            EXPECT_TRUE(Exists("from_velmor_series" + tag + "_ra1.corvane"));
            distributions.push_back(Text("distribution" + tag + ".ra1"));
            experiments.push_back(Text("data" + tag + "_ra1.xp"));
            EXPECT_FALSE(experiments.back().empty());
        }
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t k = i + 1; k < 3; ++k) {
                EXPECT_NE(distributions[i], distributions[k]) << i << " " << k;
                EXPECT_NE(experiments[i], experiments[k]) << i << " " << k;
            }
        }
    }
}

}  // namespace
