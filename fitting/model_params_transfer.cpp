// The parameter vector and the model globals: the generic slot map shared by
// every model, the oligomer derivations of the self-associating models and
// the decisions about the linear part of a fit.
#include "fitting/model_params_transfer.h"

#include <cstdint>

#include "data/data_set.h"
#include "fitting/continuous_slot_transfer.h"
#include "lamm/reacting_solver.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"

namespace {

constexpr int kTransferSpecies = DiscreteSpeciesRecord::kSpecies;
constexpr int kExtraValueSlot = 16;  // 16-19
constexpr int kStartTimeSlot = 24;
constexpr int kExtraParamsSlot = 25;  // 25-34
constexpr int kExtraParamCount = 10;

std::int32_t FlagOf(std::int32_t value) {
    return value != 0 ? 1 : 0;
}

// Slots 25, 26, 27, 30, 31 and 34: a position, overlay fractions and loading
// weights, which cannot be negative.
bool IsNonNegativeExtra(int pair) {
    return pair == 1 || pair == 2 || pair == 3 || pair == 6 || pair == 7 || pair == 10;
}

void CopyPairToSlot(const FitParam& pair, int slot) {
    ModelParams.pValue[slot] = pair.fValue;
    ModelParams.pFloated[slot] = pair.bFloated;
}

void CopySlotToPair(int slot, FitParam& pair) {
    pair.fValue = ModelParams.pValue[slot];
    pair.bFloated = ModelParams.pFloated[slot];
}

void CopyExtraToSlot(const ExtraPair& pair, int slot) {
    ModelParams.pValue[slot] = pair.fValue;
    ModelParams.pFloated[slot] = pair.bFloated;
}

void CopySlotToExtra(int slot, ExtraPair& pair) {
    pair.fValue = ModelParams.pValue[slot];
    pair.bFloated = ModelParams.pFloated[slot];
}

ExtraPair* const kExtraSlots[] = {&ExtraSlot20, &ExtraSlot21, &ExtraSlot22};

// Slots 1-12 into the species arrays, values and flags.
void SlotsToSpecies() {
    for (int i = 1; i <= kTransferSpecies; ++i) {
        DiscreteSpecies.pMOrD[i] = ModelParams.pValue[i];
        DiscreteSpecies.pMOrDFloated[i] = ModelParams.pFloated[i];
        DiscreteSpecies.pS[i] = ModelParams.pValue[4 + i];
        DiscreteSpecies.pSFloated[i] = ModelParams.pFloated[4 + i];
        DiscreteSpecies.pSpeciesConc[i] = ModelParams.pValue[8 + i];
        DiscreteSpecies.pConcFloated[i] = ModelParams.pFloated[8 + i];
    }
}

// Slots 16-19 into the extra values, then the first pairs of slots 20-22.
void SlotsToExtraValues(int pairs) {
    for (int k = 1; k <= 4; ++k) {
        pExtraValue[k] = ModelParams.pValue[kExtraValueSlot + k - 1];
        pExtraFloated[k] = ModelParams.pFloated[kExtraValueSlot + k - 1];
    }
    for (int k = 0; k < pairs; ++k) {
        CopySlotToExtra(20 + k, *kExtraSlots[k]);
    }
}

// While the electrophoresis model is selected the bottom follows the
// meniscus, once there is one: a bottom at the column's length from a
// meniscus of 0 (nothing loaded yet) is one no scans can have.
void ApplyElectrophoresisBottom() {
    if (bModelElectrophoresis && Meniscus.fValue > 0) {
        Bottom.fValue = Meniscus.fValue + fElectrophoresisLength;
        ModelParams.pValue[kBottomSlot] = Bottom.fValue;
    }
}

// The oligomer's M or D from the monomer's: n x M1, or D1 s_n / (n s1).
// Without an s1 the D cannot be derived and slot 2 keeps its value.
void DeriveOligomerSlot(int n) {
    const float monomer = ModelParams.pValue[1];
    if (FitControl.bParamsAsM) {
        ModelParams.pValue[2] = static_cast<float>(n) * monomer;
    } else if (ModelParams.pValue[5] != 0) {
        ModelParams.pValue[2] =
            monomer * ModelParams.pValue[6] / ModelParams.pValue[5] / static_cast<float>(n);
    }
}

int OligomerOrder() {
    return bModelMonomerDimer ? 2 : 3;
}

float ParamSlot(int slot) {
    return ModelParams.pValue[slot];
}
std::int32_t FloatedSlot(int slot) {
    return ModelParams.pFloated[slot];
}

// The monomer-dimer or monomer-trimer record from the slots: monomer M or
// D, log10 K, the two s, the loading; the oligomer's M or D derived from
// the monomer's.
void SlotsToAssociation() {
    AssociationParamsRecord& p = AssocParams;
    p.fDiff1 = ParamSlot(1);
    p.bDiff1Floated = FloatedSlot(1);
    p.fLogAssocK = ParamSlot(3);
    p.bLogAssocKFloated = FloatedSlot(3);
    p.fSed1 = ParamSlot(5);
    p.bSed1Floated = FloatedSlot(5);
    p.fSed2 = ParamSlot(6);
    p.bSed2Floated = FloatedSlot(6);
    p.fLoadConc = ParamSlot(11);
    p.bLoadConcFloated = FloatedSlot(11);
    const float n = static_cast<float>(OligomerOrder());
    if (FitControl.bParamsAsM) {
        p.fDiff2 = n * p.fDiff1;
    } else if (p.fSed1 != 0) {
        p.fDiff2 = p.fDiff1 * p.fSed2 / p.fSed1 / n;
    } else {
        p.fDiff2 = ParamSlot(2);
    }
}

// The series record from the slots: monomer M, the two log10 constants,
// the three s, the loading; the oligomers' M as multiples of the monomer's.
void SlotsToOligomerSeries() {
    AssociationParamsRecord& p = AssocParams;
    const float m1 = ParamSlot(1);
    const float m2 = bModelSelfAssoc148 ? 4.0f : 2.0f;
    p.fOligoMassOrDiff[0] = m1;
    p.bOligoMassFloated = FloatedSlot(1);
    p.fOligoMassOrDiff[1] = m2 * m1;
    p.fOligoMassOrDiff[2] = 2 * m2 * m1;
    p.fOligoLogK[0] = ParamSlot(3);
    p.bOligoLogKFloated[0] = FloatedSlot(3);
    p.fOligoLogK[1] = ParamSlot(7);
    p.bOligoLogKFloated[1] = FloatedSlot(7);
    const int sSlots[3] = {5, 6, 8};
    for (int j = 0; j < 3; ++j) {
        p.fOligoSed[j] = ParamSlot(sSlots[j]);
        p.bOligoSedFloated[j] = FloatedSlot(sSlots[j]);
    }
    p.fLoadConc = ParamSlot(11);
    p.bLoadConcFloated = FloatedSlot(11);
}

// The nonideal component's record from the slots: loading, s0, log10 ks,
// M or D, log10 kd.
void SlotsToNonideal() {
    AssociationParamsRecord& p = AssocParams;
    p.fLoadConc = ParamSlot(9);
    p.bLoadConcFloated = FloatedSlot(9);
    p.fSed1 = ParamSlot(5);
    p.bSed1Floated = FloatedSlot(5);
    p.fLogKs = ParamSlot(10);
    p.bLogKsFloated = FloatedSlot(10);
    p.fDiff1 = ParamSlot(1);
    p.bDiff1Floated = FloatedSlot(1);
    p.fLogKd = ParamSlot(11);
    p.bLogKdFloated = FloatedSlot(11);
}

// The reacting system's slots and the fields of its record they carry: A in
// species 1 (loading signal 9, M or D 1, s 5), B in species 2 (10, 2, 6),
// AB's s in slot 7, log10 K in slot 8 and the extinction coefficients of A
// and B in slots 4 and 12, which are never floated.
struct ReactingSlot {
    int slot;
    float ReactingSystemParamsRecord::*value;
    std::int32_t ReactingSystemParamsRecord::*floated;
};
using Reacting = ReactingSystemParamsRecord;
constexpr ReactingSlot kReactingSlots[] = {
    {9, &Reacting::fLoadSignalA, &Reacting::iLoadSignalAFloated},
    {10, &Reacting::fLoadSignalB, &Reacting::iLoadSignalBFloated},
    {1, &Reacting::fMassOrDiffA, &Reacting::iMassOrDiffAFloated},
    {2, &Reacting::fMassOrDiffB, &Reacting::iMassOrDiffBFloated},
    {5, &Reacting::fSedA, &Reacting::iSedAFloated},
    {6, &Reacting::fSedB, &Reacting::iSedBFloated},
    {7, &Reacting::fSedAB, &Reacting::iSedABFloated},
    {8, &Reacting::fLogEqConstant, &Reacting::iLogEqConstantFloated},
    {4, &Reacting::fExtinctionA, nullptr},
    {12, &Reacting::fExtinctionB, nullptr},
};

// The reacting system's record from the slots; then the loading
// equilibrium, whose complex goes to slot 11, and as a mass AB's M = MA + MB
// to slot 3. The derived slots and the extinction coefficients are never
// floated.
void SlotsToReacting() {
    ReactingSystemParamsRecord& p = ReactingSystemParams;
    for (const ReactingSlot& r : kReactingSlots) {
        p.*r.value = ParamSlot(r.slot);
        if (r.floated) {
            p.*r.floated = FloatedSlot(r.slot);
        }
    }
    if (FitControl.bParamsAsM) {
        ModelParams.pValue[3] = p.fMassOrDiffA + p.fMassOrDiffB;
    }
    p.fMassOrDiffAB = ParamSlot(3);
    InitReactingSystem();
    ModelParams.pValue[11] = p.fLoadComplex;
    for (const int slot : {3, 4, 11, 12}) {
        ModelParams.pFloated[slot] = 0;
    }
    DiscreteSpecies.pMOrD[3] = ParamSlot(3);
    DiscreteSpecies.pSpeciesConc[3] = ParamSlot(11);
    DiscreteSpecies.pMOrDFloated[3] = DiscreteSpecies.pConcFloated[3] = 0;
    DiscreteSpecies.pMOrDFloated[4] = DiscreteSpecies.pConcFloated[4] = 0;
}

// The derivations that both directions share after the generic slots, and
// the record of an interacting component, which follows its slots.
void DeriveModelSlots(bool apply) {
    if (bModelMonomerDimer || bModelMonomerTrimer) {
        ModelParams.pFloated[2] = 0;
        if (apply) {
            DeriveOligomerSlot(OligomerOrder());
        }
        SlotsToAssociation();
    } else if (bModelSelfAssoc124 || bModelSelfAssoc148) {
        ModelParams.pFloated[2] = 0;
        ModelParams.pFloated[12] = 0;
        SlotsToOligomerSeries();
    } else if (bModelNonidealSingle || bModelNonidealMultiple) {
        SlotsToNonideal();
    } else if (bModelHeteroAB || bModelSedEq[1]) {
        SlotsToReacting();
    }
    if (bModelContinuous) {
        TransferContinuousSlots();
    }
}

}  // namespace

void AllocModelParams() {
    DiscreteSpecies = DiscreteSpeciesRecord{};
    for (int i = 1; i <= 4; ++i) {
        pExtraValue[i] = 0;
        pExtraFloated[i] = 0;
    }
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = 0.5f;
    DiscreteSpecies.pConcFloated[1] = 1;
    DiscreteSpecies.pMOrD[1] = FitControl.bParamsAsM ? 50000.0f : 5.0f;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    DiscreteSpecies.pS[1] = 4.0f;
    DiscreteSpecies.pSFloated[1] = 1;
    fStartTime = 0;
    Baseline = FitParam{};
    ExtraSlot22 = ExtraPair{};
    LamellaWidth.bFloated = 0;
    CollectModelParams();
}

void ReactingRecordToSlots() {
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    for (const ReactingSlot& r : kReactingSlots) {
        ModelParams.pValue[r.slot] = p.*r.value;
        if (r.floated) {
            ModelParams.pFloated[r.slot] = p.*r.floated;
        }
    }
    ModelParams.pValue[3] = p.fMassOrDiffA + p.fMassOrDiffB;
}

void CollectModelParams() {
    for (int k = 1; k <= kExtraParamCount; ++k) {
        const int slot = kExtraParamsSlot + k - 1;
        ModelParams.pFloated[slot] = FlagOf(ExtraParams[k].bFloated);
        ModelParams.pValue[slot] = ExtraParams[k].fValue;
    }
    ModelParams.pValue[kStartTimeSlot] = fStartTime;
    ModelParams.pFloated[kStartTimeSlot] = bFitStartTime ? 1 : 0;
    for (int i = 1; i <= kTransferSpecies; ++i) {
        ModelParams.pValue[i] = DiscreteSpecies.pMOrD[i];
        ModelParams.pFloated[i] = DiscreteSpecies.pMOrDFloated[i];
        ModelParams.pValue[4 + i] = DiscreteSpecies.pS[i];
        ModelParams.pFloated[4 + i] = DiscreteSpecies.pSFloated[i];
        ModelParams.pValue[8 + i] = DiscreteSpecies.pSpeciesConc[i];
        ModelParams.pFloated[8 + i] = DiscreteSpecies.pConcFloated[i];
    }
    CollectGeometrySlots();
    CopyPairToSlot(Baseline, kBaselineSlot);
    for (int k = 1; k <= 4; ++k) {
        ModelParams.pValue[kExtraValueSlot + k - 1] = pExtraValue[k];
        ModelParams.pFloated[kExtraValueSlot + k - 1] = pExtraFloated[k];
    }
    for (int k = 0; k < 3; ++k) {
        CopyExtraToSlot(*kExtraSlots[k], 20 + k);
    }
    if (bModelZone) {
        CopyExtraToSlot(LamellaWidth, kLamellaSlot);
    }
    DeriveModelSlots(false);
}

void ApplyModelParams() {
    for (int k = 1; k <= kExtraParamCount; ++k) {
        const float value = ModelParams.pValue[kExtraParamsSlot + k - 1];
        ExtraParams[k].fValue = IsNonNegativeExtra(k) && value < 0 ? 0.0f : value;
    }
    fStartTime = ModelParams.pValue[kStartTimeSlot];
    SlotsToSpecies();
    CopySlotToPair(kMeniscusSlot, Meniscus);
    CopySlotToPair(kBottomSlot, Bottom);
    CopySlotToPair(kBaselineSlot, Baseline);
    SlotsToExtraValues(3);
    if (bModelZone) {
        CopySlotToExtra(kLamellaSlot, LamellaWidth);
    }
    ApplyElectrophoresisBottom();
    DeriveModelSlots(true);
}

void CollectGeometrySlots() {
    CopyPairToSlot(Meniscus, kMeniscusSlot);
    CopyPairToSlot(Bottom, kBottomSlot);
    ApplyElectrophoresisBottom();
}

void KeepModelSlots() {
    SlotsToSpecies();
    // ParamSlot 22 is left out: the noise switches clear its flag in the global
    // alone.
    SlotsToExtraValues(2);
}

void FixAllParams() {
    CollectModelParams();
    for (int k = 1; k <= ModelParams.nParams; ++k) {
        ModelParams.pFloated[k] = 0;
    }
    ApplyModelParams();
}

namespace {

// The M of the dependent species of the self-associating models, in the
// species arrays.
void RewriteDependentMasses() {
    DiscreteSpeciesRecord& sp = DiscreteSpecies;
    const float m1 = sp.pMOrD[1];
    if (bModelMonomerDimer || bModelMonomerTrimer) {
        const float n = bModelMonomerDimer ? 2.0f : 3.0f;
        if (FitControl.bParamsAsM) {
            sp.pMOrD[2] = n * m1;
        } else if (sp.pS[1] != 0) {
            sp.pMOrD[2] = m1 * sp.pS[2] / sp.pS[1] / n;
        }
    } else if (bModelSelfAssoc148) {
        sp.pMOrD[2] = 4 * m1;
        sp.pSpeciesConc[4] = 8 * m1;
    } else if (bModelSelfAssoc124) {
        sp.pMOrD[2] = 2 * m1;
        sp.pSpeciesConc[4] = 4 * m1;
    }
}

// Whether the discrete species' loadings leave the non-linear vector.
void DecideLinearAmplitudes() {
    DiscreteSpeciesRecord& sp = DiscreteSpecies;
    if (!bModelDlsCumulants) {
        for (int i = 1; i <= 3; ++i) {
            if (!sp.pPresent[i]) {
                sp.pConcFloated[i] = 0;
                sp.pMOrDFloated[i] = 0;
                sp.pSFloated[i] = 0;
            }
        }
    }
    if (bExpInitialDist) {
        bLinearAmplitudes = 0;
    }
    int present = 0;
    for (int i = 1; i <= kTransferSpecies; ++i) {
        if (sp.pConcFloated[i]) {
            bLinearAmplitudes = 1;
        }
    }
    for (int i = 1; i <= kTransferSpecies; ++i) {
        if (sp.pPresent[i]) {
            ++present;
            if (!sp.pConcFloated[i]) {
                bLinearAmplitudes = 0;
            }
        }
    }
    // Light-scattering amplitudes of several species are not separable in
    // the intensity autocorrelation the loaders keep.
    if (bDlsData && present > 1) {
        bLinearAmplitudes = 0;
    }
    if (bNonidealComponent1) {
        bLinearAmplitudes = 0;
    }
    if (bLinearAmplitudes) {
        for (int i = 1; i <= kTransferSpecies; ++i) {
            if (sp.pPresent[i]) {
                sp.pConcFloated[i] = 0;
            }
        }
    }
}

// Whether the loadings are solved linearly under the selected model: for
// discrete species as their boxes say, never for the nonideal,
// self-associating, reacting and continuous models.
void DecideAmplitudesOfModel() {
    if (bModelDiscreteSpecies) {
        DecideLinearAmplitudes();
    }
    if (bModelNonidealSingle || bModelNonidealMultiple || ModelIsSelfAssociating() ||
        bModelHeteroAB || bModelContinuous) {
        bLinearAmplitudes = 0;
    }
}

}  // namespace

void CheckFloatingParams() {
    DiscreteSpeciesRecord& sp = DiscreteSpecies;
    // Light-scattering records hold their measured lag-time window where
    // scans hold the meniscus and bottom: no fit moves it, and their
    // variation limits are those of a cell.
    if (bDlsData) {
        Meniscus.bFloated = 0;
        Bottom.bFloated = 0;
    }
    if (bModelSedEq[0] && sp.pS[1] == 0) {
        sp.pS[1] = 1;
    }
    if (bModelSedEq[1]) {
        for (int i = 1; i <= 3; ++i) {
            if (sp.pS[i] == 0) {
                sp.pS[i] = 1;
            }
        }
    }
    if (Baseline.bFloated && !bExpInitialDist) {
        Baseline.bFloated = 0;
        bLinearBaseline = 1;
    } else {
        bLinearBaseline = 0;
    }
    if (FitControl.bFitTINoise) {
        Baseline.bFloated = 0;
        ExtraSlot22.bFloated = 0;
        bLinearBaseline = 1;
    }
    if (bFitRINoise) {
        bLinearBaseline = 1;
    }
    if (bExpInitialDist) {
        sp.pSpeciesConc[1] = 1.0f;
        sp.pConcFloated[1] = 0;
        bLocalConc = 1;
        FitControl.bFitTINoise = 0;
    }
    DecideAmplitudesOfModel();
    if (ModelIsSelfAssociating()) {
        if (bExpInitialDist) {
            sp.pSpeciesConc[3] = 1.0f;
            sp.pConcFloated[3] = 0;
        }
        RewriteDependentMasses();
    }
}

void DecideLoadingsAsShown() {
    if (!bModelDiscreteSpecies) {
        return;
    }
    // The boxes as the dialog shows them: every present species' loading
    // floated while the loadings are solved linearly.
    if (bLinearAmplitudes) {
        for (int i = 1; i <= kTransferSpecies; ++i) {
            if (DiscreteSpecies.pPresent[i]) {
                DiscreteSpecies.pConcFloated[i] = 1;
            }
        }
    }
    DecideAmplitudesOfModel();
}
