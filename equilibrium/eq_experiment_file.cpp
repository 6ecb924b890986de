// The experiment file of sorted equilibrium scans (see
// equilibrium/eq_experiment_file.h).
#include "equilibrium/eq_experiment_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "data/common_grid.h"
#include "equilibrium/eq_sort.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "state/model_params.h"

namespace {

constexpr float kViscosity = 0.001002f;
constexpr float kNoise = 0.005f;
constexpr float kHydration = 0.3f;
constexpr float kPathlength = 1.2f;
constexpr int kCenterpiece = 2;
constexpr int kEightHoleRotor = 8;

// Collects the file's text piece by piece. Formatted pieces pass through a fixed buffer, while the
// two plain overloads append text of any length unchanged.
class Lines {
  public:
    template <typename... Args>
    void Add(const char* format, Args... args) {
        // A formatted piece longer than 399 characters is cut by snprintf without notice, so text
        // of unbounded length must go through the std::string overload.
        char line[400];
        std::snprintf(line, sizeof line, format, args...);
        text_ += line;
    }
    // Overload resolution prefers this non-template version for a lone string, so a percent sign
    // in it is ordinary text and not a conversion.
    void Add(const char* line) { text_ += line; }
    void Add(const std::string& line) { text_ += line; }
    std::string Text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace

std::string EqExperimentFilePath(const EqExperimentGroup& group) {
    // The comparison is exact: 675 nm gives "IF", but a header saying 674.9 would give "674" from
    // the floor below.
    const bool interference = group.wavelength == 675.0f || group.wavelength == 660.0f;
    std::string name = group.kind != '\0' ? std::string(1, group.kind) + "_" : std::string();
    name += "cell" + std::to_string(group.cell) + "_";
    name += interference ? std::string("IF")
                         : std::to_string(static_cast<int>(std::floor(group.wavelength)));
    // Kind 'm', cell 2 and 280.4 nm give "m_cell2_280.xp"; without a kind letter the name is
    // "cell2_280.xp".
    return (std::filesystem::path(group.folder) / (name + ".xp")).string();
}

std::string EqExperimentFileText(const EqExperimentGroup& group, const EqSortOptions& options) {
    const int f = static_cast<int>(group.files.size());
    // Both noise switches below take this value. It is 1 only when the last file written is
    // interference data and the group has at least two files.
    const int noise = group.lastIsInterference && f >= 2 ? 1 : 0;
    Lines out;
    // An empty group would also get type 4; SortEqData avoids that by calling only when files were
    // written.
    out.Add(f == 1 ? "3 (ExperimentType: SEDEQUILIBRIUM)\n" : "4 (ExperimentType: MULTISEDEQ)\n");
    out.Add("(exported xp file from VELMOR)\n");
    std::string list = "\"";
    // Joining with an empty component ends the folder in a separator, so a file name can follow it
    // directly.
    list += (std::filesystem::path(group.folder) / "").string();
    list += "\" \"";
    for (const std::string& file : group.files) {
        list += " " + file;
    }
    // Goes through the std::string overload: a long file list is not cut at the buffer size, and
    // percent signs in the folder or in names survive. Each name carries a leading blank, giving
    // the form "folder/" " a.ra1 a.ra2" with both pairs of quotes written.
    out.Add(list + "\"\n");
    out.Add("%f (fBufferDensity)\n", options.density);
    out.Add("%f (fBufferViscosity)\n", kViscosity);
    out.Add("%f (VBAR)\n", options.vbar);
    out.Add("%f (Meniscus)\n", Meniscus.fValue);
    out.Add("%f (Bottom)\n", Bottom.fValue);
    for (const char* key : {"MAXMENISCUS", "MINMENISCUS", "MAXBOTTOM", "MINBOTTOM"}) {
        out.Add("%f (%s)\n", 0.0, key);
    }
    out.Add("%f (FitLeftLim)\n", FitLeftLim);
    out.Add("%f (FitRightLim)\n", FitRightLim);
    out.Add("%f (WeightExperiment)\n", 1.0);
    out.Add("%f (ExperimentalNoise)\n", kNoise);
    out.Add("%d (blocalFitTimeIndepNoise)\n", noise);
    out.Add("%d (blocalFitRINoise)\n", noise);
    out.Add("%d (blocalAutoVaryBaseline)\n", 1);
    for (const char* key : {"blocalVaryBottom", "blocalVaryMeniscus", "blocalVaryMeniscusWarned"}) {
        out.Add("%d (%s)\n", 0, key);
    }
    out.Add("%f (xBaseline)\n", 0.0);
    out.Add("1.00000 (xConcentrationFactor)\n");
    out.Add("%f (xExtinctionCoeffA)\n", options.extinctionA);
    out.Add("%d (bVaryExtinctionCoeffA)\n", 0);
    out.Add("%f (xExtinctionCoeffB)\n", options.extinctionB);
    out.Add("%d (bVaryExtinctionCoeffB)\n", 0);
    out.Add("%d (Centerpiece)\n", kCenterpiece);
    for (int k = 1; k <= 4; ++k) {
        out.Add("1.000000e-6 (pLocalConcentrations[%d])\n", k);
    }
    out.Add("%d (NFILES)\n", f);
    out.Add("0 (ppMultiLocalConcentrations)\n");
    out.Add("%f (global VBAR20)\n", options.vbar);
    out.Add("%f (global HYDRATION)\n", kHydration);
    out.Add("%f (pathlength)\n", kPathlength);
    out.Add("%d (rotor type:  EIGHTHOLE)\n", kEightHoleRotor);
    out.Add("%d (correct for rotor stretch in TI noise)\n", 0);
    out.Add("%d (correct for rotor stretch in mass balance)\n", 0);
    // The count written here must agree with the three entries of the loop below and with the
    // three entries per file in the loop after it.
    out.Add("%d (sets of extra parameters follow)\n", 3);
    for (int k = 1; k <= 3; ++k) {
        out.Add("0.000000e+00 (pLocalExtraConcs[%d])\n", k);
    }
    // Two files give six lines, from [1][1] to [2][3]; the indices are 1-based in the text.
    for (int file = 1; file <= f; ++file) {
        for (int k = 1; k <= 3; ++k) {
            out.Add("0.000000e+00 (ppMultiLocalExtraConcs[%d][%d])\n", file, k);
        }
    }
    out.Add("%d (bContainsNoBackdiffusion)\n", 0);
    out.Add("%d (bSwIsothermAInvisible)\n", 0);
    out.Add("%f (xExtinctionCoeffC)\n", options.extinctionC);
    out.Add("%d (bVaryExtinctionCoeffC)\n", 0);
    for (const char* key :
         {"bPartialBoundaryFit", "PBFsmin", "PBFsmax", "bITCLocalIncompA", "bITCLocalIncompB",
          "bITCLocalIncompC", "FitITCLocalIncompA", "FitITCLocalIncompB", "FitITCLocalIncompC",
          "ITCLocalIncompA", "ITCLocalIncompB", "ITCLocalIncompC", "FitITCBaselineSlope",
          "ITCBaselineSlope", "ITCLocalMaxIncomp"}) {
        out.Add("%d (%s)\n", 0, key);
    }
    out.Add("-1 (Temperature)\n");
    return out.Text();
}

// The text is complete before the file is replaced. After a failure the sound and the message come
// first, then false is returned; SortEqData ignores that result and carries on with the next
// group.
bool WriteEqExperimentFile(const EqExperimentGroup& group, const EqSortOptions& options) {
    const std::string path = EqExperimentFilePath(group);
    const platform::WriteResult result =
        platform::replaceFileWhole(path, EqExperimentFileText(group, options));
    if (!result.ok) {
        PlayErrorSound();
        SayWriteFailed("could not open " + path, "ERROR", result);
        return false;
    }
    return true;
}
