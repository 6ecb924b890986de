// The guard every fixture of the program holds gives back every global the
// headers of state/ declare: the list it keeps is checked against the headers
// themselves, so that a global declared there later is named here until it is
// kept, and each global of the list, changed inside the guard, comes back.
#include "tests/app/state_globals_kept.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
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

std::set<std::string> ListedNames() {
    std::set<std::string> names{kStateGlobalReleasedNotKept};
    statekept::ForEachStateGlobal([&names](std::string_view name, auto&) { names.emplace(name); });
    return names;
}

struct Declaration {
    std::string place;  // "state/<header>:<line>"
    std::string name;
};

// Every global the headers of state/ declare; a line that declares one in a
// form the reading does not take is named as unreadable, so that no
// declaration goes unseen.
std::vector<Declaration> DeclaredStateGlobals() {
    std::vector<Declaration> declared;
    for (const fs::path& header : externdecl::HeadersOf(fs::path(VELMOR_SOURCE_DIR) / "state")) {
        std::ifstream file(header);
        const externdecl::Reading reading = externdecl::ReadExternDeclarations(file);
        const std::string place = "state/" + header.filename().string() + ":";
        for (const externdecl::Declaration& d : reading.declared) {
            declared.push_back({place + std::to_string(d.line), d.name});
        }
        for (int line : reading.unreadable) {
            ADD_FAILURE() << place << line << " declares a global in a form this test does not "
                          << "read: declare it as `extern Type name;`";
        }
    }
    return declared;
}

TEST(StateGlobalsList, NamesEveryGlobalTheStateHeadersDeclare) {
    ASSERT_TRUE(fs::is_directory(fs::path(VELMOR_SOURCE_DIR) / "state")) << VELMOR_SOURCE_DIR;
    const std::set<std::string> listed = ListedNames();
    std::set<std::string> declared;
    for (const Declaration& d : DeclaredStateGlobals()) {
        declared.insert(d.name);
        EXPECT_TRUE(listed.count(d.name))
            << d.place << " declares the global " << d.name
            << ", which the tests' guard does not give back: add X(" << d.name
            << ") to VELMOR_STATE_GLOBALS in tests/app/state_globals.h";
    }
    // A name of the list that no header of state/ declares any longer was
    // moved out of state/, or its declaration is not read here.
    for (const std::string& name : listed) {
        EXPECT_TRUE(declared.count(name))
            << name << " is in VELMOR_STATE_GLOBALS (tests/app/state_globals.h), but no header "
            << "of state/ declares it";
    }
}

TEST(StateGlobalsKept, GivesBackEveryGlobalOfTheListAfterATestChangedIt) {
    std::vector<std::string> before;
    statekept::ForEachStateGlobal(
        [&before](std::string_view, auto& global) { before.push_back(Probe(global)); });
    {
        StateGlobalsKept kept;
        std::size_t i = 0;
        statekept::ForEachStateGlobal([&](std::string_view name, auto& global) {
            Change(global);
            EXPECT_NE(Probe(global), before[i++]) << name << " was not changed";
        });
    }
    std::size_t i = 0;
    statekept::ForEachStateGlobal([&](std::string_view name, auto& global) {
        EXPECT_EQ(Probe(global), before[i++]) << name << " was not given back";
    });
}

}  // namespace
