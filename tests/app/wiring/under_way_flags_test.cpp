// The flags that mark a command under way are set only through a ScopedValue
// (or a guard made of ScopedValues), which gives each back however the
// command ends (a failure that passes on to the window included): a plain
// assignment of one of them anywhere in the program's sources, but for its
// definition, is named with its file and line, also where it is a member
// (`window.flag`, `FitControl.flag`). A flag set by hand stays set when the
// command fails between the two assignments: batch mode on for the session,
// a window that no longer paints or takes keys, every later Run taken for an
// iteration of a Monte-Carlo series or simulated with approximate boundaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The flags, each set for a command's scope.
const char* const kUnderWayFlags[] = {
    "bBatchMode",
    "bLoadingData",
    "bLoadingMultiSpeed",
    "bGeneratingSeries",
    "bAltFormatLoadRequested",
    "bRunInProgress",
    "bFitInProgress",
    "bInteractiveRun",
    "bFitRunning",
    "bContiInnerRun",
    "bMonteCarloRunning",
    "bEqFitRunning",
    "bPlannerOptimizerRunning",
    "bModalMessageUp",
    "bPeakButtonsBusy",
    "bPaintRunning",
    "bFaxenApproximation",
};

// The program's libraries, the folders whose sources are read.
const char* const kSourceFolders[] = {"platform", "state",       "numerics", "data",
                                      "lamm",     "plot",        "fitting",  "distributions",
                                      "models",   "equilibrium", "app"};

// The code of a line without its comment.
std::string CodeOf(const std::string& line) {
    return line.substr(0, line.find("//"));
}

// The line's code assigns the flag: `flag = value` (also within a chain of
// assignments, of a member or qualified), not a comparison, and not the definition
// `std::uint8_t flag = 0;` or `bool flag = false;`. Only a line that names
// the flag is matched. The expressions are made once for each flag: made
// again for every line that names one, they took most of the scan's time.
bool AssignsFlag(const std::string& code, const std::string& flag) {
    if (code.find(flag) == std::string::npos) {
        return false;
    }
    struct Patterns {
        std::regex definition;
        std::regex assignment;
    };
    static std::map<std::string, Patterns> made;
    auto patterns = made.find(flag);
    if (patterns == made.end()) {
        patterns =
            made.emplace(flag, Patterns{std::regex("^\\s*(std::uint8_t|bool)\\s+" + flag + "\\s*="),
                                        std::regex("(^|\\W)" + flag + "\\s*[-+*/|&^]?=(?!=)")})
                .first;
    }
    return !std::regex_search(code, patterns->second.definition) &&
           std::regex_search(code, patterns->second.assignment);
}

TEST(UnderWayFlags, TheScanTellsAnAssignmentFromOtherUses) {
    const struct {
        const char* code;
        bool assigns;
    } cases[] = {
        {"    bBatchMode = 1;", true},
        {"    bBatchMode=0;", true},
        {"    bBatchMode = bSerialRestoreParams = 0;", true},
        {"    x = bBatchMode = 1;", true},
        {"    bBatchMode |= 1;", true},
        {"    if (bBatchMode == 1) {", false},
        {"    const bool batch = bBatchMode != 0;", false},
        {"    const ScopedValue batch(bBatchMode, std::uint8_t{1});", false},
        {"    ScopedValue<std::uint8_t> batchMode_{bBatchMode};", false},
        {"std::uint8_t bBatchMode = 0;", false},
        {"    bBatchModeShown = 1;", false},
        {"    record.bBatchMode = 1;", true},
        {"    other->bBatchMode = 1;", true},
        {"bool bBatchMode = false;", false},
        {"    ::bBatchMode = 1;", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssignsFlag(CodeOf(c.code), "bBatchMode"), c.assigns) << c.code;
    }
    EXPECT_FALSE(AssignsFlag(CodeOf("    f();  // bBatchMode = 1 by hand"), "bBatchMode"));
}

TEST(UnderWayFlags, AreSetOnlyThroughTheirGuard) {
    const fs::path root(VELMOR_SOURCE_DIR);
    bool anySource = false;
    for (const char* folder : kSourceFolders) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << (root / folder);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") {
                continue;
            }
            anySource = true;
            std::ifstream file(path);
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                const std::string code = CodeOf(line);
                for (const char* flag : kUnderWayFlags) {
                    EXPECT_FALSE(AssignsFlag(code, flag))
                        << fs::relative(path, root).string() << ":" << number << " sets " << flag
                        << " by hand (" << line << "): set it for the command's scope with a "
                        << "ScopedValue, which gives it back however the command ends";
                }
            }
        }
    }
    EXPECT_TRUE(anySource);
}

}  // namespace
