// Print and Printer Setup: the question before the print dialog, one page of
// the window in the proportions of its last paint, the fit text only on Yes,
// nothing printed on Cancel, the window's plots in their colours afterwards,
// a page that cannot be written into its file said with the file and why,
// and the page set-up only once a print made the printer.
#include <optional>
#include <string>
#include <vector>

#include "fitting/fit_info_text.h"
#include "platform/system.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using namespace window_paint_test;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;

class PrintCommandTest : public WindowPaintTest {
  protected:
    void Command(int id) { window->DispatchCommand(id); }
    std::vector<Event> Pages() const { return session.events(Event::Kind::Print); }
    // Whether the page writes the text somewhere.
    static bool Writes(const std::vector<std::string>& page, const std::string& text) {
        return std::any_of(page.begin(), page.end(), [&](const std::string& op) {
            return op.starts_with("text ") && op.ends_with(" " + text);
        });
    }
    // The first line of the short fit text.
    static std::string FirstFitLine() {
        for (const PlacedFitInfoLine& line : ComposeShortFitInfoLines(300, 100)) {
            if (!line.text.empty()) {
                return line.text;
            }
        }
        return {};
    }
};

struct PrintCase {
    const char* what;
    platform::Answer fitInfo;
    bool printed;
    bool fitText;
};

TEST_F(PrintCommandTest, TheQuestionComesFirstAndOnlyYesPrintsTheFitText) {
    LoadThreeScans();
    ASSERT_TRUE(Paint());
    const std::string fitLine = FirstFitLine();
    ASSERT_FALSE(fitLine.empty());
    const PrintCase cases[] = {
        {"Yes, then OK", IdYes, true, true},
        {"No, then OK", IdNo, true, false},
        {"Yes, then Cancel", IdYes, false, false},
    };
    for (const PrintCase& c : cases) {
        session.clearTranscript();
        session.answer(c.fitInfo, "print with last best-fit information?");
        c.printed ? session.printDialog() : session.cancel();
        Command(234);
        const std::vector<Event> shown = session.transcript();
        ASSERT_GE(shown.size(), 2u) << c.what;
        EXPECT_EQ(shown[0].kind, Event::Kind::Box) << c.what;
        EXPECT_EQ(shown[0].caption, "Printing") << c.what;
        EXPECT_EQ(shown[1].kind, Event::Kind::PrintDialog) << c.what;
        const std::vector<Event> pages = Pages();
        ASSERT_EQ(pages.size(), c.printed ? 1u : 0u) << c.what;
        if (c.printed) {
            EXPECT_EQ(pages[0].caption, "Velmor Printout");
            EXPECT_EQ(Writes(Describe(*pages[0].picture), fitLine), c.fitText) << c.what;
        }
        for (int i = 1; i <= nScans; ++i) {
            EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveColor(i - 1), ScanColor(i)) << c.what;
        }
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// The window painted at 1000 x 500 is printed as large as the page holds it
// in those proportions: the data band's marker lines end at 50 and 475
// thousandths of the drawn height, and nothing is drawn below it.
TEST_F(PrintCommandTest, ThePageKeepsTheProportionsOfTheLastPaint) {
    LoadThreeScans();
    Meniscus.fValue = 6.05f;
    shown().setClientSize({1000, 500});
    ASSERT_TRUE(Paint());
    session.answer(IdNo).printDialog();
    Command(234);
    ASSERT_EQ(Pages().size(), 1u);
    const std::vector<std::string> page = Describe(*Pages()[0].picture);
    // 1123 / 1000 < 794 / 500: the width fills the page, the height is 561.5.
    const double height = 500.0 * Session::kPageSize.cx / 1000.0;
    const int x = static_cast<int>(
        std::lround(CurrentPlots.pDataPlot->PixelX(6.05f) * Session::kPageSize.cx / 1400.0));
    bool found = false;
    for (std::size_t k = 0; k + 1 < page.size(); ++k) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(page[k].c_str(), "move %d,%d", &x0, &y0) == 2 &&
            std::sscanf(page[k + 1].c_str(), "line %d,%d", &x1, &y1) == 2 && x0 == x1 &&
            std::abs(x0 - x) <= 1) {
            EXPECT_NEAR(y0, 50 * height / 1000, 1.0);
            EXPECT_NEAR(y1, 475 * height / 1000, 1.0);
            found = true;
        }
        if (std::sscanf(page[k].c_str(), "%*s %d,%d", &x0, &y0) == 2) {
            EXPECT_LE(y0, height + 1) << page[k];
        }
    }
    EXPECT_TRUE(found) << "the meniscus line on the page";
}

struct MappingCase {
    platform::Size page, client, drawn;
};

TEST_F(PrintCommandTest, ThePageMappingKeepsTheClientProportions) {
    const MappingCase cases[] = {
        {{1123, 794}, {1400, 1000}, {1112, 794}},
        {{1123, 794}, {1000, 500}, {1123, 562}},
        {{794, 1123}, {1400, 1000}, {794, 567}},
        {{1123, 794}, {0, 0}, {1112, 794}},  // before the first paint
    };
    for (const MappingCase& c : cases) {
        const platform::Mapping m = PrintedPageMapping(c.page, c.client);
        EXPECT_EQ(m.windowExt, (Size{1400, 1000}));
        EXPECT_EQ(m.viewportExt, c.drawn) << c.client.cx << " x " << c.client.cy;
    }
}

// Printed to a file the system does not let it write, the box names the
// file and the system's reason; a file that can be written says nothing.
TEST_F(PrintCommandTest, APageThatCannotBeWrittenNamesTheFileAndWhy) {
    LoadThreeScans();
    ASSERT_TRUE(Paint());
    const std::string folder = session.tempFolder();
    ASSERT_TRUE(platform::createFolder(folder + "/taken.pdf"));
    struct Case {
        const char* what;
        std::string file;
        std::string reason;  // empty: printed
        bool fullDisk = false;
    } cases[] = {
        {"folder missing", folder + "/missing/page.pdf", "No such file or directory"},
        {"a folder of that name", folder + "/taken.pdf", "Is a directory"},
        {"disk full", folder + "/page.pdf", "No space left on device", true},
        {"written", folder + "/page.pdf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.clearTranscript();
        std::optional<platform::FailingWritesForTests> full;
        if (c.fullDisk) {
            full.emplace(4);
        }
        session.answer(IdNo).printToFile(c.file);
        Command(234);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        if (c.reason.empty()) {
            EXPECT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(Pages().size(), 1u);
            EXPECT_TRUE(platform::fileExists(c.file));
            continue;
        }
        ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
        EXPECT_EQ(boxes[1].text, "could not print the page into " + c.file + ":\n" + c.reason);
        EXPECT_EQ(boxes[1].caption, "ERROR");
        EXPECT_EQ(boxes[1].icon, platform::Icon::Stop);
        EXPECT_TRUE(Pages().empty());
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(PrintCommandTest, PrinterSetupWaitsForThePrinterOfTheFirstPrint) {
    LoadThreeScans();
    Command(233);
    EXPECT_TRUE(session.shownBox("no printer has been chosen yet")) << "no printer yet";
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::PrinterSetup).empty());
    session.answer(IdNo).cancel();
    Command(234);
    session.printDialog();
    Command(233);
    EXPECT_EQ(session.events(Event::Kind::PrinterSetup).size(), 1u);
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

}  // namespace
