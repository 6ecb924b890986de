/*
 * Runs the search for the fastest speed programme. OptimizeTimeToEq simulates constant speed
 * first, because its time becomes the simulated duration of every trial, then refines the
 * parameter vector, compares the outcome with constant speed and writes files and plots.
 * ApproachToEqSimplexSim is the objective beneath all of this: it replaces pEqSimResult on each
 * call, so whoever needs the simulation of a certain programme must evaluate that programme last.
 * State is shared through TimeToEqParams and FitControl, and a key press travels as bStopFit,
 * which is cleared between refinements. Parameter vectors are one-based with n + 1 elements.
 */
#include "equilibrium/planner_optimize.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/speed_steps.h"
#include "equilibrium/approach_to_eq_sim.h"
#include "equilibrium/planner_hooks.h"
#include "equilibrium/planner_params.h"
#include "equilibrium/planner_programme.h"
#include "fitting/annealing.h"
#include "fitting/nelder_mead.h"
#include "numerics/key_polling.h"
#include "numerics/random_numbers.h"
#include "numerics/scoped_value.h"
#include "platform/replace_file.h"
#include "platform/ui.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

PlannerPaths PlannerRunPaths;
int nPlannerEvaluations = 0;
long nPlannerObjectiveCalls = 0;
bool bPlannerOptimizerRunning = false;

namespace {

// Far above the time of a usable programme but finite, so comparisons and relative differences
// between objective values still work.
constexpr float kFailed = 1e10f;
constexpr const char* kPlannerCaption = "CALCULATE MINIMUM TIME TO EQ";
constexpr float kSimplexTolerance = 1e-5f;
constexpr float kCoordinateTolerance = 1e-4f;
constexpr float kPerturbation = 0.15f;
// Doublings of the constant-speed duration before it counts as not reaching
// equilibrium.
constexpr int kMostDoublings = 4;

TimeToEqParamsRecord& P() {
    return TimeToEqParams;
}

// Why the last optimisation saved nothing; empty while it did.
std::string refusal;

// The file is replaced at each evaluation, so it holds the latest trial vector, one parameter per
// line.
void WriteTrace(const float* p, int n) {
    const std::string& path = PlannerRunPaths.traceFile;
    if (path.empty()) {
        return;
    }
    // A folder that is not there skips the trace silently.
    platform::replaceFileWhole(path, [&](std::FILE* f) {
        for (int i = 1; i <= n; ++i) {
            std::fprintf(f, "%f\n", p[i]);
        }
    });
}

// The initial state the record asks for; true when none is asked.
bool SetInitialStateFromRecord(CApproachToEqSim& sim) {
    const TimeToEqParamsRecord& p = P();
    // The cases are tried in order of precedence: a speed history wins over an initial speed,
    // which wins over a step radius beyond the meniscus. A loaded pSpeedProfile is preferred to
    // the profile kept in the record.
    if (p.continueHistory) {
        const CRotorSpeedProfile* history =
            pSpeedProfile != nullptr ? pSpeedProfile : p.historyProfile.get();
        return sim.SetInitialState(p.initialRpm, 0, history, p.historyDuration, p.initialRpm);
    }
    if (p.initialRpm > 0) {
        return sim.SetInitialState(p.initialRpm, 0, nullptr, 0, 0);
    }
    if (p.initialStepRadius > p.meniscus) {
        return sim.SetInitialState(p.finalRpm, p.initialStepRadius, nullptr, 0, 0);
    }
    return true;
}

// Null when Setup refuses the parameters. The caller still has to set the initial state and any
// speed steps before Solve.
std::unique_ptr<CApproachToEqSim> SetUpSimulation(TXLAWindow* window, double hours) {
    const TimeToEqParamsRecord& p = P();
    auto sim = std::make_unique<CApproachToEqSim>();
    sim->gridSetting = p.gridSetting;
    sim->scanInterval = p.scanInterval;
    if (!sim->Setup(window, hours, p.bottom, p.meniscus, p.rightLimit, p.leftLimit, p.speciesCount,
                    p.speciesConc.data(), p.speciesS.data(), p.speciesD.data(), p.vbar,
                    p.temperature, p.finalRpm)) {
        return nullptr;
    }
    return sim;
}

// The squared shortfall of a programme that did not reach the threshold
// within the simulation, in hours.
float NotReachedPenalty(const CApproachToEqSim& sim, float epsilon) {
    if (sim.bReached) {
        return 0;
    }
    const float over = sim.rmsdCurve[sim.scanCount] - epsilon;
    // The shortfall is measured in units of epsilon: with epsilon 0.01 and a last value of 0.012
    // the penalty is 1000 / 0.0001 * 0.002 * 0.002 = 40 h. Being quadratic, it leads the simplex
    // back towards programmes that reach the threshold.
    return over > 0 ? 1000 / (epsilon * epsilon) * over * over : 0.0f;
}

void PollStopKey() {
    if (KeyPressed()) {
        bAbortComputation = 1;
    }
    if (bAbortComputation) {
        bAbortComputation = 0;
        FitControl.bStopFit = 1;
    }
}

// The rounding limit keeps the second pass of RefineTwice, with its step of 100, out of annealing.
// The temperature test lets AnnealProgramme call RefineProgrammeSimplex for its polish without
// coming back here: it sets the temperature to 0 first.
bool Annealing() {
    return P().rpmRoundingStep < 100 && FitControl.bAlgAnnealing && FitControl.fAnnealT > 0;
}

// Vertices 2..n+1 around vertex 1, each coordinate perturbed.
void PerturbedSimplex(std::vector<std::vector<float>>& simplex, int n) {
    for (int j = 2; j <= n + 1; ++j) {
        for (int i = 1; i <= n; ++i) {
            // The spread is proportional to the coordinate: 2.0 is perturbed with 0.3, 0 not at
            // all. Values that end up below 0.15 in size therefore get a second, absolute kick, or
            // the simplex would be flat in that direction and could not move along it.
            float x = simplex[1][i] + GaussianDeviate(kPerturbation * simplex[1][i]);
            if (std::fabs(x) < kPerturbation) {
                x += GaussianDeviate(kPerturbation);
            }
            simplex[j][i] = x;
        }
        // Only the new vertices are raised to the lower limit; vertex 1 is left as given.
        simplex[j][1] = std::fmax(simplex[j][1], P().minFirstParam);
    }
}

// One-based storage for n + 1 vertices of n coordinates. The rows point into the vertices, so a
// vector assigned to a vertex must have exactly n + 1 elements; a longer one would reallocate and
// leave its row pointing at freed memory.
struct Simplex {
    std::vector<std::vector<float>> vertices;
    std::vector<float*> rows;
    std::vector<float> values;

    explicit Simplex(int n)
        : vertices(n + 2, std::vector<float>(n + 1, 0.0f)), rows(n + 2, nullptr), values(n + 2) {
        for (int i = 1; i <= n + 1; ++i) {
            rows[i] = vertices[i].data();
        }
    }
};

float Objective(float* x, TXLAWindow* window) {
    return ApproachToEqSimplexSim(x, window);
}

// The values of all vertices; false, with the values incomplete, when a key
// stops the refinement before or while they are evaluated.
bool EvaluateVertices(Simplex& s, int n, TXLAWindow* window, bool lastFirst) {
    for (int k = 1; k <= n + 1; ++k) {
        if (FitControl.bStopFit) {
            return false;
        }
        // With n = 3 and lastFirst the order is 4, 3, 2, 1, so pEqSimResult ends up holding the
        // programme the simplex was built around.
        const int i = lastFirst ? n + 2 - k : k;
        s.values[i] = ApproachToEqSimplexSim(s.rows[i], window);
    }
    // A key during the last evaluation counts as a stop too, although all the values are then
    // present.
    return !FitControl.bStopFit;
}

void ProgrammeNelderMead(TXLAWindow* window, Simplex& s, int n) {
    NelderMeadMinimize(window, s.rows.data(), s.values.data(), n, kSimplexTolerance, Objective,
                       &nPlannerEvaluations, [&](float* vertex, float value) {
                           // While the search runs tOpt carries the refinement's penalties;
                           // SettleProgramme replaces it at the end.
                           P().tOpt = value;
                           ShowOptimizationProgress(value, vertex, window);
                       });
}

bool CoordinatesSettled(const std::vector<float>& now, const std::vector<float>& before, int n) {
    for (int i = 1; i <= n; ++i) {
        // A relative change, except where the new value is 0 and cannot be divided by: there the
        // old value itself is the change. Going from 2.0000 to 2.0001 gives 0.00005 and counts as
        // settled.
        const float change =
            now[i] != 0 ? std::fabs((now[i] - before[i]) / now[i]) : std::fabs(before[i]);
        // Written as a negation so that a NaN counts as not settled.
        if (!(change <= kCoordinateTolerance)) {
            return false;
        }
    }
    return true;
}

// A refinement under way: the optimizer runs (its evaluations carry the
// refinement's penalties) until the scope ends, however it ends, a numerical
// failure included; its counters start anew. The stop flag is left as it
// is: a key pressed while the start simplex was evaluated ends the
// refinement.
class Refinement {
  public:
    Refinement() {
        FitControl.nFitRounds = 0;
        FitControl.fRmsd = 0;
        // The best value starts from the objective EvaluateCurrent stored last, and
        // ShowOptimizationProgress rebuilds its plot only for values not above the best.
        FitControl.fRmsdBest = FitControl.fRmsdStart = P().lastObjective;
    }

  private:
    ScopedValue<std::uint8_t> fitRunning_{FitControl.bFitRunning, 1};
    ScopedValue<bool> plannerRunning_{bPlannerOptimizerRunning, true};
};

// tOpt of the programme the refinement settled on, without the refinement's
// penalties. The stop flag stays for the caller, who clears it after each
// refinement: a key ends an annealing refinement's polish too.
void SettleProgramme(TXLAWindow* window) {
    // Must run after the Refinement scope has ended, when the flag for the extra penalties is off
    // again. It also leaves pEqSimResult with the chosen programme, which the result files and
    // plots read.
    P().tOpt = ApproachToEqSimplexSim(P().profileParams.data(), window);
}

// Cools a simplex from fAnnealTmax, keeps the best vertex met on the way and polishes it with the
// plain simplex. Each way out leaves fAnnealT at fAnnealTmax, so the next refinement anneals
// again.
void AnnealProgramme(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    const int n = P().profileParamCount;
    f.fAnnealT = f.fAnnealTmax;
    Simplex s(n);
    s.vertices[1] = P().profileParams;
    PerturbedSimplex(s.vertices, n);
    if (!EvaluateVertices(s, n, window, true)) {
        SettleProgramme(window);
        return;
    }
    {
        const Refinement refinement;
        const int ilo = BestVertex(s.values.data(), n);
        // Annealing may accept worse vertices, so the best point and its value are kept apart from
        // the simplex.
        std::vector<float> pb = s.vertices[ilo];
        float yb = s.values[ilo];
        f.iAnnealSeed = -3;
        const AnnealObjective objective = [&](float* x) {
            return ApproachToEqSimplexSim(x, window);
        };
        for (int k = 0; k < f.nAnnealTemperatures && !f.bStopFit; ++k) {
            ++f.nFitRounds;
            f.fRmsd = 0;
            f.fAnnealT = AnnealingTemperature(k, f.nAnnealTemperatures, f.fAnnealTmax);
            int budget = f.nAnnealItersPerT;
            nPlannerEvaluations = 0;
            AnnealingSimplexStep(f.fAnnealT, s.rows.data(), s.values.data(), n, pb.data(), &yb,
                                 0.0005f, objective, &budget, [&](float* vertex, float value) {
                                     P().tOpt = value;
                                     nPlannerEvaluations += 2;
                                     ShowOptimizationProgress(value, vertex, window);
                                 });
            // AnnealingSimplexStep counts the budget down; iterations left over mean that it
            // finished before using them up, and further cooling is skipped.
            if (budget > 0) {
                break;
            }
        }
        // Also done after a key press, so a stopped search keeps the best programme found so far.
        P().profileParams = pb;
    }
    SettleProgramme(window);
    if (!f.bStopFit) {
        // Zero makes Annealing() false, which sends the next call to the simplex instead of back
        // into this function.
        f.fAnnealT = 0;
        RefineProgrammeSimplex(window);
    }
    f.fAnnealT = f.fAnnealTmax;
}

// The start vector of a refinement: all 1.0, in piecewise form 1.5 first.
void StartVector() {
    TimeToEqParamsRecord& p = P();
    p.profileParams.assign(p.profileParamCount + 1, 1.0f);
    p.profileParams[0] = 0;
    if (!p.exponentialProfile) {
        p.profileParams[1] = 1.5f;
    }
}

// lastObjective includes the penalties, tOpt is the bare time in hours. When no simulation could
// be set up both take the failure value.
void EvaluateCurrent(TXLAWindow* window) {
    TimeToEqParamsRecord& p = P();
    p.lastObjective = ApproachToEqSimplexSim(p.profileParams.data(), window);
    p.tOpt = p.pEqSimResult ? p.pEqSimResult->tEqRmsd / 3600 : p.lastObjective;
}

void ClearStopFlags() {
    FitControl.bStopFit = 0;
    bAbortComputation = 0;
}

// First refines with unrounded speeds, then again from that result with a rounding step of 100.
// The flags are cleared in between so that a key ends one pass and not both. The step stays at 100
// afterwards, so later evaluations and the saved programme use rounded speeds.
void RefineTwice(TXLAWindow* window) {
    TimeToEqParamsRecord& p = P();
    p.rpmRoundingStep = 1.0f;
    RefineProgrammeSimplex(window);
    ClearStopFlags();
    p.rpmRoundingStep = 100.0f;
    RefineProgrammeSimplex(window);
    ClearStopFlags();
}

// The programme of constant final speed in the current form.
void ConstantSpeedVector() {
    TimeToEqParamsRecord& p = P();
    // With three parameters the exponential form gets 1, 0, 0 and the piecewise form 1, 1, 1.
    p.profileParams.assign(p.profileParamCount + 1, p.exponentialProfile ? 0.0f : 1.0f);
    if (p.exponentialProfile) {
        p.profileParams[1] = 1.0f;
    }
}

// The constant-speed reference, its duration doubled while it does not reach
// equilibrium; false (said) when it never does or fails.
int RunConstantSpeed(TXLAWindow* window) {
    TimeToEqParamsRecord& p = P();
    // A maxSimTime of 10 is tried as 10, 20, 40, 80 and 160 h. The increment also runs after the
    // last try and leaves 320, hence the division by 2 in the message below. The duration that
    // succeeded stays in the record.
    for (int k = 0; k <= kMostDoublings; ++k, p.maxSimTime *= 2) {
        p.pEqSimWork = SetUpSimulation(window, p.maxSimTime);
        if (!p.pEqSimWork) {
            break;
        }
        if (!SetInitialStateFromRecord(*p.pEqSimWork)) {
            refusal = "the initial state could not be set up";
            return 0;
        }
        if (!p.pEqSimWork->Solve()) {
            refusal = "the constant-speed simulation failed";
            return -1;
        }
        p.pEqSimWork->Evaluate(p.targetRmsd, p.targetRmsd);
        if (p.pEqSimWork->bReached) {
            return 1;
        }
    }
    char text[200];
    std::snprintf(text, sizeof text, "constant speed does not reach epsilon = %.4f within %.0f h",
                  p.targetRmsd, p.maxSimTime / 2);
    platform::messageBox(text, kPlannerCaption);
    refusal = text;
    return 0;
}

// False when the user cancelled the method-file questions.
bool WriteResults(const std::function<bool(EquMethodChoice&)>& askMethod) {
    TimeToEqParamsRecord& p = P();
    const std::string& path = PlannerRunPaths.resultPath;
    if (!p.pEqSimResult) {
        return true;
    }
    p.pEqSimResult->SaveSpeedSteps(path, PlannerRunPaths.paramFile);
    if (p.saveScans) {
        p.pEqSimResult->SaveSimulatedScans(path);
    }
    p.pEqSimResult->SaveDeltaEq(path, "optimized_DeltaEQ.txt");
    if (p.saveEquMethod) {
        EquMethodChoice choice;
        // The files above are already written at this point; cancelling skips only the method file
        // and, in the caller, the result plots.
        if (!askMethod || !askMethod(choice)) {
            return false;
        }
        // The counts are cut to whole numbers: 2.7 scans per step become 2.
        p.pEqSimResult->SaveEquMethod(path, choice.cycle, static_cast<int>(p.temperature),
                                      static_cast<int>(std::floor(choice.finals)),
                                      static_cast<int>(std::floor(choice.perStep)));
    }
    return true;
}

}  // namespace

float EstimateTimeToEq(float rpm, float T, float M, float rho, float vbar, float b, float m,
                       float D, float eps) {
    // The factor is 2 pi / 60, from rpm to radians per second: 10000 rpm gives about 1047.
    const float w = rpm * 0.10471975511965977f;
    const float w2 = w * w;
    const float alpha = (T + 273.15f) * 1.662902e8f / ((1 - rho * vbar) * M * w2 * (b * b - m * m));
    const float q = 1 / (39.47841760435743f * alpha * alpha) + 1;
    const float c = std::cosh(1 / (2 * alpha));
    const float L = std::log(9.869604401089358f * eps * q * q / (4 * (c + 1)));
    // The logarithm is negative for a small eps, so the minus sign makes the time positive. With L
    // = -5, a column of 0.3, D = 5e-7 and q = 1 this is 0.45 / 4.93e-6 s, about 25.3 h.
    return -L * (b - m) * (b - m) / (D * 9.869604401089358f * q) / 3600;
}

// Besides returning the value, each call replaces pEqSimResult, rewrites the trace, polls the
// keyboard and may lower fRmsdBest. A stop request does not cut the evaluation short, so callers
// have to test bStopFit themselves.
float ApproachToEqSimplexSim(const float* p, TXLAWindow* window) {
    TimeToEqParamsRecord& rec = P();
    ++nPlannerObjectiveCalls;
    WriteTrace(p, rec.profileParamCount);
    const bool snap = rec.rpmRoundingStep > 1.0f;
    SpeedStepTable steps;
    float v = kFailed;
    if (BuildProgrammeSteps(rec, p, snap, snap ? rec.rpmRoundingStep : 1.0f,
                            PlannerRunPaths.speedFile, steps)) {
        // The duration is the time constant speed needed, so a slower programme ends before the
        // threshold and collects the penalty for not reaching it.
        rec.pEqSimResult = SetUpSimulation(window, rec.simDuration / 3600);
    } else {
        // Drops the previous programme's simulation, which would otherwise pass for the result of
        // this one.
        rec.pEqSimResult.reset();
    }
    CApproachToEqSim* sim = rec.pEqSimResult.get();
    if (sim && SetInitialStateFromRecord(*sim)) {
        sim->SetSpeedSteps(steps.count, steps.start.data(), steps.rpm.data(), steps.acc.data(), 2);
        if (sim->Solve()) {
            const float eps = rec.targetRmsd;
            sim->Evaluate(eps, eps);
            v = sim->tEqRmsd / 3600 + NotReachedPenalty(*sim, eps);
            if (bPlannerOptimizerRunning) {
                // Separates programmes that reach the threshold at the same scan: at 8 h,
                // differences of 0.009 and 0.007 give 8.09 and 8.07.
                v += 10 * sim->rmsdCurve[sim->idxRmsd];
                if (sim->scanCount > 1) {
                    const float rise =
                        sim->rmsdCurve[sim->scanCount - 1] - sim->rmsdCurve[sim->idxRmsd];
                    if (rise > 0) {
                        // Punishes a programme whose difference grows again after the threshold:
                        // with eps 0.01, a rise of 0.001 up to the last scan but one costs 10 h.
                        v += 1000 / (eps * eps) * rise * rise;
                    }
                }
            }
            if (rec.maxOverConc > 0) {
                const float r = sim->MaxBottomRatio();
                if (r > rec.maxOverConc) {
                    // A limit of 0 turns this off. With a limit of 3, a ratio of 3.1 adds 1000 *
                    // 0.1 * 0.1 = 10 h.
                    v += 1000 * (r - rec.maxOverConc) * (r - rec.maxOverConc);
                }
            }
        }
    }
    PollStopKey();
    if (v < FitControl.fRmsdBest) {
        FitControl.fRmsdBest = v;
    }
    return v;
}

void StoreConstantSpeedResult(float tEq, int n, const float* conc, const float* s, const float* D) {
    TimeToEqParamsRecord& p = P();
    p.simDuration = tEq;
    p.speciesCount = n;
    // The arrays are one-based, so n + 1 elements are read from each.
    p.speciesConc.assign(conc, conc + n + 1);
    p.speciesS.assign(s, s + n + 1);
    p.speciesD.assign(D, D + n + 1);
    p.tOpt = 0;
    // A vector of the right length is kept as it is; only a missing or wrongly sized one is
    // replaced by ones.
    if (static_cast<int>(p.profileParams.size()) != p.profileParamCount + 1) {
        p.profileParams.assign(p.profileParamCount + 1, 1.0f);
    }
}

void RefineProgrammeSimplex(TXLAWindow* window) {
    if (Annealing()) {
        AnnealProgramme(window);
        return;
    }
    TimeToEqParamsRecord& p = P();
    const int n = p.profileParamCount;
    Simplex s(n);
    s.vertices[1] = p.profileParams;
    PerturbedSimplex(s.vertices, n);
    // A key pressed before or while the start simplex is evaluated leaves the
    // programme as it was.
    if (!EvaluateVertices(s, n, window, true)) {
        SettleProgramme(window);
        return;
    }
    {
        const Refinement refinement;
        ProgrammeNelderMead(window, s, n);
        // A key may stop the simplex before its best vertex is moved to the
        // first row.
        const int first = BestVertex(s.values.data(), n);
        p.profileParams = s.vertices[first];
        float previous = s.values[first];
        // Restarts with a fresh random simplex around the best programme, since a downhill simplex
        // can collapse away from a minimum. The loop ends when a restart brings no gain, the gain
        // has become negligible or a key is pressed.
        while (!FitControl.bStopFit) {
            s.vertices[1] = p.profileParams;
            PerturbedSimplex(s.vertices, n);
            if (!EvaluateVertices(s, n, window, false)) {
                break;
            }
            ProgrammeNelderMead(window, s, n);
            const int best = BestVertex(s.values.data(), n);
            const float value = s.values[best];
            // A restart that finds nothing better keeps the programme it had: the
            // times are whole scan intervals, so equal values are common, and
            // moving to an equal vertex would restart without end.
            if (!(value < previous)) {
                break;
            }
            // Has to be worked out before profileParams takes the new vertex, or the coordinates
            // would be compared with themselves.
            const bool settled =
                std::fabs(value - previous) / std::fabs(previous) <= kSimplexTolerance &&
                CoordinatesSettled(s.vertices[best], p.profileParams, n);
            p.profileParams = s.vertices[best];
            previous = value;
            if (settled) {
                break;
            }
        }
    }
    SettleProgramme(window);
}

const std::string& PlannerRefusal() {
    return refusal;
}

float OptimizeTimeToEq(TXLAWindow* window, const std::function<bool(EquMethodChoice&)>& askMethod) {
    TimeToEqParamsRecord& p = P();
    // A key pressed before the command, or left from another computation,
    // stops nothing here.
    ClearStopFlags();
    p.pEqSimWork.reset();
    refusal.clear();
    if (p.distributionModel) {
        platform::messageBox("...distribution needs to be implemented", kPlannerCaption);
        refusal = "a distribution of species is not implemented";
        return 0;
    }
    float conc[3] = {0, 1, 0}, s[3] = {0, p.s1, p.s2}, D[3] = {0, p.d1, p.d2};
    int n = 1;
    // The second species counts only when all its properties are positive. The concentrations add
    // up to 1: a fraction2 of 0.3 gives 0.7 and 0.3.
    if (p.secondSpecies && p.fraction2 > 0 && p.m2 > 0 && p.vbar2 > 0 && p.ff0_2 > 0 && p.d2 > 0) {
        n = 2;
        conc[1] = 1 - p.fraction2;
        conc[2] = p.fraction2;
    }
    p.speciesCount = n;
    p.speciesConc.assign(conc, conc + n + 1);
    p.speciesS.assign(s, s + n + 1);
    p.speciesD.assign(D, D + n + 1);
    const int constant = RunConstantSpeed(window);
    if (constant <= 0) {
        return static_cast<float>(constant);
    }
    p.pEqSimWork->SaveDeltaEq(PlannerRunPaths.resultPath, "constantspeed_DeltaEQ.txt");
    p.tConst = p.pEqSimWork->tEqRmsd / 3600;
    // Has to precede the first evaluation of a programme, which takes its duration from
    // simDuration.
    StoreConstantSpeedResult(p.pEqSimWork->tEqRmsd, n, conc, s, D);
    // A given speed file is evaluated once and not searched, and the comparison with constant
    // speed below does not replace it.
    if (p.runSpeedFile) {
        EvaluateCurrent(window);
    } else if (p.repeats <= 1) {
        StartVector();
        EvaluateCurrent(window);
        ShowOptimizationProgress(p.lastObjective, p.profileParams.data(), window);
        RefineTwice(window);
    } else {
        StartVector();
        std::vector<float> best = p.profileParams;
        float bestValue = ApproachToEqSimplexSim(best.data(), window);
        // Each repeat starts from the same vector; the random perturbations of the simplex are
        // what make the outcomes differ.
        for (int r = 1; r <= p.repeats; ++r) {
            StartVector();
            EvaluateCurrent(window);
            ShowOptimizationProgress(p.lastObjective, p.profileParams.data(), window);
            RefineTwice(window);
            if (p.tOpt < bestValue) {
                best = p.profileParams;
                bestValue = p.tOpt;
            }
        }
        p.profileParams = best;
        // The last repeat need not be the best, so the best programme is simulated again before
        // its files are written.
        EvaluateCurrent(window);
    }
    // A programme no faster than constant speed is not worth running.
    if (!p.runSpeedFile && !(p.tOpt < p.tConst)) {
        ConstantSpeedVector();
        EvaluateCurrent(window);
        // Overrides the value just evaluated, so that the reported optimum equals the reference
        // exactly.
        p.tOpt = p.tConst;
    }
    if (WriteResults(askMethod)) {
        // The progress plot goes only when the result plots are about to take its place; after a
        // cancelled question it stays.
        ReleasePlannerProgressPlot();
        BuildPlannerResultPlots();
    }
    if (PlannerHooks.requestRedraw) {
        PlannerHooks.requestRedraw();
    }
    // A key taken by the last evaluations has nothing left to stop.
    ClearStopFlags();
    return p.tConst;
}
