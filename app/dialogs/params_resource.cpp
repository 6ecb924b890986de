/*
 * Turns the model flags into the resource number and title of one Parameters dialog.
 * ParamsResourceForModel tests the flags from the top and hands over to Discrete or Continuous
 * when one of those families is on; their answer is final, since both end in a default choice. The
 * flags are globals that are only read here, so a call has no side effects and depends on their
 * state at that moment. Where several flags are set at once the first test that holds decides,
 * which makes the order of rows and branches part of the result.
 */
#include "app/dialogs/params_resource.h"

#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

constexpr const char* kDiscrete = "noninteracting species model";
constexpr const char* kZone = "analytical zone centrifugation for non-interacting species";
constexpr const char* kOneDiscrete =
    "Sedimentation Coefficient Distribution c(s) with 1 discrete component";

// With asM just the zone and buffer mismatch flags are looked at, zone first: with both on the
// result is 316, not 574. Without asM the mismatch counts only after the special models have been
// ruled out, so zone with mismatch gives 317 and mismatch alone 573.
ParamsResourceChoice Discrete(bool asM) {
    const bool buffer = BufferSedParams.bBufferMismatchOn;
    if (asM) {
        return {bModelZone ? 316 : buffer ? 574 : 306, bModelZone ? kZone : kDiscrete};
    }
    if (bModelElectrophoresis) {
        return {322, "constant force in linear geometry (electrophoresis model) with v (um/sec)"};
    }
    if (bModelZone) {
        return {317, kZone};
    }
    if (bModelDlsStokesRadii) {
        return {339, "Discrete Stokes Radii"};
    }
    if (bModelDlsCumulants) {
        return {891, "Cumulant Analysis"};
    }
    return {buffer ? 573 : 400, kDiscrete};
}

ParamsResourceChoice Continuous() {
    // Built anew on each call because the rows copy the flags' current values; as a static table
    // they would keep the flags of the first call for good. With bModelCsFf0Discrete and
    // bModelCsFf0 both set, 599 wins over 596.
    const struct {
        std::uint8_t flag;
        ParamsResourceChoice choice;
    } rows[] = {
        {bModelContiV,
         {328, "Continuous c(v) for linear geometry (Electrophoretic Mobility Distribution)"}},
        {bModelCsFf0Discrete, {599, "Continuous c(s) with 1 discrete species"}},
        {bModelCsFf0, {596, "Continuous c(s,ff0)"}},
        {bModelBimodal, {340, "Continuous c(s) with Bimodal Frictional Ratio"}},
        {bModelBimodalPlusDiscrete,
         {871, "Continuous c(s) with Bimodal Frictional Ratio and 1 Extra Discrete Species"}},
        {bModelHybrid, {951, "Hybrid c(s)/ls-g*(s) with/without 1 extra discrete species"}},
        {bModelFixFf0FloatVbar, {604, "Continuous c(s) with fix f/f0 and floating vbar"}},
        {bModelFMScaling, {888, "c(M) for ideal sedimentation with general scaling law s=Ks*M^bs"}},
        {bModelScalingLaw,
         {873, "c(s) for ideal sedimentation with general scaling law s=Ks*M^bs"}},
        {bModelWormlike, {605, "Continuous c(s) for worm-like chains"}},
        {bModelConformational, {329, "Continuous c(s) with Conformational Change"}},
        {bModelContiSPlusDiscrete, {337, kOneDiscrete}},
        {bDiscreteComponentByMass, {338, kOneDiscrete}},
        {bModelContiSMsTable, {588, kOneDiscrete}},
        {bModelContiSDiscreteFromEst, {586, kOneDiscrete}},
        {bModelContiSInvariantD, {336, "Continuous s Distribution c(s) with Prior D"}},
        {bModelLinearRods, {332, "Continuous c(s) for linear rods"}},
        {bLsgAreaExtrapolation, {324, "direct boundary van Holde-Weischet"}},
        {bModelLsgStarPlusDiscrete, {538, "least-squares g*(s) with 1 discrete component"}},
    };
    for (const auto& row : rows) {
        if (row.flag) {
            // The returned copy stays valid after the rows are gone, as its title points to a
            // string literal.
            return row.choice;
        }
    }
    // The two variant flags count only inside this branch: bModelZoneLsgStar without bModelLsGStar
    // falls through to the tests below.
    if (bModelLsGStar) {
        if (bModelElectroLsgV) {
            return {323, "least-squares g*(s) for linear force (electrophoresis)"};
        }
        if (bModelZoneLsgStar) {
            return {327, "least-squares g*(s) for analytical zone centrifugation "};
        }
        return {319, "least-squares g*(s)"};
    }
    if (bModelContinuousInS) {
        if (bModelZoneContiS) {
            return {326,
                    "Analytical Zone Centrifugation Sedimentation Coefficient Distribution c(s)"};
        }
        return {320, "Continuous Sedimentation Coefficient Distribution c(s)"};
    }
    if (bModelCMInvariantD) {
        return {321, "Continuous Buoyant Mass Distribution c(Mb) with Prior D"};
    }
    if (bModelDlsD) {
        return {334, "Continuous Diffusion Coefficient Distribution (for DLS)"};
    }
    if (bModelDlsRh) {
        return {333, "Continuous Hydrodynamic Radius Distribution (for DLS)"};
    }
    if (bModelDlsRhTime) {
        return {335, "Time Course Rh-Distribution(t) (for DLS)"};
    }
    // Reached when no variant flag is set, so this family yields a dialog in every case.
    return {311, "Continuous Molar Mass Distribution"};
}

}  // namespace

ParamsResourceChoice ParamsResourceForModel() {
    const bool asM = FitControl.bParamsAsM;
    // Tested ahead of bModelDiscreteSpecies, so the zone and buffer mismatch flags cannot change
    // this pair.
    if (bModelSedEq[0]) {
        return {asM ? 306 : 400, kDiscrete};
    }
    if (bModelDiscreteSpecies) {
        return Discrete(asM);
    }
    // The monomer-dimer and monomer-trimer rows have one resource for M and one for s, chosen
    // while the table is built; the other rows ignore asM.
    const struct {
        std::uint8_t flag;
        ParamsResourceChoice choice;
    } rows[] = {
        {bModelMonomerDimer, {asM ? 308 : 307, "rapid monomer-dimer self-association"}},
        {bModelSelfAssoc148,
         {330, "Fit and Simulation Parameters for 1-4-8 rapid self-association"}},
        {bModelSelfAssoc124,
         {331, "Fit and Simulation Parameters for 1-2-4 rapid self-association"}},
        {bModelNonidealSingle, {325, "Non-Ideal Sedimentation"}},
        {bModelNonidealMultiple,
         {892,
          "Non-Ideal Sedimentation of Multiple Species s=s0(1-ks*c), D0=D(1+kd*c) [no "
          "backdiffusion]"}},
        {bModelMonomerTrimer, {asM ? 310 : 309, "rapid monomer-trimer self-association"}},
    };
    for (const auto& row : rows) {
        if (row.flag) {
            return row.choice;
        }
    }
    if (bModelContinuous) {
        return Continuous();
    }
    if (bModelHeteroAB || bModelSedEq[1]) {
        return {318, "A + B <--> AB"};
    }
    // The member defaults apply, so the title is an empty string and not null.
    return {};
}
