// The state a source file (*.cpp) keeps in variables of its own, read from
// its text: every variable defined at namespace scope (in a named or an
// unnamed namespace, `static` or not, a pointer to a function among them)
// and every `static` or `thread_local` variable inside a function or a class
// body (wherever its line has it: after a brace or an attribute too), unless
// it is a constant (`constexpr`, or `const` of a type that is not a pointer to
// something changeable). The guard of the
// tests keeps the globals a header declares; a variable read here that no
// header declares is kept by no one, so the check built on this reading
// fails on it unless it is listed with the reason it carries nothing from one
// command to the next. A statement at namespace scope that looks like a
// variable but is in a form not read is returned too, so that nothing slips
// past the check unseen. Not read as a variable: one at namespace scope
// initialized in parentheses (`Type name(value);`), which reads as the
// declaration of a function; define it with `=` or braces.
#pragma once

#include <cstddef>
#include <istream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace sourcestate {

// The code of a line without its comment and the text of its literals, and
// whether a block comment goes on past it.
inline std::string CodeOf(const std::string& line, bool& inBlockComment) {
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

struct Variable {
    int line = 0;
    // With the named namespaces it lies in (a definition may name its own,
    // `int space::count = 0;`); a function's or a class's static by its own
    // name.
    std::string name;
    // Reachable from no other source: in an unnamed namespace, `static` at
    // namespace scope, or inside a function or a class body.
    bool fileLocal = false;
};

struct Reading {
    std::vector<Variable> variables;
    std::vector<int> unreadable;  // the numbers of the lines whose statement was not read
};

namespace detail {

inline std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The text before the first `=`, `{` or `(` outside template brackets, and
// whether that stop is a parenthesis (a function, or a variable initialized
// in parentheses, which is not read here as one).
inline std::pair<std::string, bool> HeadOf(const std::string& statement) {
    int angles = 0;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '<') {
            ++angles;
        } else if (c == '>') {
            --angles;
        } else if (angles == 0 && (c == '=' || c == '{' || c == '(')) {
            return {statement.substr(0, i), c == '('};
        }
    }
    return {statement, false};
}

// The declarators of a list, split at the commas outside brackets and
// braces (an initializer's list holds commas of its own).
inline std::vector<std::string> SplitDeclarators(const std::string& list) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : list) {
        if (c == '<' || c == '[' || c == '(' || c == '{') {
            ++depth;
        } else if (c == '>' || c == ']' || c == ')' || c == '}') {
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

// A pointer to a function (or to an array of them): `void (*hook)(int)`; its
// name in match[2], and in match[1] the `const` of a pointer that is itself
// constant.
inline const std::regex& FunctionPointer() {
    static const std::regex pattern(
        R"(^[\w:<>,\s*&]*[\w>][\s*&]*\(\s*[*&]\s*(const\s+)?([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*\)\s*[(\[])");
    return pattern;
}

enum class Shape { Nothing, Variables, Unreadable };

// What one statement declares: nothing that is state (a function, a type,
// an alias, a constant), the names of the variables it defines, or a form
// not read. Each declarator after the first of a list is cut at its own
// initializer. Inside a function's body a parenthesis after the name opens
// an initializer (`static Source source(seed);`); elsewhere it declares a
// function.
inline Shape ReadStatement(std::string statement, std::vector<std::string>& names, bool& isStatic,
                           bool inFunctionBody = false) {
    static const std::regex attributes(R"(\[\[[^\]]*\]\]\s*)");
    static const std::regex specifier(R"(^(static|inline|thread_local|constinit|mutable)\s+)");
    static const std::regex notState(
        R"(^(using|typedef|template|class|struct|union|enum|friend|namespace|extern|static_assert|return|constexpr|consteval|operator)\b)");
    static const std::regex first(
        R"(^(.*?[\w>])(\s+|\s*[*&][*&\s]*)([A-Za-z_][\w:]*)\s*(\[[^\]]*\]\s*)*$)");
    static const std::regex further(R"(^\s*[*&]*\s*([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$)");
    static const std::regex constPointer(R"(\*\s*const\b)");
    static const std::regex constAtEnd(R"(\bconst$)");
    static const std::regex constWord(R"(\bconst\b)");
    static const std::regex madeForIt(R"(=\s*new\b)");
    statement = Trimmed(std::regex_replace(statement, attributes, ""));
    isStatic = false;
    for (std::smatch match; std::regex_search(statement, match, specifier);) {
        isStatic = isStatic || match[1] == "static";
        statement = Trimmed(match.suffix());
    }
    if (statement.empty() || std::regex_search(statement, notState) ||
        statement.find("operator") != std::string::npos) {
        return Shape::Nothing;
    }
    // A pointer to a function is state unless it is itself constant.
    if (std::smatch match; std::regex_search(statement, match, FunctionPointer())) {
        if (match[1].matched) {
            return Shape::Nothing;
        }
        names.push_back(match[2]);
        return Shape::Variables;
    }
    const auto [head, parenthesis] = HeadOf(statement);
    if (parenthesis && !inFunctionBody) {
        return Shape::Nothing;
    }
    if (statement.compare(0, 6, "const ") == 0 &&
        (head.find('*') == std::string::npos || std::regex_search(head, constPointer))) {
        return Shape::Nothing;
    }
    // The declarators, each up to its initializer.
    std::vector<std::string> parts = SplitDeclarators(statement);
    for (std::string& part : parts) {
        part = HeadOf(part).first;
    }
    std::smatch match;
    const std::string firstPart = Trimmed(parts[0]);
    if (!std::regex_match(firstPart, match, first)) {
        return Shape::Unreadable;
    }
    // A variable that is itself constant (`T* const table[] = {&a, &b}`,
    // whose changeable data are variables read where they are defined),
    // unless it points to changeable data made for it alone (`T* const p =
    // new T`), which keep state that no variable names.
    if (const std::string type = match[1]; std::regex_search(type, constAtEnd)) {
        const std::size_t star = type.rfind('*');
        if (star == std::string::npos || std::regex_search(type.substr(0, star), constWord) ||
            !std::regex_search(statement, madeForIt)) {
            return Shape::Nothing;
        }
    }
    names.push_back(match[3]);
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (!std::regex_match(parts[k], match, further)) {
            return Shape::Unreadable;
        }
        names.push_back(match[1]);
    }
    return Shape::Variables;
}

// Whether the head of a statement opened by a brace is a variable's (an
// initializer follows `=`, or the head is `Type name`) or a type's, whose
// braces belong to the statement; otherwise the brace opens a body.
inline bool BracesBelongToStatement(const std::string& head) {
    static const std::regex type(R"(^(template\s*<.*>\s*)?(class|struct|union|enum)\b)");
    static const std::regex typeAndName(R"(^[\w:<>,\s*&]+[\s*&]\w+\s*$)");
    const std::string text = Trimmed(head);
    if (std::regex_search(text, type)) {
        return true;
    }
    // A pointer to a function with its initializer (`void (*hook)(int) = {`).
    if (std::regex_search(text, FunctionPointer()) && text.back() == '=') {
        return true;
    }
    const auto [before, parenthesis] = HeadOf(text);
    if (parenthesis) {
        return false;
    }
    return before.size() < text.size() || std::regex_match(text, typeAndName);
}

}  // namespace detail

// Every mutable variable a source defines, line by line.
inline Reading ReadSourceState(std::istream& source) {
    static const std::regex namespaceHead(R"(^(inline\s+)?namespace\s*([\w:]*)\s*$)");
    static const std::regex linkageHead(R"(^extern\s+"\s*"\s*$)");
    // A static (or a thread's own variable) inside a body: at the start of
    // the line, or after a brace, a semicolon or an attribute on it.
    static const std::regex localStatic(
        R"((^|[{};]|\]\])\s*((\[\[[^\]]*\]\]\s*)*(static|thread_local)\s[^;]*))");
    Reading reading;
    // The namespaces open, each with its name ("" for an unnamed one) and the
    // brace depth it opened at; a linkage block counts as an open namespace
    // without a name of its own.
    struct Open {
        std::string name;
        int depth;
        bool unnamed;
    };
    std::vector<Open> namespaces;
    int depth = 0;            // the braces of namespaces and bodies open
    int bodyDepth = -1;       // the depth a function's body opened at, while one is open
    int statementBraces = 0;  // braces of the statement being read (an initializer, a type)
    int parentheses = 0;
    std::string statement;
    int statementLine = 0;
    bool inBlockComment = false;
    bool macroGoesOn = false;
    std::string line;

    const auto qualified = [&](const std::string& name, bool& fileLocal) {
        std::string full;
        for (const Open& open : namespaces) {
            fileLocal = fileLocal || open.unnamed;
            if (!open.name.empty()) {
                full += open.name + "::";
            }
        }
        return full + name;
    };
    const auto finish = [&] {
        std::vector<std::string> names;
        bool isStatic = false;
        switch (detail::ReadStatement(statement, names, isStatic)) {
            case detail::Shape::Nothing:
                break;
            case detail::Shape::Unreadable:
                reading.unreadable.push_back(statementLine);
                break;
            case detail::Shape::Variables:
                for (const std::string& name : names) {
                    bool fileLocal = isStatic;
                    const std::string full = qualified(name, fileLocal);
                    reading.variables.push_back({statementLine, full, fileLocal});
                }
                break;
        }
        statement.clear();
    };

    for (int number = 1; std::getline(source, line); ++number) {
        const std::string code = CodeOf(line, inBlockComment);
        const std::string trimmed = detail::Trimmed(code);
        if (macroGoesOn || (!trimmed.empty() && trimmed[0] == '#')) {
            macroGoesOn = !trimmed.empty() && trimmed.back() == '\\';
            continue;
        }
        // A static inside a function's body or a class's.
        const auto readLocalStatics = [&](const std::string& text) {
            for (std::sregex_iterator it(text.begin(), text.end(), localStatic), end; it != end;
                 ++it) {
                std::vector<std::string> names;
                bool isStatic = false;
                if (detail::ReadStatement((*it)[2], names, isStatic, bodyDepth >= 0) ==
                    detail::Shape::Variables) {
                    for (const std::string& name : names) {
                        reading.variables.push_back({number, name, true});
                    }
                }
            }
        };
        // A line inside a body is read whole; one that opens a body (`int
        // Next() { static int calls = 0;`) from its first brace on, once the
        // braces are counted.
        const bool inBodyAtStart = bodyDepth >= 0 || statementBraces > 0;
        if (inBodyAtStart) {
            readLocalStatics(code);
        }
        for (char c : code) {
            if (bodyDepth >= 0) {
                if (c == '{') {
                    ++depth;
                } else if (c == '}' && --depth == bodyDepth) {
                    bodyDepth = -1;
                    statement.clear();
                }
                continue;
            }
            if (detail::Trimmed(statement).empty()) {
                statementLine = number;
            }
            if (c == '(') {
                ++parentheses;
            } else if (c == ')') {
                --parentheses;
            }
            if (c == '{') {
                std::smatch match;
                const std::string head = detail::Trimmed(statement);
                if (statementBraces > 0 || parentheses > 0) {
                    ++statementBraces;
                    statement += c;
                } else if (std::regex_match(head, match, namespaceHead)) {
                    const std::string name = match[2];
                    namespaces.push_back({name, depth++, name.empty()});
                    statement.clear();
                } else if (std::regex_match(head, linkageHead)) {
                    namespaces.push_back({std::string(), depth++, false});
                    statement.clear();
                } else if (detail::BracesBelongToStatement(head)) {
                    ++statementBraces;
                    statement += c;
                } else {
                    bodyDepth = depth++;
                }
            } else if (c == '}') {
                if (statementBraces > 0) {
                    --statementBraces;
                    statement += c;
                } else if (!namespaces.empty()) {
                    --depth;
                    namespaces.pop_back();
                    statement.clear();
                }
            } else if (c == ';' && statementBraces == 0 && parentheses == 0) {
                finish();
            } else {
                statement += c;
            }
        }
        if (!inBodyAtStart && (bodyDepth >= 0 || code.find('{') != std::string::npos)) {
            const std::size_t brace = code.find('{');
            if (brace != std::string::npos) {
                readLocalStatics(code.substr(brace));
            }
        }
        statement += ' ';
    }
    return reading;
}

}  // namespace sourcestate
