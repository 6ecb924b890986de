/*
 * Decides whether a window of log10 lag times can be fitted on the loaded light-scattering records
 * and words the refusal if not. The left limit is checked first, then the right one against it,
 * then the overlap with the measured window; the first failure gives the text.
 */
#include "data/dls_fit_window.h"

#include <cstdio>

#include "data/data_set.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "state/model_params.h"

namespace {

constexpr const char* kFirstFittedLagTime = "first fitted log10 lag time (s)";
constexpr const char* kLastFittedLagTime = "last fitted log10 lag time (s)";

std::string LagTimeText(float value) {
    char text[32];
    // Nine significant digits identify a float exactly, so the check sees the limit itself.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string DlsFitWindowRefusal(float left, float right) {
    if (nScans < 1 || !bDlsData) {
        return {};
    }
    const NumberField first = PhysicalField(kFirstFittedLagTime, kLogLagTimeRange);
    if (std::string refusal = NumberRefusal(first, LagTimeText(left).c_str()); !refusal.empty()) {
        return refusal;
    }
    NumberField last = PhysicalField(kLastFittedLagTime, kLogLagTimeRange);
    // The left limit becomes an excluded lower bound, so equal limits are refused.
    last.low = left;
    last.lowIncluded = false;
    last.lowName = kFirstFittedLagTime;
    if (std::string refusal = NumberRefusal(last, LagTimeText(right).c_str()); !refusal.empty()) {
        return refusal;
    }
    // A partial overlap is enough, but touching is not: with -6 to -1 measured, -7 to -5 passes
    // and -1 to 0 is refused.
    if (left >= Bottom.fValue || right <= Meniscus.fValue) {
        return "the fitted window of log10 lag times (s), " + LagTimeText(left) + " to " +
               LagTimeText(right) + ", lies outside the measured one, " +
               LagTimeText(Meniscus.fValue) + " to " + LagTimeText(Bottom.fValue);
    }
    return {};
}
