// The check of the vbar(M) law against the buffer density.
#include "distributions/floating_species.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "fitting/serial_fit.h"
#include "numerics/hydrodynamics.h"
#include "platform/ui.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"

void NoteFloatingMasses(const float* mass, int n) {
    if (!bModelVbarM) {
        return;
    }
    const double density = SolutionParams.fBufferDensity;
    int floating = 0;
    float lowMass = 0, highMass = 0, lowVbar = 0, highVbar = 0;
    for (int i = 1; i <= n; ++i) {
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
    // A series asks for no OK: the note goes into the set's error file, once
    // however often the set's grid is made.
    if (bBatchMode) {
        if (szSerialSetNote.find(text) == std::string::npos) {
            szSerialSetNote += (szSerialSetNote.empty() ? "" : "\n") + std::string(text);
        }
        return;
    }
    platform::messageBox(text, "ATTENTION");
}
