// Group boxes of dialog templates: which box holds which control, and the
// template the scripted back end keeps of every dialog it showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/ui.h"

namespace platform {
namespace {

// A control list written as letters: G a group box, c a control, e a control
// that ends the open box, O and C the OK and Cancel buttons.
DialogTemplate fromLetters(const std::string& letters) {
    DialogTemplate dialog;
    for (const char letter : letters) {
        ControlTemplate control;
        switch (letter) {
            case 'G':
                control.kind = Ctl::Group;
                break;
            case 'e':
                control.endsGroup = true;
                [[fallthrough]];
            case 'c':
                control.kind = Ctl::Check;
                break;
            case 'O':
                control.kind = Ctl::Ok;
                break;
            case 'C':
                control.kind = Ctl::Cancel;
                break;
        }
        dialog.controls.push_back(control);
    }
    return dialog;
}

TEST(DialogGroups, ABoxHoldsTheControlsUpToTheOneThatEndsIt) {
    struct Case {
        const char* name;
        const char* letters;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {"no box", "ccOC", {-1, -1, -1, -1}},
        {"a box to the end of the list", "cGcc", {-1, -1, 1, 1}},
        {"a control after an ended box stands outside", "Gcecc", {-1, 0, 0, -1, -1}},
        {"the next box ends the one before", "GccGc", {-1, 0, 0, -1, 3}},
        {"a box of one control", "Gec", {-1, 0, -1}},
        {"OK and Cancel stand in no box and end none", "GcOCc", {-1, 0, -1, -1, 0}},
        {"an end outside any box means nothing", "eGcec", {-1, -1, 1, 1, -1}},
        {"an empty box", "GGc", {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controlGroups(fromLetters(c.letters)), c.groups);
    }
}

TEST(DialogGroups, TheScriptedBackEndKeepsTheTemplateOfEveryDialog) {
    headless::Session session;
    DialogTemplate dialog = fromLetters("GcecO");
    dialog.id = 400;
    dialog.title = "Parameters";
    session.dialog([](Transfer& record) { record.fields[2].checked = true; });
    Transfer record{{{}, {}, {}}};
    EXPECT_EQ(runDialog(dialog, record), IdOk);
    const std::vector<headless::Event> transcript = session.transcript();
    ASSERT_EQ(transcript.size(), 1u);
    const headless::Event& shown = transcript[0];
    EXPECT_EQ(shown.dialog.id, 400);
    EXPECT_EQ(controlGroups(shown.dialog), (std::vector<int>{-1, 0, 0, -1, -1}));
    EXPECT_TRUE(shown.after.fields[2].checked);
}

}  // namespace
}  // namespace platform
