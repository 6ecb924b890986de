// The Parameters dialogs of the discrete light-scattering models: discrete
// Stokes radii ("Discrete Stokes Radii", 339), four species each with its
// scattered intensity and its radius in nm, and the cumulant analysis
// ("Cumulant Analysis", 891), one decay with its total intensity, its mean
// decay rate over q^2 (the z-average D) and the second and third cumulants
// over q^4 and q^6 in the M-or-D fields of species 2 and 3. A correlation
// decay does not depend on s: neither dialog shows it.
#include "app/dialogs/params_dialog.h"

namespace {

constexpr int kDlsDiscreteParamsSpeciesStride = 7;
constexpr int kFirstPresentBox = 401;

// The s box and field of species 1-4 (the third floated box and the third
// field of each column).
void HideSedimentation(platform::DialogTemplate& dialog) {
    for (int s = 0; s < 4; ++s) {
        const int base = kFirstPresentBox + kDlsDiscreteParamsSpeciesStride * s;
        ParamsControl(dialog, base + 3).hidden = true;
        ParamsControl(dialog, base + 6).hidden = true;
    }
}

platform::DialogTemplate StokesRadiiDialog() {
    platform::DialogTemplate dialog = StandardParamsDialog(339, "Discrete Stokes Radii", "Rh (nm)");
    HideSedimentation(dialog);
    for (int s = 0; s < 4; ++s) {
        ParamsControl(dialog, kFirstPresentBox + 1 + kDlsDiscreteParamsSpeciesStride * s).text =
            "I";
    }
    ParamsControl(dialog, kFirstPresentBox + 3 * kDlsDiscreteParamsSpeciesStride).text =
        "species 4";
    return dialog;
}

// One column of four rows, each a floated box beside its field; every other
// control of the species box stays hidden, species 1 staying on as the
// command left it.
platform::DialogTemplate CumulantsDialog() {
    platform::DialogTemplate dialog = StandardParamsDialog(891, "Cumulant Analysis", "");
    for (int id = kFirstPresentBox; id < kFirstPresentBox + 4 * kDlsDiscreteParamsSpeciesStride;
         ++id) {
        ParamsControl(dialog, id).hidden = true;
    }
    const struct {
        int box, field;
        const char* label;
    } rows[] = {
        {402, 405, "I tot"},
        {403, 406, "mu1/q^2 = Dz (1e-7 cm^2/s)"},
        {410, 413, "mu2/q^4 (1e-14 cm^4/s^2)"},
        {417, 420, "mu3/q^6 (1e-21 cm^6/s^3)"},
    };
    for (int row = 0; row < 4; ++row) {
        platform::ControlTemplate& box = ParamsControl(dialog, rows[row].box);
        platform::ControlTemplate& field = ParamsControl(dialog, rows[row].field);
        box.hidden = field.hidden = false;
        box.text = rows[row].label;
        box.row = field.row = row;
        box.col = 0;
        field.col = 1;
    }
    return dialog;
}

}  // namespace

platform::DialogTemplate DlsDiscreteParamsDialog(int resource) {
    return resource == 339 ? StokesRadiiDialog() : CumulantsDialog();
}
