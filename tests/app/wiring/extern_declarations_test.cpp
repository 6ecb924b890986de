// The reading of a header's global declarations that the checks of the
// tests' guards rest on: every name of a line is read, also where one line
// declares several, and a line in a form not read is named, never skipped.
#include "tests/support/extern_declarations.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct DeclarationRead {
    std::vector<std::string> names;
    std::vector<std::string> types;
    std::vector<int> unreadable;
};

DeclarationRead ReadText(const std::string& text) {
    std::istringstream in(text);
    const externdecl::Reading reading = externdecl::ReadExternDeclarations(in);
    DeclarationRead read;
    for (const externdecl::Declaration& d : reading.declared) {
        read.names.push_back(d.name);
        read.types.push_back(d.type);
    }
    read.unreadable = reading.unreadable;
    return read;
}

TEST(ExternDeclarations, EveryNameOfALineIsReadWithItsType) {
    const struct {
        const char* text;
        std::vector<std::string> names;
        std::vector<std::string> types;
    } cases[] = {
        {"extern int a, b;", {"a", "b"}, {"int", "int"}},
        {"extern float fValue;  // a value", {"fValue"}, {"float"}},
        {"  extern std::uint8_t bFlag ;", {"bFlag"}, {"std::uint8_t"}},
        {"extern ExtraPair ExtraParams[11];", {"ExtraParams"}, {"ExtraPair"}},
        {"extern const char* szName, *szOther, szBuffer[2][8];",
         {"szName", "szOther", "szBuffer"},
         {"const char", "const char", "const char"}},
        {"extern std::map<int, float> kept, spare;",
         {"kept", "spare"},
         {"std::map<int, float>", "std::map<int, float>"}},
        {"extern std::unique_ptr<CVector> pDistX;", {"pDistX"}, {"std::unique_ptr<CVector>"}},
        {"extern float table[kRows, kColumns], last;", {"table", "last"}, {"float", "float"}},
        {"// extern int commented;\nint notExtern;\nextern int x;", {"x"}, {"int"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DeclarationRead read = ReadText(c.text);
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.types, c.types);
        EXPECT_TRUE(read.unreadable.empty());
    }
}

TEST(ExternDeclarations, ALineInAnotherFormIsNamedByItsNumber) {
    const char* const forms[] = {
        "extern int Count();",        // a function
        "extern int nValue = 3;",     // an initializer
        "extern int a,\n    b;",      // a list that goes on over the next line
        "extern \"C\" int cValue;",   // a linkage
        "extern int;",                // no name
        "extern int a, 3b;",          // a further name that is none
        "extern void (*hook)(int);",  // a pointer to a function
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        const DeclarationRead read = ReadText(std::string("#pragma once\n") + form);
        EXPECT_EQ(read.unreadable, std::vector<int>{2});
        EXPECT_TRUE(read.names.empty());
    }
}

}  // namespace
