// The light-scattering converters, in the program as it starts, on exports
// that hold a row they cannot read: the export is refused in one box that
// names the file, the line and the value, and no file is written, where a
// converter used to end the table at that row and write the rows before it
// as a whole measurement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/started_program_fixture.h"
#include "tests/support/dls_exports.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// text with its first occurrence of from replaced by to.
std::string With(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BadRow {
    const char* name;
    int command;
    std::function<void(Session&, const std::string& in, const std::string& out)> script;
    std::string exportText;
    std::string refusal;  // after "could not convert <file>: "
};

void PrintTo(const BadRow& row, std::ostream* os) {
    *os << row.name;
}

void AnswerAlv(Session& s, const std::string& in, const std::string& out) {
    s.answer(platform::IdYes, "ALV-5000").choose({in}).choose({out});
}
// Confirmation, files and the five constants as shown.
void AnswerDynamics6(Session& s, const std::string& in, const std::string& out) {
    s.answer(platform::IdYes, "Dynamics Version 6.2.05").choose({in}).choose({out});
    for (int k = 0; k < 5; ++k) {
        s.enterShown();
    }
}
// Confirmation, files and the six constants (the wavelength twice) as shown.
void AnswerWyatt(Session& s, const std::string& in, const std::string& out) {
    s.answer(platform::IdYes, "Wyatt").choose({in}).choose({out});
    for (int k = 0; k < 6; ++k) {
        s.enterShown();
    }
}
void AnswerPhotoCor(Session& s, const std::string& in, const std::string& out) {
    s.answer(platform::IdYes, "PhotoCor").choose({in}).choose({out});
}

const std::string kDynamics6 = "Dynamics 6 export\nLag Coefficients\n1.0 1.9\n2.0 1.8\n4.0 1.5\n\n";

const BadRow kBadRows[] = {
    {"ALV, nan in a middle row", 534, AnswerAlv,
     With(dls_exports::Alv5000(), "2.0e-3\t0.8", "2.0e-3\tnan"),
     "line 13: nan is not a finite number"},
    {"ALV, junk after the last row's value", 534, AnswerAlv,
     With(dls_exports::Alv5000(), "4.0e-3\t0.6", "4.0e-3\t0.6x"), "line 14: 0.6x is not a number"},
    {"Dynamics 6, junk in a middle row", 584, AnswerDynamics6,
     With(kDynamics6, "2.0 1.8", "2.0 1.8<?>"), "line 4: 1.8<?> is not a number"},
    {"Dynamics 6, a last row of one column", 584, AnswerDynamics6,
     With(kDynamics6, "4.0 1.5", "4.0"), "line 5: 4.0 holds no second column"},
    {"Dynamics 7, nan in a middle row", 897, AnswerWyatt,
     With(dls_exports::Wyatt(true), "2.0,1.8", "2.0,nan"), "line 4: nan is not a finite number"},
    {"Dynamics 7, junk in the last row", 897, AnswerWyatt,
     With(dls_exports::Wyatt(true), "4.0,1.5", "4.0,1.5e"), "line 5: 1.5e is not a number"},
    {"PhotoCor, junk in a correlation value", 583, AnswerPhotoCor,
     With(dls_exports::PhotoCor(), "ACF[2] = 0.8", "ACF[2] = 0.8x"),
     "line 14: 0.8x is not a number"},
    {"PhotoCor, a missing correlation value", 583, AnswerPhotoCor,
     With(dls_exports::PhotoCor(), "ACF[3] = 0.6", ""), "it holds no entry \"ACF[3] =\""},
};

class ConverterRefusals : public StartedProgramFixture {
  protected:
    std::string folder() { return session.programFolder() + "/dls/"; }
    std::string Export(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() + name, std::ios::binary) << text;
        return folder() + name;
    }
    std::vector<std::string> RefusalBoxes() const {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.text.find("could not convert") != std::string::npos ||
                box.text.find("Attention") != std::string::npos) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }
};

class BadRowRefusals : public ConverterRefusals, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadRowRefusals, RefuseTheExportNamingTheLineAndTheValue) {
    const BadRow& row = GetParam();
    const std::string in = Export("export.txt", row.exportText);
    const std::string out = folder() + "00001.dlsdat";
    row.script(session, in, out);
    Run(row.command);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(RefusalBoxes(),
              std::vector<std::string>{"could not convert " + in + ": " + row.refusal})
        << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(EveryTableConverter, BadRowRefusals, ::testing::ValuesIn(kBadRows));

// The exports these converters take whole still convert, with every row.
TEST_F(ConverterRefusals, WholeExportsAreConvertedWithEveryRow) {
    const std::string out = folder() + "00001.dlsdat";
    for (const BadRow& row : kBadRows) {
        SCOPED_TRACE(row.name);
        const std::string whole = row.command == 534   ? dls_exports::Alv5000()
                                  : row.command == 584 ? kDynamics6
                                  : row.command == 897 ? dls_exports::Wyatt(true)
                                                       : dls_exports::PhotoCor();
        std::filesystem::remove(out);
        session.clearTranscript();
        row.script(session, Export("export.txt", whole), out);
        Run(row.command);
        EXPECT_TRUE(RefusalBoxes().empty()) << session.transcriptText();
        std::ifstream file(out);
        std::string line;
        int rows = 0;
        std::getline(file, line);  // the description
        std::getline(file, line);  // the constants
        while (std::getline(file, line)) {
            rows += line.find_first_not_of(" \t\r") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(rows, 3);
    }
}

// A two-column export with a value that is not a number was said twice: by
// the file reader and again by the command; one with a line of text in its
// table was cut short there. One box says each now.
TEST_F(ConverterRefusals, ATwoColumnExportIsRefusedInOneBox) {
    const struct {
        std::string text, said;
    } cases[] = {
        {"1 1900\n2 nan\n4 1500\n", "line 2: nan is not a finite number"},
        {"1 1900\n2 1800x\n4 1500\n", "line 2: 1800x is not a number"},
        {"1 1900\nlag value\n4 1500\n", "line 2: lag value holds no number in column 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string in = Export("g2.txt", c.text);
        const std::string out = folder() + "g2.dlsdat";
        session.clearTranscript();
        session.answer(platform::IdYes, "two-column").choose({in}).choose({out});
        for (int k = 0; k < 9; ++k) {
            session.enterShown();
        }
        Run(532);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<std::string> boxes = RefusalBoxes();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Several BIC exports, of which some cannot be converted: one box names
// each that was not, with why; the others are written.
TEST_F(ConverterRefusals, BicExportsNotConvertedAreNamedTogetherInOneBox) {
    std::vector<std::string> inputs;
    for (int k = 1; k <= 12; ++k) {
        const bool good = k == 4;
        inputs.push_back(Export("b" + std::to_string(k) + ".dat",
                                good ? dls_exports::Bic(true, 1000)
                                     : With(dls_exports::Bic(true, 1000), "2 1800", "2 18OO")));
    }
    session.choose(inputs).choose({folder() + "00001.dlsdat"});
    Run(527);
    const std::vector<std::string> boxes = RefusalBoxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].rfind("could not convert 11 of 12 files:\n" + inputs[0] +
                                 ": line 7: 18OO is not a number\n" + inputs[1],
                             0),
              0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\nand 1 more"), std::string::npos) << boxes[0];
    EXPECT_TRUE(std::filesystem::exists(folder() + "b4.dlsdat"));
    EXPECT_FALSE(std::filesystem::exists(folder() + "b1.dlsdat"));
}

}  // namespace
