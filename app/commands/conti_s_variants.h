// The variants of the continuous c(s) model share one selection sequence:
// the refusals of the command, the base step, the check marks of the variant
// and its siblings, the parameterization, the variant's flag, the quiet
// re-plot of the distribution, the range (a molar-mass range converted to s,
// or the variant's default) and the variant's presets. Each variant is one
// row of the table below; the command of a variant runs its row.
#pragma once

#include <cstdint>
#include <span>

#include "app/commands/conti_range.h"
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

// The range of the grid a variant takes when the range holds no molar
// masses to convert.
enum class VariantRange : std::uint8_t {
    Default,  // the row's default range
    // The range stays, in the variant's unit: a range of the other unit
    // converted.
    Kept,
    // 1 to 10 S when data are loaded and the range holds molar masses, else
    // the row's default; never converted.
    InvariantD,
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
    // The unit of the variant's range: S, or molar masses (f(M)).
    RangeUnit unit = RangeUnit::S;
    VariantRange range = VariantRange::Default;
    float defaultMin = 2, defaultMax = 20;  // S
    void (*presets)();
};

// The table, one row per variant command.
std::span<const ContiSVariant> ContiSVariants();
// The row of the item; null for another item.
const ContiSVariant* FindContiSVariant(int item);

// While set, the continuous base step switches the regularization without
// its note (the hybrid command's set-up).
extern std::uint8_t bQuietRegularizationSwitch;
