// The saves that write the loaded scans as a set of files, in the program as
// it starts: each asks once before files of the set's names are replaced, and
// writes the set whole or not at all, so that a folder in place of one of its
// files or a disk that fills part-way leaves every earlier file
// byte-identical and no temporary behind, with one box naming the file and
// the system's reason. Every box they show carries a caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sigmoid_scans_at_startup.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "platform/replace_file.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/write_faults.h"

namespace {

using Files = std::map<std::string, std::string>;

// Files of after that before lacks or holds with other contents.
Files Written(const Files& before, const Files& after) {
    Files written;
    for (const auto& [path, text] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != text) {
            written[path] = text;
        }
    }
    return written;
}

// Three intensity scans "int<k>.ri1": sample and reference intensities, the
// sample's falling over the boundary.
std::vector<std::string> WriteIntensityScans(const std::string& folder) {
    std::vector<std::string> paths;
    for (int s = 1; s <= 3; ++s) {
        std::vector<float> radius(122), sample(122), reference(122);
        for (int k = 1; k <= 121; ++k) {
            radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
            reference[k] = 1000.0f;
            sample[k] = radius[k] < 6.2f + 0.1f * static_cast<float>(s) ? 900.0f : 300.0f;
        }
        ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
        header.cType = 'I';
        const std::string path = folder + "int" + std::to_string(s) + ".ri1";
        EXPECT_TRUE(WriteScanFile(path.c_str(), 121, radius.data(), sample.data(), reference.data(),
                                  "intensity", 0, &header));
        paths.push_back(path);
    }
    return paths;
}

struct SetSave {
    const char* name;
    int command;
    bool intensity;       // the save needs intensity scans loaded
    bool intoDataFolder;  // the set goes beside the loaded scans, else into "out/"
    // Answers the command's questions before the overwrite question, writing
    // into the folder (ending in '/').
    std::function<void(platform::headless::Session&, const std::string&)> script;
};

void PrintTo(const SetSave& save, std::ostream* os) {
    *os << save.name;
}

const SetSave kSaves[] = {
    {"Save Raw Data Set", 263, false, false,
     [](platform::headless::Session& s, const std::string& out) {
         s.answer(platform::IdNo, "wavelength/speed information").choose({out + "x.rxx"});
     }},
    {"Save Raw Data Set with speed and wavelength names", 263, false, false,
     [](platform::headless::Session& s, const std::string& out) {
         s.answer(platform::IdYes, "wavelength/speed information").choose({out + "20k280_001.ra1"});
     }},
    {"Save 6-channel Raw Data in 3 Subsets", 524, false, true,
     [](platform::headless::Session& s, const std::string&) { s.enter("6.3").enter("6.8"); }},
    {"Shift Scans to Undo Rotor Stretch", 927, false, false,
     [](platform::headless::Session& s, const std::string& out) {
         s.enter("8")
             .answer(platform::IdYes, "save new data?")
             .choose({out + "newscandata"})
             .answer(platform::IdYes, "maintain field?")
             .enterShown()
             .answer(platform::IdNo, "reload stretched data?");
     }},
    {"Save Intensity Data as Absorbance Data", 231, true, true,
     [](platform::headless::Session&, const std::string&) {}},
    {"Save Intensity as 2 Pseudo Absorbance data sets", 289, true, true,
     [](platform::headless::Session&, const std::string&) {}},
};

class ScanSetSaves : public SigmoidScansAtStartup, public ::testing::WithParamInterface<SetSave> {
  protected:
    void SetUp() override {
        SigmoidScansAtStartup::SetUp();
        if (GetParam().intensity) {
            const std::string folder = session.programFolder() + "/intensity/";
            std::filesystem::create_directories(folder);
            bCheckTimeStamps = 0;
            session.choose(WriteIntensityScans(folder)).enterShown();
            Run(200);
            ASSERT_EQ(nScans, 3) << session.transcriptText();
            ASSERT_EQ(bIntensityData, 1);
            session.clearTranscript();
        } else {
            LoadScans();
        }
        out = GetParam().intoDataFolder ? szDataFolder : session.programFolder() + "/out/";
        std::filesystem::create_directories(out);
    }

    // Runs the save with its questions answered and, when given, the answer
    // to the overwrite question.
    void Save(std::optional<platform::Answer> overwrite) {
        GetParam().script(session, out);
        if (overwrite) {
            session.answer(*overwrite, "existing scan file");
        }
        Run(GetParam().command);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
            EXPECT_NE(box.caption, "") << "a box without a caption: " << box.text;
        }
    }

    int CouldNotOpenBoxes() const {
        int boxes = 0;
        for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
            boxes += box.text.find("could not open") != std::string::npos ? 1 : 0;
        }
        return boxes;
    }

    std::string out;
};

TEST_P(ScanSetSaves, AsksOnceWritesWholeOrLeavesEveryEarlierFile) {
    // Into a folder without files of the set's names: nothing is asked.
    const Files empty = write_faults::snapshot(out);
    Save(std::nullopt);
    const Files set = Written(empty, write_faults::snapshot(out));
    ASSERT_GE(set.size(), 2u) << session.transcriptText();
    EXPECT_FALSE(session.shownBox("existing scan file"));

    // The files of an earlier run stand under the set's names.
    for (const auto& [path, text] : set) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "earlier " << path << "\n";
    }
    const Files earlier = write_faults::snapshot(out);

    // No at the one question changes nothing.
    session.clearTranscript();
    Save(platform::IdNo);
    EXPECT_EQ(write_faults::snapshot(out), earlier);
    const std::string question = "overwrite " + std::to_string(set.size()) +
                                 " existing scan files in " + out.substr(0, out.size() - 1) + "?";
    EXPECT_TRUE(session.shownBox(question)) << session.transcriptText();

    // A folder in place of the second file refuses the set before the
    // question: the box names that file and why.
    const std::string second = std::next(set.begin())->first;
    std::filesystem::remove(second);
    std::filesystem::create_directory(second);
    const Files blocked = write_faults::snapshot(out);
    session.clearTranscript();
    Save(std::nullopt);
    EXPECT_EQ(write_faults::snapshot(out), blocked);
    EXPECT_TRUE(session.shownBox("could not open " + second)) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("Is a directory"));
    EXPECT_EQ(CouldNotOpenBoxes(), 1) << session.transcriptText();
    std::filesystem::remove(second);
    std::ofstream(second, std::ios::binary) << earlier.at(second);

    // A small disk that fills at the second file: every earlier file stays.
    session.clearTranscript();
    {
        const platform::FailingWritesForTests full(
            set.begin()->second.size() * 3 / 2, ENOSPC,
            platform::FailingWritesForTests::Count::AcrossFiles);
        Save(platform::IdYes);
    }
    EXPECT_EQ(write_faults::snapshot(out), earlier);
    EXPECT_TRUE(session.shownBox("could not open " + out)) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("No space left on device"));
    EXPECT_EQ(CouldNotOpenBoxes(), 1) << session.transcriptText();

    // Yes writes the whole set again.
    session.clearTranscript();
    Save(platform::IdYes);
    EXPECT_EQ(Written(empty, write_faults::snapshot(out)), set);
}

INSTANTIATE_TEST_SUITE_P(EverySetWriter, ScanSetSaves, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SetSave>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
