/*
 * Checks a protein sequence calculator at two levels. The SequenceCounts tests call CountResidues
 * and pass its counts to ComputeSequenceProperties, comparing the results with sums and formulas
 * worked out here in double precision. The SequenceCalculator tests drive the same calculation
 * through command 895 in a headless session: the answers are queued first, then the command runs,
 * and the recorded prompts and boxes are examined. These tests share the global SolutionParams,
 * which is reset around each of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "app/calculators/sequence_calculator.h"
#include "app/shell_fixture.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

constexpr const char* kSequenceCaption = "CALCULATE VBAR, EXT280 AND DNDC FROM SEQUENCE";
// 29 letters with one W, two Y and no C, so command 895 asks three prompts for it and not the
// cysteine question.
constexpr const char* kGlucagon = "HSQGTFTSDYSKYLDSRRAQDFVQWLMNT";

class SequenceCalculator : public ShellFixture {
  protected:
    // Resetting the global record makes each test start from the same values, and clearing the
    // transcript last keeps events of the window's start out of the counts the tests make.
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        SolutionParams = SolutionParamsRecord{};
        session.clearTranscript();
    }
    void TearDown() override { SolutionParams = SolutionParamsRecord{}; }

    // Runs the calculator on the sequence, taking every default.
    void Run(const std::string& sequence, int prompts = 3) {
        // Answers are taken in the order queued: the sequence for the text window comes first,
        // then one accepted default for each prompt.
        session.text(sequence);
        for (int i = 0; i < prompts; ++i) {
            session.enterShown();
        }
        Command(895);
        // A leftover answer means the command asked fewer questions than the caller expected. A
        // failure here leaves only Run, and the calling test goes on.
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    // Notes on odd letters come in boxes of their own before the result, so the result is the last
    // box. With no box the empty string makes a test's comparison fail instead of reading past an
    // empty vector.
    std::string Result() const {
        const auto boxes = Boxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    int BoxesWith(const std::string& text) const {
        int n = 0;
        for (const Event& e : Boxes()) {
            n += e.text == text;
        }
        return n;
    }
};

// The Part's residue table, typed in again: mass, vbar (Cohn-Edsall),
// specific refraction, vbar (Perkins, 20 C) and its temperature slope.
struct Row {
    double mass, vCE, refraction, vP, slope;
};
const std::map<char, Row> kTable = {
    {'A', {71.079, 0.74, 0.242, 0.744, 0.0005695}},
    {'C', {103.144, 0.63, 0.238, 0.615, 0.0005453}},
    {'D', {115.089, 0.60, 0.227, 0.604, 0.0006989}},
    {'E', {129.116, 0.66, 0.233, 0.657, 0.0006462}},
    {'F', {147.177, 0.77, 0.287, 0.776, 0.0007857}},
    {'G', {57.052, 0.64, 0.225, 0.632, 0.000549}},
    {'H', {137.142, 0.67, 0.253, 0.686, 0.0006274}},
    {'I', {113.16, 0.90, 0.282, 0.884, 0.0006677}},
    {'K', {128.174, 0.82, 0.266, 0.811, 0.0004793}},
    {'L', {113.16, 0.90, 0.279, 0.894, 0.0004737}},
    {'M', {131.198, 0.75, 0.263, 0.758, 0.0007695}},
    {'N', {114.104, 0.62, 0.229, 0.634, 0.0008368}},
    {'P', {97.117, 0.76, 0.245, 0.765, 0.0006153}},
    {'Q', {128.131, 0.67, 0.237, 0.682, 0.0005644}},
    {'R', {156.188, 0.70, 0.253, 0.726, 0.0006408}},
    {'S', {87.078, 0.63, 0.220, 0.634, 0.0004773}},
    {'T', {101.105, 0.70, 0.236, 0.705, 0.0004957}},
    {'V', {99.133, 0.86, 0.270, 0.843, 0.0004297}},
    {'W', {186.213, 0.74, 0.297, 0.737, 0.0004936}},
    {'Y', {163.17, 0.71, 0.272, 0.706, 0.0006207}},
};

// Standard average residue masses (Da) of the residues of glucagon and the
// average mass of water, from a reference table independent of the one above.
const std::map<char, double> kAverageResidueMass = {
    {'A', 71.0788},  {'D', 115.0886}, {'F', 147.1766}, {'G', 57.0519},
    {'H', 137.1411}, {'K', 128.1741}, {'L', 113.1594}, {'M', 131.1926},
    {'N', 114.1038}, {'Q', 128.1307}, {'R', 156.1875}, {'S', 87.0782},
    {'T', 101.1051}, {'V', 99.1326},  {'W', 186.2132}, {'Y', 163.1760},
};
constexpr double kWaterMass = 18.01528;

TEST(SequenceCounts, GlucagonMassAndExtinctionAgreeWithStandardValues) {
    // Residue masses already lack the water lost in bonding, so one water is added for the two
    // chain ends.
    double standard = kWaterMass;
    for (char c : std::string(kGlucagon)) {
        standard += kAverageResidueMass.at(c);
    }
    const ResidueCounts counts = CountResidues(kGlucagon);
    EXPECT_EQ(counts.nRead, 29);
    const SequenceProperties p = ComputeSequenceProperties(counts, SequenceConditions{});
    // The tolerance covers the rounding of the residue masses and the calculator's water of 18
    // against 18.01528 here.
    EXPECT_NEAR(p.fMass, standard, 0.1);
    EXPECT_FLOAT_EQ(p.fExtinction, 8480.0f);  // one W and two Y
}

TEST(SequenceCounts, DerivedValuesMatchADoubleEvaluationToTheirPrintedDigits) {
    // In order: the fraction of cysteines bonded (0 to 1, not percent), temperature in C, buffer
    // refractive index and wavelength in nm.
    const SequenceConditions c{0, 20, 1.334, 580};
    // The mass starts with the water, so the water also counts in the divisor of the averages
    // below.
    double mass = 18, vCE = 0, r = 0, vP = 0, k = 0;
    for (char ch : std::string(kGlucagon)) {
        const Row& row = kTable.at(ch);
        mass += row.mass;
        vCE += row.mass * row.vCE;
        r += row.mass * row.refraction;
        vP += row.mass * row.vP;
        k += row.mass * row.slope;
    }
    // The sums become mass-weighted averages only once the total mass is complete; mass itself
    // stays the whole molecule's, as the fringe coefficient needs.
    vCE /= mass, r /= mass, vP /= mass, k /= mass;
    const double T = c.fTemperature, nb = c.fBufferIndex, L = c.fWavelength;
    // The Lorentz-Lorenz relation solved for the square of the particle's refractive index.
    const double np2 = (2 * r + vCE) / (vCE - r);
    const double d = 1.5 * vCE * nb * (np2 - nb * nb) / (np2 + 2 * nb * nb);
    // Takes the wavelength factor at 589 nm, about 0.9977, out of the increment; multiplying by
    // the factor of another wavelength then gives the increment there, 0.9995 at 580 nm.
    const double d1 = d / (0.94 + 20000.0 / (589.0 * 589.0));
    const double dL = d1 * (0.94 + 20000.0 / (L * L));
    // At 20 C this is -5 * 0.0025 / 30, about -0.00042, so subtracting it raises the increment
    // below 25 C.
    const double tTerm = (T - 25) * 0.0025 / 30;
    const double d655 = d1 * (0.94 + 20000.0 / (655.0 * 655.0)) - tTerm;
    const double fringes = 0.012 * d655 * 0.001 / 655e-9;

    const SequenceProperties p = ComputeSequenceProperties(CountResidues(kGlucagon), c);
    EXPECT_NEAR(p.fMass, mass, 0.1);
    // The two volumes have different reference temperatures: at 20 C this one shifts by -5 *
    // 0.000425 = -0.002125, while the Perkins term is zero.
    EXPECT_NEAR(p.fVbarCohnEdsall, vCE + (T - 25) * 0.000425, 1e-4);
    EXPECT_NEAR(p.fVbarPerkins, vP + (T - 20) * k, 1e-4);
    EXPECT_NEAR(p.fDndc590, d, 1e-4);
    EXPECT_NEAR(p.fDndcL, dL, 1e-4);
    EXPECT_NEAR(p.fDndcTL, dL - tTerm, 1e-4);
    EXPECT_NEAR(p.fFringesPerMgMl, fringes, 1e-3);
    EXPECT_NEAR(p.fFringeCoefficient, fringes * mass / 1.2, 0.1);
}

TEST(SequenceCounts, AmbiguousAndUnknownLetters) {
    // Each letter is noticed once, however often it occurs.
    const ResidueCounts r = CountResidues("BJZ OUXOXO");
    EXPECT_EQ(r.nRead, 2);  // B and J count, Z does not
    EXPECT_FLOAT_EQ(r.Of('N'), 0.5f);
    EXPECT_FLOAT_EQ(r.Of('D'), 0.5f);
    EXPECT_FLOAT_EQ(r.Of('I'), 0.5f);
    EXPECT_FLOAT_EQ(r.Of('L'), 0.5f);
    // Z is shared out in thirds although it is left out of nRead.
    for (char c : {'E', 'Q', 'G'}) {
        EXPECT_NEAR(r.Of(c), 1.0 / 3.0, 1e-7);
    }
    // The whole vector is compared, so the order of the notices matters as well as their text.
    EXPECT_EQ(r.notices, (std::vector<std::string>{
                             "found B in sequence = either N or D: averaging values from both",
                             "found J in sequence = either I or L: averaging values from both",
                             "found Z in sequence = either E, Q, or G: averaging values from all",
                             "found O in sequence: will be ignored",
                             "found U in sequence: unknown will be ignored",
                             "found X in sequence: unknown will be ignored"}));
}

TEST(SequenceCounts, BondedCysteinesLoseOneHydrogenAndShareTheBondsExtinction) {
    const ResidueCounts cc = CountResidues("CC");
    const SequenceProperties free =
        ComputeSequenceProperties(cc, SequenceConditions{0, 20, 1.334, 580});
    const SequenceProperties bonded =
        ComputeSequenceProperties(cc, SequenceConditions{1, 20, 1.334, 580});
    EXPECT_NEAR(free.fMass, 18 + 2 * 103.144, 1e-3);
    EXPECT_FLOAT_EQ(free.fExtinction, 0);
    // One disulfide: two hydrogens lost, extinction 120.
    EXPECT_NEAR(bonded.fMass, 18 + 2 * (103.144 - 1.008), 1e-3);
    EXPECT_FLOAT_EQ(bonded.fExtinction, 120);
}

TEST_F(SequenceCalculator, WYGivesItsMassAndExtinction) {
    // 18 + 186.213 + 163.17 = 367.383, printed as 367.4. The extinction is 5500 for W plus 1490
    // for Y.
    Run("WY");
    EXPECT_NE(Result().find("2 amino acids read:\nmass = 367.4 Da\nmolar extinction coefficient: "
                            "6990 OD280/Mcm\n"),
              std::string::npos)
        << Result();
    EXPECT_EQ(Boxes().back().caption, kSequenceCaption);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "enter temperature (C)");
    EXPECT_EQ(prompts[0].initial, "20.000000");
    EXPECT_EQ(prompts[1].text, "enter refractive index of buffer at 25 C");
    EXPECT_EQ(prompts[2].text, "enter wavelength (nm)");
}

TEST_F(SequenceCalculator, CaseBlanksDigitsAndLineBreaksAreIgnored) {
    Run("WY");
    const std::string upper = Result();
    session.clearTranscript();
    Run(" w 1y\r\n*");
    EXPECT_EQ(Result(), upper);
}

TEST_F(SequenceCalculator, TheTextWindowKeepsOneCharacterLessThanItsBuffer) {
    Run(std::string(12000, 'A'));
    const auto windows = session.events(Event::Kind::TextWindow);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].maxChars, 9999);
    EXPECT_EQ(
        windows[0].initial,
        "delete this text, write (or paste) single letter aa sequence, and close this window");
    // rfind from position 0 tests that the text starts this way: of 12000 letters the window lets
    // 9999 through.
    EXPECT_EQ(Result().rfind("9999 amino acids read:", 0), 0u) << Result();
}

TEST_F(SequenceCalculator, AnUneditedWindowCountsItsInitialText) {
    // Its two c ask the cysteine question too.
    session.keepText().enterShown().enterShown().enterShown().enterShown();
    Command(895);
    // The text holds three o; the note on a letter is said once, not once
    // for each.
    EXPECT_EQ(BoxesWith("found O in sequence: will be ignored"), 1);
    EXPECT_EQ(BoxesWith("found U in sequence: unknown will be ignored"), 1);
    EXPECT_NE(Result().find("amino acids read:"), std::string::npos);
}

TEST_F(SequenceCalculator, TheCysteineQuestionNeedsTwoCysteines) {
    Run("CW", 3);
    EXPECT_EQ(session.events(Event::Kind::Prompt).front().text, "enter temperature (C)");
    session.clearTranscript();
    Run("CCW", 4);
    const auto prompts = session.events(Event::Kind::Prompt);
    EXPECT_EQ(prompts.front().text, "percent cysteines in disulfide bond");
    // The prompt takes percent. At 50, the mass is 18 + 2 * 103.144 + 186.213 - 1.008 = 409.493
    // and the extinction 5500 + 60.
    EXPECT_EQ(prompts.front().initial, "50.000000");
    // Half the cysteines bonded: one hydrogen less, half a bond's extinction.
    EXPECT_NE(Result().find("mass = 409.5 Da\nmolar extinction coefficient: 5560 "),
              std::string::npos)
        << Result();
}

TEST_F(SequenceCalculator, At589NanometresBothIncrementsAgree) {
    session.text(kGlucagon).enterShown().enterShown().enter("589");
    Command(895);
    const std::string text = Result();
    const auto value = [&](const std::string& key) {
        const std::size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << key;
        return text.substr(at + key.size(), 6);
    };
    // At 589 nm the wavelength factor cancels its own divisor, and both values are for 25 C, so
    // even the printed digits must match.
    EXPECT_EQ(value("dndc (25C, 590 nm) = "), value("dndc (25C, 589.0 nm) = "));
}

TEST_F(SequenceCalculator, CancelEndsWithoutResult) {
    // With two cysteines there are four prompts; each pass accepts cancelAt of them and cancels
    // the next, from the cysteine question to the wavelength.
    for (int cancelAt = 0; cancelAt < 4; ++cancelAt) {
        session.clearTranscript();
        session.text("CCWY");
        for (int i = 0; i < cancelAt; ++i) {
            session.enterShown();
        }
        session.cancel();
        Command(895);
        EXPECT_TRUE(Boxes().empty()) << cancelAt;
        // Nothing left over shows that the Cancel was reached and used.
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

TEST_F(SequenceCalculator, ASequenceWithoutResiduesIsReportedWithoutNumbers) {
    // Digits and dots are skipped and X is unknown, so no residue is counted and the command must
    // stop before its first prompt.
    session.text("123 ... X");
    Command(895);
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Result(), "no amino acid found in the sequence");
    // Looks at every box, the note on X included, not only the last.
    for (const Event& e : Boxes()) {
        EXPECT_EQ(e.text.find("nan"), std::string::npos);
        EXPECT_EQ(e.text.find("inf"), std::string::npos);
    }
}

}  // namespace
