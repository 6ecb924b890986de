// The error-surface commands: the rmsd over s and M of the first species
// (241), over s1 and s2 of the self-association models (244) and over their
// lg K (245). Each asks the ranges (and for the two-parameter surfaces the
// contour level and the starting point), then the file, and computes with
// the wait cursor.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/commands/generate_commands.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "fitting/error_surfaces.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

// The most grid points a surface is computed over: each is a refit.
constexpr double kMostGridPoints = 1e6;

struct Asker {
    const char* caption;
    bool Ask(float* value, float def, const char* prompt, bool anyNumber = false,
             bool showDefault = true) const {
        return anyNumber ? EnterFloatInWindow(&platform::mainWindow(), value, def, showDefault,
                                              prompt, caption)
                         : EnterPositiveFloatInWindow(&platform::mainWindow(), value, def,
                                                      showDefault, prompt, caption);
    }
    // Minimum, maximum and increment (0.2 or 0.1 of the range by default);
    // false on Cancel or for a range that runs against its increment. A
    // range of one value passes with any increment.
    bool AskRange(SurfaceRange* range, float value, const char* minPrompt, const char* maxPrompt,
                  const char* incPrompt, float share, bool anyIncrement) const {
        if (!Ask(&range->min, value, minPrompt) || !Ask(&range->max, value, maxPrompt) ||
            !Ask(&range->increment, share * (range->max - range->min), incPrompt, anyIncrement)) {
            return false;
        }
        if (range->max > range->min) {
            return range->increment > 0;
        }
        return range->max == range->min || range->increment < 0;
    }
};

// The file, preset with the name, and the wait cursor while it is computed.
template <typename Compute>
void SaveSurface(TXLAWindow& window, const char* presetName, Compute compute) {
    std::string path;
    if (!ChooseGeneratedFile(window, path, presetName)) {
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    compute(path);
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
    window.RequestRedraw();
}

// A grid too large to compute is named instead.
bool GridFits(const SurfaceRange& x, const SurfaceRange& y, const char* caption) {
    const double points = double(SurfaceRangeCount(x)) * SurfaceRangeCount(y);
    if (points <= kMostGridPoints) {
        return true;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "the grid holds %.0f points, more than %.0f: please choose larger increments",
                  points, kMostGridPoints);
    platform::messageBox(text, caption);
    return false;
}

}  // namespace

void TXLAWindow::CmContourSM() {
    const Asker ask{"s and M Contour"};
    SurfaceRange s, m;
    float level = 0.01f;
    if (!ask.AskRange(&s, DiscreteSpecies.pS[1], "minimum s", "maximum s", "s increment", 0.2f,
                      false) ||
        !ask.AskRange(&m, DiscreteSpecies.pMOrD[1], "minimum M", "maximum M", "M increment", 0.2f,
                      false) ||
        !ask.Ask(&level, 0.01f, "rmsd contour level (0 for all)", false, false)) {
        return;
    }
    const Asker start{"s1 and M Contour"};
    float startS = DiscreteSpecies.pS[1], startM = DiscreteSpecies.pMOrD[1];
    if (!start.Ask(&startS, startS, "starting s1", true) ||
        !start.Ask(&startM, startM, "starting s2", true) || !GridFits(s, m, ask.caption)) {
        return;
    }
    SaveSurface(*this, "contour.dat", [&](const std::string& path) {
        ErrorSurfaceSM(this, path, s, m, level, startS, startM);
    });
}

void TXLAWindow::CmContourS1S2() {
    const Asker ask{"s1,s2 Contour"};
    SurfaceRange s1, s2;
    float level = 0.01f;
    if (!ask.AskRange(&s1, AssocParams.fSed1, "minimum s1", "maximum s1", "s1 increment", 0.2f,
                      true) ||
        !ask.AskRange(&s2, AssocParams.fSed2, "minimum s2", "maximum s2", "s2 increment", 0.2f,
                      true) ||
        !ask.Ask(&level, 0.01f, "rmsd contour level (0 for all)")) {
        return;
    }
    float startS1 = AssocParams.fSed1, startS2 = AssocParams.fSed2;
    if (!ask.Ask(&startS1, startS1, "starting s1", true) ||
        !ask.Ask(&startS2, startS2, "starting s2", true) || !GridFits(s1, s2, ask.caption)) {
        return;
    }
    SaveSurface(*this, "contour.dat", [&](const std::string& path) {
        ErrorSurfaceS1S2(this, path, s1, s2, level, startS1, startS2);
    });
}

void TXLAWindow::CmContourK() {
    if (!(bModelMonomerDimer || bModelMonomerTrimer)) {
        SayCannotAct("K Contour",
                     "the K contour is calculated for the monomer-dimer and monomer-trimer models "
                     "only: select one first");
        return;
    }
    const Asker ask{"K Contour"};
    SurfaceRange k;
    if (!ask.AskRange(&k, ModelParams.pValue[3], "minimum lg(K)", "maximum lg(K)",
                      "lg(K) increment", 0.1f, false) ||
        !GridFits(k, SurfaceRange{}, ask.caption)) {
        return;
    }
    SaveSurface(*this, "Kcontour.dat",
                [&](const std::string& path) { ErrorSurfaceK(this, path, k); });
}
