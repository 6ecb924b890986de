// The second-moment calculators on Lamm-equation solutions: sw and the
// loading concentration against the s and the loading of the simulation, the
// clipboard table in time order, the step boundaries in the fitted curves,
// and the refusals that keep divisions by zero away from texts, tables and
// curves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "lamm/lamm_fixture.h"
#include "numerics/sound_cues.h"

namespace {

using lammtest::Figure;
using platform::headless::Event;

constexpr double kSecondMomentS = 4.4;   // S
constexpr double kSecondMomentD = 6e-7;  // cm^2/s
constexpr double kLoading = 0.8;         // signal units
constexpr double kMeniscus = 6.0;
constexpr double kBottom = 7.2;
constexpr double kRightLimit = 7.0;
constexpr int kIntegral = 462;
constexpr int kDifferential = 545;

double W2() {
    return lammtest::Omega(lammtest::kRpm) * lammtest::Omega(lammtest::kRpm);
}

// Eight scans, 800 s apart: the last boundary lies 4.8 spreads inside the
// plateau band, the first has not left the meniscus.
std::vector<double> RunTimes() {
    return lammtest::Times(800, 8);
}

// The number after the label in a result text.
double ValueAfter(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in " << text;
    return at == std::string::npos ? NAN : std::stod(text.substr(at + label.size()));
}

// The clipboard table as its lines (each must end with a line feed).
std::vector<std::string> Lines(const std::string& table) {
    EXPECT_TRUE(table.empty() || table.back() == '\n') << table;
    std::vector<std::string> lines;
    std::istringstream text(table);
    std::string line;
    while (std::getline(text, line)) {
        lines.push_back(line);
    }
    return lines;
}

// A fine Lamm-equation solution of the species at the set's times, on the
// set's radii.
void Solve(lammtest::ScanSet& set) {
    CLammIdeal lamm;
    lammtest::NumericalControl control;
    control.gridFactor = 20;
    control.minPoints = 2000;
    control.maxPoints = 20000;
    lammtest::Prepare(lamm, set,
                      {.s = kSecondMomentS,
                       .D = kSecondMomentD,
                       .meniscus = kMeniscus,
                       .bottom = kBottom,
                       .c0 = kLoading,
                       .fitLeft = 6.05f,
                       .fitRight = static_cast<float>(kRightLimit)},
                      control);
    lamm.fStepControlSetting = 0.02;
    ASSERT_EQ(lamm.Solve(), kLammSolved);
}

class SecondMoments : public LoadFixture {
  protected:
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::string Clipboard() const {
        const auto copies = session.events(Event::Kind::ClipboardText);
        return copies.empty() ? std::string() : copies.back().text;
    }

    // Writes a scan from its radii and signals and returns its path.
    std::string WriteScan(const std::string& name, const std::vector<float>& radius,
                          const std::vector<float>& signal, const ScanHeader& header) const {
        std::vector<float> r(radius), c(signal), third(radius.size());
        const std::string path = folder + name;
        EXPECT_TRUE(WriteScanFile(path.c_str(), static_cast<int>(radius.size()) - 1, r.data(),
                                  c.data(), third.data(), "second moment", 1, &header));
        return path;
    }

    // Loads the paths with meniscus, bottom and fitting limits of the run (a
    // single scan loads in the equilibrium mode, which takes single files).
    void LoadRun(const std::vector<std::string>& paths, double rightLimit = kRightLimit) {
        bEquilibriumData = paths.size() == 1 ? 1 : 0;
        LoadDirectly(paths);
        Meniscus.fValue = static_cast<float>(kMeniscus);
        Bottom.fValue = static_cast<float>(kBottom);
        FitLeftLim = 6.05f;
        FitRightLim = static_cast<float>(rightLimit);
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    }

    // Writes the set's scans in the given load order (the signal 0 below the
    // meniscus, as after the subtraction of the systematic noise), each
    // header as the adjustment leaves it, and loads them.
    void LoadSolution(const lammtest::ScanSet& set, const std::vector<int>& order,
                      double rightLimit = kRightLimit,
                      const std::function<void(int, ScanHeader&)>& adjust = {}) {
        std::vector<std::string> paths;
        for (const int i : order) {
            std::vector<float> radius(set.nPoints + 1), signal(set.nPoints + 1);
            for (int j = 1; j <= set.nPoints; ++j) {
                radius[j] = set.radii[j];
                signal[j] = set.radii[j] < kMeniscus ? 0.0f : set.out[i][j];
            }
            ScanHeader header = AbsorbanceScanHeader(set.headers[i].dTime, 0);
            header.dW2t = set.headers[i].dW2t;
            if (adjust) {
                adjust(i, header);
            }
            paths.push_back(WriteScan("lamm" + std::to_string(i) + ".ra1", radius, signal, header));
        }
        LoadRun(paths, rightLimit);
    }

    // Scans of 121 points from 6.0 to 7.2 cm with the profile, at the times.
    void LoadProfiles(const std::vector<double>& times, const std::function<float(float)>& profile,
                      double w2tPerSecond = W2()) {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < times.size(); ++k) {
            std::vector<float> radius(122), signal(122);
            for (int j = 1; j <= 121; ++j) {
                radius[j] = 6.0f + 0.01f * static_cast<float>(j - 1);
                signal[j] = profile(radius[j]);
            }
            ScanHeader header = AbsorbanceScanHeader(times[k], 0);
            header.dW2t = w2tPerSecond * times[k];
            paths.push_back(
                WriteScan("p" + std::to_string(k + 1) + ".ra1", radius, signal, header));
        }
        LoadRun(paths);
    }
};

TEST_F(SecondMoments, TheReferenceSolutionHoldsTheExactSecondMomentRelation) {
    // For the Lamm equation with a flat plateau at rb, c_p (rb^2 - r_w^2) =
    // 2 int_m^rb c r dr, r_w^2 = m^2 exp(2 s w^2t) and c_p = c0 exp(-2 s w^2t),
    // whether or not the boundary has left the meniscus: the truth the
    // calculators are held to, checked on the solution they are given.
    constexpr double dr = 0.001;
    lammtest::ScanSet set(RunTimes(), lammtest::kRpm, kMeniscus, kBottom, dr);
    Solve(set);
    const int last = static_cast<int>(std::lround((kRightLimit - kMeniscus) / dr)) + 1;
    ASSERT_FLOAT_EQ(set.radii[last], kRightLimit);
    double worstS = 0;
    double worstPlateau = 0;
    for (int i = 1; i <= set.nScans; ++i) {
        const double w2t = set.headers[i].dW2t;
        double integral = 0;
        for (int j = 2; j <= last; ++j) {
            integral += 0.5 * dr *
                        (set.out[i][j] * double(set.radii[j]) +
                         set.out[i][j - 1] * double(set.radii[j - 1]));
        }
        const double plateau = set.out[i][last];
        const double plateauError =
            plateau / (kLoading * std::exp(-2 * kSecondMomentS * 1e-13 * w2t)) - 1;
        const double squared = kRightLimit * kRightLimit - 2 * integral / plateau;
        const double sError =
            std::log(squared / (kMeniscus * kMeniscus)) / (2 * w2t) * 1e13 / kSecondMomentS - 1;
        EXPECT_NEAR(plateauError, 0, 1e-6) << "scan " << i;
        EXPECT_NEAR(sError, 0, 2e-5) << "scan " << i;
        worstS = std::fmax(worstS, std::fabs(sError));
        worstPlateau = std::fmax(worstPlateau, std::fabs(plateauError));
    }
    RecordProperty("reference_worst_s_relative_error", Figure(worstS));
    RecordProperty("reference_worst_plateau_relative_error", Figure(worstPlateau));
}

TEST_F(SecondMoments, BothVariantsFindSAndTheLoadingOfTheSimulation) {
    // 4.4 S, 6e-7 cm^2/s, 50000 rpm, meniscus 6.0, bottom 7.2, right limit
    // near 7.0, eight scans; the data grid starting at the meniscus, or below
    // it with the meniscus between points, the right limit on a point or
    // between points.
    const struct {
        double firstRadius, dr, rightLimit;
    } layouts[] = {{6.0, 0.001, 7.0}, {5.9505, 0.003, 7.0}, {5.95, 0.002, 7.0015}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "first radius " << layout.firstRadius << ", spacing "
                                        << layout.dr << ", right limit " << layout.rightLimit);
        lammtest::ScanSet set(RunTimes(), lammtest::kRpm, layout.firstRadius, kBottom, layout.dr);
        Solve(set);
        LoadSolution(set, {1, 2, 3, 4, 5, 6, 7, 8}, layout.rightLimit);
        for (const int command : {kIntegral, kDifferential}) {
            session.clearTranscript();
            Command(command);
            const auto boxes = Boxes();
            ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
            const double sw = ValueAfter(boxes[1].text, "sw = ");
            const double c0 = ValueAfter(boxes[1].text, "calculated loading concentration is ");
            EXPECT_NEAR(sw / kSecondMomentS, 1.0, 2e-3) << command;
            EXPECT_NEAR(c0 / kLoading, 1.0, 2e-3) << command;
            // Every scan's (or scan pair's) own value, closer still: the
            // integrals reach from the meniscus exactly to the last point
            // they sum over, so neither a piece of a segment below the
            // meniscus nor a right limit between points shifts them.
            for (const std::string& line : Lines(Clipboard())) {
                EXPECT_NEAR(ValueAfter(line, "\t") / kSecondMomentS, 1.0, 5e-4)
                    << command << ": " << line;
            }
            const std::string tag = (command == kIntegral ? "integral" : "differential") +
                                    std::string("_dr") + Figure(layout.dr);
            RecordProperty(tag + "_sw_relative_error", Figure(sw / kSecondMomentS - 1));
            RecordProperty(tag + "_c0_relative_error", Figure(c0 / kLoading - 1));
        }
    }
}

TEST_F(SecondMoments, ResultTextsNameTheAveragesOfTheirVariant) {
    lammtest::ScanSet set(RunTimes(), lammtest::kRpm, kMeniscus, kBottom, 0.002);
    Solve(set);
    LoadSolution(set, {1, 2, 3, 4, 5, 6, 7, 8});
    Command(kIntegral);
    Command(kDifferential);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "CALCULATE SW BY SECOND MOMENT");
    }
    EXPECT_EQ(boxes[0].text,
              "subtract all systematic noise from raw data first\n(this will involve integrating "
              "the area under the raw data)\ncheck that plateaus are established (within 0.1cm of "
              "right fit limit)");
    EXPECT_EQ(boxes[2].text, boxes[0].text);
    const std::regex integral(
        "sw = 4\\.4\\d{3} S\nsw was averaged over scans, each integrated from 0 to t\naverage "
        "effective concentration is \\d\\.\\d{6}\ncalculated loading concentration is "
        "\\d\\.\\d{6}\n\\(table sw vs time is stored in clipboard\\)");
    EXPECT_TRUE(std::regex_match(boxes[1].text, integral)) << boxes[1].text;
    const std::regex differential(
        "sw = 4\\.(39|40)\\d{2} S\nsw was averaged over scans, each determined by differential "
        "second moment\naverage plateau concentration is \\d\\.\\d{6}\ncalculated loading "
        "concentration is \\d\\.\\d{6}\n\\(table sw vs time is stored in clipboard\\)");
    EXPECT_TRUE(std::regex_match(boxes[3].text, differential)) << boxes[3].text;
    // The averages of the text: the plateau c0 exp(-2 s w^2t) and the
    // effective concentration c0 (1 - exp(-2 s w^2t)) / (2 s w^2t), each over
    // the scans.
    double plateau = 0, effective = 0;
    for (const double t : RunTimes()) {
        const double x = kSecondMomentS * 1e-13 * W2() * t;
        plateau += kLoading * std::exp(-2 * x) / 8;
        effective += kLoading * (1 - std::exp(-2 * x)) / (2 * x) / 8;
    }
    EXPECT_NEAR(ValueAfter(boxes[1].text, "average effective concentration is "), effective, 1e-4);
    EXPECT_NEAR(ValueAfter(boxes[3].text, "average plateau concentration is "), plateau, 1e-4);
}

TEST_F(SecondMoments, TablesPairEachTimeWithItsScanInTimeOrder) {
    // Loaded out of time order. The recorded times are shifted by a few
    // seconds and the w^2t values scaled per scan, so that each row's value
    // tells which scans it came from: the integral variant's s_k is
    // 4.4 / (1 + 0.01 k), the differential one's 4.4 x 800 / (800 + shift
    // difference).
    const double shift[] = {0, 0, 8, 0, 16, 0, 8, 0, 24};
    lammtest::ScanSet set(RunTimes(), lammtest::kRpm, kMeniscus, kBottom, 0.002);
    Solve(set);
    LoadSolution(set, {5, 2, 8, 1, 7, 3, 6, 4}, kRightLimit, [&](int i, ScanHeader& header) {
        header.dRecordedTime += shift[i];
        header.dW2t *= 1 + 0.01 * i;
    });
    const std::regex row("\\d+\t\\d\\.\\d{1,5}");  // at most 6 significant digits
    Command(kIntegral);
    auto lines = Lines(Clipboard());
    ASSERT_EQ(lines.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        const std::string& line = lines[k - 1];
        EXPECT_TRUE(std::regex_match(line, row)) << line;
        EXPECT_EQ(std::stod(line), 800.0 * k + shift[k]) << line;
        EXPECT_NEAR(ValueAfter(line, "\t"), kSecondMomentS / (1 + 0.01 * k), 1e-3) << line;
    }
    session.clearTranscript();
    Command(kDifferential);
    lines = Lines(Clipboard());
    ASSERT_EQ(lines.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        const std::string& line = lines[k - 1];
        EXPECT_TRUE(std::regex_match(line, row)) << line;
        EXPECT_EQ(std::stod(line), 800.0 * k + shift[k]) << line;
        EXPECT_NEAR(ValueAfter(line, "\t"), kSecondMomentS * 800 / (800 + shift[k + 1] - shift[k]),
                    1e-3)
            << line;
    }
}

TEST_F(SecondMoments, TheIntegralVariantWorksOnOneScan) {
    lammtest::ScanSet set({3200}, lammtest::kRpm, kMeniscus, kBottom, 0.002);
    Solve(set);
    LoadSolution(set, {1});
    Command(kIntegral);
    const auto lines = Lines(Clipboard());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(ValueAfter(lines[0], "\t"), kSecondMomentS, 1e-3);
    EXPECT_NEAR(ValueAfter(Boxes().at(1).text, "sw = "), kSecondMomentS, 1e-3);
}

TEST_F(SecondMoments, StepBoundariesReplaceTheFittedCurves) {
    // 0 up to the second-moment position m exp(s w^2t), the plateau
    // c0 exp(-2 s w^2t) beyond it, and the fitted curves shown.
    lammtest::ScanSet set(RunTimes(), lammtest::kRpm, kMeniscus, kBottom, 0.002);
    Solve(set);
    LoadSolution(set, {1, 2, 3, 4, 5, 6, 7, 8});
    for (const int command : {kIntegral, kDifferential}) {
        CurrentPlots.bFitCurvesValid = 0;
        const int redraws = menu().invalidateCount();
        Command(command);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << command;
        EXPECT_GT(menu().invalidateCount(), redraws) << command;
        for (int i = 1; i <= nScans; ++i) {
            const double x = kSecondMomentS * 1e-13 * pScanHeaders[i].dW2t;
            const double position = kMeniscus * std::exp(x);
            const double plateau = kLoading * std::exp(-2 * x);
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const double r = ppRadius[i][j];
                if (std::fabs(r - position) < 0.002) {
                    continue;
                }
                const double expected = r < position ? 0.0 : plateau;
                ASSERT_NEAR(ppFit[i][j], expected, 1e-3 * plateau)
                    << command << ": scan " << i << " r " << r;
            }
        }
    }
}

TEST_F(SecondMoments, WithoutTheRightFittingLimitTheInfoSoundAndTheError) {
    LoadProfiles({1000, 2000}, [](float r) { return r < 6.3f ? 0.0f : 1.0f; });
    FitRightLim = 0;
    bPlaySounds = 1;
    for (const int command : {kIntegral, kDifferential}) {
        session.clearTranscript();
        Command(command);
        const auto& transcript = session.transcript();
        ASSERT_EQ(transcript.size(), 2u) << session.transcriptText();
        EXPECT_EQ(transcript[0].kind, Event::Kind::Sound);
        EXPECT_TRUE(transcript[0].text.ends_with("/sounds/info.wav")) << transcript[0].text;
        EXPECT_EQ(transcript[1].kind, Event::Kind::Box);
        EXPECT_EQ(transcript[1].text, "Set Fitting Limits First");
        EXPECT_EQ(transcript[1].caption, "ERROR");
    }
}

TEST_F(SecondMoments, WithoutScansEachSaysSoInOneLine) {
    FitRightLim = 7.0f;
    Command(kIntegral);
    Command(kDifferential);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "calculate weight-average s by second moment integration");
    EXPECT_EQ(boxes[1].caption,
              "calculate weight-average s by differential second moment integration");
    for (const Event& box : boxes) {
        EXPECT_EQ(box.text, "no data are loaded");
    }
}

TEST_F(SecondMoments, ScansWithoutSecondMomentEndWithAMessageBeforeAnythingIsWritten) {
    const auto step = [](float r) { return r < 6.3f ? 0.0f : 1.0f; };
    const struct {
        const char* what;
        int command;
        std::vector<double> times;
        std::function<float(float)> profile;
        double w2tPerSecond;
        float meniscus;
        const char* message;
    } cases[] = {
        {"no plateau",
         kIntegral,
         {1000, 2000},
         [](float r) { return r < 6.85f ? 1.0f : 0.0f; },
         W2(),
         6.0f,
         "scan p1.ra1 has no positive plateau within 0.1 cm of the right fitting limit"},
        {"negative plateau",
         kDifferential,
         {1000, 2000},
         [](float) { return -0.2f; },
         W2(),
         6.0f,
         "scan p1.ra1 has no positive plateau"},
        {"integral too large for the plateau",
         kIntegral,
         {1000},
         [](float r) { return r < 6.9f ? 50.0f : 0.5f; },
         W2(),
         6.0f,
         "scan p1.ra1 has no second-moment position inside the right fitting limit"},
        {"one scan",
         kDifferential,
         {1000},
         step,
         W2(),
         6.0f,
         "the differential second moment needs at least two scans"},
        {"equal times",
         kDifferential,
         {1000, 1000},
         step,
         W2(),
         6.0f,
         "the differential second moment needs scans at different times"},
        {"no w^2t", kIntegral, {1000, 2000}, step, 0.0, 6.0f, "scan p1.ra1 has no w^2t"},
        {"no meniscus",
         kIntegral,
         {1000, 2000},
         step,
         W2(),
         0.0f,
         "the meniscus must lie between 0 and the right fitting limit"},
        {"meniscus beyond the limit",
         kDifferential,
         {1000, 2000},
         step,
         W2(),
         7.1f,
         "the meniscus must lie between 0 and the right fitting limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadProfiles(c.times, c.profile, c.w2tPerSecond);
        Meniscus.fValue = c.meniscus;
        for (int i = 1; i <= nScans; ++i) {
            std::fill(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1, 0.25f);
        }
        CurrentPlots.bFitCurvesValid = 0;
        session.clearTranscript();
        Command(c.command);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
        EXPECT_EQ(boxes[1].text.rfind(c.message, 0), 0u) << boxes[1].text;
        EXPECT_EQ(boxes[1].caption, "CALCULATE SW BY SECOND MOMENT");
        EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty());
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                ASSERT_EQ(ppFit[i][j], 0.25f) << "scan " << i << " point " << j;
            }
        }
        for (const auto& box : boxes) {
            EXPECT_EQ(box.text.find("nan"), std::string::npos) << box.text;
            EXPECT_EQ(box.text.find("inf"), std::string::npos) << box.text;
        }
        FreeDataSet();
    }
}

}  // namespace
