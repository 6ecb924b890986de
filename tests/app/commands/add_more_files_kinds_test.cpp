// Add More Files over every pair of kinds, from the program's start-up: the
// scans of each kind's files added to the data of every kind loaded. Scans
// of the loaded set's kind join it, its kind and a cell inside the scans
// kept; fluorescence scans beside scans of another optical system, and
// anything added to light-scattering records, are refused in one box that
// names both, the set, its kind and its cell as they were; records' files
// are no scans and are refused as unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cell_checks.h"
#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "state/model_params.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/dls_text.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace add_more_files_kinds_test {

using platform::headless::Event;

constexpr DataState kEveryKind[] = {DataState::Velocity, DataState::Equilibrium,
                                    DataState::LightScattering, DataState::Fluorescence,
                                    DataState::Electrophoresis};

// The files of a kind as a user has them: velocity, equilibrium and
// electrophoresis scans are absorbance scan files alike (their kind is the
// load's mode), fluorescence scans have their own type, records are
// light-scattering files.
enum class Files { Absorbance, Fluorescence, Records };

Files FilesOf(DataState state) {
    switch (state) {
        case DataState::Fluorescence:
            return Files::Fluorescence;
        case DataState::LightScattering:
            return Files::Records;
        default:
            return Files::Absorbance;
    }
}

// A fragment of the refusal of the files added to the data loaded; null:
// they join the set.
const char* ExpectedRefusal(DataState loaded, DataState added) {
    if (loaded == DataState::LightScattering) {
        return "scans are not added to them";
    }
    switch (FilesOf(added)) {
        case Files::Records:
            return "m1.dlsdat";
        case Files::Fluorescence:
            return loaded == DataState::Fluorescence ? nullptr
                                                     : "the files added are fluorescence scans";
        case Files::Absorbance:
            return loaded == DataState::Fluorescence ? "the files added are not fluorescence scans"
                                                     : nullptr;
    }
    return nullptr;
}

class AddMoreFilesOfEveryKind : public DataStatesFixture,
                                public ::testing::WithParamInterface<DataState> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // Two files of the kind in a folder of their own.
    std::vector<std::string> Write(DataState kind) {
        const std::string folder =
            session.programFolder() + "/added_" + DataStateTestName(kind) + "/";
        std::filesystem::create_directories(folder);
        if (FilesOf(kind) == Files::Records) {
            return WritePlainMeasurements(folder, 2);
        }
        std::vector<std::string> paths;
        const char type = FilesOf(kind) == Files::Fluorescence ? 'F' : 'R';
        for (const std::string& name : WriteSigmoidScans(folder, 2, type)) {
            paths.push_back(folder + name);
        }
        return paths;
    }
};

TEST_P(AddMoreFilesOfEveryKind, JoinTheSetOfTheirKindOrAreRefusedNamingBoth) {
    const DataState loaded = GetParam();
    bool fresh = false;
    for (const DataState added : kEveryKind) {
        SCOPED_TRACE(std::string(DataStateName(added)) + " added to " + DataStateName(loaded));
        if (!fresh) {
            ASSERT_NO_FATAL_FAILURE(Load(loaded));
            fresh = true;
        }
        const int scans = nScans;
        const float cell[] = {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim};
        session.choose(Write(added));
        Run(226);
        session.dropPendingAnswers();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        const char* refusal = ExpectedRefusal(loaded, added);
        EXPECT_EQ(LoadedDataKind(), KindOf(loaded));
        if (refusal != nullptr) {
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_NE(boxes[0].text.find(refusal), std::string::npos) << boxes[0].text;
            EXPECT_EQ(nScans, scans);
            const float now[] = {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(now[k], cell[k]) << k;
            }
        } else {
            EXPECT_TRUE(boxes.empty()) << session.transcriptText();
            EXPECT_EQ(nScans, scans + 2);
            cellchecks::ExpectCellInsideSigmoidScans(false);
            fresh = false;
        }
        session.clearTranscript();
    }
}

// Scans of a cell at other radii (7.3 to 7.9 cm, of the loaded scans' type)
// leave no window in which every scan has data with the sigmoid scans (6.0
// to 7.2 cm): added to the data of every kind they are refused in one box
// that says why (records take no scans at all), and the set, its kind, its
// cell and limits stay as they were, through the kind's next load too.
TEST_P(AddMoreFilesOfEveryKind, WithoutACommonWindowAreRefusedInOneBox) {
    const DataState loaded = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(loaded));
    const int scans = nScans;
    const float cell[] = {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim};
    const std::string folder = session.programFolder() + "/outer/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    constexpr int kPoints = 61;
    for (int s = 1; s <= 2; ++s) {
        std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1, 0.01f);
        for (int k = 1; k <= kPoints; ++k) {
            radius[k] = 7.3f + 0.01f * static_cast<float>(k - 1);
            signal[k] = 0.1f * static_cast<float>(s) + 0.001f * static_cast<float>(k);
        }
        ScanHeader header = AbsorbanceScanHeader(6000.0 * s, 1);
        header.cType = loaded == DataState::Fluorescence ? 'F' : 'R';
        paths.push_back(folder + "outer" + std::to_string(s) + ".ra1");
        ASSERT_TRUE(WriteScanFile(paths.back().c_str(), kPoints, radius.data(), signal.data(),
                                  third.data(), "outer cell", 0, &header));
    }
    session.choose(paths);
    Run(226);
    session.dropPendingAnswers();
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_NE(boxes[0].text.find(loaded == DataState::LightScattering
                                     ? "scans are not added to them"
                                     : "no window in which every scan has data"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(LoadedDataKind(), KindOf(loaded));
    EXPECT_EQ(nScans, scans);
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "loaded again" : "after the refusal");
        const float now[] = {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(now[k], cell[k]) << k;
        }
        if (!reloaded) {
            ASSERT_NO_FATAL_FAILURE(Load(loaded));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, AddMoreFilesOfEveryKind, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return DataStateTestName(info.param); });

}  // namespace add_more_files_kinds_test
