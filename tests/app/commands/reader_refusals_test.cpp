// The readers of a user's files against the numbers that cannot be a
// measurement: not a number, infinite, beyond the range of a float, a
// negative speed or angle, no entries at all and more entries than a load
// takes. Each is refused with a box that names the file (and, for a value,
// its line and the value), and the data loaded before stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "data/dls_data_set.h"
#include "data/rotor_speed_profile.h"
#include "distributions/loaded_distribution.h"
#include "distributions/mofs_table.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "tests/support/dls_text.h"

namespace {

// The bad values of the table; a reader says which of them its file can hold.
// A value is written into the file as its name says, except the 10 MB number
// and a number with junk after it (a file broken by control characters,
// which meant 0.51 and must not be read as 1).
enum class Bad { NaN, Inf, Beyond, Negative, CountZero, HugeCount, TenMegabytes, Junk, RawBytes };

// A number of ten million digits (infinite as a float), as one line of a
// file that is not what it claims to be.
const std::string& TenMegabyteNumber() {
    static const std::string number = "1" + std::string(10'000'000, '0');
    return number;
}

// The value as a box shows it: its first 80 characters and "…".
std::string ShownTenMegabyteNumber() {
    return TenMegabyteNumber().substr(0, 80) + "\u2026";
}

const char* nameOf(Bad bad) {
    switch (bad) {
        case Bad::NaN:
            return "nan";
        case Bad::Inf:
            return "inf";
        case Bad::Beyond:
            return "1e308";
        case Bad::Negative:
            return "-1";
        case Bad::CountZero:
            return "count 0";
        case Bad::HugeCount:
            return "huge count";
        case Bad::TenMegabytes:
            return "10 MB number";
        case Bad::Junk:
            return "junk after a number";
        case Bad::RawBytes:
            return "raw bytes";
    }
    return "?";
}

// What one box must hold: the file, and for a value its line and the value.
using Fragments = std::vector<std::string>;

// A reader: the file it reads (name in the data folder), the text of the
// file for a bad value (nullopt where the file cannot hold it), the read,
// which returns whether the reader took the file, and what the box shows for
// the bad value.
struct Reader {
    const char* what;
    const char* file;
    std::function<std::optional<std::string>(Bad)> text;
    std::function<bool(const std::string& path)> read;
    std::function<Fragments(const std::string& path, Bad)> shown;
};

// The bad value as the file holds it.
std::string ValueText(Bad bad) {
    switch (bad) {
        case Bad::TenMegabytes:
            return TenMegabyteNumber();
        case Bad::Junk:
            return "1\x01\x07\x1b[2J5";
        case Bad::RawBytes:
            return "5\xc3\xa9\x80\xff";
        default:
            return nameOf(bad);
    }
}

// The bad value as a box shows it: every control character and every byte of
// 0x80 and above as "?".
std::string ShownText(Bad bad) {
    switch (bad) {
        case Bad::TenMegabytes:
            return ShownTenMegabyteNumber();
        case Bad::Junk:
            return "1???[2J5";
        case Bad::RawBytes:
            return "5????";
        default:
            return nameOf(bad);
    }
}

std::string Names(int count) {
    std::string names;
    for (int k = 1; k <= count; ++k) {
        names += std::to_string(k) + ".ra1\n";
    }
    return names;
}

class ReaderRefusals : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        LoadDirectly(WriteScans({"a.ra1", "b.ra1"}));
    }
    void TearDown() override {
        FreeMofSTable();
        LoadFixture::TearDown();
    }

    std::vector<Reader> Readers() {
        // The box names the file and the line and value of the bad number.
        const auto valueLine = [](int line) {
            return [line](const std::string& path, Bad bad) {
                if (bad == Bad::CountZero) {
                    return Fragments{path};
                }
                return Fragments{path,
                                 "line " + std::to_string(line) + ": " + ShownText(bad) + " "};
            };
        };
        return {
            {"scan file", "s.ra1",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::HugeCount) {
                     return std::nullopt;
                 }
                 if (bad == Bad::CountZero) {
                     return "scan\nR 1 20 3000 1000 1e7 280 1\n";
                 }
                 return "scan\nR 1 20 " + ValueText(bad) +
                        " 1000 1e7 280 1\n 6.0 0.5 0\n 6.1 0.5 0\n";
             },
             [this](const std::string& path) {
                 // With a good scan beside it, as a load of one file asks first.
                 const std::string good = WriteScan("c.ra1", 3000);
                 return LoadAllData(window.get(), SelectionFromPaths({good, path})) ==
                        LoadResult::Loaded;
             },
             valueLine(2)},
            {"light-scattering file", "d.dlsdat",
             [](Bad bad) -> std::optional<std::string> {
                 DlsTestFile file;
                 if (bad == Bad::HugeCount) {
                     return std::nullopt;
                 }
                 if (bad == Bad::CountZero) {
                     file.rows.clear();
                     return file.Text();
                 }
                 std::string text = file.Text();
                 // The angle is the sixth constant of the parameter line.
                 const std::size_t line = text.find('\n') + 1;
                 std::size_t at = line;
                 for (int word = 0; word < 6; ++word) {
                     at = text.find(' ', at) + 1;
                 }
                 const std::size_t end = text.find(' ', at);
                 return text.replace(at, end - at, ValueText(bad));
             },
             [this](const std::string& path) {
                 return LoadDlsData(window.get(), SelectionFromPaths({path}));
             },
             valueLine(2)},
            {"speed-step file", "speedsteps.txt",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::HugeCount) {
                     return std::nullopt;
                 }
                 if (bad == Bad::CountZero) {
                     return "";
                 }
                 return "0 3000 300\n600 " + ValueText(bad) + " 300\n";
             },
             [](const std::string& path) { return CRotorSpeedProfile().Load(path.c_str()); },
             [](const std::string& path, Bad bad) {
                 return Fragments{
                     "bad speedstep data in " + path +
                     (bad == Bad::CountZero ? std::string() : "\nstep 2: " + ShownText(bad) + " ")};
             }},
            {"method file", "run.EQU",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::HugeCount) {
                     return "10000\n300\n1:00\n20\n1e300\nNO\n";
                 }
                 if (bad == Bad::CountZero) {
                     return "";
                 }
                 return ValueText(bad) + "\n300\nhold\n20\n0\nNO";
             },
             [](const std::string& path) {
                 return CRotorSpeedProfile().ReadEquMethodFile(path.c_str());
             },
             [](const std::string& path, Bad bad) {
                 return Fragments{path + (bad == Bad::CountZero   ? std::string(" holds no speed")
                                          : bad == Bad::HugeCount ? ", line 5: "
                                                                  : ", line 1: ")};
             }},
            {"list file", "list.ra1",
             [this](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::CountZero) {
                     return "newformat n=1\n" + folder + "\n";
                 }
                 if (bad == Bad::HugeCount) {
                     // The first name is there, so the list's folder is taken.
                     WriteScan("1.ra1");
                     return "newformat n=1\n" + folder + "\n" + Names(kMaxScansPerLoad + 1);
                 }
                 return std::nullopt;
             },
             [this](const std::string& path) {
                 session.choose({path});
                 Command(200);
                 return LoadedNames() != std::vector<std::string>{"a.ra1", "b.ra1"};
             },
             [](const std::string& path, Bad bad) {
                 return Fragments{bad == Bad::CountZero ? "no scan files listed in " + path
                                                        : std::string("too many scans selected")};
             }},
            {"distribution file", "dist.txt",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::Negative || bad == Bad::HugeCount) {
                     return std::nullopt;
                 }
                 if (bad == Bad::CountZero) {
                     return "";
                 }
                 return "1 0.5\n2 " + ValueText(bad) + "\n3 0.1\n";
             },
             [](const std::string& path) { return LoadDistributionAsGrid(path); },
             [](const std::string& path, Bad bad) {
                 return Fragments{bad == Bad::CountZero
                                      ? "the distribution file " + path
                                      : path + ", line 2: " + ShownText(bad) + " "};
             }},
            {"M(s) table", "mofs.dat",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::Negative || bad == Bad::HugeCount) {
                     return std::nullopt;
                 }
                 if (bad == Bad::CountZero) {
                     return "";
                 }
                 return "1 1000\n2 " + ValueText(bad) + "\n";
             },
             [](const std::string& path) {
                 szMofsFile = path;
                 return LoadMofSTable();
             },
             [](const std::string& path, Bad bad) {
                 return Fragments{bad == Bad::CountZero
                                      ? "the M(s) table " + path
                                      : path + ", line 2: " + ShownText(bad) + " "};
             }},
            {"preference file", "velmorparams.ini",
             [](Bad bad) -> std::optional<std::string> {
                 if (bad == Bad::Negative || bad == Bad::HugeCount || bad == Bad::CountZero) {
                     return std::nullopt;
                 }
                 return ValueText(bad) +
                        "\n1\n1\n0\n0\n0\n1\n1\n2\n0\n2\n2\n1\n2\n1.0\n0\n"
                        "99\n99\n0\n";
             },
             [](const std::string& path) {
                 szPrefsFile = path;
                 return ReadProgramPreferences();
             },
             [](const std::string& path, Bad bad) {
                 return Fragments{path + ", line 1: " + ShownText(bad) + " "};
             }},
        };
    }
};

TEST_F(ReaderRefusals, EveryReaderRefusesWhatCannotBeAMeasurementAndKeepsTheLoadedData) {
    const float resolution = fRadialResolution;
    for (const Reader& reader : Readers()) {
        for (const Bad bad : {Bad::NaN, Bad::Inf, Bad::Beyond, Bad::Negative, Bad::CountZero,
                              Bad::HugeCount, Bad::TenMegabytes, Bad::Junk, Bad::RawBytes}) {
            const std::optional<std::string> text = reader.text(bad);
            if (!text) {
                continue;
            }
            SCOPED_TRACE(std::string(reader.what) + " / " + nameOf(bad));
            session.clearTranscript();
            const std::string path = folder + reader.file;
            WriteFile(path, *text);
            EXPECT_FALSE(reader.read(path));
            const Fragments shown = reader.shown(path, bad);
            bool named = false;
            for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
                bool all = true;
                for (const std::string& fragment : shown) {
                    all = all && box.text.find(fragment) != std::string::npos;
                }
                named = named || all;
            }
            EXPECT_TRUE(named) << "expected a box with \"" << shown.back().substr(0, 200) << "\"\n"
                               << session.transcriptText().substr(0, 2000);
            // A box of a line: a value of megabytes would take the window
            // minutes to lay out.
            for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
                EXPECT_LT(box.text.size(), 600u) << box.text.substr(0, 200);
            }
            EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"a.ra1", "b.ra1"}));
            EXPECT_EQ(bDlsData, 0);
            EXPECT_EQ(fRadialResolution, resolution);
            EXPECT_EQ(session.pendingAnswers(), 0u);
        }
    }
}

}  // namespace
