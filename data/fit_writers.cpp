#include "data/fit_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/dls_refusal.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "data/scan_folders.h"
#include "numerics/ccurve.h"
#include "numerics/number_prompts.h"
#include "numerics/random_numbers.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Written for a fitted intensity that has no absorbance.
constexpr float kNoAbsorbance = 10.0f;

platform::BoxStyle Question() {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    style.owner = platform::Owner::None;
    return style;
}

void ShowError(const char* text) {
    platform::BoxStyle style;
    style.owner = platform::Owner::None;
    platform::messageBox(text, "ERROR", style);
}

// Asks before an existing file is overwritten; false after No, which has then
// been answered with the refusal text.
bool MayOverwrite(const std::string& path, const char* question, const char* refusal) {
    if (!platform::fileExists(path)) {
        return true;
    }
    PlayInfoSound();
    char text[600];
    std::snprintf(text, sizeof text, question, path.c_str());
    const bool yes = platform::messageBox(text, "ERROR", Question()) == platform::IdYes;
    EndSound();
    if (!yes) {
        ShowError(refusal);
    }
    return yes;
}

// The file of scan i in the chosen folder: its name with the first character
// replaced by the letter, or the chosen name in the old convention.
std::string PerScanPath(const std::string& chosen, int i, char letter) {
    const std::string& name = ppFileNames[i];
    std::string base = BaseOfName(name);
    if (bOldFilenameConvention) {
        base = BaseOfName(NameOfPath(chosen));
    } else if (!base.empty()) {
        base[0] = letter;
    }
    return FolderOfPath(chosen) + base + ExtensionOfName(name);
}

// The points first..last of scan i as the text of a scan file with its
// header and time-check mark: the values, for intensity data the third
// column along, converted to absorbance when asked.
std::string ScanRangeText(int i, int first, int last, const std::string& description,
                          float* const* values, bool withThird, bool convert) {
    std::vector<float> radius{0.0f}, value{0.0f}, third{0.0f};
    for (int k = first; k <= last; ++k) {
        radius.push_back(ppRadius[i][k]);
        float v = values[i][k];
        if (withThird) {
            const float t = ppThirdColumn[i][k];
            third.push_back(t);
            if (convert) {
                v = t > 0 && v > 0 ? std::log10(t / v) : kNoAbsorbance;
            }
        }
        value.push_back(v);
    }
    return ScanFileText(static_cast<int>(radius.size()) - 1, radius.data(), value.data(),
                        withThird ? third.data() : nullptr, description.c_str(),
                        pScanHeaders[i].bTimeChecked, pScanHeaders[i]);
}

// The simulated measurement noise a light-scattering fit is saved with: the
// standard deviation added to the field autocorrelation before it is squared,
// or to the intensity autocorrelation after.
struct DlsFitNoise {
    float field = 0;
    float intensity = 0;
};

// Nothing when the level of noise was asked for and cancelled.
std::optional<DlsFitNoise> AskDlsFitNoise() {
    const char* caption = "SAVE DLS DATA";
    DlsFitNoise noise;
    if (platform::messageBox("add noise?", caption, Question()) != platform::IdYes) {
        return noise;
    }
    const bool field = platform::messageBox("add noise to field autocorrelation?", caption,
                                            Question()) == platform::IdYes;
    // A correlation function runs from 0 to 1: noise of a larger standard
    // deviation leaves no signal, and one of 1e19 or more overflows the
    // squared values.
    const NumberField level{.name = "the level of noise", .low = 0, .high = 1};
    float value = 0;
    if (!EnterCheckedFloat(nullptr, level, &value, 0, true,
                           field ? "level of noise in field autocorrelation:"
                                 : "level of noise in intensity autocorrelation:",
                           caption)) {
        return std::nullopt;
    }
    (field ? noise.field : noise.intensity) = value;
    return noise;
}

// The fitted points first..last of measurement i as the text of a DLSDAT
// file with its constants (empty when a number would not be finite;
// nothing when the level of noise was cancelled). The file holds g(2)-1: a
// fit of g(1) is squared keeping its sign, a fit of g(2)-1 is written as it
// is. aboveOne tells whether the fit itself, before any noise, exceeds 1:
// a fit of data in g(2)-1 does not, and noise the user asked for may.
std::optional<std::string> DlsFitRangeText(int i, int first, int last,
                                           const std::string& description, bool* aboveOne) {
    const std::optional<DlsFitNoise> noise = AskDlsFitNoise();
    if (!noise) {
        return std::nullopt;
    }
    std::vector<float> lag{0.0f}, value{0.0f};
    bool fitAboveOne = false;
    for (int k = first; k <= last; ++k) {
        lag.push_back(ppRadius[i][k]);
        const float fitted = ppFit[i][k];
        fitAboveOne = fitAboveOne || IntensityAcfValue(fitted, pDlsHeaders[i]) > 1.0f;
        float v = fitted;
        if (noise->field != 0) {
            v += GaussianDeviate(noise->field);
        }
        v = IntensityAcfValue(v, pDlsHeaders[i]);
        if (noise->intensity != 0) {
            v += GaussianDeviate(noise->intensity);
        }
        value.push_back(v);
    }
    bool anyAboveOne = false;
    std::string text =
        DlsFileTextFromHeader(static_cast<int>(lag.size()) - 1, lag.data(), value.data(),
                              description.c_str(), pDlsHeaders[i], &anyAboveOne)
            .value_or(std::string());
    // A measurement left out (a value not finite) has no file to speak of.
    *aboveOne = !text.empty() && fitAboveOne;
    return text;
}

// Writes one file per scan over its fitting range, with the text that
// text(scan, first, last, description) gives, as one set: all files or none.
// When files of the set's names exist, the first is named in the one
// question "file <name> already exists!\nOverwrite all?", asked before any
// text is made; No says the refusal and writes nothing. A scan whose text is
// empty (a number that is not finite) or nothing (a question for it was
// cancelled) gives no file, and the files left out are named in one box for
// each reason.
template <class Text>
void SavePerScan(const char* path, char letter, const char* descriptionStart, const char* refusal,
                 Text text) {
    std::vector<std::string> paths(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        paths[i] = PerScanPath(path, i, letter);
    }
    if (RefuseOneFileForTwoScans(paths, "ERROR")) {
        return;
    }
    const auto existing = std::find_if(paths.begin() + 1, paths.end(), platform::fileExists);
    if (existing != paths.end() &&
        !MayOverwrite(*existing, "file %s already exists!\nOverwrite all?", refusal)) {
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    std::vector<ScanSetFile> files;
    std::string leftOut, cancelled;
    const auto add = [&paths](std::string& list, int i) {
        list += (list.empty() ? "" : ", ") + NameOfPath(paths[i]);
    };
    for (int i = 1; i <= nScans; ++i) {
        const int first = piFitFirst[i] > 0 ? piFitFirst[i] : 1;
        const int last = piFitLast[i] > 0 ? std::min(piFitLast[i], pnPoints[i]) : pnPoints[i];
        std::optional<std::string> contents =
            text(i, first, last, descriptionStart + ppFileNames[i]);
        if (!contents) {
            add(cancelled, i);
        } else if (!contents->empty()) {
            files.push_back(
                {paths[i], std::move(*contents), bDlsData ? nullptr : &pScanHeaders[i]});
        } else {
            add(leftOut, i);
        }
    }
    // The one question has been asked above.
    WriteScanFileSet(std::move(files),
                     {.caption = "ERROR",
                      .noun = "file",
                      .ask = [](const std::vector<std::string>&) { return true; }});
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
    // A file left out must not pass for one written.
    if (!leftOut.empty()) {
        ShowError(
            ("not written, since a value to be saved is not a finite number: " + leftOut).c_str());
    }
    if (!cancelled.empty()) {
        ShowError(("not written, since its level of noise was cancelled: " + cancelled).c_str());
    }
}

}  // namespace

void SaveFittedCurves(const char* path, bool convertToAbsorbance) {
    if (!path || nScans < 1) {
        return;
    }
    if (bDlsData) {
        if (static_cast<int>(pDlsHeaders.size()) > nScans) {
            bool aboveOne = false;
            SavePerScan(path, 'f', "fitted to ", "fit not saved",
                        [&aboveOne](int i, int first, int last, const std::string& description) {
                            bool above = false;
                            std::optional<std::string> text =
                                DlsFitRangeText(i, first, last, description, &above);
                            aboveOne = aboveOne || above;
                            return text;
                        });
            if (aboveOne) {
                SayDlsValuesAboveOne();
            }
        }
        return;
    }
    const bool intensity = bIntensityData != 0;
    const bool convert = intensity && convertToAbsorbance;
    SavePerScan(path, 'f', "fitted to ", "fit not saved",
                [intensity, convert](int i, int first, int last, const std::string& description) {
                    return ScanRangeText(i, first, last, description, ppFit.data(), intensity,
                                         convert);
                });
}

void SaveResiduals(const char* path) {
    if (RefuseDlsData() || !path || nScans < 1) {
        return;
    }
    SavePerScan(path, 'r', "residuals to ", "residuals not saved",
                [](int i, int first, int last, const std::string& description) {
                    return ScanRangeText(i, first, last, description, ppResiduals.data(), false,
                                         false);
                });
}

void SaveNoiseTable(const char* path) {
    if (RefuseDlsData() || !path || !bFitRINoise || nScans < 1 || !pRINoise) {
        return;
    }
    const std::string file =
        FolderOfPath(path) + BaseOfName(NameOfPath(path)) + ExtensionOfName(ppFileNames[1]);
    if (!MayOverwrite(file, "file %s already exists!\nOverwrite?", "file not saved")) {
        return;
    }
    std::vector<float> time(nScans + 1), noise(nScans + 1);
    for (int p = 1; p <= nScans; ++p) {
        const int i = piScanOrder[p];
        time[p] = static_cast<float>(pScanHeaders[i].dRecordedTime);
        noise[p] = pRINoise[i];
    }
    WriteCurveFile(file.c_str(), nScans, time.data(), noise.data());
}

void SaveTINoiseScan(const char* path) {
    if (RefuseDlsData() || !path || !FitControl.bFitTINoise || nScans < 1 || nGridPoints < 1) {
        return;
    }
    const std::string chosen = path;
    const std::string file =
        bOldFilenameConvention
            ? CurrentFolder() + BaseOfName(ppFileNames[1]) + ExtensionOfName(NameOfPath(chosen))
            : FolderOfPath(chosen) + BaseOfName(NameOfPath(chosen)) +
                  ExtensionOfName(ppFileNames[1]);
    if (!MayOverwrite(file, "file %s already exists!\nOverwrite?", "file not saved")) {
        return;
    }
    std::vector<float> radius{0.0f}, noise{0.0f};
    for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
        radius.push_back(pGridRadius[k]);
        noise.push_back(pTINoise[k] + pTINoiseRemoved[k]);
    }
    WriteScanFile(file.c_str(), static_cast<int>(radius.size()) - 1, radius.data(), noise.data(),
                  nullptr, "time-independent noise ", pScanHeaders[1].bTimeChecked,
                  &pScanHeaders[1]);
}
