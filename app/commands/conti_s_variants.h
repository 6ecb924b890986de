// The variants of the continuous c(s) model share one selection sequence:
// the refusals of the command, the base step, the check marks of the variant
// and its siblings, the parameterization, the variant's flag, the quiet
// re-plot of the distribution, the range and the slots of changing meaning
// by the switch rule (conti_model_switch.h) and the variant's presets. Each variant is one
// row of the table below; the command of a variant runs its row.
#pragma once

#include <cstdint>
#include <span>

#include "state/model_flags.h"

// What a variant refuses besides light-scattering data.
enum class VariantRefusal : std::uint8_t {
    None,
    // The baselines of the discrete component come from a plain c(s) run
    // when systematic noise is fitted.
    NeedsPlainContiSRun,
    // The size-and-shape models: not with buffer mismatch, and the data
    // should be radially pre-averaged.
    SizeAndShape,
};

struct ContiSVariant {
    int item;
    // The flag of the variant; 531 sets the second one instead with the M
    // and s parameterization.
    std::uint8_t* flag;
    std::uint8_t* flagByMass = nullptr;
    // The flag set before the base step (bModelContinuousInS, or the
    // variant's own, or bSuppressDistributionPlot).
    std::uint8_t* flagBeforeBase = &bModelContinuousInS;
    VariantRefusal refusal = VariantRefusal::None;
    int siblings[2] = {0, 0};  // other items unchecked (0: none)
    bool massAndS = false;     // the variant works with the M and s parameterization
    void (*presets)();
};

// The table, one row per variant command.
std::span<const ContiSVariant> ContiSVariants();
// The row of the item; null for another item.
const ContiSVariant* FindContiSVariant(int item);

// While set, the continuous base step switches the regularization without
// its note (the hybrid command's set-up).
extern std::uint8_t bQuietRegularizationSwitch;
