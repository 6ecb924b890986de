// The guard of the hook tables keeps every table the libraries below the
// window declare: its list is checked against their headers, so that a table
// declared there later is named here until the guard keeps it.
#include "tests/support/hook_tables_kept.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/extern_declarations.h"

namespace {

namespace fs = std::filesystem;

// The libraries below the window, whose hooks the window and the start-up
// install.
const char* const kLowerLibraries[] = {"state",   "numerics", "data",          "lamm",       "plot",
                                       "fitting", "models",   "distributions", "equilibrium"};

TEST(HookTablesList, NamesEveryHookTableTheLibrariesDeclare) {
    std::set<std::string> listed;
    hookskept::ForEachHookTable([&listed](std::string_view name, auto&) { listed.emplace(name); });
    const std::regex hookType(R"(Hook)");
    std::set<std::string> declared;
    for (const char* library : kLowerLibraries) {
        const fs::path folder = fs::path(VELMOR_SOURCE_DIR) / library;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const fs::path& header : externdecl::HeadersOf(folder)) {
            std::ifstream file(header);
            const externdecl::Reading reading = externdecl::ReadExternDeclarations(file);
            const std::string place = fs::relative(header, VELMOR_SOURCE_DIR).string() + ":";
            for (const externdecl::Declaration& d : reading.declared) {
                if (!std::regex_search(d.type, hookType)) {
                    continue;
                }
                declared.insert(d.name);
                EXPECT_TRUE(listed.count(d.name))
                    << place << d.line << " declares the hook table " << d.name
                    << ", which the tests' guard does not give back: add X(" << d.name
                    << ") to VELMOR_HOOK_TABLES in tests/support/hook_tables_kept.h";
            }
            for (int line : reading.unreadable) {
                ADD_FAILURE() << place << line << " declares a global in a form this test does "
                              << "not read: declare it as `extern Type name;`";
            }
        }
    }
    for (const std::string& name : listed) {
        EXPECT_TRUE(declared.count(name))
            << name << " is in VELMOR_HOOK_TABLES (tests/support/hook_tables_kept.h), but no "
            << "header of the libraries below the window declares it as a hook table";
    }
}

}  // namespace
