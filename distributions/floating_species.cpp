// The check of the vbar(M) law against the buffer density.
#include "distributions/floating_species.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "fitting/serial_fit.h"
#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "platform/ui.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"

namespace {

// A series asks for no OK: the text goes into the set's error file, once
// however often the set's grid is made. Elsewhere it is shown.
template <class Show>
void SayForTheSet(const std::string& text, Show show) {
    if (bBatchMode) {
        if (szSerialSetNote.find(text) == std::string::npos) {
            szSerialSetNote += (szSerialSetNote.empty() ? "" : "\n") + text;
        }
        return;
    }
    show(text);
}

}  // namespace

bool bFloatingMassesUnsaid = false;

void NoteFloatingMasses(const float* mass, int n) {
    if (!bModelVbarM || bFloatingMassesUnsaid) {
        return;
    }
    // A grid that starts at 0 g/mol has a point the law gives no vbar; its
    // s is 0 whatever the vbar. Said once for the grid, not at each use.
    if (std::any_of(mass + 1, mass + n + 1, [](float m) { return m == 0; })) {
        SayForTheSet(kNoVbarOfZeroMass, [](const std::string& text) { ErrorBox(text.c_str(), 0); });
    }
    const double density = SolutionParams.fBufferDensity;
    int floating = 0;
    float lowMass = 0, highMass = 0, lowVbar = 0, highVbar = 0;
    for (int i = 1; i <= n; ++i) {
        if (mass[i] == 0) {
            continue;
        }
        const float vbar = VbarFromMass(mass[i]);
        // A vbar that is not a number is named as well.
        if (vbar * density < 1) {
            continue;
        }
        if (floating++ == 0) {
            lowMass = highMass = mass[i];
            lowVbar = highVbar = vbar;
        }
        lowMass = std::min(lowMass, mass[i]);
        highMass = std::max(highMass, mass[i]);
        lowVbar = std::min(lowVbar, vbar);
        highVbar = std::max(highVbar, vbar);
    }
    if (floating == 0) {
        return;
    }
    char text[700];
    std::snprintf(text, sizeof text,
                  "the vbar(M) law (v0 = %g, a = %g, M-scale %d) gives vbar = %.4f to %.4f ml/g "
                  "for the molar masses %.0f to %.0f g/mol (%d of the %d grid points): at or "
                  "above 1/density = %.4f ml/g of the buffer (density %.4f g/ml), particles of "
                  "these masses float: the distribution gives them a negative s (0 at "
                  "1/density).",
                  dVbarOfMOffset, dVbarOfMIncrement, iVbarOfMScale, double(lowVbar),
                  double(highVbar), double(lowMass), double(highMass), floating, n, 1 / density,
                  density);
    SayForTheSet(text, [](const std::string& note) { platform::messageBox(note, "ATTENTION"); });
}
