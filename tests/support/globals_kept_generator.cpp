// Writes the table of every global the program's headers declare, which the
// tests' guard keeps around each test (tests/support/globals_kept.h):
//
//   velmor_globals_kept_generator <source root> <output.cpp> <not-kept list>
//                                 <sources' state not kept> <folder>...
//
// (the table goes to the standard output where the output is "-").
// Every header (*.h) below each folder is read; each `extern` declaration of a
// non-const global becomes an entry, reached by its full name (a global
// declared inside a namespace with the namespace's name). The not-kept list
// names, one a line as `name: reason`, the globals that are watched instead of
// kept. The generator fails, naming file and line, on a declaration it cannot
// read and on a name of the list that no header declares, so that no global
// goes unkept and the list holds no stale name.
// Every source (*.cpp) below each folder is read too (tests/support/source_state.h):
// a variable a source keeps that no header declares is kept by no guard, so
// the generator fails on it unless the second list names it, one a line as
// `source name: reason`, with why it carries nothing from one command to the
// next (a constant needs no line); it fails too on a line of that list whose
// source no longer defines the name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/extern_declarations.h"
#include "support/source_state.h"

namespace {

namespace fs = std::filesystem;

struct FoundGlobal {
    std::string header;  // relative to the source root
    std::string name;    // with its namespaces
    bool watched = false;
};

// The globals one header declares, each with the namespaces it lies in; a
// line declaring one in a form not read is added to the failures.
std::vector<FoundGlobal> GlobalsOf(const fs::path& header, const std::string& shown,
                                   std::vector<std::string>& failures) {
    static const std::regex namespaceOpen(R"(^\s*namespace\s+([\w:]+)\s*\{\s*$)");
    static const std::regex constant(R"(^\s*(const|constexpr)\b)");
    std::ifstream file(header);
    std::vector<FoundGlobal> found;
    // The namespaces open at the line, with the brace depth each opened at.
    std::vector<std::pair<std::string, int>> namespaces;
    int depth = 0;
    bool inBlockComment = false;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string code = sourcestate::CodeOf(line, inBlockComment);
        std::smatch match;
        if (code.find("namespace") != std::string::npos &&
            std::regex_match(code, match, namespaceOpen)) {
            namespaces.emplace_back(match[1], depth);
        } else if (code.find("extern") != std::string::npos) {
            std::istringstream one(code);
            const externdecl::Reading reading = externdecl::ReadExternDeclarations(one);
            const bool atNamespaceLevel = depth == static_cast<int>(namespaces.size());
            if (!reading.unreadable.empty() || !atNamespaceLevel) {
                failures.push_back(shown + ":" + std::to_string(number) +
                                   " declares a global in a form the tests' guard does not "
                                   "read: declare it as `extern Type name;` outside a class");
            }
            for (const externdecl::Declaration& d : reading.declared) {
                if (std::regex_search(d.type, constant)) {
                    continue;
                }
                std::string name;
                for (const auto& [space, opened] : namespaces) {
                    name += space + "::";
                }
                found.push_back({shown, name + d.name});
            }
        }
        for (char c : code) {
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                --depth;
                if (!namespaces.empty() && namespaces.back().second == depth) {
                    namespaces.pop_back();
                }
            }
        }
    }
    return found;
}

// The not-kept list: name and reason by name.
std::map<std::string, std::string> ReadNotKept(const fs::path& list,
                                               std::vector<std::string>& failures) {
    static const std::regex entry(R"(^([\w:]+):\s*(\S.*)$)");
    std::ifstream file(list);
    if (!file) {
        failures.push_back(list.string() + " cannot be read");
    }
    std::map<std::string, std::string> notKept;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::smatch match;
        if (std::regex_match(line, match, entry)) {
            notKept[match[1]] = match[2];
        } else {
            failures.push_back(list.string() + ":" + std::to_string(number) +
                               " is not `name: reason`");
        }
    }
    return notKept;
}

// The list of the state of sources that no guard keeps: the reason by
// `source name`.
std::map<std::string, std::string> ReadSourceStateNotKept(const fs::path& list,
                                                          std::vector<std::string>& failures) {
    static const std::regex entry(R"(^(\S+\.cpp\s+[\w:]+):\s*(\S.*)$)");
    std::ifstream file(list);
    if (!file) {
        failures.push_back(list.string() + " cannot be read");
    }
    std::map<std::string, std::string> notKept;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::smatch match;
        if (std::regex_match(line, match, entry)) {
            notKept[std::regex_replace(std::string(match[1]), std::regex(R"(\s+)"), " ")] =
                match[2];
        } else {
            failures.push_back(list.string() + ":" + std::to_string(number) +
                               " is not `source name: reason`");
        }
    }
    return notKept;
}

// The sources (*.cpp) of a folder of the source tree, in name order.
std::set<fs::path> SourcesOf(const fs::path& folder) {
    std::set<fs::path> sources;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".cpp") {
            sources.insert(entry.path());
        }
    }
    return sources;
}

// Fails on each variable of a source that keeps state no guard keeps: one no
// header declares and the list does not name; and on a name of the list that
// no source defines.
void CheckSourceState(const fs::path& root, const std::vector<std::string>& folders,
                      const std::set<std::string>& declared, const std::string& listShown,
                      const std::map<std::string, std::string>& notKept,
                      std::vector<std::string>& failures) {
    std::set<std::string> defined;
    for (const std::string& folder : folders) {
        for (const fs::path& source : SourcesOf(root / folder)) {
            const std::string shown = fs::relative(source, root).generic_string();
            std::ifstream file(source);
            const sourcestate::Reading reading = sourcestate::ReadSourceState(file);
            for (int line : reading.unreadable) {
                failures.push_back(
                    shown + ":" + std::to_string(line) +
                    " holds a statement the check of the sources' state does not "
                    "read: define a variable as `Type name;` or `Type name = value;`");
            }
            for (const sourcestate::Variable& v : reading.variables) {
                const std::string key = shown + " " + v.name;
                defined.insert(key);
                if ((!v.fileLocal && declared.count(v.name)) || notKept.count(key)) {
                    continue;
                }
                failures.push_back(
                    shown + ":" + std::to_string(v.line) + " keeps " + v.name +
                    " in a variable no header declares, which the tests' guard does not keep: "
                    "declare it in a header (`extern`), or name it in " +
                    listShown + " with the reason it carries nothing from one command to the next");
            }
        }
    }
    for (const auto& [key, reason] : notKept) {
        if (!defined.count(key)) {
            failures.push_back(listShown + " names " + key + ", which that source does not define");
        }
    }
}

void WriteTable(std::ostream& out, const std::vector<FoundGlobal>& globals) {
    std::set<std::string> headers;
    for (const FoundGlobal& g : globals) {
        headers.insert(g.header);
    }
    out << "// Written by velmor_globals_kept_generator from the program's headers at each\n"
           "// build: every global they declare, as the tests' guard keeps it.\n"
           "#include \"support/globals_kept_entries.h\"\n\n";
    for (const std::string& header : headers) {
        out << "#include \"" << header << "\"\n";
    }
    out << "\nnamespace globalskept {\n\n"
           "const std::vector<GlobalEntry>& EveryDeclaredGlobal() {\n"
           "    static const std::vector<GlobalEntry> entries = {\n";
    for (const FoundGlobal& g : globals) {
        out << "        EntryOf(\"" << g.name << "\", \"" << g.header << "\", &::" << g.name
            << (g.watched ? ", Watch::ByName" : ", Watch::ByType") << "),\n";
    }
    out << "    };\n    return entries;\n}\n\n}  // namespace globalskept\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: " << argv[0]
                  << " <source root> <output.cpp> <not-kept list> <sources' state not kept> "
                     "<folder>...\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> failures;
    std::map<std::string, std::string> notKept = ReadNotKept(argv[3], failures);
    const std::map<std::string, std::string> sourceStateNotKept =
        ReadSourceStateNotKept(argv[4], failures);
    const std::vector<std::string> folders(argv + 5, argv + argc);
    std::vector<FoundGlobal> globals;
    for (const std::string& folder : folders) {
        for (const fs::path& header : externdecl::HeadersOf(root / folder)) {
            const std::vector<FoundGlobal> more =
                GlobalsOf(header, fs::relative(header, root).generic_string(), failures);
            globals.insert(globals.end(), more.begin(), more.end());
        }
    }
    std::set<std::string> declared;
    for (FoundGlobal& g : globals) {
        declared.insert(g.name);
        g.watched = notKept.count(g.name) > 0;
    }
    for (const auto& [name, reason] : notKept) {
        if (!declared.count(name)) {
            failures.push_back(std::string(argv[3]) + " names " + name +
                               ", which no header read declares");
        }
    }
    CheckSourceState(root, folders, declared, argv[4], sourceStateNotKept, failures);
    if (!failures.empty()) {
        for (const std::string& failure : failures) {
            std::cerr << failure << "\n";
        }
        return 1;
    }
    std::ostringstream table;
    WriteTable(table, globals);
    if (std::string(argv[2]) == "-") {
        std::cout << table.str();
        return 0;
    }
    // Written only when changed, so that an unchanged table compiles no more.
    std::ifstream old(argv[2]);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (oldText.str() != table.str()) {
        std::ofstream(argv[2]) << table.str();
    }
    std::cout << globals.size() << " globals kept or watched, " << notKept.size()
              << " of them by name\n";
    return 0;
}
