// The texts the program shows name the value to change and where, never a
// function of its code: a box that says "mass == 0 in function SFromM" tells
// a user nothing they can act on. Every string literal of the program's
// sources (comments left out) is read, and one that says "in function" or
// names a function as code calls it (a CamelCase name followed by "(") fails
// the test with its file and line. Reading every literal rather than the
// arguments of the message routines keeps the check simple and catches a
// text built in one place and shown in another; only the lines the Lamm
// workers write into their diagnostics log (Log) name their functions, for
// whoever reads that log, and are left out.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Literal {
    int line;
    std::string text;
    // The name of the call the literal is the first argument of, if any.
    std::string call;
};

// The name before the "(" that opens the call whose first argument starts
// at `at`, or empty.
std::string CallBefore(const std::string& source, std::size_t at) {
    std::size_t k = at;
    while (k > 0 && std::isspace(static_cast<unsigned char>(source[k - 1]))) {
        --k;
    }
    if (k == 0 || source[k - 1] != '(') {
        return {};
    }
    const std::size_t end = --k;
    while (k > 0 &&
           (std::isalnum(static_cast<unsigned char>(source[k - 1])) || source[k - 1] == '_')) {
        --k;
    }
    return source.substr(k, end - k);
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
    EXPECT_EQ(literals[2].call, "");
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

TEST(MessageTexts, NoTextOfTheProgramNamesAFunction) {
    const char* const kFolders[] = {"app",     "data",  "distributions", "equilibrium",
                                    "fitting", "lamm",  "models",        "numerics",
                                    "plot",    "state", "platform"};
    int files = 0;
    for (const char* folder : kFolders) {
        const fs::path root = fs::path(VELMOR_SOURCE_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") {
                continue;
            }
            std::ifstream file(path);
            const std::string source{std::istreambuf_iterator<char>(file), {}};
            ++files;
            for (const Literal& literal : StringLiterals(source)) {
                if (literal.call == "Log") {
                    continue;
                }
                EXPECT_FALSE(NamesAFunction(literal.text))
                    << fs::relative(path, VELMOR_SOURCE_DIR).string() << ":" << literal.line
                    << " shows \"" << literal.text
                    << "\": say which value to change and where, not which function refused it";
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
