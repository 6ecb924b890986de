/*
 * Builds the text files that hand the loaded data set and its settings to another analysis
 * program. Each export gathers its text in a File object, and nothing reaches the disk until
 * Close, whose result becomes the return value. ExportCorvaneExperiment checks the scans, asks its
 * questions, keeps the answers in SolutionParams and then prints one setting per line.
 * ExportCorvaneModelFile asks nothing and writes two files, the parameter file first because the
 * configuration file names it. Many lines are fixed text, and where a printed count announces a
 * block, the count and the block must change together.
 */
#include "data/corvane_export.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "numerics/hydrodynamics.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"

namespace {

// Viscosity of water at 20 C, Pa s.
constexpr float kWaterViscosity = 0.001002f;
// Counted in characters kept, so the description's loop stops after the hundredth.
constexpr int kDescriptionLimit = 100;
constexpr int kModelSlots = 10;

// A file made in memory and written whole on Close; a failure is said with
// the export's own text (caption "ERROR") and the system's reason below.
class File {
  public:
    // The failure text is kept as a bare pointer and later used as a format with the path as its
    // one argument. It therefore needs exactly one %s and must outlive the object; the exports
    // below pass string literals.
    File(std::string path, const char* failureText)
        : path_(std::move(path)), failureText_(failureText) {}
    // The arguments go unchanged to snprintf, so their types must match the format: a std::string
    // needs c_str() and %f needs a floating-point number.
    template <class... Args>
    void Print(const char* format, Args... args) {
        // The first snprintf only measures and the second writes. The text grows by length + 1
        // because snprintf ends its output with a zero, which pop_back then removes: "3
        // (NFILES)\n" measures 11, grows the text by 12 and leaves 11. A format that fails or
        // gives nothing adds nothing.
        const int length = std::snprintf(nullptr, 0, format, args...);
        if (length > 0) {
            const std::size_t at = text_.size();
            text_.resize(at + static_cast<std::size_t>(length) + 1);
            std::snprintf(text_.data() + at, static_cast<std::size_t>(length) + 1, format, args...);
            text_.pop_back();
        }
    }
    // Appends without formatting, so a percent sign stands for itself here, unlike in Print.
    void Put(const char* text) { text_ += text; }
    // Must be called on each path that should produce a file, since the class has no destructor
    // that writes: an object dropped without Close leaves the disk untouched.
    bool Close() {
        const platform::WriteResult result = platform::replaceFileWhole(path_, text_);
        if (!result) {
            char text[600];
            // A long path is cut to fit the buffer, which holds 599 characters and the ending
            // zero.
            std::snprintf(text, sizeof text, failureText_, path_.c_str());
            SayWriteFailed(text, "ERROR", result);
        }
        return result.ok;
    }

  private:
    std::string path_;
    const char* failureText_;
    std::string text_;
};

// A series of generated sets writes one file per set without questions.
bool Asking() {
    return !bBatchMode && !bGeneratingSeries;
}

constexpr const char* kAskCaption = "make CORVANE xp file";

// The current value is passed along with the address that receives the answer. When nothing is
// asked the value stays as it is, so callers must set a usable one beforehand.
void AskValue(float& value, const NumberField& field, const char* prompt) {
    if (Asking()) {
        EnterCheckedFloat(nullptr, field, &value, value, true, prompt, kAskCaption);
    }
}

// A choice between two kinds, asked as a whole number between them.
void AskKind(int& value, const NumberField& field, const char* prompt) {
    if (Asking()) {
        EnterCheckedCount(nullptr, field, &value, value, prompt, kAskCaption);
    }
}

constexpr NumberField kDensityField = PhysicalField("the buffer density", kDensityRange);
// The viscosity is shown, checked and typed in centipoise, as its prompt
// says (water: 1.002 cP at 20 'C, 0.89 cP at 25 'C).
constexpr double kCentipoisePerPoise = 100.0;
// The shared range is in poise, so both limits are multiplied by 100 to compare with what the user
// types: 0.01 P becomes 1 cP.
constexpr NumberField kViscosityField{.name = "the buffer viscosity in cP",
                                      .low = kViscosityPoiseRange.low * kCentipoisePerPoise,
                                      .high = kViscosityPoiseRange.high * kCentipoisePerPoise};
constexpr NumberField kVbarField = PhysicalField("the partial specific volume", kVbarRange);
constexpr NumberField kPathLengthField = PhysicalField("the optical pathlength", kPathLengthRange);
// The limits let 3, 4 and 5 through as well; the export writes 6 only for an answer of 6 and 2 for
// the others. The rotor is treated the same way with 8 and 4.
constexpr NumberField kCenterpieceField{.name = "the centerpiece", .low = 2, .high = 6};
constexpr NumberField kRotorField{.name = "the rotor type", .low = 4, .high = 8};

// Writes out the conversion that a float undergoes anyway when it is passed to a printf-style
// function.
double D(float value) {
    return static_cast<double>(value);
}

}  // namespace

// Copies up to the first character outside the permitted set and drops the rest instead of
// skipping over it: "wild-type 2" gives "wild", since the hyphen is not permitted. A null text
// gives an empty string.
std::string ExperimentDescription(const char* text) {
    std::string kept;
    for (const char* c = text; c && *c && static_cast<int>(kept.size()) < kDescriptionLimit; ++c) {
        // isalnum is defined only for unsigned char values and EOF, so a negative char must be
        // converted first.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!std::isalnum(u) && !std::strchr(" \\#_/:,.", *c)) {
            break;
        }
        kept += *c;
    }
    // One kept character counts as no description.
    return kept.size() < 2 ? std::string() : kept;
}

bool ExportCorvaneExperiment(TXLAWindow*, const char* path) {
    // The code below reads element 1 of the per-scan arrays, which needs at least one loaded scan.
    if (nScans < 1) {
        return false;
    }
    // The file names the scans by one folder and their names: scans added
    // from another folder would be read from the wrong one, or not found.
    if (const std::string second = SecondFolderAmong(ppFilePaths, nScans); !second.empty()) {
        platform::messageBox(std::string("the experiment file ") + (path ? path : "") +
                                 " is not written: the loaded scans come from more than one "
                                 "folder (" +
                                 FolderOfPath(ppFilePaths[1]) + " and " + second +
                                 "), and an experiment file names its scans in one folder",
                             "EXPORT");
        // Leaving before the first question keeps SolutionParams unchanged when the export is
        // refused.
        return false;
    }
    // Only the object is made here; the file is written by Close at the end. A failed write
    // therefore comes after the answers are stored, and they stay stored.
    File out(path ? path : "", "could not open %s");
    // A reference, not a copy: the answers below change the program's own solution settings.
    SolutionParamsRecord& solution = SolutionParams;
    AskValue(solution.fBufferDensity, kDensityField, "buffer density (g/ml)");
    // Water's viscosity is kept in Pa s: 1 Pa s is 1000 cP.
    float centipoise = solution.fRelViscosity * 1000.0f * kWaterViscosity;
    AskValue(centipoise, kViscosityField, "buffer viscosity (cPoise)");
    // Turns the answer back into a ratio to water at 20 C: 0.89 cP is stored as 0.89 / 1.002,
    // about 0.888. The local centipoise value is kept for the output line below.
    solution.fRelViscosity = centipoise / (1000.0f * kWaterViscosity);
    AskValue(solution.fVbar, kVbarField, "partial-specific volume (ml/g)");
    // The stored product must follow its two factors, which the questions may just have changed:
    // 0.73 ml/g and 1.01 g/ml give 0.7373.
    solution.fVRho = solution.fVbar * solution.fBufferDensity;
    int centerpiece = 2;
    if (bEquilibriumData) {
        AskKind(centerpiece, kCenterpieceField, "centerpiece (2 or 6)");
    }
    // These starting values are what the file receives when no question is asked.
    float pathLength = bDlsData ? 1.0f : 1.2f;
    int rotor = 4;
    if (!bDlsData) {
        AskValue(pathLength, kPathLengthField, "optical pathlength (cm)");
        AskKind(rotor, kRotorField, "rotor type (4 or 8)");
    }

    // Light scattering takes precedence: with both flags set, the set is exported as DLS and the
    // equilibrium choices below do not apply.
    const bool equilibrium = bEquilibriumData && !bDlsData;
    if (bDlsData) {
        out.Put("1 (ExperimentType: DLS)\n");
    } else if (equilibrium) {
        out.Put(nScans == 1 ? "3 (ExperimentType: SEDEQUILIBRIUM)\n"
                            : "4 (ExperimentType: MULTISEDEQ)\n");
    } else {
        out.Put("0 (ExperimentType: SEDVELOCITY)\n");
    }
    out.Print("%s (exported xp file from VELMOR)\n",
              ExperimentDescription(pScanHeaders[1].szDescription).c_str());
    // Gives the folder and the scan names as two quoted strings on one line; each name follows a
    // blank, so the second string starts with one.
    out.Print("\"%s\" \"", WithTrailingSeparator(szDataFolder).c_str());
    for (int i = 1; i <= nScans; ++i) {
        out.Print(" %s", ppFileNames[i].c_str());
    }
    out.Put("\"\n");
    // %f keeps six decimals, so 0.89 cP appears two lines further down as 0.000890.
    out.Print("%f (fBufferDensity)\n", D(solution.fBufferDensity));
    // The file holds the viscosity in Pa s.
    out.Print("%f (fBufferViscosity)\n", D(centipoise * 0.001f));
    out.Print("%f (VBAR)\n", D(solution.fVbar));
    out.Print("%f (Meniscus)\n", D(Meniscus.fValue));
    out.Print("%f (Bottom)\n", D(Bottom.fValue));
    out.Print("%f (MAXMENISCUS)\n", D(FitControl.fMeniscusMax));
    out.Print("%f (MINMENISCUS)\n", D(FitControl.fMeniscusMin));
    out.Print("%f (MAXBOTTOM)\n", D(FitControl.fBottomMax));
    out.Print("%f (MINBOTTOM)\n", D(FitControl.fBottomMin));
    out.Print("%f (FitLeftLim)\n", D(FitLeftLim));
    out.Print("%f (FitRightLim)\n", D(FitRightLim));
    out.Print("%f (WeightExperiment)\n", 1.0);
    // Chooses the noise level by experiment type: 0.0001 for light scattering, 0.005 for
    // equilibrium, 0.01 for velocity.
    out.Print("%f (ExperimentalNoise)\n", bDlsData ? 0.0001 : equilibrium ? 0.005 : 0.01);
    out.Print("%d (blocalFitTimeIndepNoise)\n", FitControl.bFitTINoise ? 1 : 0);
    out.Print("%d (blocalFitRINoise)\n", bFitRINoise ? 1 : 0);
    out.Print("%d (blocalAutoVaryBaseline)\n", bLinearBaseline ? 1 : 0);
    out.Print("%d (blocalVaryBottom)\n", Bottom.bFloated ? 1 : 0);
    out.Print("%d (blocalVaryMeniscus)\n", Meniscus.bFloated ? 1 : 0);
    out.Print("%d (blocalVaryMeniscusWarned)\n", bMeniscusBottomLimitsKnown ? 1 : 0);
    out.Print("%f (xBaseline)\n", D(Baseline.fValue));
    out.Put("1.00000 (xConcentrationFactor)\n");
    out.Print("%f (xExtinctionCoeffA)\n", 1.0);
    out.Print("%d (bVaryExtinctionCoeffA)\n", 0);
    out.Print("%f (xExtinctionCoeffB)\n", 1.0);
    out.Print("%d (bVaryExtinctionCoeffB)\n", 0);
    // An answer of 6 counts only for equilibrium data; velocity data get 2 and light scattering 0.
    out.Print("%d (Centerpiece)\n", bDlsData ? 0 : (equilibrium && centerpiece == 6 ? 6 : 2));
    for (int k = 1; k <= 4; ++k) {
        // Written as fixed text because printf's %e would give the exponent at least two digits,
        // as in 1.000000e-06.
        out.Print("1.000000e-6 (pLocalConcentrations[%d])\n", k);
    }
    out.Print("%d (NFILES)\n", nScans);
    out.Put("0 (no ppMultiLocalConcentrations)\n");
    out.Print("%f (global VBAR20)\n", D(solution.fVbar20));
    out.Print("%f (global HYDRATION)\n", 0.3);
    out.Print("%f (pathlength)\n", D(pathLength));
    const int rotorType = bDlsData ? 0 : (rotor == 8 ? 8 : 4);
    out.Print("%d (rotor type: ", rotorType);
    out.Put(rotorType == 0 ? " NOROTOR)\n" : rotorType == 4 ? " FOURHOLE)\n" : " EIGHTHOLE)\n");
    out.Print("%d (correct for rotor stretch in TI noise)\n", 0);
    out.Print("%d (correct for rotor stretch in mass balance)\n", 0);
    out.Print("%d (sets of extra parameters follow)\n", 3);
    for (int k = 1; k <= 3; ++k) {
        out.Print("0.000000e+00 (pLocalExtraConcs[%d])\n", k);
    }
    // Equilibrium data get one set of three lines per scan, so 5 scans give 15 lines; other data
    // get a single set.
    const int extraSets = equilibrium ? nScans : 1;
    for (int j = 1; j <= extraSets; ++j) {
        for (int k = 1; k <= 3; ++k) {
            out.Print("0.000000e+00 (ppMultiLocalExtraConcs[%d][%d])\n", j, k);
        }
    }
    out.Put("0 (bContainsNoBackdiffusion)\n0 (bSwIsothermAInvisible)\n");
    out.Print("%f (xExtinctionCoeffC)\n", 1.0);
    out.Put(
        "0 (bVaryExtinctionCoeffC)\n0 (bPartialBoundaryFit)\n0 (PBFsmin)\n0 (PBFsmax)\n"
        "0 (bITCLocalIncompA)\n0 (bITCLocalIncompB)\n0 (bITCLocalIncompC)\n"
        "0 (FitITCLocalIncompA)\n0 (FitITCLocalIncompB)\n0 (FitITCLocalIncompC)\n"
        "0 (ITCLocalIncompA)\n0 (ITCLocalIncompB)\n0 (ITCLocalIncompC)\n"
        "0 (FitITCBaselineSlope)\n0 (ITCBaselineSlope)\n0 (ITCLocalMaxIncomp)\n");
    out.Put("-1 (Temperature C)\n");
    out.Print("%f (ITCcellvolume)\n", 0.0);
    out.Put(
        "0 (# spectral changes)\n1 (bDataIsOriginal)\n0 (SpecDataModel)\n"
        "0 (bNormalizeSpectroscopyData)\n0 (bUseMonteCarloNoise)\n1 (bUseMonteCarloResiduals)\n");
    out.Print("%f (MonteCarloNoise)\n", 0.0);
    out.Put("0 (bMultiplyWeightSqrtNxN1)\n0 (normal conditions warned)\n0 (bWithHDExchange)\n");
    out.Print("%f (HDExchangeDmolfract)\n", 0.0);
    out.Put("0 (bConcCorrectionLocalAllowed)\n0 (nNumberExcludedIsothermDataPoints)\n");
    out.Print("%f (fBufferIonizationEnthalpy)\n", 1.2);
    out.Print("%f (fBufferIonizationHeatCapacity)\n", 0.0);
    out.Print("%f (fpH)\n", 7.5);
    out.Print("%f (fCosolventConc)\n", 0.0);
    out.Put("0.000000 (deltaHapplocal)\n0 (VarydeltaHapplocal)\n1 (bITCUnmixedNeck)\n");
    return out.Close();
}

bool ExportCorvaneModelFile(TXLAWindow*, const CorvaneModelSettings& m, const char* configPath,
                            const char* experimentPath) {
    // A null path becomes an empty string here, since a std::string must not be built from null.
    const std::string config = configPath ? configPath : "";
    const std::string parameters =
        FolderOfPath(config) + BaseOfName(NameOfPath(config)) + ".corvane_PAR";
    {
        // The inner block ends the parameter file's object before the configuration file's begins,
        // so the name out can be used for both.
        File out(parameters, "could not open file %s for writing");
        const bool converted = m.peaks.bConverted != 0;
        out.Put("1000 (hybrid discrete - c(s) model) \n");
        // Counts the value lines that follow: 15 before the slots, 5 groups of 10 slot lines, and
        // 15 after them. Adding or removing a line means changing this number.
        out.Print("%d (# of parameter follow)\n", 80);
        // Converted peaks replace the continuous distribution, so its resolution becomes 0 and,
        // below, its ff0 is not fitted. Otherwise a fractional resolution is rounded down, 99.7 to
        // 99.
        out.Print("%d (resolution c(s) #1)\n",
                  converted ? 0 : static_cast<int>(std::floor(m.resolution)));
        out.Print("%f (MCDsmin1)\n", D(m.sMin));
        out.Print("%f (MCDsmax1)\n", D(m.sMax));
        // The value is 1 for a linear grid, the reverse of the logGrid flag.
        out.Put(m.logGrid ? "0 (MCDlinlog1)\n" : "1 (MCDlinlog1)\n");
        out.Print("%f (ff0 c(s) #1)\n", D(m.ff0));
        out.Put(!converted && m.fitFf0 ? "1 (MCDfitff01)\n" : "0 (MCDfitff01)\n");
        out.Print("%d (resolution c(s) #2)\n", 0);
        out.Print("%f (MCDsmin2)\n", D(m.sMin));
        out.Print("%f (MCDsmax2)\n", D(m.sMax));
        out.Put("1 (MCDlinlog2)\n");
        out.Print("%f (ff0 c(s) #2)\n", 1.3);
        out.Put("0 (MCDfitff02)\n1 (MCDWithTikhReg)\n");
        out.Print("%f (MCDWPval)\n", D(m.confidence));
        out.Put("1 (MCDbNormalize)\n");

        // The ten discrete slots: converted peaks, then the model's discrete
        // species; otherwise slot 1 is the discrete species when there is one.
        struct Slot {
            bool used = false;
            float M = 0, s = 0;
            int exist = 0, fitM = 0, fitS = 0;
        };
        // One element more than the slots, because they are numbered from 1 as in the printed
        // keys; element 0 stays unused.
        Slot slots[kModelSlots + 1];
        if (converted) {
            const int n = std::min(m.peaks.n, kModelSlots);
            for (int k = 1; k <= n; ++k) {
                // The peak's s is under experimental conditions and is converted on the way, while
                // the discrete species' s is taken as given. The three ones mark the slot as
                // existing with M and s fitted.
                slots[k] = {true, m.peaks.M[k], SToS20wCurrent(m.peaks.s[k]), 1, 1, 1};
            }
            // The species goes behind the last peak: 3 peaks put it in slot 4 and leave 5 to 10
            // unused. Ten peaks leave no slot for it.
            if (m.withDiscrete && n < kModelSlots) {
                slots[n + 1] = {true, m.discreteM, m.discreteS, 1, 1, 1};
            }
        } else {
            // Here every slot counts as used, even the empty ones, so their flags print as "0"; an
            // unused slot after converted peaks prints "0.000000".
            slots[1] = m.withDiscrete ? Slot{true,
                                             m.discreteM,
                                             m.discreteS,
                                             1,
                                             m.fitDiscreteM ? 1 : 0,
                                             m.fitDiscreteS ? 1 : 0}
                                      : Slot{true, 0, 0, 0, 0, 0};
            for (int k = 2; k <= kModelSlots; ++k) {
                slots[k] = {true, 0, 0, 0, 0, 0};
            }
        }
        // Unused slots print every value with "%f"; the others print their
        // flags as integers.
        const auto flag = [&](const char* key, int k, int value) {
            if (slots[k].used) {
                out.Print("%d (%s #%d)\n", value, key, k);
            } else {
                out.Print("%f (%s #%d)\n", 0.0, key, k);
            }
        };
        // Values are grouped by key, not by slot: ten masses, ten exist flags, ten s values, then
        // the two groups of fit flags.
        for (int k = 1; k <= kModelSlots; ++k) {
            out.Print("%f (MCDglobM #%d)\n", D(slots[k].M), k);
        }
        for (int k = 1; k <= kModelSlots; ++k) {
            flag("exist", k, slots[k].exist);
        }
        for (int k = 1; k <= kModelSlots; ++k) {
            out.Print("%f (MCDglobS #%d)\n", D(slots[k].s), k);
        }
        for (int k = 1; k <= kModelSlots; ++k) {
            flag("MCDfitM", k, slots[k].fitM);
        }
        for (int k = 1; k <= kModelSlots; ++k) {
            flag("MCDfitS", k, slots[k].fitS);
        }
        out.Put("0 (bMCDlinkM)\n1 (nMCDlinkMBase)\n2 (nMCDlinkMfrom)\n4 (nMCDlinkMto)\n");
        out.Put("0 (bMCDlinkS)\n1 (nMCDlinkSBase)\n2 (nMCDlinkSfrom)\n4 (nMCDlinkSto)\n");
        out.Print("%d (resolution c(s) #3)\n", 0);
        out.Print("%f (MCDsmin3)\n", 10.0);
        out.Print("%f (MCDsmax3)\n", 100.0);
        out.Put("1 (MCDlinlog3)\n");
        out.Print("%f (ff0 c(s) #3)\n", 1.3);
        out.Put("0 (MCDfitff03)\n1 (bMarquardLevenbergMin)\n");
        // Stopping here means no configuration file is written that names a parameter file which
        // failed. If the configuration fails later, the parameter file stays.
        if (!out.Close()) {
            return false;
        }
    }
    File out(config, "could not open file %s for writing");
    out.Print("experiments:\n1 1 %s\n-1 0 end\n", experimentPath ? experimentPath : "");
    out.Print("%f %f (vbar20, hydration)\n", D(SolutionParams.fVbar), 0.3);
    // The 18 covers the numbered line just below and the 17 keyed lines after it, up to
    // bSAFinalML.
    out.Print("g %d (#global parameters)\n", 18);
    out.Print("%d %f\n", 1, 0.000459);
    out.Print("%f (CompressLimit)\n", 40000.0);
    out.Print("%f (threshold s for switching algorithms)\n", D(m.algorithmSwitchS));
    // The cast is required, because passing an int for %f is undefined behaviour; 500 prints as
    // 500.000000.
    out.Print("%f (nGridSize)\n", static_cast<double>(m.gridSize));
    out.Print("%f (adjust dt with max relative increase)\n", D(m.dtIncrease));
    out.Print("%f (SRMAXSED)\n", 0.1);
    out.Print("%f (SRMAXREACT)\n", 0.1);
    out.Put("1 (SRLIMITRANGE)\n0 (SRTESTING)\n");
    out.Print("%d (SRCORRLEVEL)\n", 2);
    out.Put(
        "0 (SRTESTING)\n0 (bSRFixedDt)\n0 (bShutOffBackDiffusion)\n1 (bRampOmega)\n"
        "500 (nSAItMax)\n2 (SAmaxTemp)\n10 (nSANumberOfTemps)\n1 (bSAFinalML)\n");
    out.Put("model:\n1000 (hybrid discrete - c(s) model) \nparameter file:\n");
    out.Print("%s\n", parameters.c_str());
    // The two numbers give the size of the table below: 20 rows of 7 columns. Row 3 reads "3 3 3 3
    // 3 0 0".
    out.Print("links:\n%d (iMaxExp)\n%d (#links)\n", 20, 7);
    for (int i = 1; i <= 20; ++i) {
        out.Print("%d %d %d %d %d %d %d\n", i, i, i, i, i, 0, 0);
    }
    return out.Close();
}
