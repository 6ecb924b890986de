// The readers of a user's files against what other programs and editors
// write around the same values: no line end after the last row, empty lines
// after it (LF and CR LF), a byte-order mark at the start. From the program's
// start-up, through the load commands where a reader has one, each form
// reads the same values, and says the same, as the plain file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/rotor_speed_profile.h"
#include "data/speed_steps.h"
#include "distributions/loaded_distribution.h"
#include "distributions/mofs_table.h"
#include "numerics/arrays.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/matrix_file.h"
#include "numerics/text_file.h"
#include "state/preference_settings.h"
#include "tests/support/dls_text.h"

namespace {

using platform::headless::Event;

// A form of a text file: what it makes of the plain text (LF line ends, a
// line end after the last row).
struct FileForm {
    const char* name;
    // Takes the whole plain text and returns the whole text to be written.
    std::function<std::string(const std::string&)> of;
};

// Expects bare LF line ends: "a\nb\n" becomes "a\r\nb\r\n", while a text that already had CR LF
// would get a second CR.
std::string WithCrLfLineEnds(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return crlf;
}

// Built at the first call and kept until the program ends, so the reference stays valid. The first
// form cuts the last character unseen, so a plain text must end in a line end; without one the cut
// would take a character of the last value.
const std::vector<FileForm>& FileForms() {
    static const std::vector<FileForm> forms = {
        {"no line end after the last row",
         [](const std::string& t) { return t.substr(0, t.size() - 1); }},
        {"empty lines after the last row", [](const std::string& t) { return t + "\n\n"; }},
        {"CR LF and empty lines after the last row",
         [](const std::string& t) { return WithCrLfLineEnds(t) + "\r\n\r\n"; }},
        {"byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    };
    return forms;
}

// Serves as the reference each form is compared with, and for the companion files of a reader
// whose form is tested on another file.
const FileForm kPlainForm = {"plain", [](const std::string& t) { return t; }};

// Binary mode keeps CR, LF and NUL bytes as given on every platform. The stream is a temporary,
// closed at the end of the statement, so the file is complete before a reader opens it.
void WriteBytes(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A velocity scan at 3000 rpm taken at the time (s): 40 points from 6.0 cm,
// each signal its own, marked as time-checked in its description.
std::string VelocityScanText(double time) {
    // Turns rpm into radians per second: 3000 rpm gives 314.16, and the header's omega squared
    // times t is then about 9.87e7 at 1000 s.
    const double omega = 3000 * std::numbers::pi / 30;
    char line[128];
    std::snprintf(line, sizeof line, "R 1 20.0 3000 %.1f %e 280 1\n", time, omega * omega * time);
    std::string text = "run [T OK]\n" + std::string(line);
    // The radii run from 6.00 to 6.78 cm. The time enters the signal, so the scans can be told
    // apart: the first point is 0.40 at 1000 s and 0.46 at 1600 s.
    for (int k = 0; k < 40; ++k) {
        std::snprintf(line, sizeof line, "   %.4f  %.5e  %.5e\n", 6.0 + 0.02 * k,
                      0.3 + 0.01 * k + 1e-4 * time, 0.01);
        text += line;
    }
    return text;
}

// What a read gave: the values and the boxes shown (the folder of the files
// left out, so that the forms' folders compare).
struct ReadOutcome {
    std::vector<double> values;
    std::vector<std::string> boxes;
    // Compares exactly, without a tolerance: the same characters must give the same numbers, and
    // the boxes must match in text and order.
    friend bool operator==(const ReadOutcome&, const ReadOutcome&) = default;
};

// A reader: writes its files into the folder (ending in '/'), the file it is
// about passed through the form, reads them and gives the values read.
struct FormsReader {
    const char* what;
    // The first value returned must not be 0 after a good read, since the test takes it as the
    // sign that the reader took the plain file.
    std::function<std::vector<double>(const std::string& folder, const FileForm& form)> read;
};

// Runs every reader on real files in the program's folder and reduces what it read to a flat list
// of numbers, so that one comparison serves scans, tables, curves and matrices alike.
class ReaderFileForms : public StartedProgramFixture {
  protected:
    void TearDown() override {
        // The M(s) table and the speed profile are globals filled by the readers; they are
        // released before the base fixture closes down. Setting the pointer to null keeps a later
        // test from using or deleting the freed profile.
        FreeMofSTable();
        delete pSpeedProfile;
        pSpeedProfile = nullptr;
        StartedProgramFixture::TearDown();
    }

    // The loaded set: per scan its points, time-check mark and values.
    static std::vector<double> LoadedSet() {
        // Scans and their points are counted from 1, unlike the vectors the tests build.
        std::vector<double> values;
        for (int i = 1; i <= nScans; ++i) {
            values.push_back(pnPoints[i]);
            values.push_back(pScanHeaders[i].bTimeChecked);
            for (int k = 1; k <= pnPoints[i]; ++k) {
                values.push_back(ppRadius[i][k]);
                values.push_back(ppData[i][k]);
            }
        }
        return values;
    }

    // Loads the files by Load New Files, taking every file (a list file
    // says that itself); the scans carry no time stamps to check.
    void LoadByCommand(const std::vector<std::string>& paths) {
        bCheckTimeStamps = 0;
        // The files are queued as the answer to the file dialog, so this must come before Run.
        session.choose(paths);
        // A list file gets no second answer, because an unused one would stay pending and fail the
        // check in ReadIn. The search covers the whole path, folder included, and the paths must
        // not be empty.
        if (paths.front().find("list.") == std::string::npos) {
            session.enterShown();
        }
        Run(200);
    }

    void WriteScans(const std::string& folder, const FileForm& form) {
        WriteBytes(folder + "s1.ra1", form.of(VelocityScanText(1000)));
        WriteBytes(folder + "s2.ra1", form.of(VelocityScanText(1600)));
    }

    void Drop(const std::vector<std::string>& files) {
        platform::Message message;
        message.kind = platform::Msg::DropFiles;
        message.files = files;
        // Posting only queues the message; dispatching it here means the drop has been handled
        // when Drop returns.
        session.post(message);
        session.dispatchPending(Main());
    }

    // Each reader passes only the file it is about through the form and writes its companions
    // plain, so that a difference points to one file. The lambdas that hold this fixture must not
    // outlive the test.
    std::vector<FormsReader> Readers() {
        return {
            {"scan files by Load New Files",
             [this](const std::string& folder, const FileForm& form) {
                 WriteScans(folder, form);
                 LoadByCommand({folder + "s1.ra1", folder + "s2.ra1"});
                 return LoadedSet();
             }},
            {"list file by Load New Files",
             [this](const std::string& folder, const FileForm& form) {
                 WriteScans(folder, kPlainForm);
                 // The list names the folder on its own line, without the closing slash, and then
                 // the scans in it.
                 WriteBytes(folder + "list.ra1",
                            form.of("newformat n=1\n" + folder.substr(0, folder.size() - 1) +
                                    "\ns1.ra1\ns2.ra1\n"));
                 LoadByCommand({folder + "list.ra1"});
                 return LoadedSet();
             }},
            {"speed-step file beside the scans",
             [this](const std::string& folder, const FileForm& form) {
                 WriteScans(folder, kPlainForm);
                 WriteBytes(folder + "speedsteps.txt", form.of("0 3000 300\n600 3000 300\n"));
                 LoadByCommand({folder + "s1.ra1", folder + "s2.ra1"});
                 std::vector<double> values = LoadedSet();
                 // Without a profile no steps are added, so a form whose step file was not read
                 // gives a shorter list than the plain file and fails the comparison.
                 for (int k = 1; pSpeedProfile && k <= pSpeedProfile->nSteps; ++k) {
                     values.push_back(pSpeedProfile->pStepStart[k]);
                     values.push_back(pSpeedProfile->pStepRpm[k]);
                     values.push_back(pSpeedProfile->pStepAccel[k]);
                 }
                 return values;
             }},
            {"light-scattering files by Load DLS Data",
             [this](const std::string& folder, const FileForm& form) {
                 for (int k = 1; k <= 2; ++k) {
                     DlsTestFile file;
                     file.time = 100.0 * k;
                     WriteBytes(folder + "m" + std::to_string(k) + ".dlsdat", form.of(file.Text()));
                 }
                 session.choose({folder + "m1.dlsdat", folder + "m2.dlsdat"});
                 Run(298);
                 std::vector<double> values = LoadedSet();
                 // The time and angle come from the headers, which LoadedSet leaves out; the two
                 // files differ in time, 100 and 200.
                 for (int i = 1; i <= nScans; ++i) {
                     values.push_back(pDlsHeaders[i].dTime);
                     values.push_back(pDlsHeaders[i].fAngle);
                 }
                 return values;
             }},
            {"experiment file dropped on the window",
             [this](const std::string& folder, const FileForm& form) {
                 WriteScans(folder, kPlainForm);
                 WriteBytes(folder + "run.xp",
                            form.of("0 (ExperimentType: SEDVELOCITY)\nexported\n\"" +
                                    folder.substr(0, folder.size() - 1) +
                                    "\" \" s1.ra1 s2.ra1\"\n1.010000 "
                                    "(fBufferDensity)\n0.001002 "
                                    "(fBufferViscosity)\n0.720000 (VBAR)\n"));
                 bCheckTimeStamps = 0;
                 Drop({folder + "run.xp"});
                 std::vector<double> values = LoadedSet();
                 // These values stand in the experiment file, not in the scans. VBAR is its last
                 // row, just where the forms change the end of the text.
                 values.push_back(SolutionParams.fBufferDensity);
                 values.push_back(SolutionParams.fVbar);
                 return values;
             }},
            {"M(s) table",
             [](const std::string& folder, const FileForm& form) {
                 // LoadMofSTable takes no path; it reads the file this global names.
                 szMofsFile = folder + "mofs.dat";
                 WriteBytes(szMofsFile, form.of("1 1000\n2 3000\n4 9000\n"));
                 std::vector<double> values = {double(LoadMofSTable())};
                 // 1.0 is a row of the table, 1.5 lies between the first two rows and 3.0 between
                 // the last two, so losing the last row would show.
                 for (const double s : {1.0, 1.5, 3.0}) {
                     values.push_back(MassFromMofSTable(s));
                 }
                 return values;
             }},
            {"distribution file",
             [](const std::string& folder, const FileForm& form) {
                 const std::string path = folder + "dist.txt";
                 WriteBytes(path, form.of("1 0.5\n2 0.25\n3 0.1\n"));
                 CCurve curve;
                 std::vector<double> values = {double(ReadDistributionFile(path, curve))};
                 // The curve's data are counted from 0 here, unlike the scan columns.
                 for (std::uint32_t k = 0; k < curve.Count(); ++k) {
                     values.push_back(curve.X()->Data()[k]);
                     values.push_back(curve.Y()->Data()[k]);
                 }
                 return values;
             }},
            {"matrix file",
             [](const std::string& folder, const FileForm& form) {
                 const std::string path = folder + "m.dat";
                 WriteBytes(path, form.of("\t1.0\t2.0\n\t3.0\t4.0\n"));
                 int rows = 0;
                 // The caller gives the number of columns, 2, and gets the number of rows back
                 // through the pointer.
                 float** m = ReadMatrixFile(path.c_str(), 2, &rows);
                 std::vector<double> values = {double(rows)};
                 // A null matrix adds no values, leaving only the row count, so a failed read
                 // shows as a difference instead of a crash.
                 for (int i = 1; m && i <= rows; ++i) {
                     values.push_back(m[i][1]);
                     values.push_back(m[i][2]);
                 }
                 if (m) {
                     // The matrix belongs to the caller and is freed with the index ranges it is
                     // used with, 1 to rows and 1 to 2.
                     free_matrix(m, 1, rows, 1, 2);
                 }
                 return values;
             }},
            {"vector file",
             [](const std::string& folder, const FileForm& form) {
                 const std::string path = folder + "v.txt";
                 WriteBytes(path, form.of("1.5\n2.5\n3.5\n"));
                 CVector vector;
                 std::vector<double> values = {double(vector.Read(path.c_str()))};
                 for (std::uint32_t k = 0; k < vector.Count(); ++k) {
                     values.push_back(vector.At(k));
                 }
                 return values;
             }},
        };
    }

    // Gives one reader one form of its file in a folder of its own, so that no file of an earlier
    // form can be read by mistake, and collects values and boxes for the comparison.
    ReadOutcome ReadIn(const FormsReader& reader, const std::string& folderName,
                       const FileForm& form) {
        const std::string folder = session.programFolder() + "/" + folderName + "/";
        std::filesystem::create_directories(folder);
        session.clearTranscript();
        ReadOutcome outcome;
        outcome.values = reader.read(folder, form);
        for (const Event& box : session.events(Event::Kind::Box)) {
            std::string text = box.text;
            // Boxes name files by full path, and each form has another folder; with "f1/" and
            // "f2/" both turned into "<folder>/", equal messages compare equal. The loop ends
            // because the replacement does not contain the folder's path.
            for (std::size_t at; (at = text.find(folder)) != std::string::npos;) {
                text.replace(at, folder.size(), "<folder>/");
            }
            outcome.boxes.push_back(text);
        }
        // An answer left over means the reader asked less than expected, and the next reader would
        // receive it.
        EXPECT_EQ(session.pendingAnswers(), 0u);
        return outcome;
    }
};

TEST_F(ReaderFileForms, EveryFormEditorsWriteReadsAsThePlainFile) {
    int folders = 0;
    for (const FormsReader& reader : Readers()) {
        SCOPED_TRACE(reader.what);
        // The counter goes up at every read: the first reader uses f1 for the plain file and f2 to
        // f5 for the four forms.
        const ReadOutcome plain = ReadIn(reader, "f" + std::to_string(++folders), kPlainForm);
        // The plain file holds what the reader takes, without a word.
        ASSERT_GT(plain.values.size(), 1u);
        // The first value is a point count, a row count or the result of the load, so 0 here means
        // that nothing was read. Without this check, forms that all failed alike would pass as
        // equal.
        EXPECT_NE(plain.values.front(), 0.0);
        EXPECT_EQ(plain.boxes, std::vector<std::string>{}) << session.transcriptText();
        for (const FileForm& form : FileForms()) {
            SCOPED_TRACE(form.name);
            EXPECT_EQ(ReadIn(reader, "f" + std::to_string(++folders), form), plain)
                << session.transcriptText();
        }
    }
}

// Files a reader cannot take: each is said in a box that names the file and
// why, and the set loaded before stays as it was.
TEST_F(ReaderFileForms, AFileAReaderCannotTakeIsSaidWithWhy) {
    using namespace std::string_literals;
    const std::string loaded = session.programFolder() + "/loaded/";
    std::filesystem::create_directories(loaded);
    WriteScans(loaded, kPlainForm);
    LoadByCommand({loaded + "s1.ra1", loaded + "s2.ra1"});
    ASSERT_EQ(nScans, 2);
    // The snapshot is taken before any bad file is tried, and later loads are measured against it.
    const std::vector<double> set = LoadedSet();

    const std::string folder = session.programFolder() + "/bad/";
    std::filesystem::create_directories(folder);
    std::string nulScan = VelocityScanText(1600);
    nulScan.insert(nulScan.find('\n', nulScan.find('\n', nulScan.find('\n') + 1) + 1) + 10, 1,
                   '\0');
    struct Case {
        const char* what;
        std::function<void()> read;
        // All fragments must stand in the same box: a file name in one box and the reason in
        // another do not count.
        std::vector<std::string> said;  // fragments of one box
    };
    const std::vector<Case> cases = {
        {"a scan with a NUL after a value",
         [&] {
             WriteBytes(folder + "s1.ra1", VelocityScanText(1000));
             WriteBytes(folder + "s2.ra1", nulScan);
             // The first scan is good and only the second is bad, so this also shows that a
             // half-good choice does not replace the loaded set.
             LoadByCommand({folder + "s1.ra1", folder + "s2.ra1"});
         },
         {folder + "s2.ra1", "line 4: 6.0200? holds a NUL byte"}},
        {"a scan saved as UTF-16 text",
         [&] {
             // FF FE is the little-endian byte-order mark, and a zero byte after each ASCII
             // character makes it a UTF-16 unit.
             std::string utf16 = "\xFF\xFE";
             for (const char c : VelocityScanText(1000)) {
                 utf16 += c;
                 utf16 += '\0';
             }
             WriteBytes(folder + "s1.ra1", VelocityScanText(1000));
             WriteBytes(folder + "s2.ra1", utf16);
             LoadByCommand({folder + "s1.ra1", folder + "s2.ra1"});
         },
         {folder + "s2.ra1", kUtf16Text}},
        {"an empty light-scattering file",
         [&] {
             WriteBytes(folder + "e.dlsdat", "");
             session.choose({folder + "e.dlsdat"});
             Run(298);
         },
         {folder + "e.dlsdat\ncould not be read as a light-scattering (DLSDAT) file\nit is empty"}},
        {"a folder chosen as a light-scattering file",
         [&] {
             // Creates a folder whose name has the extension of a data file, so that opening
             // succeeds or fails as for a folder, not for a missing file.
             std::filesystem::create_directories(folder + "d.dlsdat");
             session.choose({folder + "d.dlsdat"});
             Run(298);
         },
         {folder + "d.dlsdat\ncould not be read as a light-scattering (DLSDAT) file\n"
                   "Is a directory"}},
        {"random bytes as a light-scattering file",
         [&] {
             WriteBytes(folder + "r.dlsdat", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s);
             session.choose({folder + "r.dlsdat"});
             Run(298);
         },
         {folder + "r.dlsdat\ncould not be read as a light-scattering (DLSDAT) file\n"
                   "line 3: ??? holds a NUL byte"}},
        {"a folder named speedsteps.txt beside the scans",
         [&] {
             // This case has its own folder, because a speedsteps.txt in the shared one would also
             // be met by the other cases that load scans there.
             const std::string beside = session.programFolder() + "/beside/";
             std::filesystem::create_directories(beside + "speedsteps.txt");
             WriteScans(beside, kPlainForm);
             LoadByCommand({beside + "s1.ra1", beside + "s2.ra1"});
         },
         {"bad speedstep data in " + session.programFolder() +
          "/beside/speedsteps.txt\n"
          "Is a directory"}},
        {"an M(s) table with text for a number",
         [&] {
             szMofsFile = folder + "mofs.dat";
             WriteBytes(szMofsFile, "1 1000\n2 many\n");
             LoadMofSTable();
         },
         {"could not read from " + folder + "mofs.dat\nline 2: many is not a number"}},
    };
    // The cases run in order and share the folder "bad", where a later case overwrites s1.ra1 and
    // s2.ra1 of an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the boxes of the case before, so that its message cannot satisfy this one.
        session.clearTranscript();
        c.read();
        bool said = false;
        for (const Event& box : session.events(Event::Kind::Box)) {
            bool all = true;
            for (const std::string& fragment : c.said) {
                all = all && box.text.find(fragment) != std::string::npos;
            }
            said = said || all;
        }
        EXPECT_TRUE(said) << session.transcriptText();
        EXPECT_EQ(session.pendingAnswers(), 0u);
        // The name of the case decides: with "beside" in it the scans themselves are good and only
        // the step file is not, so the loaded set is not compared. Those scans hold the same text
        // as the first ones, so the snapshot still fits the case that follows.
        if (std::string(c.what).find("beside") == std::string::npos) {
            EXPECT_EQ(LoadedSet(), set);
        }
    }
}

}  // namespace
