// The Parameters command (212): fills the parameter dialog's record from the
// model globals, shows the selected model's dialog, reads the record back and
// then makes everything consistent: the variation ranges of a newly floated
// meniscus or bottom, the floated flags, the parameter vector, VBAR20, the
// per-species arrays, the distribution grid, the fitting limits and the noise
// buttons. Entries it refuses open the dialog again; Cancel there leaves
// everything as the dialog found it.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/commands/parked_model_settings.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/field_text.h"
#include "app/dialogs/nonideal_multiple_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/params_resource.h"
#include "app/dialogs/variant_params_dialogs.h"
#include "app/dialogs/yes_no_question.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "fitting/model_params_transfer.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/association_params.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/solution_params.h"

namespace {

constexpr int kParametersSpeciesStride = 7;
// Above this grid maximum the c(s) limits are shown without decimals.
constexpr float kWholeNumberLimit = 1000.0f;
// Scans within this many degrees of 20 C take VBAR20 = vbar without asking.
constexpr float kVbar20Tolerance = 0.5f;

// The standard conversion of an entry: a text that is no number gives 0.
float EntryValue(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}

// The c(s) formats of the first species' fields belong to the c(s) models
// only: bModelContinuousInS survives the reset of the model flags, so a
// discrete model chosen after c(s) still has it set.
bool ShowsContiSLimits() {
    return bModelContinuous && bModelContinuousInS;
}

// A zone-loaded sample, whose dialog shows the lamella in species 4's place
// (its s field and floated box), for the discrete species and the
// distributions alike.
bool ZoneSpecies() {
    return bModelZone;
}

// The discrete species' zone dialog by M (316) offers the inverted band.
bool InvertedBandShown() {
    return bModelDiscreteSpecies && FitControl.bParamsAsM;
}

// The nonideal single species' switches and the data's signal per mg/ml.
void FillNonidealSwitches(platform::Transfer& record) {
    const AssociationParamsRecord& p = AssocParams;
    ParamsState(record, kRepulsiveBox) = p.bRepulsive;
    ParamsState(record, kPolynomialLawsBox) = p.bPolynomialLaws;
    ParamsState(record, kCsClLawsBox) = p.bCsClLaws;
    ParamsText(record, kSignalPerConcField) = FieldText("%.4f", dSignalPerConc);
}

// The boxes that carried the switches float nothing of the species they
// belong to: the model has no such slots, and a floated slot the model never
// reads would leave the fit without a gradient in it.
void ParseNonidealSwitches(const platform::Transfer& record) {
    AssociationParamsRecord& p = AssocParams;
    p.bRepulsive = ParamsState(record, kRepulsiveBox) ? 1 : 0;
    p.bPolynomialLaws = ParamsState(record, kPolynomialLawsBox) ? 1 : 0;
    p.bCsClLaws = ParamsState(record, kCsClLawsBox) ? 1 : 0;
    DiscreteSpecies.pMOrDFloated[2] = 0;
    DiscreteSpecies.pSFloated[2] = 0;
    DiscreteSpecies.pMOrDFloated[4] = 0;
    dSignalPerConc = EntryValue(ParamsText(record, kSignalPerConcField));
}

// The monomer-dimer by M offers the nonideal dimer in species 4's s box and
// field.
bool OffersNonidealDimer() {
    return ParamsResourceForModel().resource == 308;
}

// The dimer's switch and log10 ks; the data's signal per mg/ml only while
// the dimer is nonideal (the field shows the solver's step limit otherwise).
void FillNonidealDimer(platform::Transfer& record) {
    const AssociationParamsRecord& p = AssocParams;
    ParamsState(record, kNonidealDimerBox) = p.bNonidealDimer != 0;
    ParamsText(record, kNonidealDimerKsField) = FieldText("%.5f", p.fLogKs);
    if (p.bNonidealDimer) {
        ParamsText(record, kSignalPerConcField) = FieldText("%.4f", dSignalPerConc);
    }
}

// log10 ks is taken only with the switch on; the signal per mg/ml only when
// its field showed it, that is when the dimer was nonideal as the dialog
// opened.
void ParseNonidealDimer(const platform::Transfer& record, bool signalShown) {
    AssociationParamsRecord& p = AssocParams;
    p.bNonidealDimer = ParamsState(record, kNonidealDimerBox) ? 1 : 0;
    if (p.bNonidealDimer) {
        p.fLogKs = EntryValue(ParamsText(record, kNonidealDimerKsField));
    }
    if (signalShown) {
        dSignalPerConc = EntryValue(ParamsText(record, kSignalPerConcField));
    }
}

// The discrete species by D take the option of a nonideal first component.
bool OffersNonidealComponent() {
    const int resource = ParamsResourceForModel().resource;
    return resource == 400 || resource == 573;
}

// The nonideal first component's constants, each asked in turn: log10 ks
// and log10 kd (per mg/ml) with whether to fit them, into the association
// record and slots 20 and 21, and the data's signal per mg/ml. Both
// constants keep their sign. A cancelled entry keeps the value it had.
void AskNonidealComponent() {
    constexpr const char* kCaption = "NONIDEAL COMPONENT 1";
    AssociationParamsRecord& p = AssocParams;
    // Nonideality constants from 1e-10 to 1e10 ml/mg, far beyond those of
    // real macromolecules (about 0.001 to 1); a signal above 0, up to the
    // counts of a fluorescence detector.
    const NumberField ks{.name = "log10(ks/(mg/ml))", .low = -10, .high = 10};
    const NumberField kd{.name = "log10(kd/(mg/ml))", .low = -10, .high = 10};
    const NumberField signalField{
        .name = "the signal per mg/ml", .low = 0, .lowIncluded = false, .high = 1e9};
    EnterCheckedFloat(nullptr, ks, &p.fLogKs, p.fLogKs, true, "log10(ks/(mg/ml)):", kCaption);
    p.bLogKsFloated = AskYesNo("fit ks?", kCaption) ? 1 : 0;
    EnterCheckedFloat(nullptr, kd, &p.fLogKd, p.fLogKd, true, "log10(kd/(mg/ml)):", kCaption);
    p.bLogKdFloated = AskYesNo("fit kd?", kCaption) ? 1 : 0;
    float signal = static_cast<float>(dSignalPerConc);
    if (EnterCheckedFloat(nullptr, signalField, &signal, signal, true,
                          "Signal per mg/ml:", kCaption)) {
        dSignalPerConc = signal;
    }
    ExtraSlot20 = {p.bLogKsFloated, p.fLogKs};
    ExtraSlot21 = {p.bLogKdFloated, p.fLogKd};
    p.bRepulsive = 1;
}

void FillParamsRecord(platform::Transfer& record) {
    const DiscreteSpeciesRecord& sp = DiscreteSpecies;
    const bool mWhole = FitControl.bParamsAsM && !ModelIsSelfAssociating() && !bModelContinuous;
    const char* const limitFormat = fContiMax > kWholeNumberLimit ? "%.0f" : "%.1f";
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        const int base = 401 + kParametersSpeciesStride * (i - 1);
        ParamsState(record, base) = sp.pPresent[i];
        ParamsState(record, base + 1) = sp.pConcFloated[i] || (bLinearAmplitudes && sp.pPresent[i]);
        ParamsState(record, base + 2) = sp.pMOrDFloated[i];
        ParamsState(record, base + 3) = sp.pSFloated[i];
        const bool contiS = i == 1 && ShowsContiSLimits();
        ParamsText(record, base + 4) = FieldText(contiS ? "%.0f" : "%.5f", sp.pSpeciesConc[i]);
        // The range of a distribution shows the digits it was set with.
        const char* const sFormat = sp.pS[i] > kWholeNumberLimit ? "%.0f" : "%.1f";
        ParamsText(record, base + 5) = contiS ? HeldValueText(limitFormat, sp.pMOrD[i])
                                              : FieldText(mWhole ? "%.0f" : "%.5f", sp.pMOrD[i]);
        ParamsText(record, base + 6) =
            contiS ? HeldValueText(sFormat, sp.pS[i]) : FieldText("%.5f", sp.pS[i]);
    }
    // A baseline that the time- or radially invariant noise solves with it
    // is no choice of the user's: shown floated, it would stay floated after
    // the noise is switched off.
    const bool noise = FitControl.bFitTINoise || bFitRINoise;
    ParamsState(record, 432) = Baseline.bFloated || (bLinearBaseline && !noise);
    ParamsText(record, 433) = FieldText("%.5f", Baseline.fValue);
    ParamsState(record, 434) = Meniscus.bFloated;
    ParamsText(record, 435) = FieldText("%.4f", Meniscus.fValue);
    ParamsState(record, 436) = Bottom.bFloated;
    ParamsText(record, 437) = FieldText("%.4f", Bottom.fValue);
    ParamsState(record, 431) = FitControl.bFitTINoise;
    ParamsState(record, 455) = bFitRINoise;
    ParamsText(record, 438) = FieldText("%.3f", 100.0 * FitControl.fRestartTolerance);
    ParamsText(record, 439) = FieldText("%.0f", LammSolverState.nGridSize);
    ParamsText(record, 440) = FieldText("%.4f", LammSolverState.dMaxDcOverC);
    ParamsState(record, 441) = bClaverie;
    ParamsState(record, 442) = bAutoFEAlgorithm;
    ParamsState(record, 444) = bMovingHat;
    ParamsState(record, 445) = bAutoSGrid;
    ParamsState(record, 446) = bFixedTimeStep;
    ParamsText(record, 443) = FieldText("%.2f", dSGrid);
    const std::uint8_t local[] = {bLocalBaseline, bLocalBottom, bLocalMeniscus, bLocalConc};
    for (int k = 0; k < 4; ++k) {
        ParamsState(record, 447 + 2 * k) = local[k];
        ParamsState(record, 448 + 2 * k) = !local[k];
    }
    if (OffersNonidealComponent()) {
        ParamsState(record, kNonidealComponentBox) = bNonidealComponent1;
    }
    if (bModelDiscreteSpecies && bModelElectrophoresis) {
        ParamsText(record, 437) = FieldText("%.4f", fElectrophoresisLength);
    }
    if (bModelNonidealSingle) {
        FillNonidealSwitches(record);
    }
    if (OffersNonidealDimer()) {
        FillNonidealDimer(record);
    }
    if (ZoneSpecies()) {
        ParamsText(record, 428) = FieldText("%.5f", LamellaWidth.fValue);
        ParamsState(record, 425) = LamellaWidth.bFloated != 0;
        if (InvertedBandShown()) {
            ParamsState(record, 446) = bInvertedZoneLoading;
        }
    }
}

// The number of an entry. An entry left as the dialog opened keeps the value
// the program holds, which its text may show rounded ("%.0f" of a range
// taken over from c(M)).
float Entered(const platform::Transfer& record, const platform::Transfer& opened, int id,
              float held) {
    const std::string& text = ParamsText(record, id);
    return text == ParamsText(opened, id) ? held : EntryValue(text);
}

// The record back into the globals, from the entries changed against the
// record the dialog opened with; a meniscus or bottom that moved marks the
// data as changed.
void ParseParamsRecord(const platform::Transfer& record, const platform::Transfer& opened) {
    DiscreteSpeciesRecord& sp = DiscreteSpecies;
    // In the zone dialog species 4's s field and box hold the lamella, in the
    // monomer-dimer's the nonideal dimer.
    const bool nonidealDimer = OffersNonidealDimer();
    const bool signalShown = nonidealDimer && AssocParams.bNonidealDimer;
    const float s4 = sp.pS[4];
    const std::int32_t s4Floated = sp.pSFloated[4];
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        const int base = 401 + kParametersSpeciesStride * (i - 1);
        sp.pPresent[i] = ParamsState(record, base);
        sp.pConcFloated[i] = ParamsState(record, base + 1);
        sp.pMOrDFloated[i] = ParamsState(record, base + 2);
        sp.pSFloated[i] = ParamsState(record, base + 3);
        sp.pSpeciesConc[i] = Entered(record, opened, base + 4, sp.pSpeciesConc[i]);
        sp.pMOrD[i] = Entered(record, opened, base + 5, sp.pMOrD[i]);
        sp.pS[i] = Entered(record, opened, base + 6, sp.pS[i]);
    }
    if (ZoneSpecies()) {
        sp.pS[4] = s4;
        sp.pSFloated[4] = s4Floated;
        LamellaWidth.fValue = Entered(record, opened, 428, LamellaWidth.fValue);
        LamellaWidth.bFloated = ParamsState(record, 425) ? 1 : 0;
        if (InvertedBandShown()) {
            bInvertedZoneLoading = ParamsState(record, 446) ? 1 : 0;
        }
    }
    if (nonidealDimer) {
        sp.pS[4] = s4;
        sp.pSFloated[4] = s4Floated;
        ParseNonidealDimer(record, signalShown);
    }
    if (bModelNonidealSingle) {
        ParseNonidealSwitches(record);
    }
    Baseline.bFloated = ParamsState(record, 432);
    Baseline.fValue = Entered(record, opened, 433, Baseline.fValue);
    const float meniscus = Meniscus.fValue;
    const float bottom = Bottom.fValue;
    Meniscus.bFloated = ParamsState(record, 434);
    Bottom.bFloated = ParamsState(record, 436);
    // Light-scattering records show their measured window of lag times
    // there, which no typing changes.
    if (!bDlsData) {
        Meniscus.fValue = Entered(record, opened, 435, Meniscus.fValue);
        if (bModelDiscreteSpecies && bModelElectrophoresis) {
            // The column's far end follows the meniscus.
            fElectrophoresisLength = Entered(record, opened, 437, fElectrophoresisLength);
            Bottom.fValue = Meniscus.fValue + fElectrophoresisLength;
        } else {
            Bottom.fValue = Entered(record, opened, 437, Bottom.fValue);
        }
    }
    if (Meniscus.fValue != meniscus || Bottom.fValue != bottom) {
        bDataChanged = 1;
    }
    FitControl.bFitTINoise = ParamsState(record, 431);
    bFitRINoise = ParamsState(record, 455);
    if (!ModelIsDlsDistribution()) {
        bLocalBaseline = ParamsState(record, 447);
    }
    bLocalBottom = ParamsState(record, 449);
    if (OffersNonidealComponent()) {
        bNonidealComponent1 = ParamsState(record, kNonidealComponentBox) ? 1 : 0;
    }
    bLocalMeniscus = ParamsState(record, 451);
    bLocalConc = ParamsState(record, 453);
    if (bModelContinuous && !bModelContiV) {
        bClaverie = 1;
        bMovingHat = 0;
    }
}

// The mean temperature of the scans (C); 20 without scans and for
// light-scattering data.
float MeanScanTemperature() {
    if (nScans < 1 || bDlsData) {
        return 20.0f;
    }
    double sum = 0.0;
    for (int i = 1; i <= nScans; ++i) {
        sum += pScanHeaders[i].fTemperature;
    }
    return static_cast<float>(sum / nScans);
}

void MatchVbar20() {
    if (!bModelContinuous || bModelLsGStar || bLsgAreaExtrapolation || bModelFixFf0FloatVbar ||
        bModelScalingLaw || bModelFMScaling || SolutionParams.fVbar20 == SolutionParams.fVbar) {
        return;
    }
    const float celsius = MeanScanTemperature();
    if (std::fabs(celsius - 20.0f) <= kVbar20Tolerance ||
        platform::messageBox(FieldText("set VBAR20 equal to VBAR(%.2fC)?", celsius),
                             "SETTING VBAR PARAMETERS",
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
        SolutionParams.fVbar20 = SolutionParams.fVbar;
    }
}

void SwitchOffLogGrid(const char* message) {
    platform::messageBox(message, "", {.icon = platform::Icon::Exclamation});
    bLogGrid = 0;
    ModelParams.pFloated[4] = 0;
    DiscreteSpecies.pMOrDFloated[4] = 0;
}

}  // namespace

bool bCofSff0() {
    if (!bModelContinuous) {
        return true;
    }
    bool usable = true;
    if (bLogGrid && fContiMin == 0.0f) {
        SwitchOffLogGrid(
            "smin = 0 is incompatible with log spacing of grid\n - switching off - please "
            "confirm");
        usable = false;
    } else if (bLogGrid && (fContiMin < 0.0f || fContiMax < 0.0f)) {
        SwitchOffLogGrid(
            "smin < 0 and smax < 0 is incompatible with log spacing of grid\n - switching off - "
            "please confirm");
        usable = false;
    }
    if (ModelIsTwoDimensional()) {
        // The f/f0 grid: slot 10 its minimum, 6 its maximum, 8 its points. A
        // minimum of 0 or below would give particles of no or undefined mass.
        const float ff0Min = ModelParams.pValue[10];
        const float ff0Max = ModelParams.pValue[6];
        const float ff0Points = ModelParams.pValue[8];
        if (!(ff0Min > 0.0f)) {
            ErrorBox("f/f0 min must be above 0: change it in the c(s,f/f0) Parameters dialog", 0);
            usable = false;
        }
        if (!(ff0Max > ff0Min)) {
            ErrorBox(
                "f/f0 max must be above f/f0 min: change them in the c(s,f/f0) Parameters dialog",
                0);
            usable = false;
        }
        if (!(ff0Points > 1.0f)) {
            ErrorBox(
                "f/f0 resolution must be a whole number above 1: change it in the c(s,f/f0) "
                "Parameters dialog",
                0);
            usable = false;
        }
    }
    return usable;
}

void TXLAWindow::CmParameters() {
    if (bEqTestMode) {
        CallHook(ModelResetHooks.closeEqTest);
        bEqTestMode = 0;
        RequestRedraw();
        return;
    }
    // What the dialog found, for a Cancel: the values the dialog took from
    // the parameter vector to show them, and those that refused entries left
    // behind, are not kept.
    const ParkedModelSettings found;
    const std::uint8_t dataChanged = bDataChanged;
    for (bool reopened = false;; reopened = true) {
        bParamsDialogAccepted = 1;
        MaybePlayInfoSound();
        if (bIntensityData) {
            bConstantInitialDist = 1;
            bExpInitialDist = 0;
        }
        ApplyModelParams();
        FillParamsRecord(TParamsBoxTransfer);
        const int variant = bModelContinuous ? VariantParamsResource() : 0;
        const platform::Transfer standard = TParamsBoxTransfer;
        if (variant != 0) {
            FillVariantParams(variant, TParamsBoxTransfer);
        }
        const bool severalNonideal = bModelNonidealMultiple != 0;
        if (severalNonideal) {
            FillNonidealMultiple(TParamsBoxTransfer);
        }
        if (bLsgAreaExtrapolation) {
            FillGsExtrapolationSwitches(TParamsBoxTransfer);
        }
        const bool dlsDistribution = ModelIsDlsDistribution();
        if (dlsDistribution) {
            FillDlsGridSwitches(TParamsBoxTransfer);
        }
        // Without a dialog for the model nothing was edited, and the record
        // (edits empty at first) must not overwrite the model's values.
        if (const std::optional<platform::DialogTemplate> dialog = ParamsDialogForModel()) {
            platform::Transfer opened = TParamsBoxTransfer;
            const platform::Answer answer = [&] {
                const ModalMessage modal(*this);
                return RunCheckedDialog(*dialog, TParamsBoxTransfer, ParamsBoxCanClose);
            }();
            if (answer != platform::IdOk) {
                bParamsDialogAccepted = 0;
                found.PutBack(*this);
                if (reopened) {
                    ApplyModelParams();
                    AllocComponentGridArrays();
                }
                bDataChanged = dataChanged;
                return;
            }
            if (variant != 0) {
                const platform::Transfer entered = TParamsBoxTransfer;
                RestoreBorrowedControls(variant, TParamsBoxTransfer, standard);
                RestoreBorrowedControls(variant, opened, standard);
                ParseParamsRecord(TParamsBoxTransfer, opened);
                ParseVariantParams(variant, entered);
            } else if (severalNonideal) {
                const platform::Transfer entered = TParamsBoxTransfer;
                RestoreNonidealMultipleBoxes(TParamsBoxTransfer, standard);
                // Its value fields show the further parameters, not the
                // species values the standard record holds.
                ParseParamsRecord(TParamsBoxTransfer, standard);
                ParseNonidealMultiple(entered);
            } else {
                ParseParamsRecord(TParamsBoxTransfer, opened);
            }
            if (bLsgAreaExtrapolation) {
                ParseGsExtrapolationSwitches(TParamsBoxTransfer);
            }
            if (dlsDistribution) {
                ParseDlsGridSwitches(TParamsBoxTransfer);
            }
            if (OffersNonidealComponent() && bNonidealComponent1) {
                AskNonidealComponent();
            }
        }
        // The fitting limits follow the meniscus and bottom entered, before
        // the ranges of meniscus and bottom are set against them; where they
        // cannot, the box says so and the dialog opens again.
        const bool limitsFollow = FitLimitsFollowMeniscusAndBottom();
        // The first time meniscus or bottom is floated for the loaded data,
        // the ranges the fit may vary them in are asked for.
        if (limitsFollow && !bMeniscusBottomLimitsKnown && (Meniscus.bFloated || Bottom.bFloated)) {
            CmSetMeniscusBottomFitLimits();
            bMeniscusBottomLimitsKnown = 1;
        }
        if (bEquilibriumData && FitControl.bFitTINoise) {
            FitControl.bFitTINoise = 0;
            platform::messageBox("switching off TI noise - not implemented for sed eq data", "",
                                 {.icon = platform::Icon::Exclamation});
        }
        CheckFloatingParams();
        CollectModelParams();
        MatchVbar20();
        AllocComponentGridArrays();
        const bool finished = variant == 0 || FinishVariantParams(variant, *this);
        if (!bCofSff0() || !finished || !limitsFollow) {
            continue;
        }
        CallHook(LoadHooks.showNoiseButtons, this, FitControl.bFitTINoise || bFitRINoise);
        return;
    }
}
