// The three series of fits (by cell, by list files, with PYLIX monitoring)
// over two sets, ended at a question, stopped before their first set,
// within it (Escape in its fit, or a key and Yes to "stop series?") and
// once it is written: every file of the data folder that the series
// changed, made or removed is a file of a set its box counts as written, or
// is named in a box. An earlier series' summaries and a user's own lists of
// scans stay byte for byte otherwise, and nothing is written for a set that
// was not loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/file_list.h"
#include "platform/window.h"
#include "state/preference_settings.h"
#include "tests/app/commands/pylix_stand_in_fixture.h"
#include "tests/support/file_lines.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

enum class SeriesStop {
    EndedAtAQuestion,
    BeforeTheFirstSet,
    EscapeInTheFirstFit,
    StopAskedInTheFirstFit,
    AfterTheFirstSet
};

struct SeriesStopCase {
    int command;
    SeriesStop stop;
};

// The files of the folder and its subfolders (the generator's folders
// aside) by name, with their contents.
using SeriesFolderFiles = std::map<std::string, std::string>;

class SeriesStoppedInFirstSet : public serialtest::PylixStandInInstantPauses,
                                public ::testing::WithParamInterface<SeriesStopCase> {
  protected:
    SeriesFolderFiles Files() const {
        SeriesFolderFiles files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).string();
            if (entry.is_regular_file() && name.rfind("made", 0) != 0) {
                files[name] = FileText(entry.path().string());
            }
        }
        return files;
    }

    // The files each set of the series writes beside its scans, by name.
    std::vector<std::string> FilesOfSet(int command, int set) const {
        if (command == 923) {
            const std::string tag = set == 1 ? "a_ra1" : "b_ra1";
            return {"distribution_" + tag + ".ra1",
                    "ff0_" + tag + ".ra1",
                    "data_" + tag + "_ra1.xp",
                    "from_velmor_series_" + tag + "_ra1.corvane",
                    "from_velmor_series_" + tag + "_ra1.corvane_PAR",
                    "~tmppars_" + tag + ".ra1",
                    "dist" + tag + ".txt",
                    "dfr" + tag + ".txt",
                    "sdist.ra1",
                    "ScanRms.dat"};
        }
        const std::string ext = "ra" + std::to_string(set);
        return {"distribution." + ext,
                "ff0." + ext,
                "integrals." + ext,
                "data_" + ext + ".xp",
                "from_velmor_series_" + ext + ".corvane",
                "from_velmor_series_" + ext + ".corvane_PAR",
                "~tmppars." + ext,
                "sdist." + ext,
                "ScanRms.dat"};
    }

    // The answers of the series up to its first set, fitting each set.
    void AnswerSeries(int command, bool fitEach) {
        const auto integrateOneToTen = [this] {
            session.answer(IdYes, "with automatic integration?")
                .enter("1")
                .enter("10")
                .answer(IdNo, "another integration range?")
                .answer(IdNo, "with Monte-Carlo error analysis?");
        };
        const platform::Answer fit = fitEach ? IdYes : IdNo;
        if (command == 593) {
            session.answer(IdYes, "incremental cell number?")
                .answer(IdNo, "incremental highest subdirectory?")
                .enter("1")
                .enter("2")
                .answer(fit, "fit each set?")
                .answer(IdNo, "restore previous params if available?");
            integrateOneToTen();
        } else if (command == 904) {
            session.answer(fit, "fit each set?")
                .answer(IdNo, "restore previous params if available?")
                .answer(IdNo, "overwrite the right fitting limit?")
                .answer(IdNo, "PYLIX dfr and c(s)?");
            integrateOneToTen();
        } else {
            session.answer(IdYes, "Are currently loaded data part of the series")
                .answer(IdNo, "look for existing series of lists?")
                .answer(fit, "fit each set?")
                .answer(IdNo, "restore previous params if available?");
        }
    }

    void PostKey(int code, std::function<bool()> when) {
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = code;
            session.postWhen(when, key);
        }
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            texts.push_back(e.text);
        }
        return texts;
    }
};

TEST_P(SeriesStoppedInFirstSet, ChangesOnlyTheFilesOfSetsWrittenOrNamed) {
    const SeriesStopCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::string base = folder.substr(0, folder.size() - 1);
    // An earlier series' summaries and PYLIX's end file, and a user's own
    // lists of the scans of each cell.
    for (int cell : {1, 2}) {
        std::string list = "newformat n=1\n" + base + "\n";
        for (int k = 1; k <= 8; ++k) {
            list += "0000" + std::to_string(k) + ".ra" + std::to_string(cell) + "\n";
        }
        WriteFile(folder + "list.ra" + std::to_string(cell), list);
    }
    WriteFile(folder + "summary.txt", "earlier summary\n");
    WriteFile(folder + "idswsig.txt", "earlier id-sw\n");
    WriteFile(folder + "distFinis.txt", "earlier\t0.1\t5.9\t1.2\n");
    if (c.command == 923) {
        CopyCell(1, "a_");
        CopyCell(2, "b_");
        InstallStandIn("a_ ra1 1 8 1\nb_ ra1 1 8 1\n");
    }
    const bool inFit =
        c.stop == SeriesStop::EscapeInTheFirstFit || c.stop == SeriesStop::StopAskedInTheFirstFit;
    if (inFit) {
        // The fit floats f/f0, so that a key stops it in its simulations.
        session.dialog([](platform::Transfer& record) { ParamsState(record, 416) = true; });
        Command(212);
    }
    session.clearTranscript();
    const SeriesFolderFiles before = Files();

    const std::string firstWritten = folder + FilesOfSet(c.command, 1)[2];
    switch (c.stop) {
        case SeriesStop::EndedAtAQuestion:
            break;
        case SeriesStop::BeforeTheFirstSet:
            PostKey(platform::KeyEscape, [] { return true; });
            break;
        case SeriesStop::EscapeInTheFirstFit:
        case SeriesStop::StopAskedInTheFirstFit:
            PostKey(c.stop == SeriesStop::EscapeInTheFirstFit ? platform::KeyEscape : ' ',
                    [this] { return window->bFitInProgress && FitControl.nFitSims >= 3; });
            break;
        case SeriesStop::AfterTheFirstSet:
            PostKey(platform::KeyEscape, [firstWritten] { return fs::exists(firstWritten); });
            break;
    }
    if (c.stop != SeriesStop::EndedAtAQuestion) {
        AnswerSeries(c.command, inFit);
    } else if (c.command == 593) {
        // Cancel at the last prompt that ends the series by cell.
        session.answer(IdYes, "incremental cell number?")
            .answer(IdNo, "incremental highest subdirectory?")
            .enter("1")
            .cancel();
    } else {
        session.answer(IdNo, "Are currently loaded data part of the series");
    }
    if (c.stop == SeriesStop::StopAskedInTheFirstFit) {
        session.answer(IdYes, "stop series?");
    }
    Command(c.command);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

    const std::vector<std::string> boxes = Boxes();
    int written = -1;
    for (const std::string& box : boxes) {
        for (const int n : {0, 1, 2}) {
            const std::string said = "series stopped: " + std::to_string(n) +
                                     (n == 1 ? " set written" : " sets written");
            if (box.find(said) != std::string::npos) {
                EXPECT_EQ(written, -1) << "two boxes say the series stopped";
                written = n;
            }
        }
    }
    // The stop fell where the case meant it; a series ended at its
    // questions started no set.
    const int meant = c.stop == SeriesStop::EndedAtAQuestion   ? -1
                      : c.stop == SeriesStop::AfterTheFirstSet ? 1
                                                               : 0;
    EXPECT_EQ(written, meant) << session.transcriptText();
    EXPECT_EQ(session.shownBox("stop series?"), c.stop == SeriesStop::StopAskedInTheFirstFit);

    std::set<std::string> ofWrittenSet;
    for (int set = 1; set <= written; ++set) {
        for (const std::string& name : FilesOfSet(c.command, set)) {
            ofWrittenSet.insert(name);
        }
    }
    SeriesFolderFiles after = Files();
    // A set counted as written left its distribution and experiment file.
    for (int set = 1; set <= written; ++set) {
        for (const std::size_t k : {0, 2}) {
            EXPECT_EQ(after.count(FilesOfSet(c.command, set)[k]), 1u)
                << FilesOfSet(c.command, set)[k];
        }
    }
    const auto namedInABox = [&](const std::string& name) {
        for (const std::string& box : boxes) {
            if (box.find(folder + name) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // PYLIX's file of sets is PYLIX's, not the series'.
    after.erase("toBeProcessed.txt");
    std::vector<std::string> changed;
    for (const auto& [name, contents] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != contents) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, contents] : before) {
        if (!after.count(name)) {
            changed.push_back(name);
        }
    }
    if (c.stop == SeriesStop::EndedAtAQuestion) {
        EXPECT_EQ(changed, std::vector<std::string>{}) << session.transcriptText();
    }
    for (const std::string& name : changed) {
        EXPECT_TRUE(ofWrittenSet.count(name) || namedInABox(name))
            << name << " changed, neither a file of a set written nor named in a box:\n"
            << session.transcriptText();
    }
    for (const char* list : {"list.ra1", "list.ra2"}) {
        EXPECT_EQ(after.at(list), before.at(list)) << list;
    }
    EXPECT_EQ(bBatchMode, 0);
    bFitStoppedByUser = 0;
    FitControl.bStopFit = 0;
}

std::vector<SeriesStopCase> AllSeriesStops() {
    // The series by list files has no question that ends it.
    std::vector<SeriesStopCase> cases = {{593, SeriesStop::EndedAtAQuestion},
                                         {923, SeriesStop::EndedAtAQuestion}};
    for (const int command : {593, 904, 923}) {
        for (const SeriesStop stop :
             {SeriesStop::BeforeTheFirstSet, SeriesStop::EscapeInTheFirstFit,
              SeriesStop::StopAskedInTheFirstFit, SeriesStop::AfterTheFirstSet}) {
            cases.push_back({command, stop});
        }
    }
    return cases;
}

std::string SeriesStopCaseName(const ::testing::TestParamInfo<SeriesStopCase>& info) {
    static const char* const kStops[] = {"EndedAtAQuestion", "BeforeTheFirstSet",
                                         "EscapeInTheFirstFit", "StopAskedInTheFirstFit",
                                         "AfterTheFirstSet"};
    return "Command" + std::to_string(info.param.command) +
           kStops[static_cast<int>(info.param.stop)];
}

INSTANTIATE_TEST_SUITE_P(EveryStop, SeriesStoppedInFirstSet, ::testing::ValuesIn(AllSeriesStops()),
                         SeriesStopCaseName);

}  // namespace
