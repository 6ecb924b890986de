// The Parameters dialogs of the rapidly self-associating first component,
// of the nonideal single species and of the reacting system A + B = AB: the
// standard layout, whose species fields carry the model's slots (monomer and
// oligomer M or D and s, the association constants, the total loading, and
// for the monomer-dimer by M the nonideal dimer's switch and constant; or
// A's and B's loading signals, M or D and s, AB's s, log10 K and the
// extinction coefficients); the fields no slot of the model uses are hidden,
// and derived values and the extinction coefficients cannot be floated.
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::DialogTemplate;

// A shown field: its floated box and its label.
struct Shown {
    int floatBox;
    std::string label;
    bool derived = false;
};

constexpr int kAssociationParamsFirstSpeciesControl = 401;
constexpr int kAssociationParamsLastSpeciesControl = 428;
// The species columns: present box, three floated boxes, three edits.
constexpr int kStride = 7;

// The edit beside a floated box of the species columns.
int EditOf(int floatBox) {
    return floatBox + 3;
}

DialogTemplate Relabelled(int resource, const char* title, const std::vector<Shown>& shown) {
    DialogTemplate dialog = StandardParamsDialog(resource, title, "");
    for (int id = kAssociationParamsFirstSpeciesControl; id <= kAssociationParamsLastSpeciesControl;
         ++id) {
        ParamsControl(dialog, id).hidden = true;
    }
    for (const Shown& s : shown) {
        platform::ControlTemplate& box = ParamsControl(dialog, s.floatBox);
        box.hidden = false;
        box.text = s.label;
        box.disabled = s.derived;
        ParamsControl(dialog, EditOf(s.floatBox)).hidden = false;
    }
    return dialog;
}

// Monomer and n-mer: slots 1 and 2 (M or D), 5 and 6 (s), 3 (log10 K), 11
// (total loading).
std::vector<Shown> RapidAssociationFields(const char* nmer, bool asM) {
    const std::string mOrD = asM ? " M" : " D";
    const std::string oligomer = nmer;
    return {{403, "monomer" + mOrD},
            {404, "monomer s"},
            {403 + kStride, oligomer + mOrD + " (derived)", true},
            {404 + kStride, oligomer + " s"},
            {403 + 2 * kStride, "log10(Ka)"},
            {402 + 2 * kStride, "total conc."}};
}

// The monomer-dimer by M also offers a nonideal dimer: the switch and log10
// ks in species 4's s box and field, and, while the switch is on, the signal
// per mg/ml in the field of the largest change per step.
DialogTemplate NonidealMonomerDimer() {
    std::vector<Shown> shown = RapidAssociationFields("dimer", true);
    shown.push_back({kNonidealDimerBox, "non-ideality log10(ks)"});
    DialogTemplate dialog = Relabelled(308, "rapid monomer-dimer self-association", shown);
    // Below the monomer's fields, so that the empty fourth column takes no
    // width.
    for (const int id : {kNonidealDimerBox, kNonidealDimerKsField}) {
        platform::ControlTemplate& control = ParamsControl(dialog, id);
        control.row = 4;
        control.col = id == kNonidealDimerBox ? 0 : 1;
    }
    if (AssocParams.bNonidealDimer) {
        platform::ControlTemplate& signal = ParamsControl(dialog, kSignalPerConcField);
        signal.text = "signal per mg/ml";
        signal.disabled = false;
    }
    return dialog;
}

// Monomer and the two oligomers of the series: slots 1, 2 and 12 (M), 5, 6
// and 8 (s), 3 and 7 (log10 K), 11 (total loading).
DialogTemplate Series(int resource, const char* title, const char* second, const char* third) {
    const std::string a = second, b = third;
    return Relabelled(resource, title,
                      {{403, "monomer M"},
                       {404, "monomer s"},
                       {403 + kStride, a + " M (derived)", true},
                       {404 + kStride, a + " s"},
                       {403 + 2 * kStride, "log10(K" + a + ")"},
                       {404 + 2 * kStride, "log10(K" + b + ")"},
                       {402 + 3 * kStride, b + " M (derived)", true},
                       {404 + 3 * kStride, b + " s"},
                       {402 + 2 * kStride, "total conc."}});
}

// The nonideal component: loading (slot 9), D0 and s0 (1 and 5), log10 ks
// and log10 kd (10 and 11, the concentrations of species 2 and 3); three
// floated boxes of the hidden species carry the component's switches, and
// the field of the largest change per step the signal per mg/ml.
DialogTemplate NonidealSingle(int resource) {
    DialogTemplate dialog = Relabelled(resource, "Non-Ideal Sedimentation",
                                       {{402, "loading conc."},
                                        {403, "D0"},
                                        {404, "s0"},
                                        {402 + kStride, "log10(ks/(mg/ml))"},
                                        {402 + 2 * kStride, "log10(kd/(mg/ml))"}});
    const struct {
        int id;
        const char* text;
    } switches[] = {{kRepulsiveBox, "repulsive"},
                    {kPolynomialLawsBox, "Polynomial s(c) and D(c)"},
                    {kCsClLawsBox, "CsCl s(c) and D(c) (molar)"}};
    for (const auto& s : switches) {
        platform::ControlTemplate& box = ParamsControl(dialog, s.id);
        box.hidden = false;
        box.text = s.text;
    }
    platform::ControlTemplate& signal = ParamsControl(dialog, kSignalPerConcField);
    signal.text = "signal per mg/ml";
    signal.disabled = false;
    return dialog;
}

// A + B = AB: A in species 1 (loading signal, M or D, s), B in species 2,
// the complex of the loading mixture (11), AB's M (3, derived as a mass)
// and s (7), the extinction coefficients of B (12) and A (4), log10 K (8).
DialogTemplate Reacting(bool asM) {
    const std::string mOrD = asM ? " M" : " D";
    return Relabelled(318, "A + B <--> AB",
                      {{402, "A signal"},
                       {403, "A" + mOrD},
                       {404, "A s"},
                       {402 + kStride, "B signal"},
                       {403 + kStride, "B" + mOrD},
                       {404 + kStride, "B s"},
                       {402 + 2 * kStride, "AB conc. (derived)", true},
                       {403 + 2 * kStride, asM ? "AB M (derived)" : "AB D", asM},
                       {404 + 2 * kStride, "AB s"},
                       {402 + 3 * kStride, "ext. coeff. B", true},
                       {403 + 3 * kStride, "ext. coeff. A", true},
                       {404 + 3 * kStride, "log10(K)"}});
}

}  // namespace

DialogTemplate AssociationParamsDialog(int resource) {
    switch (resource) {
        case 325:
            return NonidealSingle(resource);
        case 318:
            return Reacting(FitControl.bParamsAsM);
        case 307:
            return Relabelled(resource, "rapid monomer-dimer self-association",
                              RapidAssociationFields("dimer", false));
        case 308:
            return NonidealMonomerDimer();
        case 309:
        case 310:
            return Relabelled(resource, "rapid monomer-trimer self-association",
                              RapidAssociationFields("trimer", resource == 310));
        case 330:
            return Series(resource,
                          "Fit and Simulation Parameters for 1-4-8 rapid self-association",
                          "tetramer", "octamer");
        default:
            return Series(resource,
                          "Fit and Simulation Parameters for 1-2-4 rapid self-association", "dimer",
                          "tetramer");
    }
}
