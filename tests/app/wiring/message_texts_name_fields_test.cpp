// The texts the program shows name the value to change and where, never the
// code: a box that says "mass == 0 in function SFromM" or "too many in
// iMaxFileNameTableSize" tells a user nothing they can act on. Every string
// literal of the program's sources (comments left out) is read, and one that
// says "in function", names a function as code calls it (a CamelCase name
// followed by "("), names a variable of the code by its type prefix
// (bCofSff0, iMaxFileNameTableSize, szLastDialogFolder), a class of the code
// (CLammIdeal) or a function of the code without its "(" (CriticalFRatio)
// fails the test with its file and line. Reading every literal rather than
// the arguments of the message routines keeps the check simple and catches
// a text built in one place and shown in another. Left out are texts no user
// meets as a message: the lines of the diagnostics logs (written by the
// routines whose names end in "Log", and the Lamm workers' line
// kWorkerReleased), a std::logic_error (a fault of the
// program's own code, for its developer), the names of the program's scratch
// files, the fields of the export and experiment files (named as the
// programs that read them expect) and the column heads of the reaction
// monitor's file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_lines.h"

namespace {

namespace fs = std::filesystem;

struct Literal {
    int line;
    std::string text;
    // The name of the call the literal is an argument of, or of the constant
    // it gives its value, if any.
    std::string call;
};

// The name that ends just before `end`, after any spaces.
std::string NameBefore(const std::string& source, std::size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(source[end - 1]))) {
        --end;
    }
    std::size_t k = end;
    while (k > 0 &&
           (std::isalnum(static_cast<unsigned char>(source[k - 1])) || source[k - 1] == '_')) {
        --k;
    }
    return source.substr(k, end - k);
}

// The name of the call whose argument starts at `at` (the "(" left open
// before it in its statement), else the name of the constant it is the
// value of ("kName = "), else empty.
std::string CallBefore(const std::string& source, std::size_t at) {
    int depth = 0;
    for (std::size_t k = at; k > 0; --k) {
        const char c = source[k - 1];
        if (c == ')') {
            ++depth;
        } else if (c == '(' && depth-- == 0) {
            return NameBefore(source, k - 1);
        } else if (c == ';' || c == '{' || c == '}') {
            break;
        }
    }
    std::size_t k = at;
    while (k > 0 && std::isspace(static_cast<unsigned char>(source[k - 1]))) {
        --k;
    }
    return k > 0 && source[k - 1] == '=' ? NameBefore(source, k - 1) : std::string();
}

// The string literals of C++ source text, as written between their quotes,
// with the line each starts on; comments and character literals skipped.
std::vector<Literal> StringLiterals(const std::string& source) {
    std::vector<Literal> literals;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = source.size();
    const auto advance = [&](std::size_t to) {
        for (; i < to && i < n; ++i) {
            line += source[i] == '\n' ? 1 : 0;
        }
    };
    while (i < n) {
        const char c = source[i];
        const char next = i + 1 < n ? source[i + 1] : '\0';
        if (c == '/' && next == '/') {
            advance(source.find('\n', i));
        } else if (c == '/' && next == '*') {
            const std::size_t end = source.find("*/", i + 2);
            advance(end == std::string::npos ? n : end + 2);
        } else if (c == 'R' && next == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
            const std::size_t open = source.find('(', i);
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = source.find(close, open);
            const int start = line;
            literals.push_back(
                {start, source.substr(open + 1, end - open - 1), CallBefore(source, i)});
            advance(end == std::string::npos ? n : end + close.size());
        } else if (c == '"' || c == '\'') {
            std::string text;
            const int start = line;
            std::size_t k = i + 1;
            for (; k < n && source[k] != c && source[k] != '\n'; ++k) {
                if (source[k] == '\\' && k + 1 < n) {
                    text += source[k++];
                }
                text += source[k];
            }
            if (c == '"') {
                literals.push_back({start, text, CallBefore(source, i)});
            }
            advance(k + 1);
        } else {
            advance(i + 1);
        }
    }
    return literals;
}

// What a text a user can meet must not say: "in function", or a name such as
// CalculateRadius or CLammIdeal::Solve written as code calls it.
bool NamesAFunction(const std::string& text) {
    static const std::regex function(R"(in function|\b[A-Z][a-z0-9]+[A-Z]\w*\(|\w::\w+\()");
    return std::regex_search(text, function);
}

// The text as it reads: its escapes (\n, \a, \") taken for a space.
std::string WithoutEscapes(const std::string& text) {
    static const std::regex escape(R"(\\.)");
    return std::regex_replace(text, escape, " ");
}

// Whether the text names an identifier of the code: a variable by its type
// prefix (b, i, f, d, p, pp, n, sz, then a capital and a small letter or a
// digit), a class (C, then a capital and a small letter), or a CamelCase name
// among the functions of the code (the names given).
bool NamesCode(const std::string& text, const std::set<std::string>& functions) {
    static const std::regex variableOrClass(
        R"(\b(?:b|i|f|d|p|pp|n|sz)[A-Z][a-z0-9]\w*|\bC[A-Z][a-z]\w*)");
    static const std::regex camelCase(R"(\b[A-Z][a-z0-9]+[A-Z]\w*)");
    const std::string read = WithoutEscapes(text);
    if (std::regex_search(read, variableOrClass)) {
        return true;
    }
    for (auto word = std::sregex_iterator(read.begin(), read.end(), camelCase);
         word != std::sregex_iterator(); ++word) {
        if (functions.count(word->str()) > 0) {
            return true;
        }
    }
    return false;
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether a whole word is a CamelCase name: a capital, small letters or
// digits, then a capital and anything of a word.
bool IsCamelCase(std::string_view word) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lowerOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    std::size_t k = 1;
    if (word.empty() || !upper(word[0])) {
        return false;
    }
    while (k < word.size() && lowerOrDigit(word[k])) {
        ++k;
    }
    return k > 1 && k < word.size() && upper(word[k]);
}

// The CamelCase names the sources call or define as functions ("Name("):
// the whole word just before each "(" (read by hand, a regular expression
// over every source took seconds under the sanitizers).
std::set<std::string> FunctionNames(const std::vector<std::string>& sources) {
    std::set<std::string> names;
    for (const std::string& source : sources) {
        for (std::size_t open = source.find('('); open != std::string::npos;
             open = source.find('(', open + 1)) {
            std::size_t start = open;
            while (start > 0 && IsWordCharacter(source[start - 1])) {
                --start;
            }
            const std::string_view word(source.data() + start, open - start);
            if (IsCamelCase(word)) {
                names.emplace(word);
            }
        }
    }
    return names;
}

// Whether a literal is left out of the check (see the top of the file).
bool NeverShownAsAMessage(const std::string& file, const Literal& literal) {
    static const std::set<std::string> kFileFormats = {"data/corvane_export.cpp",
                                                       "equilibrium/eq_experiment_file.cpp",
                                                       "lamm/reacting_monitor.cpp"};
    const std::string& call = literal.call;
    const bool log = (call.size() >= 3 && (call.ends_with("Log") || call.ends_with("log"))) ||
                     call == "kWorkerReleased";
    const bool scratchFile = literal.text.ends_with(".dat");
    return log || call == "logic_error" || scratchFile || kFileFormats.count(file) > 0;
}

TEST(MessageTexts, TheReaderFindsLiteralsOutsideComments) {
    const std::vector<Literal> literals = StringLiterals(
        "// \"in a comment\"\nint a = 'x'; /* \"also\n one\" */ f(\"shown \\\" text\");\n"
        "g(R\"(raw \"text\")\", \"second\");");
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].text, "shown \\\" text");
    EXPECT_EQ(literals[0].line, 3);
    EXPECT_EQ(literals[0].call, "f");
    EXPECT_EQ(literals[1].text, "raw \"text\"");
    EXPECT_EQ(literals[1].line, 4);
    EXPECT_EQ(literals[1].call, "g");
    EXPECT_EQ(literals[2].call, "g");
    const std::vector<Literal> constant =
        StringLiterals("const char* const kLine = \"x\";\nint n = f(a, h(b), \"y\");");
    ASSERT_EQ(constant.size(), 2u);
    EXPECT_EQ(constant[0].call, "kLine");
    EXPECT_EQ(constant[1].call, "f");
}

TEST(MessageTexts, FunctionNamesAreTold) {
    const struct {
        const char* text;
        bool namesAFunction;
    } cases[] = {
        {"mass == 0 in function SFromM", true},
        {"the call of CalculateRadius() failed", true},
        {"CLammIdeal::Solve( stopped", true},
        {"vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog", false},
        {"needs data of PhotoCor (Version 0.3)", false},
        {"c(s) distribution", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesAFunction(c.text), c.namesAFunction) << c.text;
    }
}

TEST(MessageTexts, IdentifiersOfTheCodeAreTold) {
    const std::set<std::string> functions = {"CriticalFRatio", "RunContiSed"};
    const struct {
        const char* text;
        bool namesCode;
    } cases[] = {
        {"Error in bCofSff0: ff0min must be larger than 0", true},
        {"\\n\\aAttention: too many in iMaxFileNameTableSize", true},
        {"error loading initial distribution to CLammIdeal", true},
        {"CriticalFRatio needs a confidence P between 0 and 1", true},
        {"folder szLastDialogFolder", true},
        {"\\nStarting the fit", false},
        {"the pH of the buffer, in nM, at 4 C", false},
        {"needs data of PhotoCor (Version 0.3)", false},
        {"f/f0 min must be above 0: change it in the c(s,f/f0) Parameters dialog", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesCode(c.text, functions), c.namesCode) << c.text;
    }
}

TEST(MessageTexts, TheFunctionsAreTheCamelCaseWordsCalled) {
    EXPECT_EQ(FunctionNames({"x = CalculateRadius(a) + bSet(1);\nvoid RunContiSed() {",
                             "Ab1Cd(); Plain(); Then (); m_NameOf(); ZeroIn(Ab(CriticalFRatio("}),
              (std::set<std::string>{"Ab1Cd", "CalculateRadius", "CriticalFRatio", "RunContiSed",
                                     "ZeroIn"}));
}

TEST(MessageTexts, NoTextOfTheProgramNamesAFunction) {
    const char* const kFolders[] = {"app",     "data",  "distributions", "equilibrium",
                                    "fitting", "lamm",  "models",        "numerics",
                                    "plot",    "state", "platform"};
    std::vector<std::string> names;
    std::vector<std::string> sources;
    for (const char* folder : kFolders) {
        const fs::path root = fs::path(VELMOR_SOURCE_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") {
                continue;
            }
            names.push_back(fs::relative(path, VELMOR_SOURCE_DIR).string());
            sources.push_back(FileText(path.string()));
        }
    }
    EXPECT_GT(sources.size(), 100u);
    const std::set<std::string> functions = FunctionNames(sources);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        for (const Literal& literal : StringLiterals(sources[k])) {
            if (NeverShownAsAMessage(names[k], literal)) {
                continue;
            }
            EXPECT_FALSE(NamesAFunction(literal.text) || NamesCode(literal.text, functions))
                << names[k] << ":" << literal.line << " shows \"" << literal.text
                << "\": say which value to change and where, not which code refused it";
        }
    }
}

}  // namespace
