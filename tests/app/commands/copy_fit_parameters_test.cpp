// "Copy Fit Parameters" after a c(s) analysis: the clipboard gets the
// model's own parameter lines (its fit information), not the discrete
// species report with the grid settings read as species.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "state/model_params.h"
#include "tests/app/commands/serial_fit_fixture.h"

namespace {

using platform::headless::Event;

class CopyFitParameters : public serialtest::SerialFitFixture {
  protected:
    std::string Copied() {
        session.clearTranscript();
        Command(204);
        const auto copies = session.events(Event::Kind::ClipboardText);
        return copies.empty() ? std::string("(nothing copied)") : copies.back().text;
    }
};

TEST_F(CopyFitParameters, AContinuousModelCopiesItsOwnParameterLines) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const std::string copied = Copied();
    for (const char* species : {"component", "g/Mol", "concentrations ="}) {
        EXPECT_EQ(copied.find(species), std::string::npos) << species << " in\n" << copied;
    }
    const std::string first = "fitting files 00001.ra1 to 00008.ra1";
    EXPECT_EQ(copied.rfind(first, 0), 0u) << copied;
    char meniscus[64];
    std::snprintf(meniscus, sizeof meniscus, "\nMeniscus = %f", double(Meniscus.fValue));
    for (const std::string& line :
         {std::string("regularization P = "), std::string("\nfrict ratio = 1.250000"),
          std::string(meniscus), std::string("\nrmsd=")}) {
        EXPECT_NE(copied.find(line), std::string::npos) << line << " not in\n" << copied;
    }
    EXPECT_EQ(copied.find("step #"), std::string::npos) << "no optimizer progress";
    EXPECT_EQ(copied.back(), '\n');
}

}  // namespace
