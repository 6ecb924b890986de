// Result codes of a solve with diffusion, schemes that are not in this build,
// the rotor's acceleration from rest, the progress drawn while solving and
// the diagnostics log.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::Omega;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Species;

// GoogleTest builds a new fixture for each test, so the boxes and events that a test finds in the
// session are its own.
class SolveCodes : public ::testing::Test {
  protected:
    platform::headless::Session session;
};

// The lowest acceleration, 100, is refused with its own code, a raised abort flag and a message
// box. The cases at 150 and 400 must be solved, and their boundary position is then checked
// against the integral of w^2 over the ramp.
TEST_F(SolveCodes, AccelerationFromRestIsCheckedAndSimulated) {
    const struct {
        double acceleration;
        int code;
    } cases[] = {{100, kLammSlowAcceleration}, {150, kLammSolved}, {400, kLammSolved}};
    for (const auto& c : cases) {
        // The refused case leaves this global flag set, so it is cleared before each case;
        // otherwise the check of the flag after the next solve would see the old value.
        bAbortComputation = 0;
        ScanSet set({1800, 3600}, kRpm, 6.0, 7.2, 0.001);
        for (int i = 1; i <= 2; ++i) {
            // Seconds needed to reach kRpm at constant acceleration. The ramp contributes w^2 ramp
            // / 3 and the plateau w^2 (t - ramp), which together give the t - 2 ramp / 3 used
            // below; this holds only for scans taken after the ramp has ended.
            const double ramp = kRpm / c.acceleration;
            set.headers[i].dEstAcceleration = c.acceleration;
            set.headers[i].dEstAccelDuration = ramp;
            // w^2 t of a linear ramp followed by the plateau.
            set.headers[i].dW2t = Omega(kRpm) * Omega(kRpm) * (set.headers[i].dTime - 2 * ramp / 3);
        }
        CLammIdeal lamm;
        NumericalControl control;
        control.rotorAcceleration = true;
        Prepare(lamm, set, {.s = 4.4, .D = 6e-7}, control);
        ASSERT_EQ(lamm.Solve(), c.code) << c.acceleration;
        EXPECT_EQ(bAbortComputation, c.code == kLammSlowAcceleration) << c.acceleration;
        if (c.code != kLammSolved) {
            continue;
        }
        // The second-moment boundary moves with the integral of w^2.
        for (int i = 1; i <= 2; ++i) {
            // 4.4e-13 is the 4.4 S passed to Prepare, in seconds; a boundary starting at the
            // meniscus at 6.0 moves as 6.0 exp(s w^2 t).
            const double expected = 6.0 * std::exp(4.4e-13 * set.headers[i].dW2t);
            // The upper end of the integration, 6.7 for the first scan and 6.8 for the second; it
            // has to lie in the plateau beyond the boundary, because the value there serves as the
            // plateau concentration.
            const double rp = 6.6 + 0.1 * i;
            double integral = 0;
            int j = 1;
            // Trapezoidal rule for c r dr on the 0.001 grid. The 1e-9 keeps rounding in the radii
            // from dropping the last interval, and j ends at the last point not beyond rp.
            for (; set.radii[j + 1] <= rp + 1e-9; ++j) {
                integral += 0.5 * 0.001 *
                            (set.out[i][j] * set.radii[j] + set.out[i][j + 1] * set.radii[j + 1]);
            }
            // The sharp boundary holding the same mass follows from the integral being c (rp^2 -
            // r^2) / 2. For a step at 6.2 seen from 6.7 the integral is 3.225 c, and 44.89 - 6.45
            // = 38.44 = 6.2^2.
            const double r2 = set.radii[j] * set.radii[j] - 2 * integral / set.out[i][j];
            EXPECT_NEAR(std::sqrt(r2) / expected, 1, 1e-4) << c.acceleration << " scan " << i;
        }
    }
    EXPECT_TRUE(session.shownBox("too slow rotor acceleration"));
    bAbortComputation = 0;
}

TEST_F(SolveCodes, NegativeDiffusionIsInvalid) {
    ScanSet set({3600}, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4.4, .D = -1e-7});
    // The failure is expected as text caught by the helper, and the event check after it makes
    // sure that no message box was raised as well.
    EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
              "the cell or a species cannot be simulated\n"
              "a diffusion coefficient D is below 0: change it in the Parameters dialog");
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

// Refusals leave the caller's rows as they were and are never a success.
TEST_F(SolveCodes, RefusedCasesLeaveTheOutputUntouched) {
    const struct {
        const char* what;
        double D;
        void (*set)(CLammIdeal&);
        int code;
    } cases[] = {
        {"nonideal without diffusion", 0, [](CLammIdeal& l) { l.bNonidealModel = 1; },
         kLammInvalidSettings},
    };
    for (const auto& c : cases) {
        ScanSet set({1800, 3600}, kRpm, 6.0, 7.2, 0.01);
        // The -1 marks the rows, so a refusal that still wrote to the first or last point of
        // either scan would show.
        set.Fill(-1);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = 4.4, .D = c.D});
        // Applied after Prepare, so the case's setting is the last change made before Solve.
        c.set(lamm);
        EXPECT_EQ(lamm.Solve(), c.code) << c.what;
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(set.out[i][1], -1) << c.what;
            EXPECT_EQ(set.out[i][set.nPoints], -1) << c.what;
        }
    }
    EXPECT_TRUE(session.shownBox("not implemented yet for concentration dependent"));
}

class Progress : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
    }
    // The texts drawn into the main window so far.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& drawing : session.window().directDrawing()) {
            for (const auto& op : drawing->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& start) {
        for (const auto& t : texts) {
            // Matches only at position 0. This matters because "dt = " contains "t = ": a search
            // anywhere in the text would let the time step pass for the elapsed time.
            if (t.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    platform::headless::Session session;
};

TEST_F(Progress, IterationTextIsDrawnUnlessSuppressed) {
    TXLAWindow window("velmor");
    for (const bool suppressed : {false, true}) {
        // Drops what the previous pass drew, so that the suppressed pass can demand an entirely
        // empty list.
        session.window().clearDirectDrawing();
        ScanSet set({600}, kRpm, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
        lamm.SetOutput(&window, nullptr, set.headers.data(), set.out, set.radii, set.nPoints,
                       nullptr, nullptr, true, nullptr, set.nScans, 1, suppressed, false, false, 0,
                       false, 0, false);
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        const std::vector<std::string> texts = Texts();
        if (suppressed) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        EXPECT_TRUE(Has(texts, "dt = "));
        EXPECT_TRUE(Has(texts, "#it = "));
        EXPECT_TRUE(Has(texts, "t = "));
        EXPECT_TRUE(Has(texts, "ri="));
        char last[64];
        // The trailing spaces belong to the expected text and also end the number, so a count of
        // 12 is not matched by 120. Finding the final nIterations shows that the last count was
        // drawn too.
        std::snprintf(last, sizeof last, "#it = %d   ", lamm.nIterations);
        EXPECT_TRUE(Has(texts, last));
        EXPECT_TRUE(Has(texts, "t = 600 sec  "));
    }
    ScanSet set({600}, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
    lamm.SetOutput(&window, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, true, nullptr, set.nScans, 3, false, false, false, 0, false, 0, false);
    // Cleared after the setup, so the exact comparison below covers the single text drawn by
    // ShowProgressText. The 3 given to SetOutput appears there as "#3" and the thread number as
    // "[Thread 2]".
    session.window().clearDirectDrawing();
    lamm.iThreadNumber = 2;
    lamm.ShowProgressText(10, 30);
    EXPECT_EQ(Texts(), std::vector<std::string>{"solving Lamm equation #3 for s = 4.400 S, "
                                                "D=6.000e-07 cm^2/sec [Thread 2]      "});
}

// Returns the whole file as one string, or an empty string if it cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(Progress, DiagnosticsLogGoesToTheTemporaryFolderOnlyWhenOn) {
    const std::uint8_t saved = bLammDiagnostics;
    const std::string path = platform::tempFolder() + "/debug_t0.txt";
    for (const bool on : {false, true}) {
        // Removes a log left by an earlier run or pass, so that the file's presence or absence
        // afterwards reflects this solve alone.
        std::remove(path.c_str());
        bLammDiagnostics = on;
        ScanSet set({600}, kRpm, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        if (on) {
            // The whole content is compared, so additional lines would fail as well. D is written
            // in units of 1e-7 cm^2/sec, hence 6e-7 reads 6.000 F.
            EXPECT_EQ(ReadFile(path),
                      "starting new debugging session for Lamm equation s = 4.4000 S, D = 6.000 F");
        } else {
            EXPECT_FALSE(std::ifstream(path).good());
        }
    }
    bLammDiagnostics = saved;
}

}  // namespace
