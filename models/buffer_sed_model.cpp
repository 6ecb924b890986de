/*
 * Keeps three views of a sedimenting buffer in step: the stored settings, the dialog's entries and
 * the discrete-species slot that carries the buffer's signed amplitude. Entries go out and come
 * back through two shared tables of member pointers, with the signal's sign and the choice of D or
 * Mb handled apart. The compatibility check also changes state, switching the buffer off or making
 * its signal float.
 */
#include "models/buffer_sed_model.h"

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/model_params_transfer.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/buffer_sed_params.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

std::uint8_t bInterferenceNoteShown = 0;

namespace {

constexpr int kSlot = DiscreteSpeciesRecord::kSpecies;
constexpr double kRTAt20C = 2.436002e10;  // erg/mol

using Settings = BufferSedParamsRecord;
using Entries = BufferSedEntries;

// A switch of the settings and its dialog entry. Taken over, a float flag
// of an option that is off is cleared: onlyWith names the option.
struct SwitchEntry {
    std::uint8_t Settings::*setting;
    bool Entries::*entry;
    bool Entries::*onlyWith = nullptr;
};
constexpr SwitchEntry kSwitchEntries[] = {
    {&Settings::bBufferMismatchOn, &Entries::on},
    {&Settings::bMeniscusMismatch, &Entries::meniscusMismatch},
    {&Settings::bOwnReferenceBuffer, &Entries::ownReference},
    {&Settings::bFloatDorMbSample, &Entries::floatSampleDOrMb},
    {&Settings::bFloatSedSample, &Entries::floatSampleS},
    {&Settings::bFloatBufferSignal, &Entries::floatSignal},
    {&Settings::bFloatMeniscusDifference, &Entries::floatMeniscusDifference,
     &Entries::meniscusMismatch},
    {&Settings::bFloatRelativeConc, &Entries::floatRelativeConc, &Entries::meniscusMismatch},
    {&Settings::bFloatDorMbReference, &Entries::floatReferenceDOrMb, &Entries::ownReference},
    {&Settings::bFloatSedReference, &Entries::floatReferenceS, &Entries::ownReference},
};

// A value the dialog shows as the settings hold it.
struct ValueEntry {
    double Settings::*setting;
    double Entries::*entry;
};
constexpr ValueEntry kValueEntries[] = {
    {&Settings::dBufferSedSample, &Entries::sampleS},
    {&Settings::dMeniscusDifference, &Entries::meniscusDifference},
    {&Settings::dRelativeConc, &Entries::relativeConc},
    {&Settings::dBufferSedReference, &Entries::referenceS},
};

bool BothNoisesFitted() {
    return FitControl.bFitTINoise && bFitRINoise;
}

void Attention(const char* text) {
    platform::messageBox(text, "Attention");
}

// The models and data the buffer signal cannot be added to.
bool IncompatibleModelActive() {
    return bModelLsgStarPlusDiscrete || bModelHybrid || bModelContiSPlusDiscrete ||
           bModelContiSDiscreteFromEst || bModelContiSMsTable || bEquilibriumData || bDlsData ||
           bExpInitialDist || bLsgAreaExtrapolation || bModelVanHoldeWeischet || bModelZone ||
           bModelZoneContiS || bModelZoneLsgStar || bModelExternalLoading ||
           bModelElectrophoresis || bModelElectroLsgV || bModelContiV || bInhomogeneousSolvent;
}

}  // namespace

double BufferDFromMb(double s, double Mb, double RT) {
    return std::fabs(s) * 1e-6 * RT / std::fabs(Mb);
}

// The inverse, but Mb keeps the sign of s: s = -0.1 and D = 48.72 give Mb = -50. D must not be 0.
double BufferMbFromD(double s, double D, double RT) {
    return 1e-6 * s * RT / D;
}

// Frees the buffer's slot in the discrete-species model; for other models only the menu mark is
// cleared. bBufferMismatchOn stays as it is, so a caller that wants it off clears it itself.
void SwitchOffBufferSed(TXLAWindow*) {
    platform::mainWindow().checkItem(kBufferSedCommand, false);
    if (!bModelDiscreteSpecies) {
        return;
    }
    DiscreteSpecies.pPresent[kSlot] = 0;
    DiscreteSpecies.pConcFloated[kSlot] = 0;
    DiscreteSpecies.pMOrDFloated[kSlot] = 0;
    DiscreteSpecies.pSFloated[kSlot] = 0;
    // The flat parameter list mirrors the slot: 4 and 8 go with its M or D and its s, 12 with its
    // concentration.
    ModelParams.pFloated[12] = ModelParams.pFloated[4] = ModelParams.pFloated[8] = 0;
}

// Returns false only when the active model or data rule the buffer out. Otherwise it claims the
// slot and adjusts floating flags, so it is more than a query.
bool CheckBufferSedCompatibility(TXLAWindow* window) {
    BufferSedParamsRecord& b = BufferSedParams;
    if (IncompatibleModelActive()) {
        Attention(
            "buffer sedimentation model is incompatible with this model\nswitching buffer "
            "sedimentation off");
        SwitchOffBufferSed(window);
        b.bBufferMismatchOn = 0;
        return false;
    }
    if (!bInterferenceData && !bInterferenceNoteShown) {
        Attention("Note: buffer sedimentation model is intended only for interference data");
        bInterferenceNoteShown = 1;
    }
    if (bModelDiscreteSpecies) {
        DiscreteSpeciesRecord& d = DiscreteSpecies;
        if (d.pMOrD[kSlot] != 0 || d.pS[kSlot] != 0) {
            Attention(
                "Note: Component 4 of non-interacting model cannot be used with buffer "
                "sedimentation model.\nSwitching off Component 4.");
            d.pMOrD[kSlot] = d.pS[kSlot] = 0;
            ModelParams.pValue[4] = ModelParams.pValue[8] = 0;
        }
        // A slot already in use keeps its concentration, so a repeated check does not overwrite a
        // fitted amplitude.
        if (!d.pPresent[kSlot]) {
            // The slot's concentration is the signed amplitude of the buffer.
            d.pSpeciesConc[kSlot] = static_cast<float>(b.dSignalSign * b.dBufferSignal);
            ModelParams.pValue[12] = d.pSpeciesConc[kSlot];
        }
        d.pPresent[kSlot] = 1;
        d.pConcFloated[kSlot] = b.bFloatBufferSignal;
        // The buffer's own s and D live in BufferSedParams, so the slot's are not fitted.
        d.pMOrDFloated[kSlot] = d.pSFloated[kSlot] = 0;
        ModelParams.pFloated[4] = ModelParams.pFloated[8] = 0;
    }
    // A fixed signal in the continuous model needs both TI and RI noise; ApplyBufferSedEntries
    // keeps the same rule with a message.
    if (bModelContinuous && !BothNoisesFitted() && !b.bFloatBufferSignal) {
        b.bFloatBufferSignal = 1;
    }
    return true;
}

void UpdateBufferSedSpecies() {
    if (bModelDiscreteSpecies) {
        DiscreteSpeciesRecord& d = DiscreteSpecies;
        // Linear amplitudes float the concentration of each present species below the slot, while
        // the buffer's follows its own switch. Concentrations sit at i + 2 * kSlot, so species 1
        // to 3 map to 9 to 11.
        if (bLinearAmplitudes) {
            for (int i = 1; i < kSlot; ++i) {
                if (d.pPresent[i]) {
                    ModelParams.pFloated[i + 2 * kSlot] = 1;
                    d.pConcFloated[i] = 1;
                }
            }
        }
        const std::uint8_t floated = BufferSedParams.bFloatBufferSignal;
        ModelParams.pFloated[12] = floated;
        d.pConcFloated[kSlot] = floated;
    }
    // Runs for every model, after the flags are set, so that the parameters are checked and
    // collected with the new ones.
    CheckFloatingParams();
    CollectModelParams();
    AllocComponentGridArrays();
}

BufferSedEntries BufferSedEntriesFromSettings() {
    const BufferSedParamsRecord& b = BufferSedParams;
    const bool byMass = FitControl.bParamsAsM != 0;
    BufferSedEntries e;
    for (const SwitchEntry& f : kSwitchEntries) {
        e.*f.entry = b.*f.setting;
    }
    for (const ValueEntry& f : kValueEntries) {
        e.*f.entry = b.*f.setting;
    }
    e.sampleDOrMb = byMass ? b.dBufferMbSample : b.dBufferDiffSample;
    // The dialog shows one signed signal: an excess of 0.5 in the reference appears as -0.5.
    e.signal = b.bExcessInSample ? b.dBufferSignal : -b.dBufferSignal;
    e.referenceDOrMb = byMass ? b.dBufferMbReference : b.dBufferDiffReference;
    return e;
}

// Takes over switches and plain values first, then the signal, then converts between D and Mb. The
// conversion reads the new s values and fRT, so both must be set before it.
void ApplyBufferSedEntries(const BufferSedEntries& e) {
    BufferSedParamsRecord& b = BufferSedParams;
    const bool byMass = FitControl.bParamsAsM != 0;
    for (const SwitchEntry& f : kSwitchEntries) {
        // Ticking floatReferenceS while ownReference is off stores 0, so an option that is off
        // leaves no parameter floating.
        b.*f.setting = e.*f.entry && (f.onlyWith == nullptr || e.*f.onlyWith);
    }
    for (const ValueEntry& f : kValueEntries) {
        b.*f.setting = e.*f.entry;
    }
    if (byMass) {
        b.dBufferMbSample = e.sampleDOrMb;
        b.dBufferMbReference = e.referenceDOrMb;
    } else {
        b.dBufferDiffSample = std::fabs(e.sampleDOrMb);
        b.dBufferDiffReference = std::fabs(e.referenceDOrMb);
    }
    // Splits the sign off again: -0.5 becomes magnitude 0.5, sign -1 and excess in the reference;
    // 0 counts as excess in the sample.
    const bool inSample = e.signal >= 0;
    b.bExcessInSample = inSample;
    b.bExcessInReference = !inSample;
    b.dSignalSign = inSample ? 1.0 : -1.0;
    b.dBufferSignal = std::fabs(e.signal);
    // Without scans the global fRT itself is overwritten with the 20 C value, which the
    // conversions below then use.
    if (nScans < 1) {
        fRT = static_cast<float>(kRTAt20C);
        platform::messageBox("assuming t = 20 'C", "Corrections for Buffer Sedimentation",
                             {.owner = platform::Owner::None});
    }
    const double RT = fRT;
    if (byMass) {
        // A zero Mb has no finite D: the D kept stays until the simulation
        // raises Mb to its least value.
        if (b.dBufferMbSample != 0) {
            b.dBufferDiffSample = BufferDFromMb(b.dBufferSedSample, b.dBufferMbSample, RT);
        }
        if (b.dBufferMbReference != 0) {
            b.dBufferDiffReference = BufferDFromMb(b.dBufferSedReference, b.dBufferMbReference, RT);
        }
        // The sign of Mb wins: Mb = -50 with s = 0.1 turns s into -0.1. D was formed from |s| and
        // is unaffected.
        if (b.dBufferMbSample * b.dBufferSedSample < 0) {
            b.dBufferSedSample = -b.dBufferSedSample;
        }
    } else {
        // A D of 0 gives Mb = 0 instead of a division by zero.
        b.dBufferMbSample = b.dBufferDiffSample > 0
                                ? BufferMbFromD(b.dBufferSedSample, b.dBufferDiffSample, RT)
                                : 0;
        b.dBufferMbReference =
            b.dBufferDiffReference > 0
                ? BufferMbFromD(b.dBufferSedReference, b.dBufferDiffReference, RT)
                : 0;
    }
    // Comes after the switches are taken over, which would otherwise overwrite the forced flag.
    if (bModelContinuous && !b.bFloatBufferSignal && !BothNoisesFitted()) {
        platform::messageBox(
            "fixed buffer concentration in c(s) only implemented with TI and RI noise - floating c "
            "now",
            "Attention");
        b.bFloatBufferSignal = 1;
    }
}
