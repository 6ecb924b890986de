// The Parameters dialogs of the light-scattering distributions I(Rh) ("Continuous
// Hydrodynamic Radius Distribution (for DLS)", 333) and I(D) ("Continuous
// Diffusion Coefficient Distribution (for DLS)", 334), and the time course of
// I(Rh) ("Time Course Rh-Distribution(t) (for DLS)", 335) with its time window
// in minutes: the continuous layout
// without the sedimentation fields, the choice of the grid spacing, even
// in 1/tau (that is, in D) or in log(1/tau) (in log D, the same as in log Rh),
// and whether the distribution is integrated per linear unit of its abscissa
// or per decade.
#include "app/dialogs/params_dialog.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

// The local/global baseline pair carries the integration scale (a light-
// scattering distribution has no baseline choice).
constexpr int kIntegrateLinear = 447;
constexpr int kIntegrateLog = 448;
// The local/global meniscus pair lends its first button to the log spacing;
// the second keeps the meniscus choice.
constexpr int kLinearGrid = 450;
constexpr int kLogGrid = 451;
constexpr int kMeniscusGlobal = 452;
// The field of slot 11 (the frictional ratio of the sedimentation models).
constexpr int kWindowField = 419;

}  // namespace

platform::DialogTemplate DlsParamsDialog(int resource) {
    const bool byD = resource == 334;
    const bool course = resource == 335;
    const char* title = byD      ? "Continuous Diffusion Coefficient Distribution (for DLS)"
                        : course ? "Time Course Rh-Distribution(t) (for DLS)"
                                 : "Continuous Hydrodynamic Radius Distribution (for DLS)";
    platform::DialogTemplate dialog =
        ContinuousParamsDialog(resource, title, byD ? "D (1e-7 cm^2/s)" : "Rh (nm)");
    // Shape, hydration, vbar and density play no part in a correlation decay.
    for (int id : {419, 416, 427, 420, 421}) {
        ParamsControl(dialog, id).hidden = true;
    }
    // The time course shows its window in the field of slot 11.
    if (course) {
        platform::ControlTemplate& window = ParamsControl(dialog, kWindowField);
        window.hidden = false;
        window.text = "time window (min)";
    }
    platform::ControlTemplate& linearScale = ParamsControl(dialog, kIntegrateLinear);
    linearScale.text = "integrate linear scale";
    linearScale.hidden = false;
    platform::ControlTemplate& logScale = ParamsControl(dialog, kIntegrateLog);
    logScale.text = "or integrate log scale";
    logScale.hidden = false;
    platform::ControlTemplate& linear = ParamsControl(dialog, kLinearGrid);
    linear.text = "equidistant 1/tau grid";
    linear.hidden = false;
    linear.groupStart = true;
    platform::ControlTemplate& log = ParamsControl(dialog, kLogGrid);
    log.text = "equidistant log(1/tau) grid";
    log.hidden = false;
    log.groupStart = false;
    ParamsControl(dialog, kMeniscusGlobal).groupStart = true;
    return dialog;
}

void FillDlsGridSwitches(platform::Transfer& record) {
    ParamsState(record, kIntegrateLinear) = bDlsLinearDistribution != 0;
    ParamsState(record, kIntegrateLog) = bDlsLinearDistribution == 0;
    ParamsState(record, kLinearGrid) = bDlsLinearDGrid && !bDlsLogDGrid && !bDlsLogRhGrid;
    ParamsState(record, kLogGrid) = !ParamsState(record, kLinearGrid);
}

void ParseDlsGridSwitches(const platform::Transfer& record) {
    const bool log = ParamsState(record, kLogGrid) || !ParamsState(record, kLinearGrid);
    bDlsLinearDGrid = log ? 0 : 1;
    bDlsLogDGrid = log ? 1 : 0;
    bDlsLogRhGrid = log ? 1 : 0;
    bLocalMeniscus = ParamsState(record, kMeniscusGlobal) ? 0 : 1;
    bDlsLinearDistribution = ParamsState(record, kIntegrateLinear) ? 1 : 0;
}
