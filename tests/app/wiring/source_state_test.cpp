// The reading of a source's own variables that the check of the tests' guard
// rests on: every mutable variable at namespace scope and every static of a
// function is read with its namespaces; constants, functions, types and
// aliases are not state; a statement that looks like a variable in a form
// not read is named, never skipped.
#include "tests/support/source_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each variable read as `name` (file-local ones as `~name`), and the lines
// not read.
struct StateRead {
    // Compared as a whole vector, so the order of declaration counts and a variable read twice
    // fails its case.
    std::vector<std::string> variables;
    // Kept apart from the variables, so that a case can tell a statement reported as not
    // understood from one passed over in silence.
    std::vector<int> unreadable;
};

// Runs the reader on a text held in memory and flattens its result to plain strings, so that a
// case can state what it expects in one short list: `static float fLast = 0;` gives `~fLast`, and
// `int x = 1;` inside `namespace a::b` gives `a::b::x`.
StateRead ReadSource(const std::string& text) {
    std::istringstream in(text);
    const sourcestate::Reading reading = sourcestate::ReadSourceState(in);
    StateRead read;
    for (const sourcestate::Variable& v : reading.variables) {
        read.variables.push_back((v.fileLocal ? "~" : "") + v.name);
    }
    read.unreadable = reading.unreadable;
    return read;
}

// Pointers mark the edge of the rule: `const char* szName` is state because the pointer itself can
// be set anew, and a `* const` pointer initialised with `new` is state because what it points to
// can change. A static of a function or a struct is expected as file-local and without the name of
// what encloses it, as in `~calls` and `~count`.
TEST(SourceState, EveryMutableVariableIsReadWithItsNamespaces) {
    const struct {
        const char* text;
        std::vector<std::string> variables;
    } cases[] = {
        {"int nCount = 0;\nstd::string szPath;", {"nCount", "szPath"}},
        {"namespace a::b {\nint x = 1;\n}  // namespace a::b\nint y;", {"a::b::x", "y"}},
        {"int space::count = 0;", {"space::count"}},
        {"namespace {\nbool gSeen = false;\n}", {"~gSeen"}},
        {"static float fLast = 0;", {"~fLast"}},
        {"thread_local std::string refusal;", {"refusal"}},
        {"float a = 1, *b = nullptr, c[4] = {1, 2, 3, 4};", {"a", "b", "c"}},
        {"ExtraPair Pairs[2] = {{0, 1}, {0, 2}};", {"Pairs"}},
        {"std::vector<std::vector<float>> X, Y;", {"X", "Y"}},
        {"std::map<int, float> kept{{1, 2.0f}};", {"kept"}},
        {"std::function<bool()> Pause = [] {\n    return true;\n};", {"Pause"}},
        {"const char* szName = \"a\";", {"szName"}},
        {"int Next() {\n    static int calls = 0;\n    return ++calls;\n}", {"~calls"}},
        {"Source& Get() {\n    static Source source(11);\n    return source;\n}", {"~source"}},
        {"struct Kept {\n    static int count;\n};", {"~count"}},
        {"extern \"C\" {\nint cCounter = 0;\n}", {"cCounter"}},
        {"void (*onStop)(int) = nullptr;", {"onStop"}},
        {"namespace {\nbool (*gates[2])(int) = {};\n}", {"~gates"}},
        {"const char* (*namer)(int) = nullptr;", {"namer"}},
        {"int Next() {\n    thread_local int calls = 0;\n    return ++calls;\n}", {"~calls"}},
        {"int Next() { static int calls = 0;\n    return ++calls;\n}", {"~calls"}},
        {"int Next() {\n    [[maybe_unused]] static int calls = 0;\n    return 1;\n}", {"~calls"}},
        {"int Next() {\n    if (true) { static bool once = true; }\n    return 1;\n}", {"~once"}},
        {"struct Kept { static int count; };", {"~count"}},
        {"Pool& Get() {\n    static Pool* const pool = new Pool;\n    return *pool;\n}", {"~pool"}},
        {"namespace {\nint* const gCounts = new int[4];\n}", {"~gCounts"}},
    };
    for (const auto& c : cases) {
        // Names the snippet in the message of a failed check below; as those checks do not end the
        // test, one run shows every case that fails.
        SCOPED_TRACE(c.text);
        const StateRead read = ReadSource(c.text);
        EXPECT_EQ(read.variables, c.variables);
        // A reader that finds the variable and still reports a line as not understood would pass
        // the comparison above.
        EXPECT_TRUE(read.unreadable.empty());
    }
}

// Several cases only resemble state: `static_cast` starts with the word static, a continued macro
// and a commented-out declaration look like code, and `int doubled` is a local that ends with its
// call. `int* const kSlots[]` holds fixed addresses, unlike the `* const` pointers made with `new`
// that the test above counts as state.
TEST(SourceState, ConstantsFunctionsTypesAndAliasesAreNotState) {
    const char* const cases[] = {
        "constexpr int kRows = 4;",
        "const float kScale = 2.0f;",
        "static const std::string kName = \"x\";",
        "const char* const kText = \"x\";",
        "int* const kSlots[] = {&a, &b};",
        "double* Record::*const kOwn[] = {&Record::p};",
        "void Draw(int n);",
        "int Twice(int n) {\n    int doubled = 2 * n;\n    return doubled;\n}",
        "Window::Window() : width_{2} {\n    int local = 0;\n}",
        "struct Range {\n    float low = 0;\n    static constexpr int kParts = 2;\n};",
        "enum class Kind { A, B };",
        "using Rows = std::vector<int>;",
        "template <typename T>\nT Half(T v) {\n    return v / 2;\n}",
        "extern \"C\" void dpotrf_(const char* uplo, int* info);",
        "#define LIST(X) \\\n    X(a) \\\n    X(b)\nint Sum();",
        "// int commented = 0;\n/* int blocked = 0; */",
        "bool operator==(const Range& a, const Range& b) {\n    return a.low == b.low;\n}",
        "Kind Next(Kind k) {\n    static const Kind kLast = Kind::B;\n    return kLast;\n}",
        "void (*const kOnStop)(int) = &Stop;",
        "int Next() { static constexpr int kStep = 2;\n    return kStep;\n}",
        "int Cast(float f) {\n    return static_cast<int>(f);\n}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const StateRead read = ReadSource(text);
        EXPECT_TRUE(read.variables.empty());
        // A constant has to be recognised, not just kept out of the variables: one reported as
        // unreadable would pass the check above.
        EXPECT_TRUE(read.unreadable.empty());
    }
}

TEST(SourceState, AStatementNotReadIsNamedByItsLine) {
    const StateRead read = ReadSource("int ok = 0;\n\nauto [low, high] = Limits();\n");
    EXPECT_EQ(read.variables, std::vector<std::string>{"ok"});
    EXPECT_EQ(read.unreadable, std::vector<int>{3});
}

}  // namespace
