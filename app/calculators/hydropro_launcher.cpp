// "start HydroPro": runs the outside hydrodynamics program HydroPro on a
// protein structure file. The program and the structure are copied into a
// fresh work folder below the "HydroPro" folder of the user's settings folder
// (the program's own folder is read-only once installed), the tool's
// parameters are asked and written to its input file "hydropro.dat", the
// tool is run there and waited for, and its result file is opened and its
// sedimentation coefficient shown. The program's own current folder never
// changes; nothing is deleted.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/calculators/calculator_boxes.h"
#include "app/calculators/hydropro_launcher.h"
#include "app/calculators/hydropro_reference.h"
#include "app/calculators/hydropro_results.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/file_list.h"
#include "data/time_stamp_files.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {

// This name carries no extension and serves for the search, the copies and the start alike, so the
// executable is handled under exactly this name everywhere.
constexpr const char* kExecutable = "hydropro7cmsd";
constexpr const char* kTestStructure = "teststruct.pdb";
constexpr const char* kParameterCaption = "HYDROPRO parameters";
constexpr const char* kAttention = "ATTENTION";

// Makes the second button the default, so confirming the box without choosing means No. Only an
// explicit Yes returns true; every other outcome of the box counts as No.
bool AskYesDefaultNo(const std::string& text, const char* caption) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    style.defaultIsSecond = true;
    return platform::messageBox(text, caption, style) == platform::IdYes;
}

// Finds the executable beside the program or in the user's settings folder,
// or lets the user locate it and copies it into the settings folder. Empty
// when there is none.
std::string LocateExecutable() {
    // The program folder comes first, so a copy there wins over one in the settings folder. Folder
    // and file name are joined without a separator, so both folder strings must already end with
    // one.
    for (const std::string& folder : {szProgramFolder, szSettingsFolder}) {
        if (platform::fileExists(folder + kExecutable)) {
            return folder + kExecutable;
        }
    }
    ShowError(FormatText("Could not find HydroPro file \"%s\" in folder %s.\nPlease locate this "
                         "file!",
                         kExecutable, szSettingsFolder.c_str()),
              "ERROR");
    platform::FileDialogSpec spec;
    spec.title = FormatText("please locate the file \"%s\"", kExecutable);
    // The filter also admits the name with an extension; the copy made below drops that extension
    // again.
    spec.filters = {{"hydropro (hydropro7cmsd.*)", "hydropro7cmsd;hydropro7cmsd.*"}};
    spec.initialFolder = szSettingsFolder;
    spec.initialName = kExecutable;
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    // Both answers to the download question end in an empty result: the user has to save the file
    // first and then start the function again, when the search at the top can find it.
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        if (AskYes(FormatText("Do you want to download \"%s\" from the web site of the authors of "
                              "HYDROPRO?\nPlease save it into the folder %s\nand start this "
                              "function again.",
                              kExecutable, szSettingsFolder.c_str()),
                   "no HYDROPRO file")) {
            platform::openUrl(kHydroProDownloadPage);
        }
        return {};
    }
    // The chosen file is stored under the fixed name whatever it was called, so that the next
    // launch finds it without asking. A failed copy returns the empty string, which the caller
    // treats like a missing executable.
    const std::string path = szSettingsFolder + kExecutable;
    return platform::copyFile(chosen.paths.front(), path).ok ? path : std::string();
}

// The structure file: "teststruct.pdb" beside the program, else chosen.
bool ChooseStructure(std::string& path) {
    const std::string test = szProgramFolder + kTestStructure;
    if (platform::fileExists(test)) {
        path = test;
        return true;
    }
    platform::FileDialogSpec spec;
    spec.title = "please select the pdb file";
    spec.filters = {{"pdb files (*.pdb)", "*.pdb"}};
    spec.initialFolder = szProgramFolder;
    spec.defaultExt = "pdb";
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    // A cancelled dialog leaves the caller's path untouched; the false return is what ends the
    // launch.
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return false;
    }
    path = chosen.paths.front();
    return true;
}

// A new folder "HydroPro/<name>" below the settings folder, with as many "_"
// appended as needed to find one that does not exist yet.
bool MakeWorkFolder(const std::string& name, std::string& folder) {
    const std::string parent = szSettingsFolder + "HydroPro";
    if (!platform::createFolder(parent)) {
        return false;
    }
    folder = parent + "/" + name;
    // With an error code, exists() returns false on a failure instead of throwing. The loop then
    // ends and the folder creation below decides whether the launch can go on.
    std::error_code error;
    // For the structure "abc" with "abc" and "abc_" already present, the new folder becomes
    // "abc__". Each launch thus works in a folder of its own and leaves the results of earlier
    // ones alone.
    while (std::filesystem::exists(folder, error)) {
        folder += "_";
    }
    return platform::createFolder(folder);
}

// Shows the explanation in a box of its own and then asks for the number with the default offered.
// The result is that of the number box, and the callers chain these calls so that the first false
// one stops all later questions.
bool AskParameter(const char* explanation, const char* prompt, float def, const NumberField& field,
                  float& value) {
    ShowResult(explanation, kAttention);
    return AskCheckedNumber(value, def, field, prompt, kParameterCaption);
}

// Bead radii in Angstrom: above 0, within a large protein.
constexpr NumberField kAerField{.name = "AER", .low = 0, .lowIncluded = false, .high = 100};
constexpr NumberField kSigminField{.name = "SIGMIN", .low = 0, .lowIncluded = false, .high = 100};
constexpr NumberField kSigmaxField{.name = "SIGMAX", .low = 0, .lowIncluded = false, .high = 100};
// -1 asks the program to choose the radii; otherwise a count of at least 2.
constexpr NumberField kNsigField{.name = "NSIG", .low = -1, .high = 100};
// The shared temperature range is shifted by 273.15 to kelvin, so a bound of 20 there becomes
// 293.15 here. The lower end itself is not accepted.
constexpr NumberField kKelvinField{.name = "the temperature",
                                   .low = kTemperatureRange.low + 273.15,
                                   .lowIncluded = false,
                                   .high = kTemperatureRange.high + 273.15};
constexpr NumberField kSolventDensityField = PhysicalField("the solvent density", kDensityRange);
constexpr NumberField kSolventViscosityField =
    PhysicalField("the solvent viscosity", kViscosityPoiseRange);
// -1 asks the program to compute the value from the structure's sequence.
constexpr NumberField kHydroMassField{
    .name = "the molecular weight", .low = -1, .high = kMolarMassRange.high};
constexpr NumberField kHydroVbarField{
    .name = "the partial-specific volume", .low = -1, .high = kVbarRange.high};

// Asks for the values one after the other and returns false at the first question that fails. By
// then p may be partly filled, so a caller must not use it after a false return. Density is asked
// before viscosity, although the input file lists them in another order.
bool AskParameters(HydroProParameters& p) {
    // The number boxes deliver floats, so the count is taken into a local float first and turned
    // into the integer member afterwards.
    float nsig = 0;
    if (!AskParameter(
            "Next, please enter a value for the radius of the atomic elements (AER). This is "
            "related to the degree of hydration. From the manual: for globular proteins 3.2 "
            "Angstrom is recommended, for nucleic acids about 2.8 and for nucleoprotein "
            "complexes 3.0 Angstrom. About 1.8 Angstrom is the minimum (no hydration), 5.0 would "
            "be exceptionally large.",
            "AER (Angstroms)", 3.2f, kAerField, p.aer) ||
        !AskParameter("Next, enter the number of values of the radius of the minibeads (NSIG). "
                      "From the manual: NSIG must be greater than 2, typically 5 to 8. With the "
                      "value -1 HYDROPRO estimates the extreme radii itself.",
                      "NSIG", -1, kNsigField, nsig)) {
        return false;
    }
    // Rounds down rather than towards zero: 5.7 gives 5, and -0.5 gives -1, which then means that
    // the tool chooses the radii.
    p.nsig = static_cast<int>(std::floor(nsig));
    if (p.nsig != -1) {
        // What remains here is 0 or more, so only 0 and 1 are raised to 2; an entry of 1.5 is
        // first floored to 1 and then becomes 2.
        if (p.nsig < 2) {
            p.nsig = 2;
        }
        // Asked only when the user gives a count. Otherwise both radii keep their defaults and are
        // left out of the input file. The one explanation covers both radii, which is why SIGMAX
        // is asked without a box of its own.
        if (!AskParameter("Next, enter the minimum and maximum radius of the beads in the shell "
                          "(SIGMIN and SIGMAX). HYDROPRO works with at most 2000 minibeads and "
                          "stops with an error when SIGMIN is too small; SIGMAX should give some "
                          "200 to 400 minibeads. Its messages appear in its own window.",
                          "SIGMIN", 1, kSigminField, p.sigmin) ||
            !AskCheckedNumber(p.sigmax, 2, kSigmaxField, "SIGMAX", kParameterCaption)) {
            return false;
        }
    }
    return AskParameter(
               "Next, enter the temperature in K. For example, enter 293.15 in order to "
               "predict values at standard conditions.",
               "temperature (K)", 293.15f, kKelvinField, p.temperature) &&
           AskParameter(
               "Next, enter the solvent density in g/ml. For example, enter 0.99823 in "
               "order to predict values at standard conditions.",
               "solvent density (g/ml)", 0.99823f, kSolventDensityField, p.density) &&
           AskParameter(
               "Next, enter the solvent viscosity in Poise. For example, enter 0.01002 "
               "in order to predict values at standard conditions.",
               "solvent viscosity (Poise)", 0.01002f, kSolventViscosityField, p.viscosity) &&
           AskParameter(
               "Next, enter the molecular weight in Da.  \nAlternatively you may give "
               "the value: -1.0, and HydroPro will calculate it from the sequence given "
               "in the pdb file",
               "molecular weight (Da)", -1, kHydroMassField, p.mass) &&
           AskParameter(
               "Next, enter the partial-specific volume (ml/g).  \nAlternatively you may "
               "give the value: -1.0, and HydroPro will calculate it from the sequence "
               "given in the pdb file",
               "partial-specific volume (ml/g)", 0.73f, kHydroVbarField, p.vbar);
}

// Reports a failed write itself, so the caller only has to stop. It must stop, because the tool
// takes its parameters from this file.
bool WriteTextFile(const std::string& path, const std::string& text) {
    const platform::WriteResult result = platform::replaceFileWhole(path, text);
    if (!result) {
        SayWriteFailed(FormatText("could not open %s for writing", path.c_str()), "ERROR", result);
    }
    return result.ok;
}

}  // namespace

// Builds the input by line position, so the order of the lines must not change. It differs from
// the order of the struct: viscosity follows temperature, and density comes last of the values.
// The name "abc" gives the first three lines "abc", "abc" and "abc.pdb".
std::string HydroProInputFile(const std::string& name, const HydroProParameters& p) {
    std::string text = name + "\n" + name + "\n" + name + ".pdb\n";
    text += FormatText("%1.2f,\t\t!AER, radius of atomic elements\n", double(p.aer));
    text += FormatText("%d,\t\t!NSIG\n", p.nsig);
    // With -1 these two lines are missing and the rest moves up; with a count of 6 and the default
    // radii the file has "6,", "1.00," and "2.00,". The condition must stay the same as in
    // AskParameters, which asks for the radii only in that case.
    if (p.nsig != -1) {
        text += FormatText("%1.2f,\t\t!NSIG\n", double(p.sigmin));
        text += FormatText("%1.2f,\t\t!NSIG\n", double(p.sigmax));
    }
    text += FormatText("%.1f,\t\t!Temperature (K)\n", double(p.temperature));
    text += FormatText("%.5f,\t\t!Solvent viscosity (Poise)\n", double(p.viscosity));
    // The value -1 for "from the structure" passes through the formats unchanged in meaning, as
    // "-1.0," here and as "-1.0000," for the volume below.
    text += FormatText("%.1f,\t\t!Mw (Da)\n", double(p.mass));
    text += FormatText("%.4f,\t\t!vbar (ml/g)\n", double(p.vbar));
    text += FormatText("%.5f,\t\t!Solvent density (g/ml)\n", double(p.density));
    text += "0,\n0,\n0,\n0,\n*                   ";
    return text;
}

// Each step returns early when it fails or is declined. The work folder is made before the
// parameters are asked, so giving up during the questions leaves it behind with both copies, and
// the next launch for the same structure takes a name with one more "_".
void TXLAWindow::CmStartHydroPro() {
    const std::string executable = LocateExecutable();
    if (executable.empty()) {
        return;
    }
    if (!AskYes(std::string("If you use the HYDROPRO tool, please cite in your publication the "
                            "original reference:\n") +
                    kHydroProReference,
                "HYDROPRO")) {
        return;
    }
    ShowResult(
        "Please select the pdb structure file.\nNote that the structure should describe "
        "exactly the same molecule that was studied in the experiment.\nMissing loops or "
        "termini should be added in hypothetical conformations, both extremely extended "
        "and compact ones, so that the results bracket the theoretical s-values.",
        kAttention);
    std::string structure;
    if (!ChooseStructure(structure)) {
        return;
    }
    // The stem drops the folder and the last extension only: "abc.v2.pdb" gives "abc.v2". The same
    // name is used for the work folder, the copied structure, the input file and the result file,
    // so these must stay in step.
    const std::string name = std::filesystem::path(structure).stem().string();
    std::string folder;
    if (!MakeWorkFolder(name, folder)) {
        return;
    }
    // The tool reads "<name>.pdb" (line 3 of its input): a structure file of
    // another extension is copied under that name.
    if (!platform::copyFile(executable, folder + "/" + kExecutable) ||
        !platform::copyFile(structure, folder + "/" + name + ".pdb")) {
        return;
    }
    // Unlike the question about the citation, this one and the next do not end the launch: No
    // simply goes on to the parameters.
    if (AskYesDefaultNo("Do you want to consult the HYDROPRO user guide on the web site of its "
                        "authors before entering the parameters?",
                        "no HYDROPRO file")) {
        platform::openUrl(kHydroProGuidePage);
    }
    if (AskYesDefaultNo("Do you want to consult the paper on HYDROPRO?", "no HYDROPRO file")) {
        platform::openUrl(kHydroProPaperPage);
    }
    HydroProParameters parameters;
    if (!AskParameters(parameters)) {
        return;
    }
    if (!WriteTextFile(folder + "/hydropro.dat", HydroProInputFile(name, parameters))) {
        return;
    }
    // The notice has to come before the start, since the call below returns only when the tool has
    // ended.
    ShowError(FormatText("You are now leaving VELMOR and starting HYDROPRO\n(see the HYDROPRO "
                         "publication:\n%s).\nResults files will be saved in folder %s .",
                         kHydroProReference, folder.c_str()),
              kAttention);
    // Only a negative return means that the tool could not be started. Any other exit code goes
    // on, and the presence of the result file decides. The work folder is passed as the folder to
    // run in, because the input file and the structure lie there.
    if (platform::runProgramAndWait({folder + "/" + kExecutable}, folder) < 0) {
        ShowError("cannot start HYDROPRO", "ERROR");
        return;
    }
    // The folder was new for this launch, so a result file found here cannot stem from an earlier
    // run.
    const std::string resultPath = folder + "/" + name + ".res";
    if (!platform::fileExists(resultPath)) {
        ShowError("ERROR - no results file created", "ERROR");
        return;
    }
    // Opened before it is parsed, so the user gets the whole file even when the reading below
    // fails.
    platform::openTextFile(resultPath);
    const TextFile results = ReadTextFile(resultPath);
    if (!results.read()) {
        ShowError(results.whyWithPath(resultPath), "ERROR");
        return;
    }
    // The message is shown in any case: without a sedimentation line it says so, and error lines
    // of the tool are put in front.
    ShowResult(HydroProResultMessage(ParseHydroProResults(results.text)), "HYDROPRO RESULTS");
}
