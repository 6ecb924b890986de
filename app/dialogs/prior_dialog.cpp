/*
 * Moves the prior settings into a record of texts and check marks, runs the dialog on it and,
 * after OK, turns the record back into settings. RunPriorParamsDialog drives this through
 * FillRecord and ApplyPriorFields, which reads the peak table first and then follows the chosen
 * source. The state is global: szPriorFileName is the file in use, szChosenPriorFile the one
 * remembered, and the peak arrays count from 1. The template must add its bound controls in the
 * order of the field constants, or texts and marks land in the wrong fields.
 */
#include "app/dialogs/prior_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/commands/prior_commands.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/template_controls.h"
#include "app/window/txla_window.h"
#include "distributions/distribution_state.h"
#include "distributions/prior_settings.h"
#include "numerics/error_box.h"
#include "numerics/physical_ranges.h"
#include "platform/window.h"

namespace {

using platform::DialogTemplate;
using platform::Transfer;
namespace pd = prior_dialog;

// The record's peak blocks start at 1, 11, 21 and 31 and the next field is 41, so a count above
// ten would run one block into the next.
constexpr int kPeaks = nPriorPeaks;
constexpr int kPeakTextChars = 15;
constexpr int kFileNameChars = 1000;
constexpr const char* kNoFile = "no filename selected";

// ReadPeakTable parses this text again, so 1.23456 comes back as 1.235 after OK; strtod stops at
// the trailing space.
std::string PeakText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f ", value);
    return text;
}

// Peaks whose amplitude is not above 0 are empty entries.
void EmptyPeaksWithoutAmplitude() {
    for (int k = 1; k <= kPeaks; ++k) {
        // The negated test also catches a NaN. Width -1 is the mark of an empty entry, whereas
        // width 0 remains a valid peak.
        if (!(pPriorPeakAmplitude[k] > 0)) {
            pPriorPeakWidth[k] = -1;
        }
    }
}

bool FileInUse() {
    return !szPriorFileName.empty();
}

std::string FileNameText() {
    if (szChosenPriorFile.empty()) {
        return kNoFile;
    }
    // The suffix counts towards the limit: a QZ path of 990 characters becomes 1001, above 998,
    // and shows the message. Only the display changes, the stored path does not.
    std::string text = szChosenPriorFile + (bPriorFileIsQz ? " [QZT file]" : "");
    return text.size() > pd::kLongestName ? "filename too long" : text;
}

void FillRecord(Transfer& record) {
    auto& f = record.fields;
    f[pd::kUsePrior].checked = bPriorEnabled;
    f[pd::kFileName].text = FileNameText();
    f[pd::kQzFile].checked = bPriorFileIsQz;
    const bool fromFile = FileInUse();
    f[pd::kFromFile].checked = fromFile;
    f[pd::kPeaksFromDistribution].checked = !fromFile && bPriorFromPeaks;
    f[pd::kFromGaussPeaks].checked = !fromFile && !bPriorFromPeaks;
    // The record stays in the window between runs, so a mark left from last time would ask for a
    // file again.
    f[pd::kLoadNewFile].checked = false;
    // No source may be marked while the prior is off, because ApplyPriorFields takes a marked
    // source as the wish to switch it on.
    if (!bPriorEnabled) {
        f[pd::kFromFile].checked = f[pd::kFromGaussPeaks].checked =
            f[pd::kPeaksFromDistribution].checked = false;
    }
    EmptyPeaksWithoutAmplitude();
    // The first empty entry ends the list.
    bool listed = true;
    // Once false, listed stays false. With widths 0.1, -1, 0.2 only peak 1 is shown; peak 3
    // appears unchecked with zeros, and OK then empties it.
    for (int k = 1; k <= kPeaks; ++k) {
        listed = listed && pPriorPeakWidth[k] >= 0;
        f[pd::kPeakUsed + k - 1].checked = listed;
        f[pd::kLocation + k - 1].text = PeakText(listed ? pPriorPeakLocation[k] : 0);
        f[pd::kWidth + k - 1].text = PeakText(listed ? pPriorPeakWidth[k] : 0);
        f[pd::kAmplitude + k - 1].text = PeakText(listed ? pPriorPeakAmplitude[k] : 0);
    }
}

void ReadPeakTable(const Transfer& record) {
    const auto& f = record.fields;
    for (int k = 1; k <= kPeaks; ++k) {
        if (f[pd::kPeakUsed + k - 1].checked) {
            pPriorPeakLocation[k] = std::strtod(f[pd::kLocation + k - 1].text.c_str(), nullptr);
            pPriorPeakWidth[k] = std::strtod(f[pd::kWidth + k - 1].text.c_str(), nullptr);
            pPriorPeakAmplitude[k] = std::strtod(f[pd::kAmplitude + k - 1].text.c_str(), nullptr);
        } else {
            // An unchecked row is emptied whatever its texts say.
            pPriorPeakLocation[k] = 0;
            pPriorPeakWidth[k] = -1;
            pPriorPeakAmplitude[k] = 0;
        }
    }
    EmptyPeaksWithoutAmplitude();
}

// The file stays remembered in szChosenPriorFile while out of use.
void SetFileAside() {
    szPriorFileName.clear();
}

// A QZ file lives in the imported prior, not in the file: the path is set
// aside whatever the import gives.
void ImportQz(TXLAWindow& window) {
    // Both callers put the path into szPriorFileName first. A failed import also switches the
    // prior off.
    bQzPriorLoaded = window.ImportQzPrior() ? 1 : 0;
    if (!bQzPriorLoaded) {
        bPriorEnabled = 0;
    }
    SetFileAside();
}

void LoadNewFile(TXLAWindow& window, bool qz) {
    platform::FileDialogSpec spec;
    spec.title = "Select Prior Probability Data File";
    spec.filters = {{"dat files (*.dat*)", "*.dat*"}, {"All Files (*.*)", "*.*"}};
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    // Any status but Ok ends here with the prior off, while szChosenPriorFile keeps the earlier
    // file.
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        ErrorBox("Could Not Open MaxEnt Prior File", 0);
        SetFileAside();
        bPriorEnabled = 0;
        return;
    }
    platform::Window& frame = platform::mainWindow();
    frame.setCursor(platform::Cursor::Wait);
    // Both names are set before the import, since ImportQz clears the first and leaves the second
    // for ReuseChosenFile.
    szPriorFileName = szChosenPriorFile = chosen.paths.front();
    bPriorFileIsQz = qz ? 1 : 0;
    if (qz) {
        ImportQz(window);
    }
    frame.setCursor(platform::Cursor::Arrow);
}

// "From File" without a new file takes the remembered one up again; a QZ
// file is imported again rather than read as a plain prior.
void ReuseChosenFile(TXLAWindow& window) {
    if (FileInUse() || szChosenPriorFile.empty()) {
        return;
    }
    szPriorFileName = szChosenPriorFile;
    if (bPriorFileIsQz) {
        ImportQz(window);
    }
}

void UseGaussPeaks() {
    SetFileAside();
    // Peak 1 alone decides: if it is empty the prior goes off even when peak 2 is filled. The
    // exact comparisons work because ReadPeakTable writes exactly 0 and -1 for an unchecked row.
    if (pPriorPeakLocation[1] == 0 || pPriorPeakWidth[1] == -1 || pPriorPeakAmplitude[1] == 0) {
        pPriorPeakLocation[1] = 0;
        pPriorPeakWidth[1] = -1;
        pPriorPeakAmplitude[1] = 0;
        bPriorEnabled = 0;
    }
}

void ApplyPriorFields(TXLAWindow& window, const Transfer& record, bool wasEnabled) {
    const auto& f = record.fields;
    // Read before the decision below, so edits to the table are kept even when the prior ends up
    // off.
    ReadPeakTable(record);
    // An imported QZ prior serves only while its file is the source: taking
    // the file up again imports it again.
    bQzPriorLoaded = 0;
    const bool anySource = f[pd::kFromFile].checked || f[pd::kFromGaussPeaks].checked ||
                           f[pd::kPeaksFromDistribution].checked;
    // If the prior was off, choosing a source is enough to switch it on. If it was on, clearing
    // "Use Prior" switches it off although a source is still marked.
    const bool usePrior = f[pd::kUsePrior].checked || (!wasEnabled && anySource);
    if (!usePrior) {
        bPriorEnabled = 0;
        SetFileAside();
        return;
    }
    bPriorEnabled = 1;
    if (f[pd::kPeaksFromDistribution].checked) {
        // Both flags are up only while the command runs; UseGaussPeaks then judges the table as it
        // stands afterwards.
        bPriorFromPeaks = bPriorPeaksToDialog = 1;
        window.CmPriorKnowledgeDiscreteSpecies();
        bPriorFromPeaks = bPriorPeaksToDialog = 0;
        UseGaussPeaks();
    } else if (f[pd::kFromGaussPeaks].checked) {
        UseGaussPeaks();
    } else if (f[pd::kLoadNewFile].checked) {
        LoadNewFile(window, f[pd::kQzFile].checked);
    } else {
        ReuseChosenFile(window);
    }
}

}  // namespace

DialogTemplate PriorParamsDialog() {
    DialogTemplate dialog{
        .id = 776, .title = "Generate Prior Probability From Peaks", .controls = {}};
    auto& c = dialog.controls;
    c.push_back(TextEdit(EditField(777, "prior file", 0, 0, kFileNameChars)));
    c.push_back(StaticLabel("Location (S)", 1, 1));
    c.push_back(StaticLabel("Width (S)\n(>= 0)", 1, 2));
    c.push_back(StaticLabel("Amplitude \n(0.01 - 100)", 1, 3));
    // Peak k sits in row k + 1, below the headings, with control id 777 + k.
    for (int k = 1; k <= kPeaks; ++k) {
        c.push_back(CheckBox(777 + k, "peak #" + std::to_string(k), k + 1, 0));
    }
    // A peak's location (S) of either sign, its width (S; a negative one
    // would make the prior negative) and its amplitude.
    const struct {
        int firstId;
        const char* name;
        PhysicalRange range;
    } columns[] = {{788, "location", kSValueRange},
                   {798, "width", {0.0, kSValueRange.high}},
                   {808, "amplitude", {0.0, 100.0}}};
    // Columns form the outer loop so that each column's fields are consecutive, as kLocation + k -
    // 1 and its like expect; swapping the loops would mix locations, widths and amplitudes.
    for (int column = 0; column < 3; ++column) {
        for (int k = 1; k <= kPeaks; ++k) {
            c.push_back(NumberEdit(
                EditField(columns[column].firstId + k - 1, "", k + 1, column + 1, kPeakTextChars),
                columns[column].range,
                std::string(columns[column].name) + " of peak #" + std::to_string(k)));
        }
    }
    // The order of these calls, not the rows on screen, has to match kUsePrior to
    // kPeaksFromDistribution.
    c.push_back(CheckBox(818, "Use Prior", 12, 0));
    c.push_back(RadioButton(819, "From File", 13, 0, true));
    c.push_back(RadioButton(820, "From Gauss/Delta-Peaks", 14, 0));
    c.push_back(CheckBox(821, "Load New Prior File", 13, 1));
    c.back().pushLike = true;
    c.push_back(CheckBox(822, "QZT file", 13, 2));
    c.push_back(RadioButton(823,
                            "Select Peaks From Current Distribution (assuming pure species)\n"
                            "(control-X, same as separate menu function)",
                            15, 0));
    AddOkCancel(c);
    return dialog;
}

void ClearPriorParamsBoxTransfer(Transfer& record) {
    record.fields.assign(pd::kFields, {});
}

void RunPriorParamsDialog(TXLAWindow& window) {
    Transfer& record = window.TMCDPriorParamsBoxTransfer;
    // FillRecord indexes the fields without a bounds check, so the record must have its full size
    // first.
    if (record.fields.size() != std::size_t(pd::kFields)) {
        ClearPriorParamsBoxTransfer(record);
    }
    FillRecord(record);
    if (RunCheckedDialog(PriorParamsDialog(), record) != platform::IdOk) {
        return;
    }
    ApplyPriorFields(window, record, bPriorEnabled != 0);
}
