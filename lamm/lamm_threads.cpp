// The species-list solver and its workers.
#include "lamm/lamm_threads.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "numerics/error_box.h"
#include "numerics/first_failure.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

constexpr const char* kWorkerReleased = "\ndeleting MultiThreadCLammIdeal";

// What the list solver does, written to the template's diagnostics log while
// the solver's diagnostics are on.
void ListLog(CLammIdeal& tmpl, const char* text) {
    if (bLammDiagnostics) {
        tmpl.DebugLog(text);
    }
}

// One keyboard poll of the window thread; a key press stops the computation.
// The queue is looked at after a stop too: the window repaints meanwhile.
void PollKeyboard(const CLammIdeal& tmpl) {
    if (tmpl.PollInterrupt()) {
        bAbortComputation = 1;
    }
}

// The workers, kept from one list to the next: a fit asks for hundreds of
// lists, and starting threads for every one of them cost more than the
// shorter lists themselves. A list with more workers than any before adds
// the missing ones, a list with fewer uses the first ones. Lists are solved
// by one thread at a time (the window thread). The workers are never
// destroyed: a fatal error inside a solve ends the program from a worker's
// thread, and destroying the workers at that exit would wait for that very
// worker's job; idle workers simply end with the process.
std::vector<std::unique_ptr<MultiThreadCLammIdeal>>& KeptWorkers(int count) {
    static auto* const workers = new std::vector<std::unique_ptr<MultiThreadCLammIdeal>>;
    while (static_cast<int>(workers->size()) < count) {
        workers->push_back(std::make_unique<MultiThreadCLammIdeal>());
    }
    return *workers;
}

// The polls of the window thread while workers run. A poll that throws (a
// failure of what it draws or serves) asks the workers to stop like a worker's
// failure does; the first exception passes on once every started worker has
// been waited for, so that none outlives the lists it borrows.
class WorkerPolls {
  public:
    explicit WorkerPolls(const std::function<void()>& poll) : poll_(poll) {}
    void Poll() { failure_.Keep(poll_); }
    // Waits for every started worker in turn, polling while one is busy and
    // after each wait, and serving the boxes the workers raise.
    void WaitFor(const std::vector<MultiThreadCLammIdeal*>& workers) {
        for (MultiThreadCLammIdeal* worker : workers) {
            // The keyboard is polled while the worker is busy too: a key then
            // stops a long list within the species under way. After a stop
            // the polls go on until the worker has seen it, so that the
            // window keeps repainting and taking keys meanwhile.
            while (!worker->Finished()) {
                Poll();
                failure_.Keep([] { platform::serveWindowThreadRequests(); });
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            failure_.Keep([worker] { worker->WaitForExit(); });
            Poll();
        }
        failure_.PassOn();
    }

  private:
    const std::function<void()>& poll_;
    FirstFailure failure_;
};

// The list gives its workers up (their threads stay for the next list): each
// worker's log says so, and so does the log of the array's element 0, which
// numbers no worker and is never started.
void LogWorkersReleased(const std::vector<MultiThreadCLammIdeal*>& workers) {
    if (!bThreadDiagnostics) {
        return;
    }
    WorkerLog unstarted;
    unstarted.Start(0);
    unstarted.Write(nullptr);
    unstarted.Write(kWorkerReleased);
    for (MultiThreadCLammIdeal* worker : workers) {
        worker->Log(kWorkerReleased);
    }
}

struct InitialProfiles {
    int n = 0;
    const float* radii = nullptr;
    float** conc = nullptr;
};

int RunSpeciesList(CLammIdeal* tmpl, int n, const double* s, const double* D, const double* vbar,
                   float*** out, float* radii, int nPoints, float** scanRadii, int* scanPoints,
                   const InitialProfiles* profiles) {
    // Without a worker no species would be solved, and the call would read as
    // a success.
    const int workers = nLammThreads >= 1 ? nLammThreads : 1;
    // The rotor's acceleration is that of the scans, the same for every
    // species: it is judged once, before any worker starts.
    if (tmpl->RefuseSlowAcceleration()) {
        return kLammSlowAcceleration;
    }
    std::vector<int> errors(workers + 1, 0);
    std::vector<int> species(workers + 1, 0);
    ListLog(*tmpl, nullptr);
    ListLog(*tmpl, "\nStarting CLRunMTList");
    if (tmpl->pWindow != nullptr && !tmpl->bNoProgressText && !tmpl->bNoProgressText2) {
        platform::mainWindow().clientCanvas()->textOut({10, 30},
                                                       "solving Lamm equations...       ");
    }
    std::vector<MultiThreadCLammIdeal*> pLammThreads;
    for (int k = 1; k <= workers; ++k) {
        pLammThreads.push_back(KeptWorkers(workers)[k - 1].get());
    }
    ListLog(*tmpl, " ... pLammThreads allocated");
    for (int k = 1; k <= workers; ++k) {
        MultiThreadCLammIdeal& worker = *pLammThreads[k - 1];
        worker.SetThreadNumber(k, workers);
        worker.SetJob(tmpl, n, s, D, vbar, out, radii, nPoints, scanRadii, scanPoints);
        if (profiles != nullptr) {
            worker.SetInitialProfile(profiles->n, profiles->radii, profiles->conc);
        }
        worker.SetErrorSlots(errors.data(), species.data());
    }
    ListLog(*tmpl, ", loaded");
    const std::function<void()> pollKeyboard = [tmpl] { PollKeyboard(*tmpl); };
    WorkerPolls polls(pollKeyboard);
    for (MultiThreadCLammIdeal* worker : pLammThreads) {
        worker->Start();
        polls.Poll();
    }
    ListLog(*tmpl, ", started ");
    try {
        polls.WaitFor(pLammThreads);
    } catch (...) {
        ListLog(*tmpl, ", exited ");
        throw;
    }
    ListLog(*tmpl, ", exited ");
    // A failure of one species stops the list; the failures of species that
    // other workers were solving meanwhile are the same failure again, and
    // only the first in worker order is said.
    int result = 0;
    for (int k = 1; k <= workers && result == 0; ++k) {
        if (errors[k] > 0) {
            result = errors[k];
            char text[80];
            std::snprintf(text, sizeof text, "error #%d in simulation #%d", errors[k], species[k]);
            ErrorBox(text, 0);
        }
    }
    ListLog(*tmpl, ", checked ");
    bool allDone = true;
    for (MultiThreadCLammIdeal* worker : pLammThreads) {
        allDone = allDone && worker->Finished();
    }
    ListLog(*tmpl, allDone ? ", all done " : ", not all done yet ");
    ListLog(*tmpl, ", and kept. ");
    LogWorkersReleased(pLammThreads);
    return result;
}

// A vbar list holding one value for every species.
std::vector<double> ConstantVbar(int n, float vbar) {
    return std::vector<double>(n > 0 ? n + 1 : 1, vbar);
}

}  // namespace

int CLRunMTList(CLammIdeal* tmpl, int n, const double* s, const double* D, const double* vbar,
                float*** out, float* radii, int nPoints, float** scanRadii, int* scanPoints) {
    return RunSpeciesList(tmpl, n, s, D, vbar, out, radii, nPoints, scanRadii, scanPoints, nullptr);
}

int CLRunMTListWithProfile(CLammIdeal* tmpl, int n, const double* s, const double* D,
                           const double* vbar, float*** out, float* radii, int nPoints,
                           float** scanRadii, int* scanPoints, int nProfile,
                           const float* profileRadii, float** profileConc) {
    const InitialProfiles profiles{nProfile, profileRadii, profileConc};
    return RunSpeciesList(tmpl, n, s, D, vbar, out, radii, nPoints, scanRadii, scanPoints,
                          &profiles);
}

int CLRunMTListConstVbar(CLammIdeal* tmpl, int n, const double* s, const double* D, float vbar,
                         float*** out, float* radii, int nPoints, float** scanRadii,
                         int* scanPoints) {
    const std::vector<double> vbars = ConstantVbar(n, vbar);
    return CLRunMTList(tmpl, n, s, D, vbars.data(), out, radii, nPoints, scanRadii, scanPoints);
}

int CLRunMTListWithProfileConstVbar(CLammIdeal* tmpl, int n, const double* s, const double* D,
                                    float vbar, float*** out, float* radii, int nPoints,
                                    float** scanRadii, int* scanPoints, int nProfile,
                                    const float* profileRadii, float** profileConc) {
    const std::vector<double> vbars = ConstantVbar(n, vbar);
    return CLRunMTListWithProfile(tmpl, n, s, D, vbars.data(), out, radii, nPoints, scanRadii,
                                  scanPoints, nProfile, profileRadii, profileConc);
}

void RunOnLammWorkers(int workers, const std::function<void(int k)>& share,
                      const std::function<void()>& poll) {
    workers = workers >= 1 ? workers : 1;
    std::vector<MultiThreadCLammIdeal*> started;
    WorkerPolls polls(poll);
    for (int k = 1; k <= workers; ++k) {
        MultiThreadCLammIdeal* worker = KeptWorkers(workers)[k - 1].get();
        worker->StartOther([&share, k] { share(k); });
        started.push_back(worker);
        polls.Poll();
    }
    polls.WaitFor(started);
}

MultiThreadCLammIdeal::MultiThreadCLammIdeal() = default;

MultiThreadCLammIdeal::~MultiThreadCLammIdeal() = default;

void MultiThreadCLammIdeal::SetThreadNumber(int k, int workerCount) {
    iThread = k;
    nWorkers = workerCount;
    // Every list starts a new log of its own.
    log.Start(k);
    Log(nullptr);
}

void MultiThreadCLammIdeal::SetJob(const CLammIdeal* tmpl, int n, const double* s, const double* D,
                                   const double* vbar, float*** out, float* radii, int nPoints,
                                   float** scanRadii, int* scanPoints) {
    pTemplate = tmpl;
    nSpecies = n;
    pS = s;
    pD = D;
    pVbar = vbar;
    pppOutput = out;
    pOutputRadius = radii;
    nOutputPoints = nPoints;
    ppScanRadius = scanRadii;
    pnScanPoints = scanPoints;
    // A measured profile belongs to the list that gave it.
    SetInitialProfile(0, nullptr, nullptr);
}

void MultiThreadCLammIdeal::SetInitialProfile(int nProfile, const float* profileRadii,
                                              float** profileConc) {
    nProfilePoints = nProfile;
    pProfileRadius = profileRadii;
    ppProfileConc = profileConc;
}

void MultiThreadCLammIdeal::SetErrorSlots(int* errors, int* species) {
    piErrorSlot = errors;
    piSpeciesSlot = species;
}

void MultiThreadCLammIdeal::Start() {
    thread.run([this] { Run(); });
}

void MultiThreadCLammIdeal::StartOther(std::function<void()> work) {
    thread.run(std::move(work));
}

void MultiThreadCLammIdeal::WaitForExit() {
    thread.waitForJob();
}

bool MultiThreadCLammIdeal::Finished() const {
    return thread.finished();
}

int MultiThreadCLammIdeal::Run() {
    Log("\nstart MultiThreadCLammIdeal::Run()");
    if (piErrorSlot != nullptr && piSpeciesSlot != nullptr) {
        piErrorSlot[iThread] = 0;
        piSpeciesSlot[iThread] = 0;
    }
    bFailed = false;
    if (pTemplate != nullptr && pS != nullptr && pD != nullptr && pppOutput != nullptr) {
        // Once per thread: the thread stays for later lists.
        if (!bPriorityRaised) {
            platform::Thread::raiseCurrentPriority();
            bPriorityRaised = true;
        }
        for (int i = 1; i <= nSpecies; ++i) {
            if (i % nWorkers + 1 == iThread && !bFailed && !bAbortComputation) {
                StopWorkersOnFailure([this, i] { SolveSpecies(i); });
            }
        }
    }
    Log("\nexit from MultiThreadCLammIdeal::Run()");
    return 0;
}

void MultiThreadCLammIdeal::SolveSpecies(int i) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "\nstarting new debugging session for Lamm equation #%d (s = %.4f S, D = %.3f F)",
                  i, pS[i], pD[i] * 1e7);
    Log(text);
    CLammIdeal lamm;
    lamm.CopySettings(*pTemplate);
    lamm.bInWorkerThread = 1;
    lamm.iSolutionIndex = i;
    lamm.iThreadNumber = iThread;
    lamm.SetSpecies(pS[i], pD[i], pppOutput[i], pOutputRadius, nOutputPoints, ppScanRadius,
                    pnScanPoints);
    lamm.SetSolvent(pTemplate->fTemperature, pVbar != nullptr ? pVbar[i] : pTemplate->fVbar,
                    pTemplate->fDensity, pTemplate->fViscosity);
    if (nProfilePoints > 0 && pProfileRadius != nullptr && ppProfileConc != nullptr) {
        lamm.SetInitialProfile(nProfilePoints, pProfileRadius, ppProfileConc[i]);
    }
    const int code = lamm.Solve();
    if (code > 0) {
        if (piErrorSlot != nullptr && piSpeciesSlot != nullptr) {
            piErrorSlot[iThread] = code;
            piSpeciesSlot[iThread] = i;
        }
        bFailed = true;
        bAbortComputation = 1;
    }
    if (lamm.bInterrupted) {
        bAbortComputation = 1;
    }
    Log(" -> OK");
}

void MultiThreadCLammIdeal::Log(const char* text) {
    log.Write(text);
}

void WorkerLog::Start(int thread) {
    iThread = thread;
    szLogFile.clear();
    szLogLine.clear();
    bLogStarted = false;
}

void WorkerLog::Write(const char* text) {
    if (!bThreadDiagnostics) {
        return;
    }
    if (szLogFile.empty()) {
        char name[40];
        std::snprintf(name, sizeof name, "/MTdebug_t%d.txt", iThread);
        szLogFile = platform::tempFolder() + name;
        char line[80];
        if (iThread == 0) {
            std::snprintf(line, sizeof line, "deleting threads (thread #%d)", iThread);
        } else {
            std::snprintf(line, sizeof line, "\nstarting new debugging session for thread #%d",
                          iThread);
        }
        szLogLine = line;
    }
    if (text != nullptr) {
        Append(text);
    } else if (!szLogLine.empty()) {
        Append(szLogLine);
        szLogLine.clear();
    }
}

void WorkerLog::Append(const std::string& text) {
    std::FILE* file = std::fopen(szLogFile.c_str(), bLogStarted ? "a" : "w");
    if (file == nullptr) {
        const std::string message =
            "\n\aAttention: could not open " + szLogFile + " to write debugging info";
        ErrorBox(message.c_str(), 0);
        return;
    }
    bLogStarted = true;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}
