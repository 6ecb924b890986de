// What the continuous-model fits show of their parameters, model by model,
// and which models keep their best parameters in the temporary parameter
// file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "distributions/conti_fit.h"
#include "distributions/conti_fit_support.h"
#include "fitting/conti_param_lines.h"
#include "fitting/tmp_params_file.h"
#include "platform/headless/headless.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Pins the texts that the continuous fits show for each model variant and the choice of models
// whose parameters are saved. The table-driven tests clear the state, let a row select its model
// or options through globals, and compare the result exactly. VariantFlags is the shared list
// behind this: the fixture saves, clears and restores through it, and the model tables clear
// through it between rows. A further test collects the texts DisplayBestContiParams draws, and the
// last one looks for the file SaveContiParams writes.
std::vector<std::uint8_t*> VariantFlags() {
    return {&bModelCsFf0,
            &bModelCsFf0Discrete,
            &bModelVanHoldeWeischet,
            &bModelLsGStar,
            &bModelLsgStarPlusDiscrete,
            &bModelContiSInvariantD,
            &bModelCMInvariantD,
            &bModelBimodal,
            &bModelBimodalPlusDiscrete,
            &bModelContiSDiscreteFromEst,
            &bModelWormlike,
            &bModelScalingLaw,
            &bModelFMScaling,
            &bModelFixFf0FloatVbar,
            &bModelContiSMsTable,
            &bModelZone,
            &bModelContiSPlusDiscrete,
            &bDiscreteComponentByMass,
            &bModelHybrid,
            &bHybridDiscreteComponent,
            &bModelContinuousInS,
            &bModelLinearRods,
            &bModelConformational,
            &bModelVbarM,
            &bModelContiV,
            &bDlsData,
            &bEquilibriumData};
}

// Starts each test from plain c(s) with all listed variant flags at 0. A model flag missing from
// VariantFlags would be neither cleared nor restored here.
class ContiFitDisplay : public ::testing::Test {
  protected:
    ContiFitDisplay() {
        // Values are stored in list order and later restored by position, so VariantFlags has to
        // return the same order each time.
        for (std::uint8_t* flag : VariantFlags()) {
            saved.push_back(*flag);
            *flag = 0;
        }
        BufferSedParams = {};
        FluorescenceSignalOptions = {};
        NonlinearDetectionState = {};
        // Selects the mass form of the parameter texts; rows that want the diffusion form set it
        // to 0 themselves.
        FitControl.bParamsAsM = 1;
        fContiFf0 = 1.25f;
        SolutionParams.fVbar = 0.73f;
        Bottom.fValue = 7.2f;
    }
    ~ContiFitDisplay() override {
        const auto flags = VariantFlags();
        for (std::size_t i = 0; i < flags.size(); ++i) {
            *flags[i] = saved[i];
        }
    }

    // Runs parallel to VariantFlags(): element i belongs to flag i.
    std::vector<std::uint8_t> saved;
    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

// The shape line (y 110) per model; the M(s) table's names its file only
// when the file is there.
TEST_F(ContiFitDisplay, ShapeLinePerModel) {
    const std::string table = session.tempFolder() + "/mofs.dat";
    // The stream is a temporary destroyed at the end of this statement, so the file is written and
    // closed before a row looks for it.
    std::ofstream(table) << "1 10\n10 200\n";
    // Some rows show which value is used: c(M) with invariant D prints fContiFf0, 1.25, as its D,
    // whereas c(v) sets the same flag and prints fCvD, 3.5, so the c(v) flag takes precedence. The
    // trailing blanks belong to the texts.
    const struct {
        const char* name;
        // Run only when its row's turn comes, after the flags have been cleared; the first row is
        // empty because plain c(s) needs no flag.
        std::function<void()> select;
        // A std::string rather than a literal, as the last row's text contains the temporary
        // folder's path.
        std::string line;
    } cases[] = {
        {"c(s)", [] {}, "frict ratio = 1.250000        "},
        {"c(s,ff0)", [] { bModelCsFf0 = 1, fFf0Min = 1, fFf0Max = 2.5f, fFf0Count = 10; },
         "ff0 min = 1.000000, ff0 max = 2.500000, nff0 = 10.000000        "},
        {"ls-g*(s)", [] { bModelLsGStar = 1; }, ""},
        {"ls-g*(s) with a discrete component", [] { bModelLsgStarPlusDiscrete = 1; }, ""},
        {"c(s) with invariant D", [] { bModelContiSInvariantD = 1, fInvariantD = 5.5f; },
         "D = 5.500000        "},
        {"c(M) with invariant D", [] { bModelCMInvariantD = 1; }, "D = 1.250000        "},
        {"bimodal f/f0",
         [] { bModelBimodal = 1, fBimodalSMin = 10, fBimodalSMax = 20, fBimodalFf0 = 2; },
         "frict ratio = 1.250000, except when s is within [10.00,20.00]: ff0 = 2.000000"},
        {"discrete component from estimates",
         [] { bModelContiSDiscreteFromEst = 1, AssocParams.fLogKs = -3, AssocParams.fLogKd = -2; },
         "frict ratio = 1.250000, log10ks = -3.000000, log10kd = -2.000000        "},
        {"wormlike chain",
         [] {
             bModelWormlike = 1, fWormPersistenceLength = 36, fWormCrossSection = 23;
             fWormMonomerMass = 9000, fWormHydration = 0.4f;
         },
         "persistence length = 36.00 nm, dehydr. cross-section = 23.00 nm^2, Monomer Mw = 9000 "
         "Da, hydration = 0.40, vbar = 0.7300     "},
        {"scaling law", [] { bModelScalingLaw = 1, fScalingKs = 0.003f, fScalingBs = 0.667f; },
         "Ks = 3.000e-03 1/S, bs = 0.667          "},
        {"fixed f/f0, floating vbar", [] { bModelFixFf0FloatVbar = 1; },
         "frict ratio = 1.250000, vbar = 0.7300        "},
        {"fixed f/f0, vbar at the mirror solution",
         [] {
             bModelFixFf0FloatVbar = 1;
             // At density 1 the buoyancy term 1 - vbar * density is 1 - 1.58 = -0.58, so the
             // particle floats and the warning appears; with 0.73 it is +0.27 and the row before
             // shows none.
             SolutionParams.fVbar = 1.58f;
         },
         "frict ratio = 1.250000, vbar = 1.5800 - at density 1.0000 the particle would float: a "
         "mirror solution, check the vbar"},
        {"c(v)", [] { bModelContiV = bModelCMInvariantD = 1, fCvD = 3.5f; },
         "D = 3.500000        "},
        {"M(s) table without its file", [] { bModelContiSMsTable = 1, szMofsFile = "/x/mofs.dat"; },
         "no M(s) table in /x/mofs.dat: one is asked for at Run"},
        {"M(s) table", [table] { bModelContiSMsTable = 1, szMofsFile = table; },
         "M(s) as in " + table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the flags of earlier rows would add up, and a row would show a mixture of
        // models.
        for (std::uint8_t* flag : VariantFlags()) {
            *flag = 0;
        }
        // The mirror row leaves vbar at 1.58, so vbar and density are set again before each row.
        SolutionParams.fVbar = 0.73f;
        SolutionParams.fBufferDensity = 1.0f;
        c.select();
        EXPECT_EQ(ContiShapeLine(), c.line);
    }
}

// The bottom line (y 130), the discrete component or buffer line (y 170) and
// the vbar line (y 190) per model.
TEST_F(ContiFitDisplay, BottomDiscreteAndVbarLinesPerModel) {
    // D and M both hold values throughout, so the text reveals which one a model shows: D = 3.250
    // with bParamsAsM at 0, M = 50000.000 with it at 1.
    fDiscreteS = 4.5f;
    fDiscreteD = 3.25f;
    fDiscreteM = 50000;
    LamellaWidth.fValue = 0.05f;
    // Each row gives all three lines, so a model that changes one of them is also checked for
    // leaving the other two as they are.
    const struct {
        const char* name;
        std::function<void()> select;
        const char* bottom;
        // Empty when the model has neither a discrete component nor a buffer mismatch.
        const char* discrete;
        const char* vbar;
    } cases[] = {
        {"c(s)", [] {}, "Bottom = 7.200000             ", "", "vbar = 0.7300 (fix)"},
        {"zone", [] { bModelZone = 1; }, "Lamella thickness = 0.050000             ", "",
         "vbar = 0.7300 (fix)"},
        {"c(s) with a discrete component given by D",
         [] { bModelContiSPlusDiscrete = 1, FitControl.bParamsAsM = 0; },
         "Bottom = 7.200000             ", "discrete component s = 4.500, D = 3.250",
         "vbar = 0.7300 (fix)"},
        {"c(s) with a discrete component given by M", [] { bDiscreteComponentByMass = 1; },
         "Bottom = 7.200000             ", "discrete component s = 4.500, M = 50000.000",
         "vbar = 0.7300 (fix)"},
        {"hybrid with a discrete component", [] { bModelHybrid = bHybridDiscreteComponent = 1; },
         "Bottom = 7.200000             ", "discrete component s = 4.500, M = 50000.000",
         "vbar = 0.7300 (fix)"},
        {"discrete component from estimates",
         [] { bModelContiSDiscreteFromEst = 1, AssocParams.fLogKs = -3, AssocParams.fLogKd = -2; },
         "Bottom = 7.200000             ",
         "discrete component s = 4.500, M = 50000.000, log(ks) = -3.000, log(kD) = -2.000",
         "vbar = 0.7300 (fix)"},
        {"fixed f/f0 with vbar floating", [] { bModelFixFf0FloatVbar = bContiFloatVbar = 1; },
         "Bottom = 7.200000             ", "", "vbar = 0.7300 (floating)"},
        {"c(M) with the vbar(M) law",
         [] {
             bModelVbarM = 1;
             // The scale is the power of ten that divides M. For M = 8000 the law gives 0.7 +
             // 0.005 * 2 = 0.71.
             dVbarOfMOffset = 0.7, dVbarOfMIncrement = 0.005, iVbarOfMScale = 3;
         },
         "Bottom = 7.200000             ", "", "vbar(M) = 0.7 + 0.005 (M/10^3)^(1/3)"},
        {"buffer mismatch by M, signal on the reference side",
         [] {
             BufferSedParams.bBufferMismatchOn = 1;
             // With the excess not in the sample the signal of 30 is shown as -30.000.
             BufferSedParams.bExcessInSample = 0;
             BufferSedParams.dBufferSignal = 30;
             BufferSedParams.bFloatBufferSignal = 1;
             // Marks the sedimentation coefficient with (fl), as the flag above does for the
             // signal. Mb and s themselves are the record's defaults.
             BufferSedParams.bFloatSedSample = 1;
         },
         "Bottom = 7.200000             ", "buffer: -30.000(fl), Mb=60.0,s=0.2100(fl)",
         "vbar = 0.7300 (fix)"},
        {"buffer mismatch by D with its reference buffer",
         [] {
             // Switches the buffer text from Mb to D, for the sample and the reference buffer
             // alike.
             FitControl.bParamsAsM = 0;
             // The reference buffer of its own adds the meniscus difference, the concentration
             // ratio and the refD and refs values to the line.
             BufferSedParams.bBufferMismatchOn = BufferSedParams.bOwnReferenceBuffer = 1;
             BufferSedParams.bFloatBufferSignal = 0;
             // Only refD gets the (fl) mark; the sample's D and s stay without one.
             BufferSedParams.bFloatDorMbReference = 1;
         },
         "Bottom = 7.200000             ",
         "buffer: 30.000,D=86.00,s=0.2100, meniscus diff (s-r)=0.1000, conc. ratio "
         "(s/r)=1.000, refD=200.00(fl), refs=0.1000",
         "vbar = 0.7300 (fix)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t* flag : VariantFlags()) {
            *flag = 0;
        }
        // The two buffer rows write into this record, so it goes back to its defaults before the
        // next row selects.
        BufferSedParams = {};
        // Not among VariantFlags, so the row with the floating vbar would otherwise leave its mark
        // on the rows after it.
        bContiFloatVbar = 0;
        FitControl.bParamsAsM = 1;
        c.select();
        EXPECT_EQ(ContiBottomLine(), c.bottom);
        EXPECT_EQ(ContiDiscreteLine(), c.discrete);
        EXPECT_EQ(ContiVbarLine(), c.vbar);
    }
}

// The detection line (y 210): each option that is on, with its value and
// whether it floats; the drift values in percent.
TEST_F(ContiFitDisplay, DetectionLineJoinsTheOptionsThatAreOn) {
    // References to the globals, so what a row sets through f or nld is what ContiDetectionLine
    // reads.
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    NonlinearDetectionStateRecord& nld = NonlinearDetectionState;
    // The texts differ in detail between options: the depletion row writes (float) instead of
    // (floating), and its JO-D of 3e-7 appears as 3.0000, that is in units of 1e-7.
    const struct {
        const char* name;
        std::function<void()> set;
        const char* line;
    } cases[] = {
        {"none", [] {}, ""},
        {"cone floating",
         [&] { f.bExcitationShadow = f.bFitConeRadius = 1, f.fShadowConeRadius = 0.25f; },
         " - excit. cone = 0.2500 (floating)"},
        {"exponential drift",
         [&] {
             // Only the level floats here, so the rate keeps its (fix). The level 0.9 is shown as
             // 90.0000 %, while the rate stays in 1/h.
             f.bSignalDrift = f.bExpDrift = f.bFitExpLevel = 1;
             f.fExpRatePerHour = 0.5f, f.fExpLevel = 0.9f;
         },
         " - kbleach = 0.5000 1/h (fix) - Alim = 90.0000 % (floating)"},
        {"linear drift and fixed convolution",
         [&] {
             // 0.02 per hour is shown as 2.000 %/h.
             f.bSignalDrift = f.bLinearDrift = 1, f.fLinearDriftPerHour = 0.02f;
             // A fixed convolution is named without its width; the next row floats the same 0.01
             // and gets it printed as 0.0100.
             f.bRadialConvolution = 1, f.fConvolutionWidth = 0.01f;
         },
         " - drift = 2.000 %/h (fix) - w convolution (fix)"},
        {"floating convolution and magnification",
         [&] {
             f.bRadialConvolution = f.bFitConvolutionWidth = 1, f.fConvolutionWidth = 0.01f;
             // The second option has no fit flag set, so one line has to carry (floating) and
             // (fix) side by side.
             f.bMagnificationGradient = 1, f.fMagnificationFactor = 1.1f;
         },
         " - w convolution 0.0100 (floating) - radial mag factor = 1.1000 (fix)"},
        {"nonlinear detection",
         [&] {
             nld.bNonlinearDetection = nld.bFitNLDPower = 1, nld.fNLDPower = 1.2f;
             nld.fNLDBaseline = 0.1f;
         },
         " - nonlin coeff = 1.2000 (floating), nonlin baseline = 0.100000 [showing "
         "non-transformed]"},
        {"depletion",
         [&] { f.bJODepletion = f.bFitJOS = 1, f.fJOS = 3, f.fJOD = 3e-7f, f.fJOAmplitude = 0.5f; },
         " - JO-s = 3.0000 (float) - JO-D = 3.0000 (fix) - JO-amp = 0.5000 (fix)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigns through the reference and so resets the global record; without it the options of
        // earlier rows would be joined to the line.
        f = {};
        nld = {};
        c.set();
        EXPECT_EQ(ContiDetectionLine(), c.line);
    }
}

// The display writes its eight lines at x 10, y 70 to 210, the model's lines
// among them.
TEST_F(ContiFitDisplay, TheBestParametersAreWrittenAtTheirRows) {
    // With bParamsAsM at 0 below, this gives the discrete component line its D form at y 170.
    bModelContiSPlusDiscrete = 1;
    FitControl.bParamsAsM = 0;
    fDiscreteS = 4.5f;
    fDiscreteD = 3.25f;
    FluorescenceSignalOptions.bExcitationShadow = 1;
    FluorescenceSignalOptions.fShadowConeRadius = 0.25f;
    Meniscus.fValue = 6.0f;
    // Current, best and shown rmsd are made equal, so the line at y 90 is the same whichever of
    // them is read.
    FitControl.fRmsd = FitControl.fRmsdBest = 0.01f;
    fContiShownRmsd = 0.01f;
    eContiOptimizer = ContiOptimizer::Simplex;
    // Round 1 and step 8 reappear in the first line as "s1, step #8".
    FitControl.nFitRounds = 1;
    FitControl.nFitSteps = 8;
    // Drops what was drawn earlier, so that the lines collected below come from this one call.
    session.window().clearDirectDrawing();
    DisplayBestContiParams(nullptr);
    std::vector<std::pair<int, std::string>> lines;
    for (const auto& picture : session.window().directDrawing()) {
        for (const auto& op : picture->ops()) {
            // get_if returns null for drawing operations of other kinds, which are passed over.
            if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                EXPECT_EQ(text->p.x, 10);
                lines.emplace_back(text->p.y, text->text);
            }
        }
    }
    // Compared as a sequence, so the drawing order counts as well as the text; the rows lie 20
    // apart, from 70 to 70 + 7 * 20 = 210.
    const std::vector<std::pair<int, std::string>> expected = {
        {70, "s1, step #8        "},
        {90, "rmsd=1.000000e-02             "},
        {110, "frict ratio = 1.250000        "},
        {130, "Bottom = 7.200000             "},
        {150, "Meniscus = 6.000000           "},
        {170, "discrete component s = 4.500, D = 3.250"},
        {190, "vbar = 0.7300 (fix)"},
        {210, " - excit. cone = 0.2500 (fix)"},
    };
    EXPECT_EQ(lines, expected);
}

// The models whose best parameters the temporary file keeps: plain c(s),
// c(s) with a discrete component by mass, c(s,ff0) and the scaling laws; not
// the variants with values of their own. The hybrid model's are kept only
// in the interim saves of a Marquardt-Levenberg fit.
TEST_F(ContiFitDisplay, TheTemporaryFileKeepsTheParametersOfSomeModels) {
    const std::string path = session.tempFolder() + "/~tmppars.ra1";
    const struct {
        const char* name;
        // The flags set to 1 for the row. The c(M) row has none, so bModelContinuousInS stays 0
        // and nothing is saved.
        std::vector<std::uint8_t*> flags;
        // The hybrid model stands in the table twice, with only interim differing, and just the
        // interim save leaves a file.
        bool interim, saved;
    } cases[] = {
        {"c(s)", {&bModelContinuousInS}, false, true},
        {"c(s) with a discrete component by mass",
         {&bModelContinuousInS, &bDiscreteComponentByMass},
         false,
         true},
        {"c(s,ff0)", {&bModelCsFf0}, false, true},
        {"scaling law", {&bModelContinuousInS, &bModelScalingLaw}, false, true},
        {"c(M)", {}, false, false},
        {"wormlike chain", {&bModelContinuousInS, &bModelWormlike}, false, false},
        {"bimodal f/f0", {&bModelContinuousInS, &bModelBimodal}, false, false},
        {"c(s) with invariant D", {&bModelContinuousInS, &bModelContiSInvariantD}, false, false},
        {"light-scattering data", {&bModelContinuousInS, &bDlsData}, false, false},
        {"hybrid at the end", {&bModelContinuousInS, &bModelHybrid}, false, false},
        {"hybrid in between", {&bModelContinuousInS, &bModelHybrid}, true, true},
        {"c(s) in between", {&bModelContinuousInS}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t* flag : VariantFlags()) {
            *flag = 0;
        }
        for (std::uint8_t* flag : c.flags) {
            *flag = 1;
        }
        // A file left by the row before would make an unsaved model look saved. The result is
        // ignored because there may be none to remove.
        std::remove(path.c_str());
        szTmpParamsPath = path;
        // Follows the assignment of szTmpParamsPath, which directs the save into the session's
        // folder.
        SaveContiParams(nullptr, c.interim);
        std::ifstream file(path);
        // Opening a missing file for reading fails, so good() tells whether the save wrote one.
        EXPECT_EQ(file.good(), c.saved);
        if (c.saved) {
            // Starts from a value other than 1, so that a file without a readable number cannot
            // pass the check.
            float first = -1;
            file >> first;
            EXPECT_EQ(first, 1.0f) << "the continuous fits write their saves as final ones";
        }
    }
}

}  // namespace
