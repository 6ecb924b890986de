// The buttons of the M* display and the picking of its intervals (see
// equilibrium/mstar_buttons.h).
#include "equilibrium/mstar_buttons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "equilibrium/cofm_statistics.h"
#include "equilibrium/hinge_point.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_plots.h"
#include "equilibrium/mstar_state.h"
#include "numerics/formatted_text.h"
#include "numerics/key_polling.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/winplot.h"
#include "state/model_params.h"

// Builds the buttons of the M* display, finds the one under a point, and carries out what a click
// asks for. CreateMstarButtons fills MstarButtons from the current settings, MstarButtonAt turns a
// position into an index, and HandleMstarButtonClick passes that index to one handler and then
// recomputes the results. The two extrapolation buttons may end in a pending state instead: the
// user then drags an interval, and HandleMstarRangeSelection or CancelMstarRangePick completes the
// job. Handlers change shared settings such as bFixA0, and the buttons' on states have to be kept
// in step with them.
std::vector<std::unique_ptr<CScreenButton>> MstarButtons;
// Index of the last button, 0 when there are none. Slot 0 is unused; the fixed buttons come first,
// then n each for Mw, line fit, baseline and A0, then the abscissa button. With n = 3 and F =
// nMstarFixedButtons, the baselines sit at F + 7 to F + 9 and the last button at F + 13. Slots may
// be null.
int nMstarButtons = 0;
// Set while button 1 stays pressed and waits for the user to drag the meniscus interval.
std::uint8_t bMeniscusRangePending = 0;
// The same for button 4 and the bottom interval; its label asks for the drag meanwhile.
std::uint8_t bBottomRangePending = 0;

namespace {

constexpr const char* kMstarCaption = "M* transformation";
constexpr const char* kSmoothCaption = "lnc-r2 transformation";
constexpr const char* kDragText = "drag right mouse in A(r)";
// The plot frames of the display (layout units; x scaled by 1.4 below).
constexpr float kTop1 = 50, kBottom1 = 450, kTop2 = 525;
constexpr float kLeft1 = 75, kRight1 = 450, kLeft2 = 550;

float X(float layout) {
    return layout * PlotAspectFactor;
}

platform::Window& Frame() {
    return platform::mainWindow();
}

// A button's height: 1.8 % of the window's height, in its logical space (so
// that the 16-unit label fits at any window size).
float ButtonHeight() {
    return 0.018f * PlotLogicalHeight;
}

// Width of a label character and the padding of a button, logical units (a
// label's font is 16 units high).
constexpr float kCharWidth = 7.5f;
constexpr float kPadding = 16.0f;

// What a button looks like and where it stands: its texts, the longest of
// which (with widest, a text it will show later) sets its width, its top and
// bottom, and its left edge (fromLeft) or right edge at x.
struct Look {
    std::string text;
    std::string onText;
    float top = 0;
    float bottom = 0;
    float x = 0;
    bool fromLeft = true;
    std::string widest = {};
    platform::Rgb face = platform::rgb(240, 240, 240);
    platform::Rgb faceOn = platform::rgb(255, 200, 200);
    bool on = false;
};

std::unique_ptr<CScreenButton> Make(const Look& look) {
    auto button = std::make_unique<CScreenButton>();
    button->iType = CScreenButton::PushButton;
    // The longest text sets the width, so toggling between the two texts does not need a new
    // rectangle. "extrap." has 7 characters and gives 7.5 * 7 + 16 = 68.5 units.
    const float chars =
        static_cast<float>(std::max({look.text.size(), look.onText.size(), look.widest.size()}));
    const float width = kCharWidth * chars + kPadding;
    const float left = look.fromLeft ? look.x : look.x - width;
    button->SetRect(look.top, left, look.bottom, left + width);
    // The lengths passed include the terminating zero.
    button->SetTexts(look.text.c_str(), static_cast<int>(look.text.size()) + 1, look.onText.c_str(),
                     static_cast<int>(look.onText.size()) + 1);
    button->SetRaisedBaselineText();
    button->crFace = look.face;
    button->crFaceOn = look.faceOn;
    button->bOn = look.on ? 1 : 0;
    button->Render();
    return button;
}

std::string LncSmoothText() {
    // The width is held in tenths of a percent: 25 shows as 2.5 %.
    return FormattedText("SG smooth = %.1f %%(%d)", iLncSmoothWidth * 0.1, iLncSmoothOrder);
}

std::string MwSmoothText() {
    return FormattedText("SG smooth = %.1f %%(box)", iMwSmoothWidth * 0.1);
}

CScreenButton* Button(int index) {
    // Gives null for an index out of range as well as for a slot left empty, such as the
    // extrapolation buttons under c(M) smoothing. Callers that can meet either case test the
    // result.
    return index >= 1 && index <= nMstarButtons ? MstarButtons[index].get() : nullptr;
}

void SetText(CScreenButton& button, const std::string& text) {
    // Both states get the same text, so a press changes only the face. The rectangle stays as it
    // was, and the caller has to call Show if the change must be seen at once.
    const int n = static_cast<int>(text.size()) + 1;
    button.SetTexts(text.c_str(), n, text.c_str(), n);
    button.Render();
}

// A press or a release: the face flips and shows at once.
void Flip(CScreenButton* button) {
    if (button) {
        button->Toggle();
        button->Show(Frame());
    }
}

int Scans() {
    // Reverses the sum in CreateMstarButtons: with 3 scans, 12 + 1 buttons follow the fixed ones
    // and 12 / 4 = 3. The count belongs to the existing buttons, which nScans may no longer match.
    // Without buttons the result is not positive, so loops from 1 to n do nothing.
    return (nMstarButtons - nMstarFixedButtons - 1) / 4;
}

// Every A0 (Ja) button in the given state.
void SetA0ButtonsOn(bool on) {
    const int n = Scans();
    for (int i = 1; i <= n; ++i) {
        CScreenButton* button = Button(nMstarFixedButtons + 3 * n + i);
        // Only buttons in the other state are toggled, so repeating the call changes nothing.
        if (button && (button->bOn != 0) != on) {
            button->Toggle();
        }
    }
}

// The largest count and smoothing width (tenths of a percent) taken.
constexpr double kMostWhole = 1e6;

// Asks for a whole number from 1 to `most` (the answer truncated); an answer
// outside is refused and asked again, Cancel keeps the value.
void AskWhole(int* value, const char* name, const char* prompt, const char* caption,
              double most = kMostWhole) {
    const NumberField field{.name = name, .low = 1, .high = most};
    EnterCheckedCount(&Frame(), field, value, *value, prompt, caption);
}

// Asks for a smoothing width in percent, kept in whole tenths of a percent:
// at least one tenth.
void AskWidth(int* tenths, const char* prompt, const char* caption) {
    const NumberField field{.name = "the smoothing width (%)", .low = 0.1, .high = kMostWhole / 10};
    float answer = static_cast<float>(*tenths) / 10;
    // The small addend keeps a product that rounding left just under a whole number from losing a
    // tenth. An answer of 2.57 gives 25.7 and is kept as 25, that is 2.5 %. A refused or cancelled
    // prompt leaves the stored width alone.
    if (EnterCheckedFloat(&Frame(), field, &answer, answer, true, prompt, caption)) {
        *tenths = static_cast<int>(std::floor(answer * 10 + 1e-3f));
    }
}

bool AskYesNo(const char* question) {
    return platform::messageBox(question, kMstarCaption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

void RunCofM() {
    // The hook may be unset; then the call does nothing.
    if (MstarHooks.runCofMSmoothing) {
        MstarHooks.runCofMSmoothing();
    }
}

// Rebuilds the Mwapp plot after its form or abscissa changed.
void RebuildMwappPlot() {
    FreeMwappPlot();
    BuildMwappPlot();
}

void MeniscusExtrapolation() {
    CScreenButton* button = Button(1);
    Flip(button);
    AskWhole(&iMeniscusExtrapOrder, "the polynomial order",
             "polynomial order (1 or 2):", kMstarCaption, 2);
    // On yes the handler returns with the button still pressed, and the rest happens in
    // HandleMstarRangeSelection once the interval is dragged. The new order is already stored by
    // then.
    if (AskYesNo("change extrapolation basis?")) {
        bMeniscusRangePending = 1;
        Frame().setCursor(platform::Cursor::Cross);
        return;
    }
    // Extrapolating anew gives up A0 values fixed by hand. The old flag is remembered so that the
    // A0 buttons are released only if they were pressed.
    const bool wasFixed = bFixA0 != 0;
    bFixA0 = 0;
    WaitSeconds(0.1);
    ComputeMstarResults();
    if (wasFixed) {
        SetA0ButtonsOn(false);
    }
    Flip(button);
}

void BottomExtrapolation() {
    CScreenButton* button = Button(4);
    Flip(button);
    AskWhole(&iBottomExtrapOrder, "the polynomial order",
             "polynomial order (1 or 2):", kMstarCaption, 2);
    // On no, nothing is computed here: HandleMstarButtonClick recomputes after every handler, and
    // that is where the new order takes effect.
    if (AskYesNo("change extrapolation basis (in A(r) plot)?")) {
        bBottomRangePending = 1;
        if (button) {
            SetText(*button, kDragText);
            button->Show(Frame());
        }
        Frame().setCursor(platform::Cursor::Cross);
        return;
    }
    Flip(button);
}

void LncSmoothing() {
    CScreenButton* button = Button(2);
    Flip(button);
    AskWidth(&iLncSmoothWidth, "SG smooth %distance:", kSmoothCaption);
    AskWhole(&iLncSmoothOrder, "the smoothing order", "SG smooth order (box=1):", kSmoothCaption);
    if (button) {
        // The new text is set before the second Flip, whose Show then brings both the text and the
        // released face to the screen.
        SetText(*button, LncSmoothText());
    }
    Flip(button);
}

void MwSmoothing() {
    CScreenButton* button = Button(3);
    Flip(button);
    AskWidth(&iMwSmoothWidth, "SG smooth %distance:", kSmoothCaption);
    if (button) {
        SetText(*button, MwSmoothText());
    }
    Flip(button);
}

void RadialInvariantNoise() {
    CScreenButton* button = Button(5);
    if (!button) {
        return;
    }
    button->Toggle();
    bFitRINoise = bFitRINoise ? 0 : 1;
    // With c(M) smoothing on, its result depends on this setting, so it is run again.
    // bAskCofMRange is 0 only for this run and goes back to 1 for the next one the user starts.
    if (bCofMSmoothing) {
        bAskCofMRange = 0;
        RunCofM();
        bAskCofMRange = 1;
    }
}

void CofMSmoothing() {
    // No pointer is kept here, and the button is looked up again after RunCofM. If the display is
    // rebuilt through CreateMstarButtons, the old button objects are gone.
    Button(6)->Toggle();
    if (bCofMSmoothing) {
        SwitchOffCofMSmoothing();
        return;
    }
    RunCofM();
    // A smoothing refused before it computed leaves the display as it was,
    // with this button pressed: it shows the smoothing as it now is.
    CScreenButton* button = Button(6);
    if (button && (button->bOn != 0) != (bCofMSmoothing != 0)) {
        button->Toggle();
    }
}

void HingePoint() {
    CScreenButton* button = Button(7);
    Flip(button);
    ShowHingePointInfo();
    // The dialogue ends with a new set of buttons only if the display was
    // rebuilt meanwhile, which it is not; the pointer is still ours.
    Flip(button);
}

void MwappForm() {
    Flip(Button(8));
    // CreateMstarButtons sets this button's on state to the opposite of the flag, so the flag and
    // the button must change together.
    bMwappFromDcDr = bMwappFromDcDr ? 0 : 1;
    RebuildMwappPlot();
}

void MwappAbscissa() {
    bMwappVsSignal = bMwappVsSignal ? 0 : 1;
    MstarButtons[nMstarButtons]->Toggle();
    RebuildMwappPlot();
}

void ScanBaseline(int i) {
    CScreenButton* button = Button(nMstarFixedButtons + 2 * Scans() + i);
    Flip(button);
    constexpr NumberField baselineField = PhysicalField("the baseline", kSignalRange);
    // With fitted RI noise each scan has a baseline of its own. Otherwise there is a single value,
    // so an entry made from one scan's button is not limited to that scan.
    if (bFitRINoise && pRINoise) {
        EnterCheckedFloat(&Frame(), baselineField, &pRINoise[i], pRINoise[i], true,
                          FormattedText("new baseline %d signal:", i).c_str(), kMstarCaption);
    } else {
        EnterCheckedFloat(&Frame(), baselineField, &Baseline.fValue, Baseline.fValue, true,
                          "new baseline signal:", kMstarCaption);
    }
    if (button) {
        SetText(*button, FormatMstarResults(i).baseline);
    }
    Flip(button);
}

void ScanA0(int i) {
    const char* form = bInterferenceData ? "new Ja(%d):" : "new A0(%d):";
    // The signal at the reference radius: none below 0.
    constexpr NumberField a0Field{
        .name = "the reference signal", .low = 0, .high = kSignalRange.high};
    EnterCheckedFloat(&Frame(), a0Field, &pMstarA0[i], pMstarA0[i], true,
                      FormattedText(form, i).c_str(), kMstarCaption);
    // One flag covers all scans, so the first entry turns every A0 button on, and later entries
    // find them on already.
    if (!bFixA0) {
        SetA0ButtonsOn(true);
    }
    bFixA0 = 1;
    // A0 is measured above the baseline while the marker stands in the signal plot: A0 = 0.5 on a
    // baseline of 0.02 puts it at 0.52.
    ppA0MarkerY[i][1] = pMstarA0[i] + MstarBaseline(i);
}

// Window x (pixels) to a radius of the signal plot.
float RadiusAt(int x) {
    // Undoes the drawing in two steps: pixel to a whole logical unit of the 1400-wide space, then
    // through the offset and scale of the signal plot to a radius. In a window 1000 pixels wide,
    // pixel 500 is logical 700. A width or scale of 0 would mean a division by zero and is caught.
    const int width = Frame().clientSize().cx;
    const double logical =
        width > 0 ? std::trunc(static_cast<double>(x) * 1.4 * 1000.0 / width) : 0.0;
    const CWINPlot* plot = pMstarSignalPlot;
    if (!plot || plot->fXScale == 0.0f) {
        return 0.0f;
    }
    return static_cast<float>((logical - plot->fXOffset) / plot->fXScale);
}

void SetInterval(std::array<float, 3>& range, int xa, int xb) {
    range[1] = RadiusAt(xa);
    range[2] = RadiusAt(xb);
    // The user may drag in either direction; the smaller radius always ends up in range[1].
    if (range[1] > range[2]) {
        std::swap(range[1], range[2]);
    }
}

}  // namespace

namespace {

// The baseline buttons: up to ten in two rows, more in three rows of the
// font's height. A column is as wide as "Baseline(99) = 0.0000" with room
// between columns; three columns stand left of the RI and c(M) buttons, the
// others right of the hinge-point button.
constexpr int kTwoRowScans = 10;
// The 21 characters of the widest label need 7.5 * 21 + 16 = 173.5 units, which leaves 6.5 between
// columns.
constexpr int kLabelColumn = 180;
constexpr int kColumnsLeftwards = 3;
constexpr float kThreeRowHeight = 16;

// The hinge-point button's right edge, where the columns to the right begin.
float HingeButtonRight() {
    // Repeats the position of button 7 and the 18 characters of its text. If either changes in
    // CreateMstarButtons, this must follow, or the right-hand baseline columns will overlap that
    // button.
    return X(kRight1) + 117 + kCharWidth * 18 + kPadding;
}

}  // namespace

float BaselineLabelHeight(int n) {
    return n > kTwoRowScans ? kThreeRowHeight : ButtonHeight();
}

// Gives the right edge and the top of label i out of n, filling each column downwards. For n = 6,
// label 5 is in row 0 of column 2: top 5, two columns left of the first. For n = 12, label 12 is
// in row 2 of column 3: top 32, in the first column right of the hinge-point button.
platform::Point BaselineLabelPoint(int i, int n) {
    const int rows = n > kTwoRowScans ? 3 : 2;
    const int row = (i - 1) % rows;
    const int column = (i - 1) / rows;
    const int top = rows == 2 ? 5 + 22 * row : static_cast<int>(kThreeRowHeight + 0.5f) * row;
    const int firstRight = static_cast<int>(450.0 * PlotAspectFactor) - 10;
    if (column < kColumnsLeftwards) {
        return {firstRight - column * kLabelColumn, top};
    }
    const int right = static_cast<int>(HingeButtonRight()) + kLabelColumn;
    return {right + (column - kColumnsLeftwards) * kLabelColumn, top};
}

void CreateMstarButtons() {
    // This also drops a pending interval pick, whose pressed button would no longer exist.
    FreeMstarButtons();
    const int n = nScans;
    nMstarButtons = 4 * n + nMstarFixedButtons + 1;
    // One slot more than there are buttons, because indices start at 1.
    MstarButtons.resize(static_cast<std::size_t>(nMstarButtons) + 1);
    const float h = ButtonHeight();
    const bool cofm = bCofMSmoothing != 0;
    const platform::Rgb blue = platform::rgb(230, 230, 255);
    const platform::Rgb lilac = platform::rgb(210, 210, 255);
    const platform::Rgb lilacOn = platform::rgb(220, 220, 255);
    // Under c(M) smoothing slots 1 and 4 stay null, and so do the line-fit slots below.
    if (!cofm) {
        MstarButtons[1] = Make({.text = "extrap.",
                                .onText = "extrap.",
                                .top = kTop1 + 0.5f * h,
                                .bottom = kTop1 + 1.5f * h,
                                .x = X(kLeft1) + 160});
        MstarButtons[4] = Make({.text = "extrap.",
                                .onText = "extrap.",
                                .top = kTop2 + 0.5f * h,
                                .bottom = kTop2 + 1.5f * h,
                                .x = X(kRight1) - 30,
                                .fromLeft = false});
    }
    MstarButtons[2] = Make({.text = LncSmoothText(),
                            .onText = LncSmoothText(),
                            .top = kTop1 + 0.5f * h,
                            .bottom = kTop1 + 1.5f * h,
                            .x = X(kLeft2) + 250,
                            .face = blue});
    MstarButtons[3] = Make({.text = MwSmoothText(),
                            .onText = MwSmoothText(),
                            .top = kTop2 + 0.5f * h,
                            .bottom = kTop2 + 1.5f * h,
                            .x = X(kLeft2) + 250,
                            .face = blue});
    // The RI button needs at least two scans; with one, slot 5 stays null.
    if (n >= 2) {
        MstarButtons[5] = Make({.text = "RI off",
                                .onText = "RI on ",
                                .top = kTop1 - 1 - h,
                                .bottom = kTop1 - 2,
                                .x = X(kRight1) - 8,
                                .faceOn = platform::rgb(255, 250, 200),
                                .on = bFitRINoise != 0});
    }
    // The two texts are padded to equal length, and the on state comes from the setting, so a
    // rebuild shows the smoothing as it is.
    MstarButtons[6] = Make({.text = "c(M) off",
                            .onText = "c(M) on ",
                            .top = kTop1 - 1 - 2 * h,
                            .bottom = kTop1 - 2 - h,
                            .x = X(kRight1) - 8,
                            .on = cofm});
    MstarButtons[7] = Make({.text = " hinge point info ",
                            .onText = " hinge point info ",
                            .top = kTop1 - 1 - 2 * h,
                            .bottom = kTop1 - 2 - h,
                            .x = X(kRight1) + 117});
    // The label names the form a click would switch to: the off text offers dlnc/dr2 while
    // bMwappFromDcDr is set, the on text offers the other.
    MstarButtons[8] = Make({.text = " toggle to dlnc/dr2",
                            .onText = " toggle to (1/2)(1/(c*r))(dc/dr)",
                            .top = kTop2 + 1.75f * h,
                            .bottom = kTop2 + 2.75f * h,
                            .x = X(kLeft2) + 115,
                            .face = lilac,
                            .faceOn = lilacOn,
                            .on = !bMwappFromDcDr});
    // The column of the line fits ends a row above the ln c plot's frame,
    // clear of its x axis and title below the frame, for any number of scans.
    const float lineRows = static_cast<float>(std::max(n, kTwoRowScans)) + 1;
    for (int i = 1; i <= n; ++i) {
        const MstarResultTexts texts = FormatMstarResults(i);
        const float fi = static_cast<float>(i);
        const platform::Rgb white = platform::rgb(255, 255, 255);
        // White in both states, so it reads as a plain label. A click on it, or on a line fit, has
        // no handler and only leads to the recomputation.
        MstarButtons[nMstarFixedButtons + i] = Make({.text = texts.mwavg,
                                                     .onText = texts.mwavg,
                                                     .top = kTop2 + (fi + 1) * h,
                                                     .bottom = kTop2 + (fi + 2) * h,
                                                     .x = X(kRight1) - 30,
                                                     .fromLeft = false,
                                                     .face = white,
                                                     .faceOn = white});
        if (!cofm) {
            MstarButtons[nMstarFixedButtons + n + i] =
                Make({.text = texts.line,
                      .onText = texts.line,
                      .top = kBottom1 - (lineRows - fi) * h,
                      .bottom = kBottom1 - (lineRows - 1 - fi) * h,
                      .x = X(kLeft2) + 250,
                      .face = white,
                      .faceOn = white});
        }
        MstarButtons[nMstarFixedButtons + 2 * n + i] =
            Make({.text = texts.baseline,
                  .onText = texts.baseline,
                  .top = static_cast<float>(BaselineLabelPoint(i, n).y),
                  .bottom = static_cast<float>(BaselineLabelPoint(i, n).y) + BaselineLabelHeight(n),
                  .x = static_cast<float>(BaselineLabelPoint(i, n).x),
                  .fromLeft = false,
                  .face = platform::rgb(150, 199, 255),
                  .faceOn = platform::rgb(255, 150, 150)});
        // The on state follows bFixA0, so buttons rebuilt while A0 is fixed come up pressed.
        MstarButtons[nMstarFixedButtons + 3 * n + i] = Make({.text = texts.a0,
                                                             .onText = texts.a0,
                                                             .top = kTop1 + (fi - 0.5f) * h,
                                                             .bottom = kTop1 + (fi + 0.5f) * h,
                                                             .x = X(kLeft1) + 35,
                                                             .face = platform::rgb(255, 240, 240),
                                                             .on = bFixA0 != 0});
    }
    MstarButtons[nMstarButtons] = Make({.text = "go to Mwapp(r)",
                                        .onText = "go to Mwapp(c)",
                                        .top = kTop2 + 0.5f * h,
                                        .bottom = kTop2 + 1.5f * h,
                                        .x = X(kLeft2) + 115,
                                        .face = lilac,
                                        .faceOn = lilacOn,
                                        .on = !bMwappVsSignal});
}

void FreeMstarButtons() {
    MstarButtons.clear();
    nMstarButtons = 0;
    bMeniscusRangePending = 0;
    bBottomRangePending = 0;
}

void UpdateMstarButtonTexts() {
    const int n = Scans();
    // Buttons made for another number of scans are left alone, since their indices would not match
    // the results.
    if (nMstarButtons == 0 || n != nScans) {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const MstarResultTexts texts = FormatMstarResults(i);
        const std::pair<int, const std::string*> rows[] = {
            {nMstarFixedButtons + i, &texts.mwavg},
            {nMstarFixedButtons + n + i, &texts.line},
            {nMstarFixedButtons + 2 * n + i, &texts.baseline},
            {nMstarFixedButtons + 3 * n + i, &texts.a0},
        };
        for (const auto& [index, text] : rows) {
            // Slots without a button, such as the line fits under c(M) smoothing, are skipped.
            if (CScreenButton* button = Button(index)) {
                SetText(*button, *text);
            }
        }
    }
}

int MstarButtonAt(float x, float y) {
    // If rectangles overlap, the lowest index wins. The 0 returned for no hit cannot be mistaken
    // for a button, as slot 0 is never filled.
    for (int index = 1; index <= nMstarButtons; ++index) {
        if (MstarButtons[index] && MstarButtons[index]->HitTest(x, y)) {
            return index;
        }
    }
    return 0;
}

void HandleMstarButtonClick(int index) {
    const int n = Scans();
    // Handlers may rely on their button being there, as an index without one never reaches them.
    // With 3 scans, the index nMstarFixedButtons + 8 goes to the baseline of scan 2, and 3 more
    // goes to its A0.
    if (Button(index)) {
        if (index == 1) {
            MeniscusExtrapolation();
        } else if (index == 2) {
            LncSmoothing();
        } else if (index == 3) {
            MwSmoothing();
        } else if (index == 4) {
            BottomExtrapolation();
        } else if (index == 5) {
            RadialInvariantNoise();
        } else if (index == 6) {
            CofMSmoothing();
        } else if (index == 7) {
            HingePoint();
        } else if (index == 8) {
            MwappForm();
        } else if (index > nMstarFixedButtons + 2 * n && index <= nMstarFixedButtons + 3 * n) {
            ScanBaseline(index - nMstarFixedButtons - 2 * n);
        } else if (index > nMstarFixedButtons + 3 * n && index <= nMstarFixedButtons + 4 * n) {
            ScanA0(index - nMstarFixedButtons - 3 * n);
        } else if (index == nMstarButtons) {
            MwappAbscissa();
        }
    }
    // Tested after the handler has run, so that nothing is computed if the display is no longer
    // active by then.
    if (!bEqDisplayActive) {
        return;
    }
    ComputeMstarResults();
    ShowMstarCofMStatistics();
}

void HandleMstarRangeSelection(int kind, int xa, int xb) {
    // The kinds carry the numbers of the buttons that started the pick, 1 for the meniscus and 4
    // for the bottom. A drag without the matching pending flag is ignored.
    if (kind == 1 && bMeniscusRangePending) {
        bMeniscusRangePending = 0;
        SetInterval(vMeniscusExtrapRange, xa, xb);
        // As in MeniscusExtrapolation, a new basis ends the fixing of A0. This has to happen
        // before ComputeMstarResults; the bottom branch leaves the fixed values as they are.
        const bool wasFixed = bFixA0 != 0;
        bFixA0 = 0;
        if (wasFixed) {
            SetA0ButtonsOn(false);
        }
        Frame().setCursor(platform::Cursor::Arrow);
        ComputeMstarResults();
        Flip(Button(1));
    } else if (kind == 4 && bBottomRangePending) {
        if (CScreenButton* button = Button(4)) {
            SetText(*button, "extrap.");
            Flip(button);
        }
        bBottomRangePending = 0;
        SetInterval(vBottomExtrapRange, xa, xb);
        Frame().setCursor(platform::Cursor::Arrow);
        ComputeMstarResults();
    }
}

bool MstarRangePickPending() {
    return bMeniscusRangePending || bBottomRangePending;
}

void CancelMstarRangePick() {
    // Puts the pressed button and its label back without touching the stored intervals. A
    // polynomial order entered before the pick is kept.
    if (bMeniscusRangePending) {
        Flip(Button(1));
    }
    if (bBottomRangePending) {
        if (CScreenButton* button = Button(4)) {
            SetText(*button, "extrap.");
            Flip(button);
        }
    }
    bMeniscusRangePending = 0;
    bBottomRangePending = 0;
    Frame().setCursor(platform::Cursor::Arrow);
}
