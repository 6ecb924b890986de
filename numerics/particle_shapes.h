// Axial ratios of hydrated prolate and oblate ellipsoids of revolution with a
// given frictional ratio. A hydration factor (vbar + hydration density)/vbar
// that is not positive is reported; a frictional ratio not above that of the
// hydrated sphere gives 0 without message.
#pragma once

// The frictional ratio from M and s (FrictionalRatioFromMandS).
float CalculateProlateRatio(float mass, float s, float vbar, float hydration, float density,
                            float relViscosity);
float CalculateOblateRatio(float mass, float s, float vbar, float hydration, float density,
                           float relViscosity);

// The frictional ratio given.
float CalculateProlateRatioFromFf0(float ff0, float vbar, float hydration, float density);
float CalculateOblateRatioFromFf0(float ff0, float vbar, float hydration, float density);
