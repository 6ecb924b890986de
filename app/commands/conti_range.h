// The grid range of the continuous models when the user switches from one
// to another: a range taken over keeps its meaning. Sedimentation
// coefficients and molar masses become each other by the relation of c(M),
// a particle of frictional ratio fContiFf0 in the solution's vbar, density
// and viscosity; where a range cannot be converted the new model takes its
// default range.
#pragma once

#include <cstdint>

enum class RangeUnit : std::uint8_t {
    None,  // no continuous model: the range's values tell its unit
    S,     // sedimentation coefficients: c(s), its variants, the ls-g*(s) models
    Mass,  // molar masses: c(M) and its variants
    // Buoyant masses (c(M) with invariant D), radii, diffusion coefficients
    // or velocities: never converted.
    Other,
};

// The range the selected model holds, taken before a model command changes
// the selection.
struct HeldRange {
    RangeUnit unit = RangeUnit::None;
    float min = 0;
    float max = 0;
    // Plain c(s) with a one-dimensional distribution on screen: the base
    // step re-plots it over the grid's molar masses and the limits follow.
    bool replotOverMasses = false;
};
HeldRange HoldRange();

// The held range put back for a model whose range is in `unit` (S or
// Mass): as it was when the unit is the same, its ends converted when it is
// the other one. Molar masses become s only with scans loaded (their
// temperature), s become molar masses only with a vbar above 0; otherwise,
// and for a range of another or no unit, the default range is taken.
void TakeHeldRange(const HeldRange& held, RangeUnit unit, float defaultMin, float defaultMax);

// After the base step of c(M) or of a c(M) variant: an s range left by c(s)
// or a c(s) variant (unless the re-made plot gave the limits) becomes the
// molar masses of its ends when the model's masses are molar masses, else
// c(M)'s default range; in the grid settings and their slots, with c(M)'s
// other settings in theirs.
void TakeMassRange(const HeldRange& held, bool molarMasses);

// The range of a c(s) model that does not keep the range it finds: molar
// masses (held by c(M), or with no unit known a minimum above 1000)
// converted to s with scans loaded; else the default.
void TakeSRange(float defaultMin, float defaultMax, RangeUnit held);
// Whether the range holds molar masses that TakeSRange converts.
bool RangeHoldsMassesToConvert(RangeUnit held);
