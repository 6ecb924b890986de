// Worker threads of the distribution runs, kept from one run to the next.
//
// A fit computes a distribution at every evaluation, and each of them builds
// its normal equations and its fit on worker threads: starting threads for
// every one of them would cost their start, and each thread's scratch memory
// its first touch, every time. The workers are started when first asked
// for, a call with more workers than any before adds the missing ones, one
// with fewer uses the first ones. Calls come from one thread at a time (the
// window thread). The workers are never destroyed: idle ones simply end with
// the process.
#pragma once

#include <functional>
#include <vector>

#include "platform/threads.h"

// The first `count` (at least 1) kept workers, each idle.
std::vector<platform::JobThread*> KeptDistributionWorkers(int count);

// Runs item(i) for every i in 0..count-1 on `workers` kept workers (at least
// 1), each taking the next item not yet taken; returns when all have run.
// The calling thread serves the workers' requests while it waits. Each item
// must write only what no other item touches. After an item throws no item
// is started; once every worker has ended, the first failure is thrown on the
// calling thread with bAbortComputation set.
void ShareOutOnKeptWorkers(int workers, int count, const std::function<void(int)>& item);
