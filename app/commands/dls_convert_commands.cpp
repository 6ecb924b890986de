// The commands of "Convert DLS Data To VELMOR format": each confirms the
// export it expects, picks the export and the output file, asks for the
// constants the export does not hold and runs its converter. Nothing is
// loaded; the user loads the written files with "load DLS Data".
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "data/dls_convert.h"
#include "data/dls_export_text.h"
#include "data/file_list.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"

namespace {

constexpr const char* kDlsConvertCaption = "MAKE DLS DATA";
// Titles of the output dialog: several files, or one.
constexpr const char* kFormattedFiles = "select filename for saving formatted data files";
constexpr const char* kVelmorFile = "select filename for saving velmor formatted data file";
constexpr const char* kViscosity = "absolute viscosity of solvent (Poise)";
constexpr const char* kIndex = "refractive index of solvent";
constexpr const char* kWavelength = "laser wavelength (nm)";
constexpr const char* kAngle = "scattering angle (degrees)";
constexpr const char* kTemperature = "temperature (C)";
constexpr const char* kChannels = "# of channels";

bool Confirm(const char* note) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(note, kDlsConvertCaption, style) == platform::IdYes;
}

// The export file(s): Cancel gives false.
bool ChooseExport(const char* pattern, const char* extension, bool several,
                  std::vector<std::string>& paths) {
    ReadLastDataDirectory(szInitialDataFolder);
    platform::FileDialogSpec spec;
    spec.title = "select data file";
    spec.filters = {{pattern, pattern}, {"All Files (*.*)", "*.*"}};
    spec.initialFolder = szInitialDataFolder;
    spec.initialName = pattern;
    spec.defaultExt = extension;
    spec.multiSelect = several;
    const platform::FileDialogResult result = platform::openFileDialog(spec);
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    paths = result.paths;
    return true;
}

// The input and output paths of a command that converts one export.
struct ConversionPaths {
    std::string input;
    std::string output;
};

bool ChoosePaths(TXLAWindow& window, const char* pattern, const char* extension,
                 const char* outputTitle, ConversionPaths& paths) {
    std::vector<std::string> chosen;
    if (!ChooseExport(pattern, extension, false, chosen)) {
        return false;
    }
    paths.input = chosen.front();
    paths.output = FolderOfPath(paths.input) + "00001.dlsdat";
    return window.SaveFileDialog(paths.output, outputTitle, "dlsdat");
}

// The physical range of each constant a converter asks for: a viscosity of
// a real solvent, a wavelength above 0, a refractive index from that of vacuum to well
// above any solvent's, an angle within a half turn, a temperature above
// absolute zero and below the boiling of any buffer under pressure.
struct ConstantField {
    const char* prompt;
    NumberField field;
};
const ConstantField kConstantFields[] = {
    {kViscosity, PhysicalField("the viscosity", kViscosityPoiseRange)},
    {kIndex, {.name = "the refractive index", .low = 1, .high = 3}},
    {kWavelength, {.name = "the wavelength", .low = 0, .lowIncluded = false, .high = 100000}},
    {kAngle, {.name = "the scattering angle", .low = 0, .lowIncluded = false, .high = 180}},
    {kTemperature, {.name = "the temperature", .low = -273.15, .lowIncluded = false, .high = 200}},
    // The two-column converters' own wording of the same constants.
    {"wavelength (nm)", {.name = "the wavelength", .low = 0, .lowIncluded = false, .high = 100000}},
    {"refractive index", {.name = "the refractive index", .low = 1, .high = 3}},
    // A correlator's channels, its unit of time from nanoseconds to the
    // second, count rates no detector exceeds, and the time of the
    // measurement within the longest run.
    {kChannels, {.name = "the number of channels", .low = 1, .high = 1e6}},
    {"unit of correlation times (*sec)",
     {.name = "the unit of correlation times", .low = 0, .lowIncluded = false, .high = 1}},
    {"measured baseline countrate",
     {.name = "the baseline countrate", .low = 0, .lowIncluded = false, .high = 1e12}},
    {"count rate (cps)", {.name = "the count rate", .low = 0, .high = 1e12}},
    {"time (sec)", {.name = "the time", .low = 0, .high = kDurationRange.high}},
};

// Every prompt of the converters has its range in the table.
bool AskConvertValue(const char* prompt, float defaultValue, float& value) {
    value = defaultValue;
    const ConstantField* constant = std::find_if(
        std::begin(kConstantFields), std::end(kConstantFields),
        [prompt](const ConstantField& c) { return std::string_view(c.prompt) == prompt; });
    return EnterCheckedFloat(nullptr, constant->field, &value, defaultValue, true, prompt,
                             kDlsConvertCaption);
}

// The channel count: the floor of the answer, within what an int holds.
bool AskChannels(float defaultValue, int& channels) {
    float value = 0;
    if (!AskConvertValue(kChannels, defaultValue, value)) {
        return false;
    }
    channels = static_cast<int>(std::clamp(std::floor(value), -1.0f, 1.0e9f));
    return true;
}

// Why a converter wrote nothing, for the box that names its export: the
// converter's own reason, or that the export holds no measurement of the
// kind (another instrument's file). Empty when a reader or writer has said
// it in its own box already.
std::string WhyNotConverted(const std::string& input) {
    const dls_export::Refusal& refusal = dls_export::ConversionRefusal();
    if (refusal.said) {
        return {};
    }
    return input + ": " +
           (refusal.why.empty() ? "it holds no complete measurement of this export kind"
                                : refusal.why);
}

// One box for the exports that were not converted, each named with why.
void SayNotConverted(const std::vector<std::string>& failures, std::size_t exports) {
    if (failures.empty()) {
        return;
    }
    std::string text = exports > 1 ? "could not convert " + std::to_string(failures.size()) +
                                         " of " + std::to_string(exports) + " files:"
                                   : "could not convert";
    constexpr std::size_t kNamed = 10;
    for (std::size_t k = 0; k < failures.size() && k < kNamed; ++k) {
        text += (exports > 1 ? "\n" : " ") + failures[k];
    }
    if (failures.size() > kNamed) {
        text += "\nand " + std::to_string(failures.size() - kNamed) + " more";
    }
    platform::messageBox(text, kDlsConvertCaption, {.icon = platform::Icon::Exclamation});
}

// A converter that could not read a measurement of its kind says so once,
// naming the export and why.
void SayIfNotConverted(bool converted, const std::string& input) {
    if (converted) {
        return;
    }
    if (const std::string why = WhyNotConverted(input); !why.empty()) {
        SayNotConverted({why}, 1);
    }
}

// Viscosity and refractive index: the first two prompts of most commands.
bool AskConvertSolvent(float& viscosity, float& index) {
    return AskConvertValue(kViscosity, 0.01002f, viscosity) &&
           AskConvertValue(kIndex, 1.333f, index);
}

}  // namespace

void TXLAWindow::CmMakeDlsDynamics7() {
    ConversionPaths paths;
    float viscosity = 0, index = 0, wavelength = 0, angle = 0, temperature = 0;
    if (!Confirm("needs data of Wyatt DLS (Dynamics 7.0.2.7.)") ||
        !ChoosePaths(*this, "*.csv", "csv", kFormattedFiles, paths) ||
        !AskConvertSolvent(viscosity, index) || !AskConvertValue(kWavelength, 660.0f, wavelength)) {
        return;
    }
    platform::messageBox(
        "are you sure about the wavelength? (DynaPro used to have 825 nm laser, but Wyatt Dynapro "
        "Nanostar (WDPN-04) has 660 nm laser)",
        kDlsConvertCaption);
    if (!AskConvertValue(kWavelength, wavelength, wavelength) ||
        !AskConvertValue(kAngle, 90.0f, angle) ||
        !AskConvertValue(kTemperature, 20.0f, temperature)) {
        return;
    }
    SayIfNotConverted(ConvertWyattDynamics7(paths.input.c_str(), paths.output.c_str(), index,
                                            viscosity, wavelength * 1e-9f, angle, temperature),
                      paths.input);
}

void TXLAWindow::CmMakeDlsDynamics6() {
    ConversionPaths paths;
    float viscosity = 0, index = 0, wavelength = 0, angle = 0, temperature = 0;
    if (!Confirm("needs data of Protein Solutions (Dynamics Version 6.2.05), exported by "
                 "right-clicking in the correlation graph, select autocorrelation coefficients "
                 "only") ||
        !ChoosePaths(*this, "*.dat", "txt", kFormattedFiles, paths) ||
        !AskConvertSolvent(viscosity, index) || !AskConvertValue(kWavelength, 824.7f, wavelength) ||
        !AskConvertValue(kAngle, 90.0f, angle) ||
        !AskConvertValue(kTemperature, 20.0f, temperature)) {
        return;
    }
    SayIfNotConverted(ConvertDynamics6(paths.input.c_str(), paths.output.c_str(), index, viscosity,
                                       wavelength * 1e-9f, angle, temperature),
                      paths.input);
}

void TXLAWindow::CmMakeDlsPS99v52638() {
    ConversionPaths paths;
    float viscosity = 0, index = 0;
    int channels = 0;
    if (!Confirm("needs data of Protein Solutions 99 (Version 5.26.38), exported as 'this "
                 "experiment only', with autocorrelation coefficients, parameter settings, and "
                 "cumulants data log") ||
        !ChoosePaths(*this, "*.txt", "txt", kFormattedFiles, paths) ||
        !AskConvertSolvent(viscosity, index) || !AskChannels(161.0f, channels)) {
        return;
    }
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    const bool whole = platform::messageBox("load entire time-course?", kDlsConvertCaption,
                                            style) == platform::IdYes;
    SayIfNotConverted(ConvertPS99v52638(paths.input.c_str(), paths.output.c_str(), "", index,
                                        viscosity, channels, whole),
                      paths.input);
}

void TXLAWindow::CmMakeDlsPS99v52005() {
    ConversionPaths paths;
    float viscosity = 0, index = 0;
    int channels = 0;
    if (!Confirm("needs data of Protein Solutions 99 (Version 5.20.05), exported with "
                 "options:\nanalysis results, autocorrelation coefficients, all measurements, "
                 "ASCII text, include headers") ||
        !ChoosePaths(*this, "*.txt", "txt", kFormattedFiles, paths) ||
        !AskConvertSolvent(viscosity, index) || !AskChannels(161.0f, channels)) {
        return;
    }
    SayIfNotConverted(ConvertPS99v52005(paths.input.c_str(), paths.output.c_str(), "", index,
                                        viscosity, channels, 90.0f, 808.3e-9f),
                      paths.input);
}

void TXLAWindow::CmMakeDlsDynamics4() {
    ConversionPaths paths;
    float viscosity = 0, index = 0, wavelength = 0, angle = 0, temperature = 0;
    int channels = 0;
    if (!Confirm("needs data of Protein Solutions Dynamics Version 4, exported with "
                 "options:\nanalysis results, autocorrelation coefficients, all measurements, "
                 "ASCII text, include headers, results summary") ||
        !ChoosePaths(*this, "*.txt", "txt", kFormattedFiles, paths) ||
        !AskConvertSolvent(viscosity, index) || !AskConvertValue(kWavelength, 824.7f, wavelength) ||
        !AskConvertValue(kAngle, 90.0f, angle) ||
        !AskConvertValue(kTemperature, 20.0f, temperature) || !AskChannels(20.0f, channels)) {
        return;
    }
    SayIfNotConverted(ConvertDynamics4(paths.input.c_str(), paths.output.c_str(), index, viscosity,
                                       wavelength * 1e-9f, angle, temperature, channels),
                      paths.input);
}

void TXLAWindow::CmMakeDlsALV() {
    ConversionPaths paths;
    if (!Confirm("needs data of ALV-5000/E V.2.0.6.2 (6/99), exported with File->Save "
                 "As...->Datatype:  ALV-5000 Data (ASCII)") ||
        !ChoosePaths(*this, "*.asc", "asc", kVelmorFile, paths)) {
        return;
    }
    SayIfNotConverted(ConvertALV5000(paths.input.c_str(), paths.output.c_str()), paths.input);
}

void TXLAWindow::CmMakeDlsBIC9kdlsw() {
    std::vector<std::string> inputs;
    if (!ChooseExport("*.dat", "dat", true, inputs)) {
        return;
    }
    std::string output = FolderOfPath(inputs.front()) + "00001.dlsdat";
    if (!SaveFileDialog(output, kVelmorFile, "dlsdat")) {
        return;
    }
    // Each export goes to a file named after it in the output folder; those
    // that could not be converted are named together in one box.
    const std::string folder = FolderOfPath(output);
    std::vector<std::string> failures;
    for (const std::string& input : inputs) {
        const std::string name = NameOfPath(input);
        if (!ConvertBIC9kdlsw(input.c_str(),
                              (folder + name.substr(0, name.rfind('.')) + ".dlsdat").c_str())) {
            if (std::string why = WhyNotConverted(input); !why.empty()) {
                failures.push_back(std::move(why));
            }
        }
    }
    SayNotConverted(failures, inputs.size());
}

void TXLAWindow::CmMakeDlsOldDosBIC() {
    ConversionPaths paths;
    if (!ChoosePaths(*this, "*.dat", "dat", kVelmorFile, paths)) {
        return;
    }
    SayIfNotConverted(ConvertOldDosBIC(paths.input.c_str(), paths.output.c_str()), paths.input);
}

void TXLAWindow::CmMakeDlsPhotoCor() {
    ConversionPaths paths;
    if (!Confirm("needs data of PhotoCor (Version 0.3), exported as 'PhotoCor Runtime Report' "
                 "txt file") ||
        !ChoosePaths(*this, "*.txt", "txt", kFormattedFiles, paths)) {
        return;
    }
    SayIfNotConverted(ConvertPhotoCor(paths.input.c_str(), paths.output.c_str()), paths.input);
}

void TXLAWindow::CmMakeDlsAsciiG2() {
    ConversionPaths paths;
    float unit = 0, baseline = 0, temperature = 0, time = 0, countRate = 0, index = 0;
    float viscosity = 0, angle = 0, wavelength = 0;
    if (!Confirm("needs two-column ASCII data of intensity autocorrelation g(2)") ||
        !ChoosePaths(*this, "*.txt", "txt", kVelmorFile, paths) ||
        !AskConvertValue("unit of correlation times (*sec)", 1e-6f, unit) ||
        !AskConvertValue("measured baseline countrate", 100000.0f, baseline) ||
        !AskConvertValue(kTemperature, 20.0f, temperature) ||
        !AskConvertValue("time (sec)", 1.0f, time) ||
        !AskConvertValue("count rate (cps)", 1.0f, countRate) ||
        !AskConvertValue("refractive index", 1.333f, index) ||
        !AskConvertValue(kViscosity, 0.01002f, viscosity) ||
        !AskConvertValue(kAngle, 90.0f, angle) ||
        !AskConvertValue("wavelength (nm)", 808.3f, wavelength)) {
        return;
    }
    SayIfNotConverted(
        ConvertAsciiG2(paths.input.c_str(), paths.output.c_str(), unit, baseline, temperature,
                       std::trunc(time), countRate, index, viscosity, angle, wavelength * 1e-9f),
        paths.input);
}

void TXLAWindow::CmMakeDlsAsciiG2Minus1() {
    ConversionPaths paths;
    float temperature = 0, time = 0, index = 0, viscosity = 0, angle = 0, wavelength = 0;
    if (!Confirm("needs two-column ASCII data of intensity autocorrelation g(2)-1 versus "
                 "time[microseconds]\nFrom Malvern Zetasizer NanoS output delete first two "
                 "lines.") ||
        !ChoosePaths(*this, "*.txt", "txt", kVelmorFile, paths) ||
        !AskConvertValue(kTemperature, 25.0f, temperature) ||
        !AskConvertValue("time (sec)", 1.0f, time) ||
        !AskConvertValue("refractive index", 1.333f, index) ||
        !AskConvertValue(kViscosity, 0.01002f, viscosity) ||
        !AskConvertValue(kAngle, 173.0f, angle) ||
        !AskConvertValue("wavelength (nm)", 632.8f, wavelength)) {
        return;
    }
    SayIfNotConverted(
        ConvertAsciiG2Minus1(paths.input.c_str(), paths.output.c_str(), temperature,
                             std::trunc(time), 1.0f, index, viscosity, angle, wavelength * 1e-9f),
        paths.input);
}
