// Feeds arbitrary bytes to the reader of boundary-element output and
// extrapolates what it found: every record read is usable, the limit and
// the s-value that follows are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/calculators/boundary_element_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto models = ParseBoundaryElementOutput(text);
    if (models.size() > 100) {
        std::abort();
    }
    for (const BoundaryElementModel& m : models) {
        if (!(m.triangles >= 1) || !std::isfinite(m.triangles) || !(m.diffusion > 0) ||
            !(m.diffusion < 1)) {
            std::abort();
        }
    }
    const DiffusionExtrapolation fit = ExtrapolateDiffusion(models);
    if (!std::isfinite(fit.d0) || !std::isfinite(fit.slope) ||
        !std::isfinite(StandardSValue(1e5, 0.73, fit.d0))) {
        std::abort();
    }
    if (!models.empty() && (fit.used < 1 || fit.used > static_cast<int>(models.size()))) {
        std::abort();
    }
    return 0;
}
