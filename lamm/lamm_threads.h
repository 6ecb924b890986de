// Lists of species solved on worker threads.
//
// The distribution kernels and the run planner need the solutions of many
// species that differ only in s, D and partial-specific volume. They prepare
// one template solver with every setting and hand it, with the species lists
// and the output rows, to CLRunMTList. It runs the list on nLammThreads
// workers; worker k solves the species i with (i mod nLammThreads) + 1 = k,
// each with a fresh solver copied from the template, and writes that
// species' scan profiles into out[i]. The workers' threads are kept from one
// list to the next (a fit solves hundreds of lists). The calling thread (the
// window thread, one list at a time) hands each worker its share, waits for
// each in turn and polls the keyboard after each start, while it waits and
// after each wait, until every worker has ended; a key press sets
// bAbortComputation, and the workers then end the species under way after
// its step and skip those they have not begun. A rotor acceleration too slow to
// simulate is refused once, before any worker starts (code 5). A failed
// species makes its worker stop and sets bAbortComputation too. After the
// waits the first failure in worker order is shown as "error #%d in
// simulation #%d" and its code returned (0 when none failed). A solve that
// gives up (NumericalFailure: settings it refuses) stops every worker in the
// same way, and once all have ended the first such failure is rethrown on
// the calling thread, which says it once.
//
// The workers share only read-only inputs (the template, the lists, the radii)
// and the stop flag; each writes its own species' rows, its own result slots
// and its own log. Boxes that a solve raises on a worker are shown by the
// window thread while it waits.
//
// All lists are 1-based: s[1..n], D[1..n], vbar[1..n] (or null for the
// template's value), out[1..n] each the output rows of one species in the
// layout the template's output describes, profileConc[1..n].
#pragma once

#include <functional>
#include <string>

#include "platform/threads.h"

class CLammIdeal;

int CLRunMTList(CLammIdeal* tmpl, int n, const double* s, const double* D, const double* vbar,
                float*** out, float* radii, int nPoints, float** scanRadii, int* scanPoints);
// The same with a measured initial profile for every species, on the common
// radii profileRadii[1..nProfile].
int CLRunMTListWithProfile(CLammIdeal* tmpl, int n, const double* s, const double* D,
                           const double* vbar, float*** out, float* radii, int nPoints,
                           float** scanRadii, int* scanPoints, int nProfile,
                           const float* profileRadii, float** profileConc);
// The same with one partial-specific volume for every species.
int CLRunMTListConstVbar(CLammIdeal* tmpl, int n, const double* s, const double* D, float vbar,
                         float*** out, float* radii, int nPoints, float** scanRadii,
                         int* scanPoints);
int CLRunMTListWithProfileConstVbar(CLammIdeal* tmpl, int n, const double* s, const double* D,
                                    float vbar, float*** out, float* radii, int nPoints,
                                    float** scanRadii, int* scanPoints, int nProfile,
                                    const float* profileRadii, float** profileConc);

// Runs share(k) for k = 1..workers on the threads of the species lists'
// workers and waits as a list does: poll() is called after each start, while
// a worker is busy and after each wait (a key press it notices sets
// bAbortComputation, which the shares read), and the boxes the shares raise
// are shown meanwhile. What a share threw is rethrown once every worker has
// ended.
void RunOnLammWorkers(int workers, const std::function<void(int k)>& share,
                      const std::function<void()>& poll);

// The diagnostics log of one worker of a list, "MTdebug_t<k>.txt" in the
// temporary folder, written only while thread diagnostics are on. Its
// opening line waits until it is written without a text: "starting new
// debugging session for thread #k", or for element 0 of a list's worker
// array, which is never started, "deleting threads (thread #0)".
class WorkerLog {
  public:
    // A new log for worker k: the next write creates the file anew.
    void Start(int thread);
    // Appends the text; without a text, writes the pending opening line.
    void Write(const char* text);

  private:
    void Append(const std::string& text);

    int iThread = 0;
    std::string szLogLine;
    std::string szLogFile;
    bool bLogStarted = false;
};

// One worker of the species lists, with a thread of its own that it keeps
// between lists. For every list CLRunMTList numbers it, gives it its job and
// its result slots, starts it and waits for it. While thread diagnostics are
// on it writes what it does in a list to "MTdebug_t<k>.txt" in the temporary
// folder, a new log for every list.
class MultiThreadCLammIdeal {
  public:
    MultiThreadCLammIdeal();
    ~MultiThreadCLammIdeal();
    MultiThreadCLammIdeal(const MultiThreadCLammIdeal&) = delete;
    MultiThreadCLammIdeal& operator=(const MultiThreadCLammIdeal&) = delete;

    // Worker k of workerCount for the next list; starts its log.
    void SetThreadNumber(int k, int workerCount);
    // The list's job; it comes without a measured initial profile.
    void SetJob(const CLammIdeal* tmpl, int n, const double* s, const double* D, const double* vbar,
                float*** out, float* radii, int nPoints, float** scanRadii, int* scanPoints);
    void SetInitialProfile(int nProfile, const float* profileRadii, float** profileConc);
    // errors[k] receives the code of the failed species (0 when none failed)
    // and species[k] its index.
    void SetErrorSlots(int* errors, int* species);

    // Starts the list's share on the worker's thread.
    void Start();
    // Starts other work on the worker's thread, in place of a list's share.
    void StartOther(std::function<void()> work);
    // Waits without a time limit for the share to end, serving the boxes
    // workers raise meanwhile; rethrows what the body threw.
    void WaitForExit();
    bool Finished() const;

    // Appends the text to the log; without a text, writes the pending opening
    // line. Only while thread diagnostics are on.
    void Log(const char* text);

  private:
    // The thread body: solves this worker's species in list order.
    int Run();
    void SolveSpecies(int i);

    int iThread = 0;
    int nWorkers = 1;
    int* piErrorSlot = nullptr;
    int* piSpeciesSlot = nullptr;
    const CLammIdeal* pTemplate = nullptr;
    int nSpecies = 0;
    const double* pS = nullptr;
    const double* pD = nullptr;
    const double* pVbar = nullptr;
    float*** pppOutput = nullptr;
    float* pOutputRadius = nullptr;
    int nOutputPoints = 0;
    float** ppScanRadius = nullptr;
    int* pnScanPoints = nullptr;
    WorkerLog log;
    int nProfilePoints = 0;
    const float* pProfileRadius = nullptr;
    float** ppProfileConc = nullptr;
    bool bFailed = false;
    bool bPriorityRaised = false;  // touched by the worker's thread only
    // Declared last: destroyed first, so the thread has ended before the
    // fields it uses go.
    platform::JobThread thread;
};
