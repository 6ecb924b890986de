#include "numerics/polynomial_interpolation.h"

#include <cmath>
#include <vector>

#include "numerics/error_box.h"

bool polint(const float* xa, const float* ya, int n, float x, float* y, float* dy) {
    if (n < 1) {
        ErrorBox("Error in routine polint: no points to interpolate", 0);
        return false;
    }
    // c and d are the corrections of the current column of Neville's table,
    // 1-based like the points.
    std::vector<float> c(ya + 1, ya + n + 1);
    c.insert(c.begin(), 0.0f);
    std::vector<float> d = c;
    int ns = 1;
    float nearest = std::fabs(x - xa[1]);
    for (int i = 2; i <= n; ++i) {
        const float distance = std::fabs(x - xa[i]);
        if (distance < nearest) {
            ns = i;
            nearest = distance;
        }
    }
    float value = ya[ns--];
    float correction = 0.0f;
    for (int m = 1; m < n; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const float ho = xa[i] - x;
            const float hp = xa[i + m] - x;
            const float denominator = ho - hp;
            if (denominator == 0.0f) {
                ErrorBox("Error in routine polint", 0);
                return false;
            }
            const float factor = (c[i + 1] - d[i]) / denominator;
            d[i] = hp * factor;
            c[i] = ho * factor;
        }
        // Take the path through the table that stays centred on the nearest
        // point: up (c) while there is room below, else down (d).
        correction = 2 * ns < n - m ? c[ns + 1] : d[ns--];
        value += correction;
    }
    *y = value;
    *dy = correction;
    return true;
}
