// The globals a header declares, read from its text: every name of every
// `extern Type name;` line, also where one line declares several
// (`extern int a, *b, c[4];`), also of a type whose template arguments hold
// parentheses (`extern std::function<bool()> hook;`). A line that holds
// `extern` in another form (a function, an initializer, a declaration that
// goes on over the next line)
// is returned as unreadable, so that a check built on the reading sees every
// declaration or says which one it could not read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace externdecl {

struct Declaration {
    int line = 0;
    std::string type;  // as written, without the names' own pointer marks and bounds
    std::string name;
};

struct Reading {
    std::vector<Declaration> declared;
    std::vector<int> unreadable;  // the numbers of the lines not read
};

// The declarators of a list, split at the commas outside brackets (a
// template argument list or an array bound may hold commas of its own).
inline std::vector<std::string> SplitDeclarators(const std::string& list) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : list) {
        if (c == '<' || c == '[' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ']' || c == ')') {
            --depth;
        }
        if (c == ',' && depth == 0) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Whether a declaration holds a parenthesis outside a template's argument
// list: a function, or a pointer to one, which is not read here; a hook's
// type (`std::function<bool()>`) holds its parentheses inside the brackets.
inline bool DeclaresAFunction(const std::string& declaration) {
    int depth = 0;
    for (char c : declaration) {
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if ((c == '(' || c == ')') && depth == 0) {
            return true;
        }
    }
    return false;
}

// The names one `extern` line declares, with their type; nothing when the
// line is in a form not read here.
inline std::optional<std::vector<Declaration>> ReadExternLine(const std::string& code, int line) {
    static const std::regex statement(R"(^\s*extern\s+([^;={}"]+?)\s*;\s*$)");
    // The first declarator: the type, then the name with its marks and bounds.
    static const std::regex first(
        R"(^(.*?[\w>])(\s+|\s*[*&][*&\s]*)([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$)");
    // A further declarator: only marks, the name and bounds.
    static const std::regex further(R"(^\s*[*&]*\s*([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$)");
    std::smatch match;
    if (!std::regex_match(code, match, statement) || DeclaresAFunction(match[1])) {
        return std::nullopt;
    }
    const std::vector<std::string> parts = SplitDeclarators(match[1]);
    std::smatch head;
    if (!std::regex_match(parts[0], head, first)) {
        return std::nullopt;
    }
    std::vector<Declaration> declared{{line, head[1], head[3]}};
    for (std::size_t k = 1; k < parts.size(); ++k) {
        std::smatch name;
        if (!std::regex_match(parts[k], name, further)) {
            return std::nullopt;
        }
        declared.push_back({line, head[1], name[1]});
    }
    return declared;
}

// Every `extern` declaration of the text, line by line; what follows `//`
// on a line is a comment and not read.
inline Reading ReadExternDeclarations(std::istream& text) {
    static const std::regex externWord(R"(\bextern\b)");
    Reading reading;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        if (!std::regex_search(code, externWord)) {
            continue;
        }
        if (const auto declared = ReadExternLine(code, number)) {
            reading.declared.insert(reading.declared.end(), declared->begin(), declared->end());
        } else {
            reading.unreadable.push_back(number);
        }
    }
    return reading;
}

// The headers (*.h) of a folder of the source tree, in name order.
inline std::set<std::filesystem::path> HeadersOf(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> headers;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".h") {
            headers.insert(entry.path());
        }
    }
    return headers;
}

}  // namespace externdecl
