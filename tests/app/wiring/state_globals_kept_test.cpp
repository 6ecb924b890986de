// The guard every fixture of the program holds gives back every global the
// headers of state/ declare and every one outside state/ that a command
// changes (the file list, the tables of app/hooks/, the switches the c(M)
// smoothing puts back): the lists it keeps are checked against the headers
// and the smoothing's list themselves, so that a global declared there later
// is named here until it is kept, and each global of the lists, changed
// inside the guard, comes back.
#include "tests/app/state_globals_kept.h"

#include "tests/app/command_globals_kept.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/extern_declarations.h"

namespace {

namespace fs = std::filesystem;

// A change of the global that no test makes: every byte of a plain record
// inverted in part, text added to a string or a path, an element added to a
// record's table.
template <typename T>
void Change(T& global) {
    static_assert(std::is_trivially_copyable_v<T>,
                  "a global that is not a plain record needs its own Change and Probe");
    auto* bytes = reinterpret_cast<unsigned char*>(&global);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] ^= 0x5a;
    }
}
void Change(std::string& path) {
    path += "/changed";
}
void Change(StopFlag& flag) {
    flag = flag ? 0 : 1;
}
void Change(ContiModelsLeftRecord& record) {
    record.kept[-1].item = 1;
}
void Change(LocalSolventParamsRecord& record) {
    record.pViscosityCoefficients.push_back(1.0);
}
void Change(SolventGradientParamsRecord& record) {
    record.szSedCoefficientFile += "/changed";
    record.pCosoluteGrid.push_back(1.0);
}
void Change(std::vector<std::string>& paths) {
    paths.push_back("changed");
}
// A byte the record of settings kept before light scattering is made to keep.
std::uint8_t keptSettingProbe = 0;
void Change(SettingsBeforeLightScatteringRecord& record) {
    record.keep(keptSettingProbe);
}
// A hook table: one of its hooks set where it was empty, emptied where set.
template <typename R, typename... A>
void Toggle(std::function<R(A...)>& hook) {
    hook = hook ? std::function<R(A...)>() : std::function<R(A...)>([](A...) { return R(); });
}
void Change(LoadCommandHookTable& table) {
    Toggle(table.endMstarDisplay);
}
void Change(ModelResetHookTable& table) {
    Toggle(table.endEquilibriumDisplay);
}
void Change(RunEngineTable& table) {
    Toggle(table.runEqTest);
}
void Change(SaveCommandHookTable& table) {
    Toggle(table.writeFitReport);
}

// What a change shows in: the bytes of a plain record, else the parts Change
// touches.
template <typename T>
std::string Probe(const T& global) {
    return std::string(reinterpret_cast<const char*>(&global), sizeof(T));
}
std::string Probe(const std::string& path) {
    return path;
}
std::string Probe(const StopFlag& flag) {
    return std::to_string(static_cast<int>(static_cast<std::uint8_t>(flag)));
}
std::string Probe(const ContiModelsLeftRecord& record) {
    return std::to_string(record.kept.count(-1));
}
std::string Probe(const LocalSolventParamsRecord& record) {
    return std::to_string(record.pViscosityCoefficients.size());
}
std::string Probe(const SolventGradientParamsRecord& record) {
    return record.szSedCoefficientFile + " " + std::to_string(record.pCosoluteGrid.size());
}
std::string Probe(const SettingsBeforeLightScatteringRecord& record) {
    return record.covers(&keptSettingProbe, 1) ? "keeps the probe" : "";
}
std::string Probe(const std::vector<std::string>& paths) {
    return std::to_string(paths.size());
}
std::string Probe(const LoadCommandHookTable& table) {
    return std::to_string(static_cast<bool>(table.endMstarDisplay));
}
std::string Probe(const ModelResetHookTable& table) {
    return std::to_string(static_cast<bool>(table.endEquilibriumDisplay));
}
std::string Probe(const RunEngineTable& table) {
    return std::to_string(static_cast<bool>(table.runEqTest));
}
std::string Probe(const SaveCommandHookTable& table) {
    return std::to_string(static_cast<bool>(table.writeFitReport));
}

std::set<std::string> ListedNames() {
    std::set<std::string> names{kStateGlobalReleasedNotKept};
    statekept::ForEachStateGlobal([&names](std::string_view name, auto&) { names.emplace(name); });
    return names;
}

// The globals of the headers read whole, without the smoothing's switches.
std::set<std::string> CommandListedNames() {
    std::set<std::string> names;
#define VELMOR_NAME_COMMAND_GLOBAL(name) names.emplace(#name);
    VELMOR_COMMAND_GLOBALS(VELMOR_NAME_COMMAND_GLOBAL)
#undef VELMOR_NAME_COMMAND_GLOBAL
    return names;
}

struct Declaration {
    std::string place;  // "<header>:<line>"
    std::string name;
};

// Every global the header declares; a line that declares one in a form the
// reading does not take is named as a failure, so that no declaration goes
// unseen.
std::vector<Declaration> DeclaredIn(std::istream& header, const std::string& name) {
    std::vector<Declaration> declared;
    const externdecl::Reading reading = externdecl::ReadExternDeclarations(header);
    for (const externdecl::Declaration& d : reading.declared) {
        declared.push_back({name + ":" + std::to_string(d.line), d.name});
    }
    for (int line : reading.unreadable) {
        ADD_FAILURE() << name << ":" << line << " declares a global in a form this test does not "
                      << "read: declare it as `extern Type name;`";
    }
    return declared;
}

// Every global the header, or every header of the folder, declares (a path
// relative to the source folder).
std::vector<Declaration> DeclaredBelow(const std::string& headerOrFolder) {
    const fs::path source(VELMOR_SOURCE_DIR);
    const fs::path path = source / headerOrFolder;
    EXPECT_TRUE(fs::exists(path)) << path;
    std::vector<Declaration> declared;
    for (const fs::path& header :
         fs::is_directory(path) ? externdecl::HeadersOf(path) : std::set<fs::path>{path}) {
        std::ifstream file(header);
        const std::vector<Declaration> more =
            DeclaredIn(file, fs::relative(header, source).string());
        declared.insert(declared.end(), more.begin(), more.end());
    }
    return declared;
}

// What the check of a guard's list finds wrong: a global declared that the
// list does not hold, and a name of the list that no header read declares
// (moved elsewhere, or declared in a form not read).
std::vector<std::string> ListMismatches(const std::vector<Declaration>& declared,
                                        const std::set<std::string>& listed,
                                        const std::string& list) {
    std::vector<std::string> mismatches;
    std::set<std::string> names;
    for (const Declaration& d : declared) {
        names.insert(d.name);
        if (!listed.count(d.name)) {
            mismatches.push_back(d.place + " declares the global " + d.name +
                                 ", which the tests' guard does not give back: add X(" + d.name +
                                 ") to " + list);
        }
    }
    for (const std::string& name : listed) {
        if (!names.count(name)) {
            mismatches.push_back(name + " is in " + list + ", but no header read declares it");
        }
    }
    return mismatches;
}

TEST(StateGlobalsList, NamesEveryGlobalTheStateHeadersDeclare) {
    ASSERT_TRUE(fs::is_directory(fs::path(VELMOR_SOURCE_DIR) / "state")) << VELMOR_SOURCE_DIR;
    EXPECT_EQ(ListMismatches(DeclaredBelow("state"), ListedNames(),
                             "VELMOR_STATE_GLOBALS in tests/app/state_globals.h"),
              std::vector<std::string>{});
}

TEST(CommandGlobalsList, NamesEveryGlobalOfTheHeadersItReads) {
    std::vector<Declaration> declared;
    for (const char* headers : kCommandGlobalHeaders) {
        const std::vector<Declaration> more = DeclaredBelow(headers);
        declared.insert(declared.end(), more.begin(), more.end());
    }
    EXPECT_EQ(ListMismatches(declared, CommandListedNames(),
                             "VELMOR_COMMAND_GLOBALS in tests/app/command_globals.h"),
              std::vector<std::string>{});
}

// The check on a header of its own: a global a command sets that the list
// lacks is named with its line, and so is a name of the list the header no
// longer declares.
TEST(CommandGlobalsList, TheCheckNamesAGlobalNotKeptAndANameNotDeclared) {
    std::istringstream header(
        "// the list of a command\n"
        "extern int nKeptCount;\n"
        "extern std::vector<std::string> ppLeftBehind;  // [1..n]\n");
    EXPECT_EQ(ListMismatches(DeclaredIn(header, "lib/list.h"), {"nKeptCount", "nMovedAway"}, "L"),
              (std::vector<std::string>{
                  "lib/list.h:3 declares the global ppLeftBehind, which the tests' guard does not "
                  "give back: add X(ppLeftBehind) to L",
                  "nMovedAway is in L, but no header read declares it"}));
}

// The switches the c(M) smoothing puts back when it does not finish, as its
// source lists them (SmoothingSwitches), an element of an array by the
// array's name.
std::set<std::string> SmoothingSwitchesOfTheSource() {
    std::ifstream file(fs::path(VELMOR_SOURCE_DIR) / "app/commands/mstar_cofm_smoothing.cpp");
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    const std::size_t start = source.find("std::vector<std::uint8_t*> SmoothingSwitches() {");
    if (start == std::string::npos) {
        ADD_FAILURE() << "app/commands/mstar_cofm_smoothing.cpp defines no SmoothingSwitches()";
        return {};
    }
    const std::string body = source.substr(start, source.find("\n}", start) - start);
    std::set<std::string> switches;
    const std::regex address(R"(&(\w+))");
    for (auto m = std::sregex_iterator(body.begin(), body.end(), address);
         m != std::sregex_iterator(); ++m) {
        switches.insert((*m)[1]);
    }
    return switches;
}

TEST(CommandGlobalsList, KeepsEverySwitchTheSmoothingPutsBack) {
    const std::set<std::string> switches = SmoothingSwitchesOfTheSource();
    ASSERT_GT(switches.size(), 10u) << "the smoothing's switches were not read";
    std::set<std::string> kept = ListedNames();
    commandkept::ForEachCommandGlobal(
        [&kept](std::string_view name, auto&) { kept.emplace(name); });
    for (const std::string& name : switches) {
        EXPECT_TRUE(kept.count(name))
            << "the c(M) smoothing puts back the switch " << name << ", which the tests' guard "
            << "does not give back: add X(" << name
            << ") to VELMOR_SMOOTHING_SWITCHES in tests/app/command_globals.h";
    }
#define VELMOR_EXPECT_SMOOTHING_SWITCH(name)         \
    EXPECT_TRUE(switches.count(#name)) << #name      \
        " is in VELMOR_SMOOTHING_SWITCHES, but the " \
        "smoothing no longer puts it back";
    VELMOR_SMOOTHING_SWITCHES(VELMOR_EXPECT_SMOOTHING_SWITCH)
#undef VELMOR_EXPECT_SMOOTHING_SWITCH
}

// Changes every global that forEach visits inside the guard Kept and
// expects each changed, then given back.
template <typename Kept, typename ForEach>
void ExpectEveryGlobalGivenBack(ForEach forEach) {
    std::vector<std::string> before;
    forEach([&before](std::string_view, auto& global) { before.push_back(Probe(global)); });
    {
        Kept kept;
        std::size_t i = 0;
        forEach([&](std::string_view name, auto& global) {
            Change(global);
            EXPECT_NE(Probe(global), before[i++]) << name << " was not changed";
        });
    }
    std::size_t i = 0;
    forEach([&](std::string_view name, auto& global) {
        EXPECT_EQ(Probe(global), before[i++]) << name << " was not given back";
    });
}

TEST(StateGlobalsKept, GivesBackEveryGlobalOfTheListAfterATestChangedIt) {
    ExpectEveryGlobalGivenBack<StateGlobalsKept>(
        [](auto&& visit) { statekept::ForEachStateGlobal(visit); });
}

TEST(CommandGlobalsKept, GivesBackEveryGlobalOfTheListAfterATestChangedIt) {
    ExpectEveryGlobalGivenBack<CommandGlobalsKept>(
        [](auto&& visit) { commandkept::ForEachCommandGlobal(visit); });
}

}  // namespace
