// The Parameters dialog of nonideal sedimentation of several species (893),
// from the program's start-up with velocity scans loaded: every field stands
// beside the label that names it, in a cell of its own, and an entry no
// sample has is refused in a box that calls the field by that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "state/model_flags.h"

namespace {

using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::IdCancel;
using platform::Transfer;
using platform::headless::Event;

class SeveralNonidealSpeciesDialog : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
        Run(893);
        ASSERT_EQ(bModelNonidealMultiple, 1);
        session.clearTranscript();
    }
    // The template of the Parameters dialog, opened and cancelled.
    DialogTemplate Shown() {
        session.clearTranscript();
        session.cancel();
        Run(212);
        const std::vector<Event> dialogs = session.events(Event::Kind::Dialog);
        EXPECT_EQ(dialogs.size(), 1u) << session.transcriptText();
        return dialogs.empty() ? DialogTemplate{} : dialogs[0].dialog;
    }
};

// The shown control at the cell of the box (group) given, or null.
const ControlTemplate* At(const DialogTemplate& dialog, int group, int row, int col) {
    const std::vector<int> groups = platform::controlGroups(dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& c = dialog.controls[i];
        if (groups[i] == group && !c.hidden && c.row == row && c.col == col) {
            return &c;
        }
    }
    return nullptr;
}

// What a person reads beside a field: its own label, else the text of the
// control to its left in the same box.
std::string Label(const DialogTemplate& dialog, int id) {
    const std::vector<int> groups = platform::controlGroups(dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& field = dialog.controls[i];
        if (field.id != id) {
            continue;
        }
        if (!field.text.empty()) {
            return field.text;
        }
        const ControlTemplate* left = At(dialog, groups[i], field.row, field.col - 1);
        return left ? left->text : std::string();
    }
    return {};
}

struct NamedField {
    int id;
    const char* refusal;
};

// Every field the dialog shows: species 1's values, the constants of the
// nonideality, the further parameters of species 1 to 3 and of the
// synthetic boundary, the signal per mg/ml and the boundaries.
const NamedField kNonidealFields[] = {
    {405, "c of species 1 must be finite, at least 0 and at most 1e+07"},
    {406, "D of species 1 must be finite, above 0 and at most 100000"},
    {407, "s of species 1 must be finite, at least -1000000 and at most 1000000"},
    {412, "log10(ks/(mg/ml)) must be finite, at least -30 and at most 30"},
    {419, "log10(kd/(mg/ml)) must be finite, at least -30 and at most 30"},
    {420, "overlay conc1 fraction must be finite, at least 0 and at most 1"},
    {443, "cload 2 (weight) must be finite, at least 0 and at most 1e+07"},
    {413, "D2 must be finite, above 0 and at most 100000"},
    {414, "s2 must be finite, at least -1000000 and at most 1000000"},
    {428, "overlay conc2 fraction must be finite, at least 0 and at most 1"},
    {426, "cload 3 (weight) must be finite, at least 0 and at most 1e+07"},
    {427, "D3 must be finite, above 0 and at most 100000"},
    {421, "s3 must be finite, at least -1000000 and at most 1000000"},
    {438, "overlay conc3 fraction must be finite, at least 0 and at most 1"},
    {439, "at position must be finite, above 0 and at most 100"},
    {440, "signal per mg/ml must be finite, above 0 and at most 1e+09"},
    {433, "baseline must be finite, at least -1e+07 and at most 1e+07"},
    {435, "meniscus (cm) must be finite, above 0 and at most 100"},
    {437, "bottom (cm) must be finite, above meniscus (cm) and at most 100"},
};

TEST_F(SeveralNonidealSpeciesDialog, EachFieldIsRefusedByTheLabelBesideIt) {
    const DialogTemplate dialog = Shown();
    std::vector<int> named;
    for (const NamedField& f : kNonidealFields) {
        SCOPED_TRACE(f.refusal);
        named.push_back(f.id);
        const std::string label = Label(dialog, f.id);
        ASSERT_FALSE(label.empty()) << f.id << " has no label beside it";
        EXPECT_EQ(std::string(f.refusal).rfind(label + " ", 0), 0u) << "beside it: " << label;

        session.clearTranscript();
        std::string kept;
        session.dialog([&f](Transfer& r) { ParamsText(r, f.id) = "1e30"; })
            .dialog([&f, &kept](Transfer& r) { kept = ParamsText(r, f.id); }, IdCancel);
        Run(212);
        const std::vector<Event> refusals = Refusals();
        ASSERT_EQ(refusals.size(), 1u) << session.transcriptText();
        EXPECT_EQ(refusals[0].text, std::string("Invalid Entry\n") + f.refusal);
        EXPECT_EQ(kept, "1e30") << "the dialog stays open with the text as typed";
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
    // No field is left out of the table.
    for (const ControlTemplate& c : dialog.controls) {
        if (c.kind == platform::Ctl::Edit && !c.hidden && !c.disabled) {
            EXPECT_NE(std::find(named.begin(), named.end(), c.id), named.end()) << c.id;
        }
    }
}

// No shown control covers another, so that each label is read beside the
// one field it names.
TEST_F(SeveralNonidealSpeciesDialog, EveryShownControlHasACellOfItsOwn) {
    const DialogTemplate dialog = Shown();
    const std::vector<int> groups = platform::controlGroups(dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& c = dialog.controls[i];
        if (c.hidden || c.row < 0 || c.kind == platform::Ctl::Group) {
            continue;
        }
        EXPECT_EQ(At(dialog, groups[i], c.row, c.col), &c)
            << c.id << " '" << c.text << "' shares row " << c.row << ", column " << c.col;
    }
}

}  // namespace
