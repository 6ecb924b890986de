// Writes the table of every global the program's headers declare, which the
// tests' guard keeps around each test (tests/support/globals_kept.h):
//
//   velmor_globals_kept_generator <source root> <output.cpp> <not-kept list> <folder>...
//
// (the table goes to the standard output where the output is "-").
// Every header (*.h) below each folder is read; each `extern` declaration of a
// non-const global becomes an entry, reached by its full name (a global
// declared inside a namespace with the namespace's name). The not-kept list
// names, one a line as `name: reason`, the globals that are watched instead of
// kept. The generator fails, naming file and line, on a declaration it cannot
// read and on a name of the list that no header declares, so that no global
// goes unkept and the list holds no stale name.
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

namespace {

namespace fs = std::filesystem;

struct FoundGlobal {
    std::string header;  // relative to the source root
    std::string name;    // with its namespaces
    bool watched = false;
};

// The code of a line without its comment and the text of its literals, and
// whether a block comment goes on past it.
std::string CodeOf(const std::string& line, bool& inBlockComment) {
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlockComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "//") == 0) {
            break;
        }
        if (line.compare(i, 2, "/*") == 0) {
            inBlockComment = true;
            ++i;
            continue;
        }
        const char c = line[i];
        if (c == '"' || c == '\'') {
            code += c;
            for (++i; i < line.size() && line[i] != c; ++i) {
                if (line[i] == '\\') {
                    ++i;
                }
            }
        }
        code += c;
    }
    return code;
}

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
        const std::string code = CodeOf(line, inBlockComment);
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
    if (argc < 5) {
        std::cerr << "usage: " << argv[0]
                  << " <source root> <output.cpp> <not-kept list> <folder>...\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> failures;
    std::map<std::string, std::string> notKept = ReadNotKept(argv[3], failures);
    std::vector<FoundGlobal> globals;
    for (int k = 4; k < argc; ++k) {
        for (const fs::path& header : externdecl::HeadersOf(root / argv[k])) {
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
