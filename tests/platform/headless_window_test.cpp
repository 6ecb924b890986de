// The headless main window's menu model and drawing, printing, and template
// dialogs under the script.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace platform::headless {
namespace {

MenuItem item(std::string text, int id) {
    MenuItem m;
    m.text = std::move(text);
    m.id = id;
    return m;
}

MenuItem popup(std::string text, std::vector<MenuItem> items) {
    MenuItem m;
    m.text = std::move(text);
    m.popup = std::move(items);
    return m;
}

// Id 101 stands both in File and in the nested Options popup, so an operation that stops at the
// first match or at the top level is caught. The bare MenuItem{} takes an index of its own, which
// puts Exit at 3.
std::vector<MenuItem> sampleMenu() {
    return {
        popup("&File", {item("&Load", 101), item("&Save", 102), MenuItem{}, item("E&xit", 109)}),
        popup("&Fit",
              {item("&Run", 201), popup("&Options", {item("&Load", 101), item("&Weights", 202)})}),
    };
}

// Changes go in through mainWindow() and are read back through session.window(): both reach the
// same window.
TEST(HeadlessMenu, OperationsApplyToEveryItemWithTheId) {
    Session session;
    HeadlessWindow& w = session.window();
    mainWindow().setMenu(sampleMenu(), {{.key = 'L', .ctrl = true, .command = 101}});
    ASSERT_EQ(w.accelerators().size(), 1u);

    EXPECT_TRUE(mainWindow().checkItem(101, true));
    EXPECT_TRUE(w.isChecked(101));
    EXPECT_TRUE(w.menu()[1].popup[1].popup[0].checked);  // the second item with the id
    EXPECT_TRUE(mainWindow().enableItem(202, false));
    EXPECT_FALSE(w.isEnabled(202));
    EXPECT_TRUE(w.isEnabled(201));

    // The new item takes the place of 109 at index 3 and moves it to 4.
    EXPECT_TRUE(mainWindow().insertItemBefore(109, item("&Print", 108)));
    EXPECT_EQ(w.menu()[0].popup[3].id, 108);
    EXPECT_EQ(w.menu()[0].popup[4].id, 109);

    // Both items with the id go: Options shrinks from two entries to one, and File from five to
    // four.
    EXPECT_TRUE(mainWindow().deleteItem(101));
    EXPECT_FALSE(w.contains(101));
    EXPECT_EQ(w.menu()[1].popup[1].popup.size(), 1u);

    // No item has the id: nothing changes and the call says so.
    for (int missing : {101, 999, 0}) {
        // 101 was deleted just above, and 0 must not reach the popups and the bare item, which
        // were given no id.
        EXPECT_FALSE(mainWindow().checkItem(missing, true)) << missing;
        EXPECT_FALSE(mainWindow().enableItem(missing, true)) << missing;
        EXPECT_FALSE(mainWindow().deleteItem(missing)) << missing;
        EXPECT_FALSE(mainWindow().insertItemBefore(missing, item("x", 5))) << missing;
    }
    // An unknown id reads as unchecked and disabled, so a false from isEnabled does not prove that
    // the item exists.
    EXPECT_FALSE(w.isChecked(999));
    EXPECT_FALSE(w.isEnabled(999));
    EXPECT_EQ(w.menu()[0].popup.size(), 4u);
}

// A handler that can refuse to paint: it then draws nothing and returns false. The calls are
// counted either way, so a refused paint can be told from one that was never asked for.
struct Painter : WindowHandler {
    bool accept = true;
    int calls = 0;
    void onMessage(const Message&) override {}
    bool onPaint(Canvas& canvas, bool, Rect update) override {
        ++calls;
        if (accept) {
            canvas.lineTo({update.right, update.bottom});
        }
        return accept;
    }
};

TEST(HeadlessWindow, DecliningPaintKeepsThePreviousPicture) {
    Session session;
    HeadlessWindow& w = session.window();
    w.setClientSize({800, 600});
    Painter painter;
    EXPECT_TRUE(w.paint(painter));
    const auto first = w.lastPaint();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->extent(), (Rect{0, 0, 800, 600}));
    painter.accept = false;
    EXPECT_FALSE(w.paint(painter));
    EXPECT_EQ(w.lastPaint(), first);
    // The handler was asked twice, but paintCount takes in only the paint it accepted.
    EXPECT_EQ(painter.calls, 2);
    EXPECT_EQ(w.paintCount(), 1);
}

TEST(HeadlessWindow, StateAndDirectDrawingAreRecorded) {
    Session session;
    Window& main = mainWindow();
    HeadlessWindow& w = session.window();
    EXPECT_EQ(main.clientSize(), (Size{1400, 1000}));
    main.setTitle("velmor - run1");
    main.invalidate();
    main.invalidate(false);
    main.setCursor(Cursor::Wait);
    main.captureMouse(true);
    main.setTimer(1, 60000);
    main.acceptDrops(true);
    {
        // The block gives the canvas up before the recorded drawing is read.
        auto canvas = main.clientCanvas();
        canvas->textOut({5, 5}, "fitting...");
    }
    EXPECT_EQ(main.title(), "velmor - run1");
    EXPECT_EQ(w.invalidateCount(), 2);
    EXPECT_EQ(w.cursor(), Cursor::Wait);
    EXPECT_TRUE(w.mouseCaptured());
    EXPECT_EQ(w.timers(), (std::map<int, int>{{1, 60000}}));
    main.killTimer(1);
    EXPECT_TRUE(w.timers().empty());
    EXPECT_TRUE(w.acceptsDrops());
    ASSERT_EQ(w.directDrawing().size(), 1u);
    // Both at() and std::get throw on a missing or different operation, so a wrong record fails
    // the test instead of being misread.
    const auto& text = std::get<op::TextOut>(w.directDrawing()[0]->ops().at(0));
    EXPECT_EQ(text.text, "fitting...");
}

TEST(HeadlessWindow, PrintingAndClipboardKeepThePicture) {
    Session session;
    Size pageSize;
    // The answer is queued first because printPage asks its question and draws the page before it
    // returns.
    session.printDialog();
    EXPECT_EQ(printPage(
                  "plot",
                  [&](Canvas& c, Size page) {
                      pageSize = page;
                      c.ellipse({0, 0, 10, 10});
                  },
                  "/data/plot.pdf")
                  .result,
              PrintResult::Printed);
    EXPECT_EQ(pageSize, Session::kPageSize);
    const auto printed = session.events(Event::Kind::Print);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].caption, "plot");
    ASSERT_TRUE(printed[0].picture);
    EXPECT_EQ(printed[0].picture->ops().size(), 1u);

    // The picture kept by the print event goes on to the clipboard, where its single ellipse must
    // still be found.
    EXPECT_TRUE(clipboardPicture(*printed[0].picture));
    EXPECT_TRUE(clipboardBitmap(Bitmap(3, 2)));
    EXPECT_EQ(session.events(Event::Kind::ClipboardPicture).at(0).picture->ops().size(), 1u);
    EXPECT_EQ(session.events(Event::Kind::ClipboardBitmap).at(0).bitmap.width, 3);
}

// The page set-up dialog exists only once a print dialog made the printer; a
// cancelled print dialog draws nothing, and a PDF is written without a dialog.
TEST(HeadlessWindow, PrintDialogsAreQuestionsOfTheScript) {
    Session session;
    // No answer is queued for this call, as it returns false without asking anything.
    EXPECT_FALSE(printerSetup());
    EXPECT_TRUE(session.transcript().empty()) << "no printer yet, nothing shown";
    bool drawn = false;
    const PageDrawer draw = [&](Canvas&, Size) { drawn = true; };
    session.cancel();
    EXPECT_EQ(printPage("job", draw, {}).result, PrintResult::Cancelled);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(session.events(Event::Kind::Print).empty());
    // The cancelled dialog is still recorded as shown, although no page was.
    ASSERT_EQ(session.events(Event::Kind::PrintDialog).size(), 1u);

    // The cancelled print dialog was enough to make the printer, so the set-up dialog now appears.
    // The two answers serve its two calls in order: the first accepts, the second cancels.
    session.printDialog().cancel();
    EXPECT_TRUE(printerSetup());
    EXPECT_FALSE(printerSetup());
    EXPECT_EQ(session.events(Event::Kind::PrinterSetup).size(), 2u);

    const std::string pdf = session.tempFolder() + "/out.pdf";
    // The drawer has not run until here, so drawn turning true belongs to this call, which needs
    // no queued answer.
    EXPECT_EQ(printPageToPdf(pdf, "job", draw).result, PrintResult::Printed);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(fileExists(pdf));
    const auto printed = session.events(Event::Kind::Print);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].text, pdf);
    const PrintOutcome unnamed = printPageToPdf("", "job", draw);
    EXPECT_EQ(unnamed.result, PrintResult::Failed);
    EXPECT_EQ(unnamed.reason, "no file name was given");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A page for a file that cannot be written fails with the file and the
// system's reason, records no page and leaves an earlier file as it was, from
// the print dialog's "print to file" and without a dialog alike.
TEST(HeadlessWindow, APageThatCannotBeWrittenSaysTheFileAndWhy) {
    Session session;
    const std::string folder = session.tempFolder();
    ASSERT_TRUE(createFolder(folder + "/taken.pdf"));
    ASSERT_TRUE(replaceFileWhole(folder + "/earlier.pdf", "earlier page"));
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
        bool fullDisk = false;
    } cases[] = {
        {"folder missing", folder + "/missing/out.pdf", "No such file or directory"},
        {"a folder of that name", folder + "/taken.pdf", "Is a directory"},
        {"disk full", folder + "/earlier.pdf", "No space left on device", true},
    };
    const PageDrawer draw = [](Canvas& c, Size) { c.ellipse({0, 0, 10, 10}); };
    for (const Case& c : cases) {
        for (const bool viaDialog : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (viaDialog ? ", print dialog" : ", no dialog"));
            // Each run starts with an empty transcript, so the check for recorded pages sees only
            // its own.
            session.clearTranscript();
            // The optional limits the failing writes to one pass of the loop: they end before the
            // next run, and before the earlier file is read back below.
            std::optional<FailingWritesForTests> full;
            if (c.fullDisk) {
                full.emplace(4);
            }
            PrintOutcome outcome;
            if (viaDialog) {
                // The file name comes only from the answer to the dialog, since printPage is given
                // an empty one; outcome.file must still name it.
                session.printToFile(c.file);
                outcome = printPage("job", draw, {});
            } else {
                outcome = printPageToPdf(c.file, "job", draw);
            }
            EXPECT_EQ(outcome.result, PrintResult::Failed);
            EXPECT_EQ(outcome.file, c.file);
            // Only part of the reason is compared, so it may carry more text around the system's
            // words.
            EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
            EXPECT_TRUE(session.events(Event::Kind::Print).empty());
        }
    }
    std::ifstream earlier(folder + "/earlier.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier page");
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

DialogTemplate speedForm() {
    ControlTemplate edit;
    edit.id = 10;
    edit.kind = Ctl::Edit;
    DialogTemplate form;
    form.id = 1;
    form.title = "Rotor speed";
    form.controls = {edit};
    return form;
}

// A dialog with one edit field whose value must be a positive number.
class DialogTest : public ::testing::Test {
  protected:
    Session session;
    DialogTemplate form = speedForm();
    Transfer record{{{.text = "40000"}}};
    int refusals = 0;
    // The check runs when the dialog is closed with OK, and false keeps it open. atof gives 0 for
    // text that is no number, so such text is refused as well.
    std::function<bool(const Transfer&)> positive = [this](const Transfer& t) {
        if (std::atof(t.fields[0].text.c_str()) > 0) {
            return true;
        }
        ++refusals;
        messageBox("speed must be positive", "Error");
        return false;
    };
    // The text is captured by value because the edit runs later, inside runDialog, when the
    // argument is gone.
    static std::function<void(Transfer&)> type(std::string text) {
        return [text](Transfer& t) { t.fields[0].text = text; };
    }
};

TEST_F(DialogTest, RefusedCloseTakesTheNextEntryForTheSameDialog) {
    session.dialog(type("-5")).dialog(type("50000"));
    EXPECT_EQ(runDialog(form, record, positive), IdOk);
    EXPECT_EQ(record.fields[0].text, "50000");
    EXPECT_EQ(refusals, 1);
    const auto shown = session.transcript();
    // Two entries were used, but there is one dialog event. It follows the box because it is
    // recorded at the final close, and its before is the 40000 of the opening, not the refused -5.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "speed must be positive");
    EXPECT_EQ(shown[1].kind, Event::Kind::Dialog);
    EXPECT_EQ(shown[1].caption, "Rotor speed");
    EXPECT_EQ(shown[1].before.fields[0].text, "40000");
    EXPECT_EQ(shown[1].after.fields[0].text, "50000");
}

TEST_F(DialogTest, CancelLeavesTheRecordUntouched) {
    // The value 1 would pass the check, so it is the cancel alone that keeps it out of the record.
    session.dialog(type("1"), IdCancel).cancel();
    EXPECT_EQ(runDialog(form, record, positive), IdCancel);
    EXPECT_EQ(runDialog(form, record, positive), IdCancel);
    EXPECT_EQ(record.fields[0].text, "40000");
    EXPECT_EQ(refusals, 0);
}

TEST_F(DialogTest, RefusalWithNothingLeftIsUnanswered) {
    // 0 is not above 0, so the close is refused and the script has no further entry. runDialog
    // then throws instead of waiting, and the record keeps its old value.
    session.dialog(type("0"));
    EXPECT_THROW(runDialog(form, record, positive), UnansweredQuestion);
    EXPECT_EQ(record.fields[0].text, "40000");
}

TEST_F(DialogTest, EditsAfterARefusalStartFromWhatTheDialogShows) {
    // The refused -1 stays in the field, and erasing its first character leaves 1. Started again
    // from the record, 40000 would become 0000, which reads as 0 and would be refused.
    session.dialog(type("-1")).dialog([](Transfer& t) { t.fields[0].text.erase(0, 1); });
    EXPECT_EQ(runDialog(form, record, positive), IdOk);
    EXPECT_EQ(record.fields[0].text, "1");
}

}  // namespace
}  // namespace platform::headless
