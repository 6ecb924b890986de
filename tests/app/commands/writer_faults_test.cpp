// Every writer of the program against the three ways a write fails: a folder
// it may not write in, a disk that fills after some bytes, and a target whose
// parent is a plain file. Each time the failure is said in a box naming the
// file and the system's reason (or, in batch mode, recorded as the write
// failure's code), the writer reports failure, an existing target is
// byte-identical afterwards and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app_globals_guard.h"
#include "app/window/preference_file.h"
#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/file_list.h"
#include "data/rotor_speed_profile.h"
#include "data/scan_file.h"
#include "equilibrium/eq_test.h"
#include "fitting/marquardt_levenberg.h"
#include "fitting/ml_workspace.h"
#include "fitting/serial_fit.h"
#include "fitting/tmp_params_file.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/matrix_file.h"
#include "numerics/write_failure.h"
#include "platform/headless/headless.h"
#include "plot/distribution_plot.h"
#include "state/serial_fit.h"
#include "support/write_faults.h"

namespace {

using platform::headless::Event;
using write_faults::Fault;

// A writer: the name of the file it writes into a folder, and the write,
// which returns whether it reports success.
struct Writer {
    const char* what;
    const char* file;
    std::function<bool(const std::string& folder)> write;
    bool batch = false;  // run in batch mode: the code is recorded, no box
    // A folder that takes no file is named instead of the file.
    bool namesFolder = false;
};

std::vector<float> OneBased(std::initializer_list<float> values) {
    std::vector<float> v{0.0f};
    v.insert(v.end(), values);
    return v;
}

bool WriteTestScan(const std::string& path) {
    std::vector<float> radius = OneBased({6.0f, 6.1f, 6.2f}), signal = OneBased({1, 2, 3});
    ScanHeader header;
    header.cType = 'R';
    header.fRpm = 50000;
    header.dRecordedTime = 1000;
    return WriteScanFile(path.c_str(), 3, radius.data(), signal.data(), nullptr, "scan", 0,
                         &header);
}

// The EQ TEST file of one series of two scans, named after path with "_1";
// true when it was written.
bool WriteEqTest(const std::string& path) {
    EqSeries series;
    series.scans = {1, 2};
    series.timeDifference = {0.0f, -2.0f};
    series.recordedHours = {0.0f, 10.0f};
    series.rmsd = {0.0f, 0.004f};
    EqTestSeries.series = {series};
    const int written = SaveEqTestFiles(path);
    FreeEqTestArrays();
    return written == 1;
}

// The distribution (and frictional ratio) files of a set of a series;
// true when written.
bool WriteSetDistribution(const std::string& firstScan) {
    CVector x(2), y(2);
    pContiDistCurve = std::make_unique<CCurve>(&x, &y);
    const SerialDistributionFiles written =
        WriteSerialDistributionFiles(SerialSetNamesOf(firstScan));
    pContiDistCurve.reset();
    return written == SerialDistributionFiles::Written;
}

// Writers that return nothing report failure by their box.
std::vector<Writer> Writers(platform::headless::Session& session) {
    const auto noBox = [&session] { return session.events(Event::Kind::Box).empty(); };
    return {
        {"scan", "s.ra1", [](const std::string& f) { return WriteTestScan(f + "/s.ra1"); }},
        {"curve", "c.txt",
         [](const std::string& f) {
             std::vector<float> x = OneBased({1, 2}), y = OneBased({3, 4});
             return WriteCurveFile((f + "/c.txt").c_str(), 2, x.data(), y.data());
         }},
        {"CCurve", "cc.txt",
         [](const std::string& f) {
             CVector x(2), y(2);
             const CCurve curve(&x, &y);
             return curve.Write((f + "/cc.txt").c_str());
         }},
        {"vector", "v.txt",
         [](const std::string& f) { return CVector(3).Write((f + "/v.txt").c_str()); }},
        {"matrix", "m.txt",
         [](const std::string& f) {
             float row[3] = {0, 1, 2};
             float* rows[2] = {row, row};
             return WriteMatrixFile(rows, 1, 1, 1, 2, (f + "/m.txt").c_str());
         }},
        {"preferences", "velmorparams.ini",
         [](const std::string& f) {
             szPrefsFile = f + "/velmorparams.ini";
             return SaveProgramPreferences();
         },
         false, true},
        {"last folder", "velmor.ini",
         [noBox](const std::string& f) {
             szLastFolderFile = f + "/velmor.ini";
             SaveLastDataDirectory("/data/run/a.ra1");
             return noBox();
         }},
        {"speed steps", "speedsteps.txt",
         [](const std::string& f) {
             const float start[] = {0, 0, 100}, rpm[] = {0, 3000, 50000}, accel[] = {0, 300, 300};
             CRotorSpeedProfile profile;
             profile.SetSteps(2, start, rpm, accel);
             return profile.Save((f + "/speedsteps.txt").c_str());
         }},
        {"method file", "run.equ",
         [](const std::string& f) {
             const float start[] = {0, 0, 7200}, rpm[] = {0, 10000, 20000}, accel[] = {0, 300, 300};
             CRotorSpeedProfile profile;
             profile.SetSteps(2, start, rpm, accel);
             return profile.WriteEquMethodFile((f + "/run.equ").c_str(), 300, 20, 5, 3, false);
         }},
        {"list", "list_corr.ra1",
         [](const std::string& f) {
             nScans = 2;
             ppListFiles = {"", f + "/a.ra1", f + "/b.ra1"};
             nListFiles = 2;
             const bool written = WriteCorrectedFileList();
             FreeFileList();
             nScans = 0;
             return written;
         }},
        {"light scattering", "d.dlsdat",
         [](const std::string& f) {
             std::vector<float> x = OneBased({1e-6f, 1e-5f}), y = OneBased({0.9f, 0.5f});
             return WriteDlsFile((f + "/d.dlsdat").c_str(), 2, x.data(), y.data(), "dls", 20, 0,
                                 100, 1.33f, 1, 90, 633, 0);
         }},
        {"fit report", "mlfitresult.txt",
         [](const std::string& f) {
             MLWorkspace ws;
             AllocMLArrays(ws, 1, 1);
             ws.ppCovariance[1][1] = 4;
             const float x[] = {0, 2};
             const bool written = WriteMLResultFile(f + "/mlfitresult.txt", ws, x, 1);
             FreeMLArrays(ws);
             return written;
         }},
        {"~tmppars", "~tmppars.ra1",
         [noBox](const std::string& f) {
             szTmpParamsPath = f + "/~tmppars.ra1";
             TmpSaveBestParams(nullptr, false);
             szTmpParamsPath.clear();
             return noBox();
         }},
        {"scan in a series", "series.ra1",
         [](const std::string& f) { return WriteTestScan(f + "/series.ra1"); }, true},
        {"serial distribution", "distribution.ra1",
         [](const std::string& f) { return WriteSetDistribution(f + "/a.ra1"); }},
        {"serial distribution in a series", "distribution.ra2",
         [](const std::string& f) { return WriteSetDistribution(f + "/a.ra2"); }, true},
        {"EQ TEST", "eqtest_1.txt",
         [](const std::string& f) { return WriteEqTest(f + "/eqtest.txt"); }},
        {"EQ TEST in a series", "eqseries_1.txt",
         [](const std::string& f) { return WriteEqTest(f + "/eqseries.txt"); }, true},
    };
}

class WriterFaults : public ::testing::Test {
  protected:
    platform::headless::Session session;
    AppGlobalsGuard globals;
    std::string folder = session.programFolder() + "/out";
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override {
        bBatchMode = 0;
        iFitErrorCode = 0;
    }
};

TEST_F(WriterFaults, EveryWriterSaysTheFailureAndLeavesTheTargetAsItWas) {
    for (const Writer& writer : Writers(session)) {
        for (const Fault fault :
             {Fault::UnwritableFolder, Fault::FullAfterBytes, Fault::ParentIsAFile}) {
            SCOPED_TRACE(std::string(writer.what) + " / " + write_faults::nameOf(fault));
            session.clearTranscript();
            const bool blocked = fault == Fault::ParentIsAFile;
            const std::string target = blocked ? write_faults::blockedPath(folder, writer.file)
                                               : folder + "/" + writer.file;
            const std::string into = target.substr(0, target.rfind('/'));
            if (!blocked) {
                std::ofstream(target, std::ios::binary) << "the user's earlier file\n";
            }
            const auto before = write_faults::snapshot(folder);
            bBatchMode = writer.batch ? 1 : 0;
            iFitErrorCode = 0;
            bool reported = true;
            {
                write_faults::ActiveFault active(fault, folder, 10);
                reported = writer.write(into);
            }
            bBatchMode = 0;
            EXPECT_FALSE(reported);
            EXPECT_EQ(write_faults::snapshot(folder), before);
            const std::vector<Event> boxes = session.events(Event::Kind::Box);
            if (writer.batch) {
                EXPECT_EQ(iFitErrorCode, kWriteFailedErrorCode);
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            const bool folderNamed = writer.namesFolder && fault != Fault::FullAfterBytes;
            EXPECT_NE(boxes[0].text.find(folderNamed ? into : target), std::string::npos)
                << boxes[0].text;
            const std::string reason = write_faults::reasonOf(fault);
            EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - reason.size()), reason)
                << boxes[0].text;
        }
    }
}

TEST_F(WriterFaults, WithoutAFaultEveryWriterWritesItsFile) {
    for (const Writer& writer : Writers(session)) {
        SCOPED_TRACE(writer.what);
        session.clearTranscript();
        bBatchMode = writer.batch ? 1 : 0;
        EXPECT_TRUE(writer.write(folder));
        bBatchMode = 0;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + writer.file));
        EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    }
    // Only the files themselves (the method file with its table of rows, each
    // set's distribution with its frictional ratio): no temporary file is left
    // beside them.
    EXPECT_EQ(write_faults::snapshot(folder).size(), Writers(session).size() + 3);
}

}  // namespace
