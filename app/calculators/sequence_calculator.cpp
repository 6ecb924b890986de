// "calculate vbar, dndc, and extinction280 from protein sequence": the
// sequence comes from the text window, four numbers from prompts, the result
// in one box. The calculator changes nothing in the analysis.
#include "app/calculators/sequence_calculator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/calculators/calculator_boxes.h"
#include "app/window/txla_window.h"
#include "data/time_stamp_files.h"
#include "platform/ui.h"
#include "state/solution_params.h"

namespace {

constexpr const char* kSequenceCaption = "CALCULATE VBAR, EXT280 AND DNDC FROM SEQUENCE";
constexpr std::size_t kSequenceBuffer = 10000;
constexpr const char* kInitialText =
    "delete this text, write (or paste) single letter aa sequence, and close this window";

// Per letter A..Z: residue mass (Da), vbar after Cohn-Edsall (ml/g),
// specific refraction (ml/g), the Perkins consensus vbar at 20 C (ml/g) and
// its temperature coefficient (ml/g per K). Letters without a residue are 0.
struct Residue {
    float mass, vbarCE, refraction, vbarPerkins, perkinsSlope;
};
constexpr Residue kResidues[26] = {
    {71.079f, 0.74f, 0.242f, 0.744f, 0.0005695f},   // A
    {},                                             // B
    {103.144f, 0.63f, 0.238f, 0.615f, 0.0005453f},  // C
    {115.089f, 0.60f, 0.227f, 0.604f, 0.0006989f},  // D
    {129.116f, 0.66f, 0.233f, 0.657f, 0.0006462f},  // E
    {147.177f, 0.77f, 0.287f, 0.776f, 0.0007857f},  // F
    {57.052f, 0.64f, 0.225f, 0.632f, 0.000549f},    // G
    {137.142f, 0.67f, 0.253f, 0.686f, 0.0006274f},  // H
    {113.16f, 0.90f, 0.282f, 0.884f, 0.0006677f},   // I
    {},                                             // J
    {128.174f, 0.82f, 0.266f, 0.811f, 0.0004793f},  // K
    {113.16f, 0.90f, 0.279f, 0.894f, 0.0004737f},   // L
    {131.198f, 0.75f, 0.263f, 0.758f, 0.0007695f},  // M
    {114.104f, 0.62f, 0.229f, 0.634f, 0.0008368f},  // N
    {},                                             // O
    {97.117f, 0.76f, 0.245f, 0.765f, 0.0006153f},   // P
    {128.131f, 0.67f, 0.237f, 0.682f, 0.0005644f},  // Q
    {156.188f, 0.70f, 0.253f, 0.726f, 0.0006408f},  // R
    {87.078f, 0.63f, 0.220f, 0.634f, 0.0004773f},   // S
    {101.105f, 0.70f, 0.236f, 0.705f, 0.0004957f},  // T
    {},                                             // U
    {99.133f, 0.86f, 0.270f, 0.843f, 0.0004297f},   // V
    {186.213f, 0.74f, 0.297f, 0.737f, 0.0004936f},  // W
    {},                                             // X
    {163.17f, 0.71f, 0.272f, 0.706f, 0.0006207f},   // Y
    {},                                             // Z
};

// Mass a cysteine loses in a disulfide bond: one hydrogen (the bond joins
// two cysteines, each giving up the hydrogen of its thiol).
constexpr float kHydrogenMass = 1.008f;
// Extinction at 280 nm of one disulfide bond, shared by its two cysteines.
constexpr float kDisulfideExtinction = 120.0f;

bool IsResidueLetter(char c) {
    return c >= 'A' && c <= 'Z' && kResidues[c - 'A'].mass > 0;
}

// A letter's message is said once however often the letter occurs: a long
// sequence with a few dozen unknown letters raises one box for them.
void Notice(ResidueCounts& r, const char* message) {
    if (std::ranges::find(r.notices, message) == r.notices.end()) {
        r.notices.emplace_back(message);
    }
}

}  // namespace

float ResidueCounts::Total() const {
    float total = 0;
    for (float n : count) {
        total += n;
    }
    return total;
}

ResidueCounts CountResidues(std::string_view text) {
    ResidueCounts r;
    for (char raw : text) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (IsResidueLetter(c)) {
            r.count[c - 'A'] += 1;
            ++r.nRead;
            continue;
        }
        switch (c) {
            case 'B':
                Notice(r, "found B in sequence = either N or D: averaging values from both");
                r.count['N' - 'A'] += 0.5f;
                r.count['D' - 'A'] += 0.5f;
                ++r.nRead;
                break;
            case 'J':
                Notice(r, "found J in sequence = either I or L: averaging values from both");
                r.count['I' - 'A'] += 0.5f;
                r.count['L' - 'A'] += 0.5f;
                ++r.nRead;
                break;
            case 'Z':
                Notice(r, "found Z in sequence = either E, Q, or G: averaging values from all");
                for (char candidate : {'E', 'Q', 'G'}) {
                    r.count[candidate - 'A'] += static_cast<float>(0.3333333333333333);
                }
                break;
            case 'O':
                Notice(r, "found O in sequence: will be ignored");
                break;
            case 'U':
                Notice(r, "found U in sequence: unknown will be ignored");
                break;
            case 'X':
                Notice(r, "found X in sequence: unknown will be ignored");
                break;
            default:
                break;
        }
    }
    return r;
}

SequenceProperties ComputeSequenceProperties(const ResidueCounts& counts,
                                             const SequenceConditions& conditions) {
    const float f = conditions.fDisulfide;
    float mass = 18.0f;
    float extinction = 0;
    float vCE = 0, refraction = 0, vP = 0, slope = 0;
    for (int i = 0; i < 26; ++i) {
        const float n = counts.count[i];
        const Residue& res = kResidues[i];
        const char letter = static_cast<char>('A' + i);
        const float bondedMass = letter == 'C' ? res.mass - kHydrogenMass * f : res.mass;
        mass += n * bondedMass;
        float e = 0;
        if (letter == 'W') {
            e = 5500.0f;
        } else if (letter == 'Y') {
            e = 1490.0f;
        } else if (letter == 'C') {
            e = 0.5f * kDisulfideExtinction * f;
        }
        extinction += n * e;
        vCE += n * res.mass * res.vbarCE;
        refraction += n * res.mass * res.refraction;
        vP += n * res.mass * res.vbarPerkins;
        slope += n * res.mass * res.perkinsSlope;
    }
    vCE /= mass;
    refraction /= mass;
    vP /= mass;
    slope /= mass;

    const float T = conditions.fTemperature;
    const float nb = conditions.fBufferIndex;
    const float L = conditions.fWavelength;
    SequenceProperties p;
    p.fMass = mass;
    p.fExtinction = extinction;
    p.fVbarCohnEdsall = vCE + (T - 25.0f) * 0.000425f;
    p.fVbarPerkins = vP + (T - 20.0f) * slope;
    const float np2 = (2.0f * refraction + vCE) / (vCE - refraction);
    p.fDndc590 = 1.5f * vCE * nb * (np2 - nb * nb) / (np2 + 2.0f * nb * nb);
    const float d1 = p.fDndc590 * static_cast<float>(1.0023555229104262);
    p.fDndcL = d1 * (0.94f + 2000000.0f / (L * L * 10.0f * 10.0f));
    const float temperatureTerm = (T - 25.0f) * 0.0025f * static_cast<float>(1.0 / 30.0);
    p.fDndcTL = p.fDndcL - temperatureTerm;
    const float d655 = d1 * static_cast<float>(0.9866173299924246) - temperatureTerm;
    p.fFringesPerMgMl = 0.012f * d655 * 0.001f * static_cast<float>(1526717.5572519084);
    p.fFringeCoefficient = static_cast<float>(0.8333333333333334) * p.fFringesPerMgMl * mass;
    return p;
}

std::string SequenceReport(int nRead, const SequenceConditions& c, const SequenceProperties& p) {
    const double T = c.fTemperature;
    const double L = c.fWavelength;
    return FormatText(
        "%d amino acids read:\nmass = %.1f Da\nmolar extinction coefficient: %.0f OD280/Mcm\nvbar "
        "(%.1fC, Cohn-Edsall, standard temp coefficient) = %.4f ml/g, vbar (%.1fC, Perkins "
        "consensus, per residue temp coefficient) = %.4f ml/g\ndndc (25C, 590 nm) = %.4f "
        "ml/g\ndndc (25C, %.1f nm) = %.4f ml/g\nestimated dndc (%.1fC, %.1f nm) = %.4f "
        "ml/g\nfringes per mg/ml (12 mm pathlength, 655 nm laser, %.1fC) = %.3f\nfringe "
        "coefficient (fringe/[M cm]) = %.1f",
        nRead, double(p.fMass), double(p.fExtinction), T, double(p.fVbarCohnEdsall), T,
        double(p.fVbarPerkins), double(p.fDndc590), L, double(p.fDndcL), T, L, double(p.fDndcTL), T,
        double(p.fFringesPerMgMl), double(p.fFringeCoefficient));
}

void TXLAWindow::CmCalcVbarFromSequence() {
    // The text window holds at most size - 1 characters of the buffer.
    const std::string text =
        platform::editText(kSequenceCaption, kInitialText, kSequenceBuffer - 1);
    const ResidueCounts counts = CountResidues(text);
    for (const std::string& notice : counts.notices) {
        ShowResult(notice, kSequenceCaption);
    }
    // Without a residue the mass is that of water alone and every ratio
    // below divides by zero: say so instead.
    if (!(counts.Total() > 0)) {
        ShowResult("no amino acid found in the sequence", kSequenceCaption);
        return;
    }
    SequenceConditions c;
    // A disulfide bond needs two cysteines; with fewer none is bonded.
    if (counts.Of('C') >= 2) {
        const NumberField percentField{
            .name = "the percent cysteines in disulfide bond", .low = 0, .high = 100};
        float percent = 0;
        if (!AskCheckedNumber(percent, 50, percentField, "percent cysteines in disulfide bond",
                              kSequenceCaption)) {
            return;
        }
        c.fDisulfide = percent * 0.01f;
    }
    // The refraction increments divide by the wavelength; the refractive
    // index of a liquid lies between that of vacuum and 3.
    const NumberField indexField{.name = "the refractive index of buffer", .low = 1, .high = 3};
    const NumberField wavelengthField{
        .name = "the wavelength", .low = 0, .lowIncluded = false, .high = 1e5};
    if (!AskCheckedNumber(c.fTemperature, SolutionParams.fTemperature - 273.15f, kTemperatureField,
                          "enter temperature (C)", kSequenceCaption) ||
        !AskCheckedNumber(c.fBufferIndex, 1.334f, indexField,
                          "enter refractive index of buffer at 25 C", kSequenceCaption) ||
        !AskCheckedNumber(c.fWavelength, 580, wavelengthField, "enter wavelength (nm)",
                          kSequenceCaption)) {
        return;
    }
    const SequenceProperties p = ComputeSequenceProperties(counts, c);
    ShowFiniteResult(SequenceReport(counts.nRead, c, p), kSequenceCaption,
                     {{"mass", p.fMass},
                      {"extinction coefficient", p.fExtinction},
                      {"vbar (Cohn-Edsall)", p.fVbarCohnEdsall},
                      {"vbar (Perkins)", p.fVbarPerkins},
                      {"dndc (590 nm)", p.fDndc590},
                      {"dndc at the wavelength", p.fDndcL},
                      {"estimated dndc", p.fDndcTL},
                      {"fringes per mg/ml", p.fFringesPerMgMl},
                      {"fringe coefficient", p.fFringeCoefficient}});
}
