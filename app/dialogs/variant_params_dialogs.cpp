/*
 * Builds, fills and reads back the parameter dialogs of the continuous-model variants, driven by
 * one table keyed by resource number. VariantParamsResource turns the model flags into that
 * number, and VariantParamsDialog reshapes the common layout by the row found for it.
 * FillVariantParams writes the variant's values into the record; after the dialog,
 * RestoreBorrowedControls and ParseVariantParams separate reused entries from standard ones, and
 * FinishVariantParams acts on what changed. Two globals carry state between these calls: the plot
 * choices stored at filling and the calibration request stored at parsing. Control ids tie the
 * steps together, so a change in a row needs the same change in filling and parsing.
 */
#include "app/dialogs/variant_params_dialogs.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/power_law_calibration.h"
#include "app/dialogs/field_text.h"
#include "app/dialogs/params_dialog.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "fitting/model_params_transfer.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

SizeAndShapePlotChoices SizeAndShapeChoicesBefore{};
bool bScalingCalibrationAsked = false;

namespace {

using platform::ControlTemplate;
using platform::Ctl;
using platform::DialogTemplate;
using platform::Transfer;

// The c(s) with a discrete component from estimates reads its signal levels
// from the data or from each scan's fit: a radio pair made of the bottom's
// local button and the baseline's global one.
constexpr int kLevelsFromData = 449;
// Both buttons show one flag, bContiNonidUseCommonGrid: nonzero checks 449, zero checks 448.
constexpr int kLevelsFromFit = 448;
// The bottom's global button, which then starts a group of its own.
constexpr int kBottomGlobal = 450;

// The id must be a control the continuous layout already has; row and col count within the species
// box, not the dialog.
struct Field {
    int id;
    const char* label;
    int row, col;
};

// A control listed in fields but not in borrowed keeps its entry for the standard reading; one in
// borrowed must be filled and parsed by this file, because its entry is replaced before that
// reading.
struct VariantDialogRow {
    int resource;
    const char* title;
    const char* unit;
    std::vector<Field> fields;  // shown in the distribution box
    std::vector<int> hidden;    // fields of the continuous layout not shown
    std::vector<int> borrowed;  // controls that show something else than usual
};

constexpr const char* kContiSPlusDiscreteTitle =
    "Sedimentation Coefficient Distribution c(s) with 1 discrete component";

// The discrete component's fields as the bimodal and hybrid dialogs borrow
// them from the solver box: its M (445 fit, 443 value) and s (418, 438).
const std::vector<Field> kBorrowedDiscrete = {{445, "fit M", 6, 0},
                                              {443, "discrete M (Da)", 6, 1},
                                              {418, "fit s", 6, 2},
                                              {438, "discrete s (S)", 7, 0}};

// Takes a by value, so the shared lists stay unchanged when a row extends them. Row 871, for
// example, gets the four bimodal fields followed by the four borrowed ones.
std::vector<Field> Joined(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// None of these four is borrowed, in row 340 or in row 871, so their entries are left to the
// standard reading.
const std::vector<Field> kBimodalFields = {{412, "second f/f0", 4, 0},
                                           {414, "s min of second f/f0 (S)", 4, 1},
                                           {411, "fit s min", 4, 2},
                                           {428, "s max of second f/f0 (S)", 5, 0}};

// 412, 414 and 428 keep their entries for the standard reading; the other six are borrowed by both
// rows that use this list. Row 599 continues at rows 7 and 8, below the last one used here.
const std::vector<Field> kSizeAndShapeFields = {
    {412, "f/f0 min", 4, 0}, {414, "f/f0 max", 4, 1}, {428, "f/f0 resolution", 4, 2},
    {419, "2d reg", 2, 0},   {429, "plot s-D", 5, 0}, {430, "plot M-ff0", 5, 1},
    {442, "plot s-M", 5, 2}, {446, "plot s-R", 6, 0}, {445, "plot s-ff0", 6, 1},
};

// The label of 412 is a neutral one: VariantParamsDialog replaces it for 337, 338, 538 and 588,
// while 586 keeps it.
const std::vector<Field> kDiscreteSpeciesFields = {{409, "fit", 4, 0},
                                                   {412, "discrete M or D", 4, 1},
                                                   {411, "fit", 5, 0},
                                                   {414, "discrete s (S)", 5, 1}};

// Built once, on the first call, and constant afterwards, so pointers into it stay valid. Each
// resource that VariantParamsResource can return, apart from 0, needs a row here.
const std::vector<VariantDialogRow>& Rows() {
    static const std::vector<VariantDialogRow> rows = {
        {599,
         "Continuous c(s) with 1 discrete species",
         "s",
         Joined(kSizeAndShapeFields, {{416, "fit M", 7, 0},
                                      {443, "discrete M (Da)", 7, 1},
                                      {411, "fit s", 8, 0},
                                      {427, "discrete s (S)", 8, 1}}),
         {},
         {419, 429, 430, 442, 446, 445, 416, 443, 411, 427}},
        {596,
         "Continuous c(s,ff0)",
         "s",
         kSizeAndShapeFields,
         {416},
         {419, 429, 430, 442, 446, 445}},
        {340, "Continuous c(s) with Bimodal Frictional Ratio", "s", kBimodalFields, {}, {}},
        {871,
         "Continuous c(s) with Bimodal Frictional Ratio and 1 Extra Discrete Species",
         "s",
         Joined(kBimodalFields, kBorrowedDiscrete),
         {},
         {445, 443, 418, 438}},
        {951,
         "Hybrid c(s)/ls-g*(s) with/without 1 extra discrete species",
         "s",
         Joined({{412, "ls-g*(s) for s >", 4, 0}, {411, "with extra discrete species", 4, 1}},
                kBorrowedDiscrete),
         {},
         {412, 411, 445, 443, 418, 438}},
        {604,
         "Continuous c(s) with fix f/f0 and floating vbar",
         "s",
         {{419, "vbar (ml/g)", 2, 0}, {416, "fit vbar", 2, 1}, {420, "f/f0", 3, 0}},
         {},
         {}},
        {888,
         "c(M) for ideal sedimentation with general scaling law s=Ks*M^bs",
         "M",
         {{419, "Ks", 2, 0},
          {416, "fit Ks", 2, 1},
          {428, "bs", 4, 0},
          {425, "calibrate", 4, 1},
          {409, "no diffusional deconvolution (i.e., ls-g*(s))", 4, 2}},
         {},
         {428, 425}},
        {873,
         "c(s) for ideal sedimentation with general scaling law s=Ks*M^bs",
         "s",
         {{419, "Ks", 2, 0}, {416, "fit Ks", 2, 1}, {428, "bs", 4, 0}, {425, "fit bs", 4, 1}},
         {},
         {428, 425}},
        {605,
         "Continuous c(s) for worm-like chains",
         "s",
         {{412, "cross-section (nm^2)", 4, 0},
          {419, "persistence length (nm)", 2, 0},
          {416, "fit persistence length", 2, 1},
          {414, "monomer mass (Da)", 4, 1},
          {428, "chain hydration (g/g)", 4, 2}},
         {},
         {}},
        {329,
         "Continuous c(s) with Conformational Change",
         "s",
         {{412, "M (Da)", 4, 0}, {414, "s min (S)", 4, 1}, {428, "s max (S)", 4, 2}},
         {},
         {}},
        {337, kContiSPlusDiscreteTitle, "s", kDiscreteSpeciesFields, {}, {}},
        {338, kContiSPlusDiscreteTitle, "s", kDiscreteSpeciesFields, {}, {}},
        {588, kContiSPlusDiscreteTitle, "s", kDiscreteSpeciesFields, {}, {}},
        {586,
         kContiSPlusDiscreteTitle,
         "s",
         Joined(kDiscreteSpeciesFields, {{410, "fit log10 ks", 6, 0},
                                         {443, "log10 ks", 6, 1},
                                         {445, "fit log10 kD", 7, 0},
                                         {427, "log10 kD", 7, 1},
                                         {kSignalPerConcField, "signal per mg/ml", 8, 0},
                                         {kLevelsFromData, "data", 8, 1},
                                         {kLevelsFromFit, "fit", 8, 2}}),
         {},
         {410, 443, 445, 427, kSignalPerConcField, kLevelsFromData, kLevelsFromFit}},
        {336,
         "Continuous s Distribution c(s) with Prior D",
         "s",
         {{419, "D (1e-7 cm^2/s)", 2, 0}, {416, "fit D", 2, 1}},
         {},
         {}},
        {332, "Continuous c(s) for linear rods", "s", {{419, "mass per length", 2, 0}}, {416}, {}},
        {538, "least-squares g*(s) with 1 discrete component", "s", kDiscreteSpeciesFields, {}, {}},
        {319, "least-squares g*(s)", "s", {}, {}, {}},
        // Slot 11 holds the invariant D, not a frictional ratio.
        {321,
         "Continuous Buoyant Mass Distribution c(Mb) with Prior D",
         "Mb",
         {{419, "D (1e-7 cm^2/s)", 2, 0}, {416, "fit D", 2, 1}},
         {},
         {}},
    };
    return rows;
}

const VariantDialogRow* FindRow(int resource) {
    for (const VariantDialogRow& row : Rows()) {
        if (row.resource == resource) {
            return &row;
        }
    }
    // Null for 0 and for a number without a row. VariantParamsDialog and RestoreBorrowedControls
    // dereference the result directly, so they must be given a resource that has a row.
    return nullptr;
}

// atof reads the leading number and ignores what follows; text that does not start with a number,
// or an empty field, gives 0.
float VariantEntry(const Transfer& record, int id) {
    return static_cast<float>(std::atof(ParamsText(record, id).c_str()));
}

// The fields of the bimodal and hybrid models' discrete component.
void FillBorrowedDiscrete(Transfer& record, float m, bool mFloated, float s, bool sFloated) {
    // Used by 871 and 951, whose parsing reads the same four ids back. The text carries one
    // decimal for M and three for s, so an s of 4.30049 comes back as 4.300 when the field is left
    // alone.
    ParamsState(record, 445) = mFloated;
    ParamsText(record, 443) = FieldText("%.1f", m);
    ParamsState(record, 418) = sFloated;
    ParamsText(record, 438) = FieldText("%.3f", s);
}

// The discrete component of the bimodal and size-and-shape models into
// slots 16 and 17 (through the extra values) and the model's values.
void TakeSecondDiscrete(float m, bool mFloated, float s, bool sFloated) {
    // Index 1 is M and index 2 is s, the order in which the dialogs 599 and 871 are filled again.
    // The fDiscrete copies are written in the same step so that both sets agree.
    pExtraValue[1] = m;
    pExtraFloated[1] = mFloated ? 1 : 0;
    pExtraValue[2] = s;
    pExtraFloated[2] = sFloated ? 1 : 0;
    fDiscreteM = m;
    fDiscreteS = s;
    bDiscreteMFloated = mFloated ? 1 : 0;
    bDiscreteSFloated = sFloated ? 1 : 0;
}

// The initializers follow the member order of the struct, so reordering either one alone would mix
// up the choices.
SizeAndShapePlotChoices CurrentPlotChoices() {
    return {b2DPlotDvsS, b2DPlotFf0vsM, b2DPlotMvsS, b2DPlotRhvsS};
}

void ParseSizeAndShape(const Transfer& entered) {
    fRegWeight2D = VariantEntry(entered, 419);
    // "plot s-ff0" has no flag of its own: it stands for none of the other four. If 445 and 429
    // are both checked, 445 wins and D against s is switched off as well.
    if (ParamsState(entered, 445)) {
        b2DPlotDvsS = b2DPlotFf0vsM = b2DPlotMvsS = b2DPlotRhvsS = 0;
    } else {
        // These four are independent of each other, so several plots may be on at once; with none
        // checked the result equals that of checking 445.
        b2DPlotDvsS = ParamsState(entered, 429);
        b2DPlotFf0vsM = ParamsState(entered, 430);
        b2DPlotMvsS = ParamsState(entered, 442);
        b2DPlotRhvsS = ParamsState(entered, 446);
    }
}

// After the c(M) scaling-law dialog: the calibration asked for runs (on
// success Ks is no longer fitted); without diffusional deconvolution (slot
// 10's flag) Ks cannot be fitted nor calibrated; fitting Ks is noted to
// undo a calibration. False when the calibration failed (one declined or
// cancelled is no failure).
bool FinishScalingLawOfM(TXLAWindow& window) {
    // Reading the request also clears it, so a later end of the dialog does not run the
    // calibration again unless it is asked for anew.
    bool calibrate = std::exchange(bScalingCalibrationAsked, false);
    bool usable = true;
    if (calibrate) {
        switch (CalibrateCofMPowerLaw(window)) {
            case CalibrationOutcome::Taken:
                calibrate = false;
                ModelParams.pFloated[11] = 0;
                break;
            case CalibrationOutcome::Ended:
                // Declined or cancelled: no calibration, and nothing failed.
                calibrate = false;
                break;
            case CalibrationOutcome::Failed:
                // calibrate stays true on this path, which lets the test below also report the
                // conflict with slot 10.
                platform::messageBox("calibration of scaling law failed", "Parameter Error");
                usable = false;
                break;
        }
    }
    // calibrate can still be true here only after a failed calibration. With flags 10 and 11 both
    // set and no calibration asked for, the message appears and flag 11 is cleared, so the note
    // about fitting Ks is not shown as well.
    if (ModelParams.pFloated[10] && (ModelParams.pFloated[11] || calibrate)) {
        platform::messageBox(
            "fitting for ks and bs impossible without diffusion deconvolution, switching this "
            "off.",
            "ATTENTION");
        ModelParams.pFloated[11] = 0;
    }
    if (ModelParams.pFloated[11]) {
        platform::messageBox("note: fitting ks will make prior calibration invalid", "ATTENTION");
    }
    // Runs on each path, a failed calibration included, because flag 11 may have been changed
    // above.
    ApplyModelParams();
    return usable;
}

// Scaling law: bs into the third extra value and slot 18.
void TakeScalingExponent(const Transfer& entered, bool floated) {
    // The chained assignment keeps both copies of bs equal; the dialog is filled again from
    // pExtraValue[3].
    fScalingBs = pExtraValue[3] = VariantEntry(entered, 428);
    pExtraFloated[3] = floated ? 1 : 0;
    bScalingBsFloated = floated ? 1 : 0;
}

}  // namespace

int VariantParamsResource() {
    // Tested before the table, so a two-dimensional model gets 599 or 596 whatever other variant
    // flags are set.
    if (ModelIsTwoDimensional()) {
        return bModelCsFf0Discrete ? 599 : 596;
    }
    // The order is the priority: the first flag set decides, so bimodal and hybrid set together
    // would give 340. The flag values are copied when the array is built, so it must be built anew
    // on each call; as a static it would keep the flags of the first call.
    const struct {
        std::uint8_t flag;
        int resource;
    } tests[] = {
        {bModelBimodal, 340},
        {bModelBimodalPlusDiscrete, 871},
        {bModelHybrid, 951},
        {bModelFixFf0FloatVbar, 604},
        {bModelFMScaling, 888},
        {bModelScalingLaw, 873},
        {bModelWormlike, 605},
        {bModelConformational, 329},
        {bModelContiSPlusDiscrete, 337},
        {bDiscreteComponentByMass, 338},
        {bModelContiSMsTable, 588},
        {bModelContiSDiscreteFromEst, 586},
        {bModelContiSInvariantD, 336},
        {bModelLinearRods, 332},
        {bModelLsgStarPlusDiscrete, 538},
    };
    for (const auto& t : tests) {
        if (t.flag) {
            return t.resource;
        }
    }
    // (The ls-g*(s) of electrophoresis and of zone centrifugation have
    // dialogs of their own.)
    if (bModelLsGStar && !bModelElectroLsgV && !bModelZoneLsgStar) {
        return 319;
    }
    // With bModelContinuousInS set, this flag alone selects no dialog here and the result is 0.
    if (bModelCMInvariantD && !bModelContinuousInS) {
        return 321;
    }
    return 0;
}

// The steps depend on their order: the relabelling of 412 at the end has to follow the loop that
// gives the fields their table labels.
DialogTemplate VariantParamsDialog(int resource) {
    const VariantDialogRow& row = *FindRow(resource);
    DialogTemplate dialog = ContinuousParamsDialog(resource, row.title, row.unit);
    // 596 and 332, for example, hide the check box 416, which they have no use for.
    for (int id : row.hidden) {
        ParamsControl(dialog, id).hidden = true;
    }
    // The same id means different things by row: 419 is Ks in 888, D in 336 and the regularization
    // weight in 596.
    for (const Field& field : row.fields) {
        ShowInParamsBox(dialog, ParamsBox::Species, field.id, field.label, field.row, field.col);
    }
    if (resource == 586) {
        // Moved into the box as check boxes; the two are one either-or choice.
        ControlTemplate& data = ParamsControl(dialog, kLevelsFromData);
        data.kind = Ctl::Radio;
        data.groupStart = true;
        ParamsControl(dialog, kLevelsFromFit).kind = Ctl::Radio;
        // Without this start, 450 would be left without its former group, since 449, the bottom's
        // local button, now opens the pair for the signal levels.
        ParamsControl(dialog, kBottomGlobal).groupStart = true;
    }
    if (resource == 338 || resource == 538 || resource == 588) {
        ParamsControl(dialog, 412).text = "discrete M (Da)";
    } else if (resource == 337) {
        ParamsControl(dialog, 412).text = "discrete D (1e-7 cm^2/s)";
    }
    return dialog;
}

// Expects a record that already has its standard contents and overwrites just the variant's
// controls. Resources without a case, such as 340 or 605, show the standard values under their own
// labels.
void FillVariantParams(int resource, Transfer& record) {
    const DiscreteSpeciesRecord& sp = DiscreteSpecies;
    switch (resource) {
        case 596:
        case 599:
            // Must be taken before the user can change anything, as FinishVariantParams compares
            // against it to decide on a new plot.
            SizeAndShapeChoicesBefore = CurrentPlotChoices();
            ParamsText(record, 419) = FieldText("%.5f", fRegWeight2D);
            ParamsState(record, 429) = b2DPlotDvsS;
            ParamsState(record, 430) = b2DPlotFf0vsM;
            ParamsState(record, 442) = b2DPlotMvsS;
            ParamsState(record, 446) = b2DPlotRhvsS;
            // Starts unchecked even when the four flags are all zero, because a checked 445 would
            // override any plot the user then picks.
            ParamsState(record, 445) = false;
            if (resource == 599) {
                // M and s of the discrete species use 416 and 427 here, not 445 and 438 as in 871:
                // in this dialog 445 is already a plot choice.
                ParamsState(record, 416) = pExtraFloated[1];
                ParamsText(record, 443) = FieldText("%.1f", pExtraValue[1]);
                ParamsState(record, 411) = pExtraFloated[2];
                ParamsText(record, 427) = FieldText("%.3f", pExtraValue[2]);
            }
            return;
        case 871:
            FillBorrowedDiscrete(record, pExtraValue[1], pExtraFloated[1], pExtraValue[2],
                                 pExtraFloated[2]);
            return;
        case 951:
            for (int id : {405, 406, 407}) {
                // Maps 405, 406 and 407 to 1, 2 and 3: 406 gives 2 and so shows pMOrD[1], 407
                // gives 3 and shows pS[1]. These ids are not borrowed, so their entries remain for
                // the standard reading.
                const int i = id - 404;
                const float value = i == 1 ? sp.pSpeciesConc[1] : i == 2 ? sp.pMOrD[1] : sp.pS[1];
                ParamsText(record, id) = FieldText("%.0f", value);
            }
            ParamsText(record, 412) = FieldText("%.1f", dHybridLsgThreshold);
            ParamsState(record, 411) = bHybridDiscreteComponent;
            // Filled from the model's own values, not from the extra values as in 871; the parsing
            // of 951 does not set the extra values.
            FillBorrowedDiscrete(record, fDiscreteM, bDiscreteMFloated, fDiscreteS,
                                 bDiscreteSFloated);
            return;
        case 873:
        case 888:
            ParamsText(record, 419) = FieldText("%.3e", sp.pSpeciesConc[3]);
            ParamsText(record, 428) = FieldText("%.3f", pExtraValue[3]);
            // In 873 this box is the fit flag of bs. In 888 it is a request to calibrate, so it
            // starts unchecked each time.
            ParamsState(record, 425) = resource == 873 && pExtraFloated[3];
            return;
        case 586:
            ParamsState(record, 410) = AssocParams.bLogKsFloated;
            ParamsText(record, 443) = FieldText("%.3f", AssocParams.fLogKs);
            ParamsState(record, 445) = AssocParams.bLogKdFloated;
            ParamsText(record, 427) = FieldText("%.3f", AssocParams.fLogKd);
            ParamsText(record, kSignalPerConcField) = FieldText("%.4f", dSignalPerConc);
            // The two states are complements, so exactly one button of the pair is checked when
            // the dialog opens.
            ParamsState(record, kLevelsFromData) = bContiNonidUseCommonGrid != 0;
            ParamsState(record, kLevelsFromFit) = bContiNonidUseCommonGrid == 0;
            return;
        default:
            return;
    }
}

void RestoreBorrowedControls(int resource, Transfer& record, const Transfer& standard) {
    // An empty list, as for 340, leaves the record untouched. For 873 the contents of 428 and 425
    // are put back, while the entry for Ks in 419 stays as the user left it.
    for (int id : FindRow(resource)->borrowed) {
        const int k = ParamsField(id);
        record.fields.at(k) = standard.fields.at(k);
    }
}

// entered must be a copy made before RestoreBorrowedControls, which overwrites the very entries
// read here.
void ParseVariantParams(int resource, const Transfer& entered) {
    DiscreteSpeciesRecord& sp = DiscreteSpecies;
    switch (resource) {
        case 596:
            ParseSizeAndShape(entered);
            return;
        case 599:
            ParseSizeAndShape(entered);
            // The ids mirror the filling of 599: 443 and 416 for M and its flag, 427 and 411 for s
            // and its flag.
            TakeSecondDiscrete(VariantEntry(entered, 443), ParamsState(entered, 416),
                               VariantEntry(entered, 427), ParamsState(entered, 411));
            return;
        case 871:
            TakeSecondDiscrete(VariantEntry(entered, 443), ParamsState(entered, 445),
                               VariantEntry(entered, 438), ParamsState(entered, 418));
            return;
        case 951: {
            dHybridLsgThreshold = VariantEntry(entered, 412);
            bHybridDiscreteComponent = ParamsState(entered, 411);
            // Without the extra species both fit flags are forced to 0, even if their boxes are
            // checked, so no parameter of an absent component is fitted. Its M and s are still
            // stored and reappear the next time.
            const bool extra = bHybridDiscreteComponent != 0;
            fDiscreteM = sp.pSpeciesConc[2] = VariantEntry(entered, 443);
            fDiscreteS = sp.pS[2] = VariantEntry(entered, 438);
            bDiscreteMFloated = sp.pConcFloated[2] = extra && ParamsState(entered, 445);
            bDiscreteSFloated = sp.pSFloated[2] = extra && ParamsState(entered, 418);
            return;
        }
        case 873:
            TakeScalingExponent(entered, ParamsState(entered, 425));
            return;
        case 888:
            // bs is not fitted in the c(M) model, so its flag is cleared whatever the dialog
            // holds.
            TakeScalingExponent(entered, false);
            // Only noted here; the calibration itself waits for FinishVariantParams, which runs
            // once the model is consistent.
            bScalingCalibrationAsked = ParamsState(entered, 425);
            return;
        case 586:
            // Each value and flag goes to the association parameters and to its extra slot in one
            // assignment, so the two stay equal; the dialog is filled from the former.
            AssocParams.bLogKsFloated = ExtraSlot20.bFloated = ParamsState(entered, 410);
            AssocParams.fLogKs = ExtraSlot20.fValue = VariantEntry(entered, 443);
            AssocParams.bLogKdFloated = ExtraSlot21.bFloated = ParamsState(entered, 445);
            AssocParams.fLogKd = ExtraSlot21.fValue = VariantEntry(entered, 427);
            dSignalPerConc = VariantEntry(entered, kSignalPerConcField);
            // Reading one button is enough, as the other is its radio partner.
            bContiNonidUseCommonGrid = ParamsState(entered, kLevelsFromData) ? 1 : 0;
            return;
        default:
            return;
    }
}

bool FinishVariantParams(int resource, TXLAWindow& window) {
    if ((resource == 596 || resource == 599) &&
        !(CurrentPlotChoices() == SizeAndShapeChoicesBefore)) {
        // Reached only when at least one of the four choices differs from the snapshot; confirming
        // the dialog unchanged causes no new plot.
        ReplotDistribution2D(CurrentDistributionPlotArrays());
        window.RequestRedraw();
    }
    // The scaling-law step runs for 888 alone, through the short circuit; each other resource
    // returns true.
    return resource != 888 || FinishScalingLawOfM(window);
}
