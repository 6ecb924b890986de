/*
 * Turns the Lamm solver options, which live in global state, into a list of 28 numbers and back,
 * and moves that list to and from a text file. Saving runs from LammPreferenceValues through
 * LineText to one write of the whole file. Reading probes the file, parses it, checks the count
 * and only then calls TakeLammPreferenceValues, which screens the numbers before they reach the
 * globals. A number is tied to its option by position alone, so the two value functions must
 * change together.
 */
#include "app/window/lamm_preference_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/program_paths.h"
#include "data/time_stamp_files.h"
#include "numerics/cvector.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr const char* kLammPreferenceFileCaption = "LAMM EQUATION PARAMETERS";

double Flag(std::uint8_t on) {
    return on ? 1.0 : 0.0;
}

// Every option as its line holds it: single precision, as the file is a
// list of floats.
double Single(double value) {
    return static_cast<double>(static_cast<float>(value));
}

// The line's text: "%f", or the digits that read back as the value when
// "%f" would lose it.
std::string LineText(double value) {
    // The largest float takes 39 digits, a point and six decimals in "%f", so 64 characters hold
    // it with its sign and terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    // For 1e-8 "%f" gives 0.000000, which reads back as 0 and differs, so the line becomes
    // 9.99999994e-09. Nine significant digits are enough to restore a float exactly.
    if (static_cast<float>(std::strtod(text, nullptr)) != static_cast<float>(value)) {
        std::snprintf(text, sizeof text, "%.9g", value);
    }
    return text;
}

// A count the options take: finite, not negative, at most the largest grid.
bool GridCount(double value, int& target) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // test has to precede the cast, because converting a double outside the int range is
    // undefined. A fraction is cut: 250.9 gives 250.
    if (!(value >= 0 && value <= kLargestLammGridSize)) {
        return false;
    }
    target = static_cast<int>(value);
    return true;
}

// Leaves the target alone when the value is refused. A number beyond single precision, such as
// 1e39, is refused even for a double target, because the file is read and written as floats.
template <typename T>
void NonNegative(double value, T& target) {
    if (value >= 0 && std::isfinite(value) && std::isfinite(static_cast<float>(value))) {
        target = static_cast<T>(value);
    }
}

// The same screening without the sign test, for options that may be negative.
template <typename T>
void AnyFinite(double value, T& target) {
    if (std::isfinite(value) && std::isfinite(static_cast<float>(value))) {
        target = static_cast<T>(value);
    }
}

}  // namespace

// Entry k - 1 is line k of the file. A new option belongs at the end, with kLammPreferenceLines
// raised and a size test added in TakeLammPreferenceValues, or the later lines would be read into
// the wrong options.
std::vector<double> LammPreferenceValues() {
    return {
        Single(fAutoAlgorithmS),
        Flag(bShutOffBackDiffusion),
        Single(dBackDiffusionLevel),
        Flag(bAutoDynamicGridSize),
        Single(LammSolverState.nGridSize),
        Single(fPointsPerSigma),
        Single(nGridUpperLimit),
        Single(nGridLowerLimit),
        Flag(bTimesFromW2t),
        Flag(bAutoFEAlgorithm),
        Flag(bFixedTimeStep),
        Flag(bClaverie),
        Flag(bMovingHat),
        Flag(bAutoSGrid),
        Single(dSGrid),
        Single(FitControl.fRestartTolerance),
        Single(LammSolverState.dMaxDcOverC),
        Single(fAutoAlgorithmSOptimized),
        Flag(bOptimizeGridSpacing),
        Flag(bExpInitialDist),
        Flag(bTruncateGrid),
        Single(std::log10(dTruncateThreshold)),
        Flag(bSimulateTimeResolution),
        Flag(bSimulateRadialResolution),
        Single(fScanVelocity),
        Single(fConvolutionRange),
        Flag(bCheckRotorAcceleration),
        Single(dDiffusionShutOffFactor),
    };
}

void TakeLammPreferenceValues(const std::vector<double>& values) {
    const auto line = [&](int k) { return values[static_cast<std::size_t>(k - 1)]; };
    // Anything above 0 switches a flag on, so 0.5 counts as on, while a negative number or NaN
    // counts as off.
    const auto flag = [&](int k, std::uint8_t& target) { target = line(k) > 0 ? 1 : 0; };
    NonNegative(line(1), fAutoAlgorithmS);
    flag(2, bShutOffBackDiffusion);
    NonNegative(line(3), dBackDiffusionLevel);
    flag(4, bAutoDynamicGridSize);
    GridCount(line(5), LammSolverState.nGridSize);
    NonNegative(line(6), fPointsPerSigma);
    GridCount(line(7), nGridUpperLimit);
    GridCount(line(8), nGridLowerLimit);
    flag(9, bTimesFromW2t);
    // Not stored in the file. It is derived here so that it stays the opposite of bTimesFromW2t.
    bRampRotorSpeed = !bTimesFromW2t;
    flag(10, bAutoFEAlgorithm);
    flag(11, bFixedTimeStep);
    flag(12, bClaverie);
    flag(13, bMovingHat);
    flag(14, bAutoSGrid);
    NonNegative(line(15), dSGrid);
    NonNegative(line(16), FitControl.fRestartTolerance);
    NonNegative(line(17), LammSolverState.dMaxDcOverC);
    AnyFinite(line(18), fAutoAlgorithmSOptimized);
    flag(19, bOptimizeGridSpacing);
    flag(20, bExpInitialDist);
    bConstantInitialDist = !bExpInitialDist;
    flag(21, bTruncateGrid);
    // A threshold that 10^x cannot hold (0 or infinite) keeps its value.
    const double threshold = std::pow(10.0, line(22));
    if (threshold > 0 && std::isfinite(threshold)) {
        dTruncateThreshold = threshold;
    }
    flag(23, bSimulateTimeResolution);
    flag(24, bSimulateRadialResolution);
    NonNegative(line(25), fScanVelocity);
    NonNegative(line(26), fConvolutionRange);
    if (values.size() >= 27) {
        flag(27, bCheckRotorAcceleration);
    }
    if (values.size() >= 28) {
        AnyFinite(line(28), dDiffusionShutOffFactor);
    }
}

bool ReadLammEqParameterPreferences() {
    // The probe separates a file that cannot be opened, which is passed over silently, from one
    // that opens but cannot be used, which is reported.
    std::FILE* probe = std::fopen(szLammPrefsFile.c_str(), "r");
    if (!probe) {
        return false;
    }
    std::fclose(probe);
    // One box for a file that is there but cannot serve, saying why.
    const auto refuse = [](const std::string& why) {
        platform::messageBox(FormatText("could not read %s to initialize Lamm eq. preferences\n -> "
                                        "using defaults now",
                                        szLammPrefsFile.c_str()) +
                                 "\n" + why,
                             kLammPreferenceFileCaption);
        return false;
    };
    std::vector<float> numbers;
    std::string why;
    if (!ReadVectorFileValues(szLammPrefsFile.c_str(), kLammPreferenceLines, numbers, why)) {
        return refuse(why);
    }
    // Checked before any option is touched, so a short file leaves the settings whole and the
    // indexing in TakeLammPreferenceValues stays in range.
    if (static_cast<int>(numbers.size()) < kLammPreferenceLinesNeeded) {
        return refuse("it holds " + std::to_string(numbers.size()) + " of the " +
                      std::to_string(kLammPreferenceLinesNeeded) + " values it needs");
    }
    const std::vector<double> values(numbers.begin(), numbers.end());
    TakeLammPreferenceValues(values);
    // The lines that were absent are filled from the options as they stand now. The read counts as
    // successful whatever the save returns.
    if (static_cast<int>(values.size()) < kLammPreferenceLines) {
        SaveLammEqParameterPreferences();
    }
    return true;
}

bool SaveLammEqParameterPreferences() {
    std::string text;
    for (const double value : LammPreferenceValues()) {
        text += LineText(value) + "\n";
    }
    return WriteFileWhole(szLammPrefsFile, text);
}
