// A light-scattering time course stopped by Escape, from the program's
// start-up with four records loaded by their command: stopped while its
// first window is computed it keeps the files of the course before; stopped
// after a window its files hold that window alone; either way one box says
// where it stopped. Its three files are written as one set: where they
// cannot be written (a folder the program may not write in, a full disk)
// every file keeps the course before, and one box says so.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/run_at_startup_fixture.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "platform/headless/headless.h"
#include "platform/replace_file.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/dls_sphere_data.h"
#include "tests/support/dls_text.h"
#include "tests/support/number_rows.h"
#include "tests/support/write_faults.h"

namespace {

using platform::headless::Event;

class StoppedTimeCourse : public RunAtStartupFixture {
  protected:
    // Records at 0, 60, 120 and 180 s of spheres of 5 nm (the first two)
    // and 10 nm as g(2) - 1, loaded by their command; I(Rh,t) on 20 points
    // in windows of a minute: records 2-3, record 4, record 4 again.
    void LoadCourse() {
        const std::string in = session.programFolder() + "/course/";
        const std::vector<std::string> paths = dls_course::WriteTwoSizeCourse(in);
        session.choose(paths);
        Command(298);
        ASSERT_EQ(nScans, 4) << session.transcriptText();
        Command(522);
        ASSERT_EQ(bModelDlsRhTime, 1);
        dls_course::Select(20, 1);
        session.clearTranscript();
    }

    // The key, posted when the course waits after a window, or at the first
    // look at the keyboard once the Run is under way (inside the first
    // window's run).
    void Key(int code, bool atFirstLook) {
        const TXLAWindow* main = &window();
        for (const platform::Msg kind :
             {platform::Msg::KeyDown, platform::Msg::Char, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = code;
            if (atFirstLook) {
                session.postWhen([main] { return main->bRunInProgress != 0; }, key);
            } else {
                session.postWhen([] { return CurrentPlots.iSoleFittedRecord == 1; }, key);
            }
        }
    }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

    // The bytes of the course's three files in the folder.
    static std::vector<std::string> CourseFiles(const std::string& at) {
        return {Bytes(at + "radii.dat"), Bytes(at + "times.dat"), Bytes(at + "sizes.dat")};
    }
};

TEST_F(StoppedTimeCourse, KeepsTheFilesItHadOrWritesTheWindowsItComputed) {
    LoadCourse();
    // The complete course, run on without pausing after its first window.
    Key('r', false);
    Command(213);
    ASSERT_TRUE(Boxes().empty()) << session.transcriptText();
    const std::string at = CurrentFolder();
    const std::vector<std::vector<double>> complete = ReadNumberRows(at + "sizes.dat");
    ASSERT_EQ(complete.size(), 3u);
    const std::string files[] = {Bytes(at + "radii.dat"), Bytes(at + "times.dat"),
                                 Bytes(at + "sizes.dat")};

    const struct {
        const char* name;
        bool atFirstLook;
        std::size_t windows;
        const char* said;
    } cases[] = {
        {"Escape at the first look", true, 0,
         "time course stopped during time window 1 of 3: no window was computed, radii.dat, "
         "times.dat and sizes.dat are as they were"},
        {"Escape after the first window", false, 1,
         "time course stopped after time window 1 of 3: times.dat and sizes.dat hold the 1 "
         "window computed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        Key(platform::KeyEscape, c.atFirstLook);
        Command(213);
        const std::vector<Event> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, c.said);
        EXPECT_EQ(boxes[0].caption, "RUN");
        if (c.windows == 0) {
            EXPECT_EQ(Bytes(at + "radii.dat"), files[0]);
            EXPECT_EQ(Bytes(at + "times.dat"), files[1]);
            EXPECT_EQ(Bytes(at + "sizes.dat"), files[2]);
            continue;
        }
        const std::vector<std::vector<double>> sizes = ReadNumberRows(at + "sizes.dat");
        ASSERT_EQ(sizes.size(), c.windows);
        ASSERT_EQ(sizes[0].size(), complete[0].size());
        for (std::size_t j = 0; j < sizes[0].size(); ++j) {
            EXPECT_NEAR(sizes[0][j], complete[0][j], 1e-3 * (1 + std::fabs(complete[0][j]))) << j;
        }
        EXPECT_EQ(ReadNumberRows(at + "times.dat").size(), c.windows);
    }
}

TEST_F(StoppedTimeCourse, ThatCannotBeWrittenKeepsTheCourseBeforeAndSaysSo) {
    LoadCourse();
    Key('r', false);
    Command(213);
    ASSERT_TRUE(Boxes().empty()) << session.transcriptText();
    const std::string at = CurrentFolder();
    const std::vector<std::string> complete = CourseFiles(at);
    ASSERT_EQ(ReadNumberRows(at + "sizes.dat").size(), 3u);

    using write_faults::Fault;
    const struct {
        Fault fault;
        // The file the set fails at: a folder that takes no file refuses
        // the first; the disk fills while the second is written, after the
        // first is whole.
        const char* failsAt;
    } faults[] = {{Fault::UnwritableFolder, "radii.dat"}, {Fault::FullAfterBytes, "times.dat"}};
    for (const auto& f : faults) {
        for (const bool stopped : {true, false}) {
            SCOPED_TRACE(std::string(write_faults::nameOf(f.fault)) +
                         (stopped ? ", stopped after window 1" : ", run to its end"));
            session.clearTranscript();
            const std::map<std::string, std::string> before = write_faults::snapshot(at);
            ASSERT_EQ(CourseFiles(at), complete);
            Key(stopped ? static_cast<int>(platform::KeyEscape) : 'r', false);
            {
                std::optional<write_faults::UnwritableFolder> unwritable;
                std::optional<platform::FailingWritesForTests> full;
                if (f.fault == Fault::UnwritableFolder) {
                    unwritable.emplace(at);
                } else {
                    // Room for radii.dat and one byte more.
                    full.emplace(complete[0].size() + 1, ENOSPC,
                                 platform::FailingWritesForTests::Count::AcrossFiles);
                }
                Command(213);
            }
            const std::string said =
                std::string(stopped ? "time course stopped after time window 1 of 3: the 1 "
                                      "window computed could not be written"
                                    : "the time course could not be written") +
                " - could not write " + at + f.failsAt + ": " + write_faults::reasonOf(f.fault) +
                "\nradii.dat, times.dat and sizes.dat are as they were";
            const std::vector<Event> boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].text, said);
            EXPECT_EQ(boxes[0].caption, "RUN");
            // Every file of the folder as it was, no temporary left.
            EXPECT_EQ(write_faults::snapshot(at), before);
        }
    }
}

}  // namespace
