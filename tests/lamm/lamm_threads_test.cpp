// The species-list solver: equality with solving the species one after another
// on the calling thread, the split of species over workers, failures and their
// boxes, a key press while the workers run, the vbar lists and the measured
// profiles, and the workers' logs.
#include "lamm/lamm_threads.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::PressEscapeAtFirstPoll;
using lammtest::ScanSet;
using lammtest::Species;
using platform::headless::Event;

constexpr float kUntouched = -1;
const std::vector<double> kTimes = {600, 1200, 1800};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The scripted back end, showing every box on the window thread as the
// desktop back end does: a worker's box is handed to the window thread, which
// shows it while it waits for the workers.
class WindowThreadSession : public platform::headless::Session {
  public:
    platform::Answer messageBox(std::string_view text, std::string_view caption,
                                platform::BoxStyle style) override {
        platform::Answer answer = platform::IdOk;
        platform::runOnWindowThread([&] {
            answer = Session::messageBox(text, caption, style);
            shownOnWindowThread_.push_back(platform::onWindowThread());
        });
        return answer;
    }
    // Whether each box, in the order shown, was shown on the window thread.
    const std::vector<bool>& ShownOnWindowThread() const { return shownOnWindowThread_; }

  private:
    std::vector<bool> shownOnWindowThread_;  // written on the window thread only
};

// The output rows of a list of species: per species a matrix of the scans by
// the common radii, all filled with kUntouched.
class SpeciesRows {
  public:
    SpeciesRows(int n, int nScans, int nPoints) : n_(n), nScans_(nScans), nPoints_(nPoints) {
        rows_.resize(n + 1, nullptr);
        for (int i = 1; i <= n; ++i) {
            rows_[i] = matrix(1, nScans, 1, nPoints);
            for (int scan = 1; scan <= nScans; ++scan) {
                for (int j = 1; j <= nPoints; ++j) {
                    rows_[i][scan][j] = kUntouched;
                }
            }
        }
    }
    ~SpeciesRows() {
        for (int i = 1; i <= n_; ++i) {
            free_matrix(rows_[i], 1, nScans_, 1, nPoints_);
        }
    }
    SpeciesRows(const SpeciesRows&) = delete;
    SpeciesRows& operator=(const SpeciesRows&) = delete;

    float*** out() { return rows_.data(); }
    bool Untouched(int i) const {
        for (int scan = 1; scan <= nScans_; ++scan) {
            for (int j = 1; j <= nPoints_; ++j) {
                if (rows_[i][scan][j] != kUntouched) {
                    return false;
                }
            }
        }
        return true;
    }
    // True when species i's rows hold exactly the bits of the reference rows.
    bool SameBits(int i, float** reference) const {
        for (int scan = 1; scan <= nScans_; ++scan) {
            for (int j = 1; j <= nPoints_; ++j) {
                if (std::bit_cast<std::uint32_t>(rows_[i][scan][j]) !=
                    std::bit_cast<std::uint32_t>(reference[scan][j])) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    int n_, nScans_, nPoints_;
    std::vector<float**> rows_;  // [1..n]
};

// The species of the lists: s from 1 to 15 S, D of a globular protein of
// that size, 1-based.
struct SpeciesList {
    explicit SpeciesList(int n) : s(n + 1, 0), D(n + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            s[i] = 1 + 14.0 * (i - 1) / (n > 1 ? n - 1 : 1);
            D[i] = 6e-7 * std::sqrt(4.4 / s[i]);
        }
    }
    std::vector<double> s, D;
};

// A measured initial profile, the same radii for every species and values
// that differ between species.
struct MeasuredProfiles {
    static constexpr int kPoints = 29;
    explicit MeasuredProfiles(int n) : radii(kPoints + 1), conc(n + 1), rows(n + 1) {
        for (int j = 1; j <= kPoints; ++j) {
            radii[j] = static_cast<float>(5.9 + 0.05 * (j - 1));
        }
        for (int i = 1; i <= n; ++i) {
            rows[i].resize(kPoints + 1);
            for (int j = 1; j <= kPoints; ++j) {
                rows[i][j] = static_cast<float>(1 + 0.2 * i * (radii[j] - 5.9));
            }
            conc[i] = rows[i].data();
        }
    }
    std::vector<float> radii;
    std::vector<float*> conc;
    std::vector<std::vector<float>> rows;
};

class SpeciesListSolver : public ::testing::Test {
  protected:
    SpeciesListSolver() : set(kTimes, kRpm, 6.0, 7.2, 0.02) {
        savedThreads = nLammThreads;
        savedThreadDiagnostics = bThreadDiagnostics;
        savedLammDiagnostics = bLammDiagnostics;
        bAbortComputation = 0;
    }
    ~SpeciesListSolver() override {
        nLammThreads = savedThreads;
        bThreadDiagnostics = savedThreadDiagnostics;
        bLammDiagnostics = savedLammDiagnostics;
        bAbortComputation = 0;
    }

    // The template every list copies: its own species does not matter.
    void PrepareTemplate(CLammIdeal& tmpl, const NumericalControl& control = {}) {
        Prepare(tmpl, set, {.s = 4.4, .D = 6e-7}, control);
    }

    // The species of the list solved by the workers into the rows, from the
    // template with the numerical control given; the list's code.
    int SolveList(const SpeciesList& list, SpeciesRows& rows,
                  const NumericalControl& control = {}) {
        CLammIdeal tmpl;
        PrepareTemplate(tmpl, control);
        return CLRunMTList(&tmpl, static_cast<int>(list.s.size()) - 1, list.s.data(), list.D.data(),
                           nullptr, rows.out(), set.radii, set.nPoints, nullptr, nullptr);
    }

    // Species i solved alone on this thread with the public settings
    // operations, into its own scan set.
    void SolveAlone(ScanSet& alone, double s, double D, double vbar,
                    const float* profileRadii = nullptr, const float* profile = nullptr) {
        CLammIdeal lamm;
        Prepare(lamm, alone, {.s = s, .D = D});
        lamm.SetSolvent(20, vbar, 1, 1);
        if (profile != nullptr) {
            ASSERT_TRUE(lamm.SetInitialProfile(MeasuredProfiles::kPoints, profileRadii, profile));
        }
        ASSERT_EQ(lamm.Solve(), kLammSolved);
    }

    // A list of n species that are slow to solve (20 scans on a grid of at
    // least 2000 points: some milliseconds each) started with the key pressed
    // at the first poll; the list stops with 0 and the abort flag set. The
    // rows it leaves.
    std::unique_ptr<SpeciesRows> SolveSlowListStoppedByKey(int n) {
        std::vector<double> times;
        for (int t = 1; t <= 20; ++t) {
            times.push_back(300.0 * t);
        }
        ScanSet slow(times, kRpm, 6.0, 7.2, 0.02);
        const SpeciesList list(n);
        auto rows = std::make_unique<SpeciesRows>(n, slow.nScans, slow.nPoints);
        CLammIdeal tmpl;
        Prepare(tmpl, slow, {.s = 4.4, .D = 6e-7}, {.minPoints = 2000, .maxPoints = 4000});
        PressEscapeAtFirstPoll(session);
        EXPECT_EQ(CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), nullptr, rows->out(),
                              slow.radii, slow.nPoints, nullptr, nullptr),
                  0);
        EXPECT_EQ(bAbortComputation, 1);
        return rows;
    }

    std::vector<Event> ListErrorBoxes() const {
        std::vector<Event> boxes;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (e.text.rfind("error #", 0) == 0) {
                boxes.push_back(e);
            }
        }
        return boxes;
    }

    WindowThreadSession session;
    ScanSet set;
    int savedThreads;
    std::uint8_t savedThreadDiagnostics;
    std::uint8_t savedLammDiagnostics;
};

TEST_F(SpeciesListSolver, AnyWorkerCountGivesTheResultOfSolvingAloneBitForBit) {
    const struct { int workers, species; } cases[] = {{1, 8}, {2, 8}, {4, 8}, {4, 3}};
    for (const auto& c : cases) {
        nLammThreads = c.workers;
        const SpeciesList list(c.species);
        SpeciesRows rows(c.species, set.nScans, set.nPoints);
        CLammIdeal tmpl;
        PrepareTemplate(tmpl);
        EXPECT_EQ(CLRunMTList(&tmpl, c.species, list.s.data(), list.D.data(), nullptr, rows.out(),
                              set.radii, set.nPoints, nullptr, nullptr),
                  0);
        EXPECT_EQ(bAbortComputation, 0);
        for (int i = 1; i <= c.species; ++i) {
            ScanSet alone(kTimes, kRpm, 6.0, 7.2, 0.02);
            SolveAlone(alone, list.s[i], list.D[i], tmpl.fVbar);
            EXPECT_TRUE(rows.SameBits(i, alone.out))
                << c.workers << " workers, species " << i << " of " << c.species;
        }
    }
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// The vbar list, one vbar for all, and the measured profiles reach every
// species. A vbar of 0.99 gives a frictional ratio below 0.5 and so another
// grid, which shows in the result.
TEST_F(SpeciesListSolver, EveryVariantSolvesEachSpeciesWithItsOwnVbarAndProfile) {
    constexpr int n = 4;
    const SpeciesList list(n);
    const std::vector<double> vbars = {0, 0.73, 0.99, 0.73, 0.99};
    const MeasuredProfiles profiles(n);
    enum class Variant { List, NoVbar, ConstVbar, ListWithProfile, ConstVbarWithProfile };
    const struct {
        Variant variant;
        double constVbar;  // 0: the list's
        bool profile;
    } cases[] = {{Variant::List, 0, false},
                 {Variant::NoVbar, 0.73, false},
                 {Variant::ConstVbar, 0.99, false},
                 {Variant::ListWithProfile, 0, true},
                 {Variant::ConstVbarWithProfile, 0.99, true}};
    nLammThreads = 2;
    for (const auto& c : cases) {
        SpeciesRows rows(n, set.nScans, set.nPoints);
        CLammIdeal tmpl;
        PrepareTemplate(tmpl);
        int code = -1;
        switch (c.variant) {
            case Variant::List:
                code = CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), vbars.data(), rows.out(),
                                   set.radii, set.nPoints, nullptr, nullptr);
                break;
            case Variant::NoVbar:
                code = CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), nullptr, rows.out(),
                                   set.radii, set.nPoints, nullptr, nullptr);
                break;
            case Variant::ConstVbar:
                code = CLRunMTListConstVbar(&tmpl, n, list.s.data(), list.D.data(), 0.99f,
                                            rows.out(), set.radii, set.nPoints, nullptr, nullptr);
                break;
            case Variant::ListWithProfile:
                code = CLRunMTListWithProfile(&tmpl, n, list.s.data(), list.D.data(), vbars.data(),
                                              rows.out(), set.radii, set.nPoints, nullptr, nullptr,
                                              MeasuredProfiles::kPoints, profiles.radii.data(),
                                              const_cast<float**>(profiles.conc.data()));
                break;
            case Variant::ConstVbarWithProfile:
                code = CLRunMTListWithProfileConstVbar(
                    &tmpl, n, list.s.data(), list.D.data(), 0.99f, rows.out(), set.radii,
                    set.nPoints, nullptr, nullptr, MeasuredProfiles::kPoints, profiles.radii.data(),
                    const_cast<float**>(profiles.conc.data()));
                break;
        }
        EXPECT_EQ(code, 0);
        for (int i = 1; i <= n; ++i) {
            const double vbar = c.constVbar != 0 ? static_cast<float>(c.constVbar) : vbars[i];
            ScanSet alone(kTimes, kRpm, 6.0, 7.2, 0.02);
            SolveAlone(alone, list.s[i], list.D[i], vbar,
                       c.profile ? profiles.radii.data() : nullptr,
                       c.profile ? profiles.conc[i] : nullptr);
            EXPECT_TRUE(rows.SameBits(i, alone.out))
                << static_cast<int>(c.variant) << ", species " << i;
            ScanSet otherVbar(kTimes, kRpm, 6.0, 7.2, 0.02);
            SolveAlone(otherVbar, list.s[i], list.D[i], vbar < 0.8 ? 0.99 : 0.73,
                       c.profile ? profiles.radii.data() : nullptr,
                       c.profile ? profiles.conc[i] : nullptr);
            EXPECT_FALSE(rows.SameBits(i, otherVbar.out))
                << "the vbar makes no difference: " << static_cast<int>(c.variant);
        }
    }
}

// Worker k writes the species it solves into its log, so the log shows the
// split: with 3 workers, worker 1 takes 3, 6, 9; worker 2 takes 1, 4, 7, 10;
// worker 3 takes 2, 5, 8.
TEST_F(SpeciesListSolver, SpeciesIGoesToWorkerIModNPlusOne) {
    constexpr int n = 10;
    constexpr int workers = 3;
    nLammThreads = workers;
    bThreadDiagnostics = 1;
    const SpeciesList list(n);
    SpeciesRows rows(n, set.nScans, set.nPoints);
    ASSERT_EQ(SolveList(list, rows), 0);
    const std::regex species(R"(Lamm equation #(\d+) \(s = )");
    for (int k = 1; k <= workers; ++k) {
        std::ifstream file(session.tempFolder() + "/MTdebug_t" + std::to_string(k) + ".txt");
        ASSERT_TRUE(file) << k;
        std::stringstream text;
        text << file.rdbuf();
        const std::string log = text.str();
        EXPECT_EQ(log.rfind("\nstarting new debugging session for thread #" + std::to_string(k) +
                                "\nstart MultiThreadCLammIdeal::Run()",
                            0),
                  0u)
            << log;
        // A new log for every list, ending with the worker's share and the
        // list giving the worker up.
        const std::string exit =
            "\nexit from MultiThreadCLammIdeal::Run()\ndeleting MultiThreadCLammIdeal";
        ASSERT_GE(log.size(), exit.size());
        EXPECT_EQ(log.substr(log.size() - exit.size()), exit) << log;
        EXPECT_EQ(log.find("starting new debugging session for thread"),
                  log.rfind("starting new debugging session for thread"))
            << log;
        std::vector<int> solved;
        for (std::sregex_iterator m(log.begin(), log.end(), species), end; m != end; ++m) {
            solved.push_back(std::stoi((*m)[1]));
        }
        std::vector<int> expected;
        for (int i = 1; i <= n; ++i) {
            if (i % workers + 1 == k) {
                expected.push_back(i);
            }
        }
        EXPECT_EQ(solved, expected) << "worker " << k;
    }
    // Element 0 of the list's workers, never started, logs only its release.
    std::ifstream unstarted(session.tempFolder() + "/MTdebug_t0.txt");
    ASSERT_TRUE(unstarted);
    std::stringstream text;
    text << unstarted.rdbuf();
    EXPECT_EQ(text.str(), "deleting threads (thread #0)\ndeleting MultiThreadCLammIdeal");
}

// With 2 workers species 3 belongs to worker 2, after species 1. A species
// whose s is not a number fails in the scheme's overflow and NaN guard.
TEST_F(SpeciesListSolver, AFailureInSpeciesThreeOfTenGivesOneBoxAndItsCode) {
    constexpr int n = 10;
    nLammThreads = 2;
    SpeciesList list(n);
    list.s[3] = kNaN;
    SpeciesRows rows(n, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(list, rows), kLammDiscretizationError);
    EXPECT_EQ(bAbortComputation, 1);
    const std::vector<Event> boxes = ListErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "error #2 in simulation #3");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_FALSE(rows.Untouched(1));
    for (int i : {5, 7, 9}) {
        EXPECT_TRUE(rows.Untouched(i)) << "worker 2 went on after its failure: species " << i;
    }
}

// A rotor that accelerates too slowly is the scans' and the same for every
// species: the list refuses it in one box, on the window thread, before any
// worker starts, and the caller asks about the low-speed phase once.
TEST_F(SpeciesListSolver, ASlowAccelerationIsRefusedOnceBeforeAnyWorkerStarts) {
    constexpr int n = 6;
    nLammThreads = 2;
    for (int i = 1; i <= set.nScans; ++i) {
        set.headers[i].dEstAcceleration = 100;  // rpm/s
    }
    const SpeciesList list(n);
    SpeciesRows rows(n, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(list, rows, {.rotorAcceleration = true}), kLammSlowAcceleration);
    EXPECT_EQ(bAbortComputation, 1);
    std::vector<std::string> texts;
    for (const Event& e : session.events(Event::Kind::Box)) {
        texts.push_back(e.text);
    }
    EXPECT_EQ(texts, std::vector<std::string>{"too slow rotor acceleration"});
    EXPECT_EQ(session.ShownOnWindowThread(), std::vector<bool>{true});
    for (int i = 1; i <= n; ++i) {
        EXPECT_TRUE(rows.Untouched(i)) << i;
    }
}

// Both workers' first species fail (species 2 on worker 1, species 1 on
// worker 2); whether the second has begun before the first failure stops it
// depends on the threads' timing, and either way the list says one failure.
TEST_F(SpeciesListSolver, FailuresOfSeveralWorkersGiveOneBox) {
    constexpr int n = 2;
    nLammThreads = 2;
    SpeciesList list(n);
    list.s[1] = list.s[2] = kNaN;
    SpeciesRows rows(n, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(list, rows), kLammDiscretizationError);
    const std::vector<Event> boxes = ListErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_TRUE(boxes[0].text == "error #2 in simulation #1" ||
                boxes[0].text == "error #2 in simulation #2")
        << boxes[0].text;
}

// A species whose D the solver refuses gives up: no box while the workers
// run, every worker stops, and once all have ended the calling thread
// receives the refusal's text once. The workers solve the next list.
TEST_F(SpeciesListSolver, ARefusedSpeciesGivesUpOnceOnTheCallingThread) {
    constexpr int n = 10;
    nLammThreads = 2;
    const struct {
        const char* name;
        std::vector<int> refused;
    } cases[] = {{"species 3", {3}}, {"every species", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases) {
        session.clearTranscript();
        bAbortComputation = 0;
        SpeciesList list(n);
        for (const int i : c.refused) {
            list.D[i] = -1e-7;
        }
        SpeciesRows rows(n, set.nScans, set.nPoints);
        EXPECT_EQ(NumericalFailureText([&] { SolveList(list, rows); }),
                  "a diffusion coefficient D is below 0: change it in the Parameters dialog")
            << c.name;
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
        EXPECT_EQ(bAbortComputation, 1) << c.name;
        // Worker 2 solves 1, 3, 5, 7, 9 and stops at its failure.
        for (const int i : {5, 7, 9}) {
            EXPECT_TRUE(rows.Untouched(i)) << c.name << ", species " << i;
        }
    }
    bAbortComputation = 0;
    const SpeciesList good(4);
    SpeciesRows rows(4, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(good, rows), kLammSolved);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(rows.Untouched(i)) << i;
    }
}

// The key arrives at the poll after worker 2 is started: workers 3 and 4 are
// started with the flag already set and solve nothing; workers 1 and 2 end
// the species they are solving after its step and skip the rest. Each species takes some
// milliseconds here (20 scans on a grid of at least 2000 points), so workers
// 1 and 2 cannot have finished their shares by then.
TEST_F(SpeciesListSolver, AKeyPressWhileTheWorkersRunStopsThem) {
    constexpr int n = 40;
    constexpr int workers = 4;
    nLammThreads = workers;
    const std::unique_ptr<SpeciesRows> rows = SolveSlowListStoppedByKey(n);
    EXPECT_TRUE(ListErrorBoxes().empty()) << session.transcriptText();
    int solvedByFirstTwo = 0;
    for (int i = 1; i <= n; ++i) {
        const int worker = i % workers + 1;
        if (worker >= 3) {
            EXPECT_TRUE(rows->Untouched(i)) << "species " << i << " of worker " << worker;
        } else if (!rows->Untouched(i)) {
            ++solvedByFirstTwo;
        }
    }
    EXPECT_LT(solvedByFirstTwo, n / 2);
}

// A worker's solution looks at the stop flag after every step: set by
// another worker's failure or a key on the window thread, it ends the
// species under way after its first step, before any scan (a species of a
// long list would otherwise run to its last scan, and one whose steps crawl
// would never end). A solve on the window thread is stopped by keys only,
// and with the flag set it still solves every scan.
TEST_F(SpeciesListSolver, AWorkersSolutionEndsAtTheStopFlag) {
    const struct {
        bool worker;
        bool stop;
        bool scansProduced;
    } cases[] = {
        {true, true, false},
        {true, false, true},
        {false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.worker ? "worker" : "window thread") +
                     (c.stop ? ", stop set" : ""));
        set.Fill(kUntouched);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
        lamm.bInWorkerThread = c.worker ? 1 : 0;
        bAbortComputation = c.stop ? 1 : 0;
        EXPECT_EQ(lamm.Solve(), kLammSolved);
        EXPECT_EQ(lamm.bInterrupted, c.worker && c.stop ? 1 : 0);
        for (int scan = 1; scan <= set.nScans; ++scan) {
            EXPECT_EQ(set.out[scan][1] != kUntouched, c.scansProduced) << scan;
        }
        bAbortComputation = 0;
    }
}

// One worker with the whole list: the key arrives while the window thread
// waits for it (the poll after the start finds nothing), and the worker skips
// the species it has not begun instead of finishing the list first.
TEST_F(SpeciesListSolver, AKeyWhileWaitingForTheOnlyWorkerStopsItsList) {
    constexpr int n = 40;
    nLammThreads = 1;
    const std::unique_ptr<SpeciesRows> rows = SolveSlowListStoppedByKey(n);
    int solved = 0;
    for (int i = 1; i <= n; ++i) {
        solved += rows->Untouched(i) ? 0 : 1;
    }
    EXPECT_LT(solved, n / 2);
}

// The threads of the process, from the system's list of them.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// The workers' threads stay from one list to the next: later lists, with as
// many workers or fewer, start no thread, and every list gives the result of
// the first; a measured profile of one list does not stay with the workers.
TEST_F(SpeciesListSolver, WorkersAreKeptBetweenLists) {
    constexpr int n = 8;
    const SpeciesList list(n);
    CLammIdeal tmpl;
    PrepareTemplate(tmpl);
    nLammThreads = 4;
    SpeciesRows first(n, set.nScans, set.nPoints);
    ASSERT_EQ(CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), nullptr, first.out(), set.radii,
                          set.nPoints, nullptr, nullptr),
              0);
    const int threads = ThreadCount();
    const MeasuredProfiles profiles(n);
    SpeciesRows withProfile(n, set.nScans, set.nPoints);
    ASSERT_EQ(
        CLRunMTListWithProfile(&tmpl, n, list.s.data(), list.D.data(), nullptr, withProfile.out(),
                               set.radii, set.nPoints, nullptr, nullptr, MeasuredProfiles::kPoints,
                               profiles.radii.data(), const_cast<float**>(profiles.conc.data())),
        0);
    for (const int workers : {4, 2, 1, 4}) {
        nLammThreads = workers;
        SpeciesRows later(n, set.nScans, set.nPoints);
        ASSERT_EQ(CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), nullptr, later.out(),
                              set.radii, set.nPoints, nullptr, nullptr),
                  0);
        EXPECT_EQ(ThreadCount(), threads) << workers << " workers";
        for (int i = 1; i <= n; ++i) {
            std::vector<float*> rows(set.nScans + 1);
            for (int scan = 1; scan <= set.nScans; ++scan) {
                rows[scan] = first.out()[i][scan];
            }
            EXPECT_TRUE(later.SameBits(i, rows.data())) << workers << " workers, species " << i;
        }
    }
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

TEST_F(SpeciesListSolver, ANonPositiveWorkerCountSolvesOnOneWorker) {
    constexpr int n = 3;
    nLammThreads = 0;
    const SpeciesList list(n);
    SpeciesRows rows(n, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(list, rows), 0);
    for (int i = 1; i <= n; ++i) {
        EXPECT_FALSE(rows.Untouched(i)) << i;
    }
}

TEST_F(SpeciesListSolver, WithoutTheSpeciesListsNothingIsSolved) {
    constexpr int n = 3;
    nLammThreads = 2;
    const SpeciesList list(n);
    SpeciesRows rows(n, set.nScans, set.nPoints);
    CLammIdeal tmpl;
    PrepareTemplate(tmpl);
    EXPECT_EQ(CLRunMTList(&tmpl, n, nullptr, list.D.data(), nullptr, rows.out(), set.radii,
                          set.nPoints, nullptr, nullptr),
              0);
    EXPECT_EQ(CLRunMTList(&tmpl, n, list.s.data(), list.D.data(), nullptr, nullptr, set.radii,
                          set.nPoints, nullptr, nullptr),
              0);
    for (int i = 1; i <= n; ++i) {
        EXPECT_TRUE(rows.Untouched(i)) << i;
    }
}

// A log that cannot be written is reported for every attempt (here a folder
// stands where worker 1's log would go); the species are solved all the same.
TEST_F(SpeciesListSolver, AnUnwritableWorkerLogIsReportedAndTheSolveGoesOn) {
    constexpr int n = 2;
    nLammThreads = 1;
    bThreadDiagnostics = 1;
    const std::string log = session.tempFolder() + "/MTdebug_t1.txt";
    std::filesystem::create_directory(log);
    const SpeciesList list(n);
    SpeciesRows rows(n, set.nScans, set.nPoints);
    EXPECT_EQ(SolveList(list, rows), 0);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    for (const Event& e : boxes) {
        EXPECT_EQ(e.text, "\n\aAttention: could not open " + log + " to write debugging info");
    }
    for (int i = 1; i <= n; ++i) {
        EXPECT_FALSE(rows.Untouched(i)) << i;
    }
}

}  // namespace
