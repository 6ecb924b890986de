// The inhomogeneous-solvent dialog: its record filled from the solvent
// settings and read back, the coefficient files it loads, the co-solute's
// density and viscosity at its loading, and the switch of the model with the
// move of the species to standard conditions and back.
#include "app/commands/inhomogeneous_solvent_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/conti_slot_meanings.h"
#include "app/commands/solvent_standard_conditions.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "fitting/model_params_transfer.h"
#include "lamm/solvent_laws.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

float fSolvatedVbar = 0;
int bAddWaterCompressibilityEntry = 0;
int nCosoluteGridEntry = 50;
std::uint8_t bTruncateGridNoteShown = 0;
std::uint8_t bDynamicGradientNoteShown = 0;
std::uint8_t bCompressibleSolventNoteShown = 0;

namespace {

using platform::Transfer;

// The compressibility of water (1/MPa).
constexpr double kWaterCompressibility = 4.591e-4;

std::string SolventFieldText(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double SolventFieldNumber(const Transfer& record, int id) {
    return std::strtod(DensgradField(record, id).text.c_str(), nullptr);
}

bool SolventFieldChecked(const Transfer& record, int id) {
    return DensgradField(record, id).checked;
}

Transfer FilledTransfer() {
    const LocalSolventParamsRecord& l = LocalSolventParams;
    const SolventGradientParamsRecord& g = SolventGradientParams;
    if (fSolvatedVbar == 0) {
        fSolvatedVbar = SolutionParams.fVbar;
    }
    Transfer r = EmptyDensgradTransfer();
    DensgradField(r, 857).checked = bInhomogeneousSolvent != 0;
    DensgradField(r, 838).text = SolventFieldText("%.4f", SolutionParams.fVbar);
    DensgradField(r, 839).checked = FitControl.bFitVbar != 0;
    DensgradField(r, 840).checked = l.bCompressibleSolvent != 0;
    DensgradField(r, 841).text = SolventFieldText("%.4f", l.dCompressibility * 1e4);
    DensgradField(r, 842).text = SolventFieldText("%.6f", l.fSolventDensity);
    DensgradField(r, 843).text = SolventFieldText("%.4f", l.fSolventViscosity * 10.0);
    DensgradField(r, 844).checked = l.bDynamicGradient != 0;
    DensgradField(r, 845).text = SolventFieldText("%.4f", fSolvatedVbar);
    DensgradField(r, 846).text = SolventFieldText("%.3f", g.dCosoluteLoading);
    DensgradField(r, 863).checked = g.bNonidealCosolute == 0;
    DensgradField(r, 864).text = SolventFieldText("%.3f", g.dCosoluteSed);
    DensgradField(r, 865).text = SolventFieldText("%.2f", g.dCosoluteDiff * 1e7);
    DensgradField(r, 847).checked = g.bNonidealCosolute != 0;
    DensgradField(r, 848).text = g.szDiffCoefficientFile;
    DensgradField(r, 849).text = g.szSedCoefficientFile;
    DensgradField(r, 850).checked = g.bCsClCosolute != 0;
    DensgradField(r, 851).text = std::to_string(nCosoluteGridEntry);
    DensgradField(r, 852).checked = g.bPlotCosoluteData != 0;
    DensgradField(r, 853).checked = g.bSaveCosoluteData != 0;
    DensgradField(r, 854).text = szDensityFile;
    DensgradField(r, 855).text = szViscosityFile;
    DensgradField(r, 856).checked = bAddWaterCompressibilityEntry != 0;
    DensgradField(r, 862).text = szTempFolder;
    return r;
}

// The most coefficients a polynomial of a coefficient file has.
constexpr std::size_t kMostCoefficients = 1000;

// Asks for a coefficient file; its path replaces *path on OK. False (after
// the error box) when no file was chosen, or when the file chosen cannot be
// read or holds no coefficient: a law of no terms would be taken as 0.
bool PickCoefficientFile(const char* title, const char* failure, std::string* path) {
    platform::FileDialogSpec spec;
    spec.title = title;
    spec.filters = {{"dat files (*.dat*)", "*.dat*"}, {"All Files (*.*)", "*.*"}};
    const std::size_t slash = path->find_last_of('/');
    if (slash != std::string::npos) {
        spec.initialFolder = path->substr(0, slash + 1);
        spec.initialName = path->substr(slash + 1);
    }
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        ErrorBox(failure, 0);
        return false;
    }
    std::vector<float> values;
    std::string why;
    if (!ReadVectorFileValues(chosen.paths.front().c_str(), kMostCoefficients, values, why)) {
        ErrorBox((std::string(failure) + ": " + why).c_str(), 0);
        return false;
    }
    if (values.empty()) {
        ErrorBox((std::string(failure) + ": " + chosen.paths.front() +
                  " holds no coefficient (one number a line)")
                     .c_str(),
                 0);
        return false;
    }
    *path = chosen.paths.front();
    return true;
}

// The coefficients of a vector file as 1-based doubles; none when the file
// cannot be read (the reader says why).
void ReadCoefficients(const std::string& path, std::vector<double>* coefficients, int* count) {
    CVector values;
    coefficients->clear();
    *count = 0;
    if (!values.Read(path.c_str())) {
        return;
    }
    coefficients->assign(values.Count() + 1, 0.0);
    for (std::uint32_t i = 0; i < values.Count(); ++i) {
        (*coefficients)[i + 1] = values.Data()[i];
    }
    *count = static_cast<int>(values.Count());
}

void ReadDensityCoefficients() {
    LocalSolventParamsRecord& l = LocalSolventParams;
    ReadCoefficients(szDensityFile, &l.pDensityCoefficients, &l.nDensityCoefficients);
}

void ReadViscosityCoefficients() {
    LocalSolventParamsRecord& l = LocalSolventParams;
    ReadCoefficients(szViscosityFile, &l.pViscosityCoefficients, &l.nViscosityCoefficients);
}

void FreeSolventCoefficients() {
    LocalSolventParamsRecord& l = LocalSolventParams;
    l.pDensityCoefficients.clear();
    l.nDensityCoefficients = 0;
    l.pViscosityCoefficients.clear();
    l.nViscosityCoefficients = 0;
}

// With the dynamic gradient the solvent is the co-solute's solution at its
// loading: its density and viscosity follow the laws of the coefficient
// files (read when none are loaded), and the water's compressibility is
// added when asked for.
void SetSolventAtCosoluteLoading() {
    LocalSolventParamsRecord& l = LocalSolventParams;
    if (l.nDensityCoefficients == 0) {
        ReadDensityCoefficients();
    }
    if (l.nViscosityCoefficients == 0) {
        ReadViscosityCoefficients();
    }
    l.bAddWaterCompressibility = bAddWaterCompressibilityEntry != 0;
    if (l.bAddWaterCompressibility) {
        l.dCompressibility = kWaterCompressibility;
    }
    const double c0 = SolventGradientParams.dCosoluteLoading;
    l.fRelativeViscosity = static_cast<float>(CosoluteViscosity(c0) / kWaterViscosity20);
    l.fSolventViscosity = static_cast<float>(l.fRelativeViscosity * kWaterViscosity20);
    l.fSolventDensity = static_cast<float>(CosoluteDensity(c0));
}

// A typed entry into the value it sets, in that value's unit (the entry
// times unit); an entry that reads as the dialog opened with it keeps the
// value exactly, which its text shows rounded.
template <typename T>
void Take(const Transfer& r, const Transfer& opened, int id, T& value, double unit = 1) {
    if (DensgradField(r, id).text != DensgradField(opened, id).text) {
        value = static_cast<T>(SolventFieldNumber(r, id) * unit);
    }
}

// The confirmed record into the settings, with the files it asks for.
void ReadBack(const Transfer& r, const Transfer& opened) {
    LocalSolventParamsRecord& l = LocalSolventParams;
    SolventGradientParamsRecord& g = SolventGradientParams;
    Take(r, opened, 838, SolutionParams.fVbar);
    SolutionParams.fVRho = SolutionParams.fVbar * SolutionParams.fBufferDensity;
    FitControl.bFitVbar = SolventFieldChecked(r, 839);
    const bool staticGradient = SolventFieldChecked(r, 840);
    l.bCompressibleSolvent = staticGradient;
    l.bDynamicGradient = !staticGradient;
    g.bCosoluteActive = !staticGradient;
    Take(r, opened, 841, l.dCompressibility, 1e-4);
    Take(r, opened, 842, l.fSolventDensity);
    Take(r, opened, 843, l.fSolventViscosity, 0.1);
    l.fRelativeViscosity = static_cast<float>(l.fSolventViscosity / kWaterViscosity20);
    // The dynamic-gradient radio decides when both read the same.
    const bool dynamicGradient = SolventFieldChecked(r, 844);
    l.bDynamicGradient = dynamicGradient;
    g.bCosoluteActive = dynamicGradient;
    l.bCompressibleSolvent = !dynamicGradient;
    Take(r, opened, 845, fSolvatedVbar);
    l.fBuoyancyVbar =
        g.bCosoluteActive && l.bDynamicGradient ? fSolvatedVbar : SolutionParams.fVbar;
    Take(r, opened, 846, g.dCosoluteLoading);
    g.bNonidealCosolute = !SolventFieldChecked(r, 863);
    Take(r, opened, 864, g.dCosoluteSed);
    Take(r, opened, 865, g.dCosoluteDiff, 1e-7);
    g.bCsClCosolute = SolventFieldChecked(r, 850);
    if (SolventFieldChecked(r, 858) &&
        !PickCoefficientFile("Select NONIDEAL D(c) Data File",
                             "Could Not Open New NONIDEAL D(c) Data File",
                             &g.szDiffCoefficientFile) &&
        !g.bCsClCosolute) {
        g.bNonidealCosolute = 0;
    }
    if (SolventFieldChecked(r, 859) &&
        !PickCoefficientFile("Select NONIDEAL s(c) Data File",
                             "Could Not Open New NONIDEAL s(c) Data File",
                             &g.szSedCoefficientFile) &&
        !g.bCsClCosolute) {
        g.bNonidealCosolute = 0;
    }
    if (DensgradField(r, 851).text != DensgradField(opened, 851).text) {
        nCosoluteGridEntry = static_cast<int>(std::floor(SolventFieldNumber(r, 851)));
    }
    g.nCosoluteGridPoints = nCosoluteGridEntry;
    g.bPlotCosoluteData = SolventFieldChecked(r, 852);
    g.bSaveCosoluteData = SolventFieldChecked(r, 853);
    if (SolventFieldChecked(r, 860) &&
        PickCoefficientFile("Select DENSITY(c) Data File",
                            "Could Not Open New DENSITY(c) Data File", &szDensityFile)) {
        ReadDensityCoefficients();
    }
    if (SolventFieldChecked(r, 861) &&
        PickCoefficientFile("Select VISCOSITY(c) Data File",
                            "Could Not Open New VISCOSITY(c) Data File", &szViscosityFile)) {
        ReadViscosityCoefficients();
    }
    bAddWaterCompressibilityEntry = SolventFieldChecked(r, 856);
}

void NoteOnce(std::uint8_t& shown, const char* text, const char* caption) {
    if (!shown) {
        platform::messageBox(text, caption);
        shown = 1;
    }
}

// The vbar confirmed in the dialog into the slot where the selected
// continuous model holds vbar, and into no slot that holds another quantity
// (f/f0 of the model with fixed f/f0 and floating vbar, D of c(v)).
void PutVbarIntoModelSlot(float vbar) {
    if (const int slot = SelectedModelVbarSlot()) {
        ModelParams.pValue[slot] = vbar;
    }
}

void SwitchOn(TXLAWindow* window) {
    const LocalSolventParamsRecord& l = LocalSolventParams;
    bInhomogeneousSolvent = 1;
    if (bModelContinuousInS) {
        LocalSolventParams.fSavedVbar = SolutionParams.fVbar;
        LocalSolventParams.fSavedGridMinimum = ModelParams.pValue[1];
    }
    PutVbarIntoModelSlot(SolutionParams.fVbar);
    if (bTruncateGrid) {
        NoteOnce(bTruncateGridNoteShown,
                 "make sure Lamm equation option 'dyanmically trucate grid' \nis not used when "
                 "macromolecular flotation near meniscus can occur",
                 "");
    }
    platform::mainWindow().checkItem(kInhomogeneousSolventCommand, true);
    if (l.bDynamicGradient) {
        NoteOnce(bDynamicGradientNoteShown,
                 "this is only implemented for regular Lamm equation models\nlike discrete "
                 "noninteracting species (boundary and analytical zone centrifugation)\nc(s) and "
                 "c(M) distributions",
                 "Attention");
    }
    if (l.bCompressibleSolvent) {
        NoteOnce(bCompressibleSolventNoteShown,
                 "this is only implemented for regular Lamm equation models and ls-g*(s)\nlike "
                 "discrete noninteracting species (boundary and analytical zone "
                 "centrifugation)\nc(s) and c(M) distributions",
                 "Attention");
    }
    platform::messageBox("changing s and D (and M) to standard conditions!", "");
    ConvertSpeciesToStandardConditions(window);
}

void SwitchOff(TXLAWindow* window) {
    bInhomogeneousSolvent = 0;
    platform::mainWindow().checkItem(kInhomogeneousSolventCommand, false);
    if (LocalSolventParams.bAtStandardConditions) {
        platform::messageBox("changing s and D (and M) back to experimental conditions!", "");
        ConvertSpeciesToExperimentalConditions(window);
    }
    FreeSolventCoefficients();
    FitControl.bFitVbar = 0;
    if (bModelContinuousInS) {
        ModelParams.pValue[1] = LocalSolventParams.fSavedGridMinimum;
        fContiMin = LocalSolventParams.fSavedGridMinimum;
        PutVbarIntoModelSlot(LocalSolventParams.fSavedVbar);
        KeepModelSlots();
    }
}

void RunDensgradDialog(TXLAWindow* window) {
    const bool wasOn = bInhomogeneousSolvent != 0;
    Transfer record = FilledTransfer();
    const Transfer opened = record;
    if (RunCheckedDialog(InhomogeneousSolventDialog(), record) != platform::IdOk) {
        return;
    }
    ReadBack(record, opened);
    if (LocalSolventParams.bDynamicGradient) {
        SetSolventAtCosoluteLoading();
    }
    if (SolventFieldChecked(record, 857)) {
        if (!wasOn && SolventIsNeutrallyBuoyant()) {
            // Converting would divide by 0 and leave every s infinite.
            platform::messageBox(
                "vbar x solvent density is 1: the macromolecule does not sediment in this "
                "solvent\nand its s cannot be converted to standard conditions - model not "
                "switched on",
                "Input Error");
            return;
        }
        if (!wasOn) {
            SwitchOn(window);
        }
    } else if (wasOn) {
        SwitchOff(window);
    }
}

}  // namespace

void TXLAWindow::CmInhomogeneousSolvent() {
    RunDensgradDialog(this);
}
