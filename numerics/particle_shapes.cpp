/*
 * Finds the axial ratio that accounts for the friction left over once hydration is taken out. The
 * four public functions differ only in the shape and in whether the frictional ratio is given or
 * first computed from mass and s. All of them end in AxialRatio, which divides out the hydration
 * and passes the excess over 1 to the polynomial of the shape.
 */
#include "numerics/particle_shapes.h"

#include <cmath>

#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"

namespace {

enum class Shape { Prolate, Oblate };

// Polynomial fits of the axial ratio against the excess frictional ratio x
// of the unhydrated ellipsoid over the sphere.
double ProlatePolynomial(double x) {
    return 1 + 2.939184 * std::sqrt(x) + 8.027775 * x + 8.55676 * x * x - 0.505951 * x * x * x +
           0.0361508 * x * x * x * x;
}

double OblatePolynomial(double x) {
    return 1 + 3.009376 * std::sqrt(x) + 8.413897 * x + 13.34978 * x * x - 3.18903 * x * x * x +
           0.106307 * x * x * x * x;
}

float AxialRatio(Shape shape, double ff0, double vbar, double hydration, double density) {
    const double h = (vbar + hydration * density) / vbar;
    // Not positive, or undefined for vbar 0.
    if (!(h > 0)) {
        ErrorBox(shape == Shape::Prolate
                     ? "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for a "
                       "prolate axial ratio: enter them so"
                     : "vbar (ml/g) must be above 0, and the hydration (g/g) at least 0, for an "
                       "oblate axial ratio: enter them so",
                 0);
        return 0;
    }
    // Friction grows with the radius, the cube root of the volume factor h: vbar 0.73, hydration
    // 0.3 and density 1 give h = 1.41 with cube root 1.12, so ff0 = 1.3 leaves x = 0.16.
    const double x = ff0 / std::cbrt(h) - 1;
    // The polynomials take the square root of x, so a negative x must not reach them.
    if (x <= 0) {
        return 0;
    }
    // At x = 0.16 the prolate fit gives about 3.68, the oblate one 3.88.
    return float(shape == Shape::Prolate ? ProlatePolynomial(x) : OblatePolynomial(x));
}

}  // namespace

float CalculateProlateRatio(float mass, float s, float vbar, float hydration, float density,
                            float relViscosity) {
    const float ff0 = FrictionalRatioFromMandS(mass, s, vbar, density, relViscosity);
    return AxialRatio(Shape::Prolate, ff0, vbar, hydration, density);
}

float CalculateOblateRatio(float mass, float s, float vbar, float hydration, float density,
                           float relViscosity) {
    const float ff0 = FrictionalRatioFromMandS(mass, s, vbar, density, relViscosity);
    return AxialRatio(Shape::Oblate, ff0, vbar, hydration, density);
}

float CalculateProlateRatioFromFf0(float ff0, float vbar, float hydration, float density) {
    return AxialRatio(Shape::Prolate, ff0, vbar, hydration, density);
}

float CalculateOblateRatioFromFf0(float ff0, float vbar, float hydration, float density) {
    return AxialRatio(Shape::Oblate, ff0, vbar, hydration, density);
}
