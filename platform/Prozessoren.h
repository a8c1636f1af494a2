#pragma once
// How many processors this process may run on: the ones its affinity allows
// (taskset, a container's cpuset), fewer where a cgroup's CPU quota allows
// less time than they would take.

#include <QByteArrayView>

// At least 1.
int NutzbareProzessoren();

// --- parts, open for tests ---------------------------------------------------

// The processors a quota allows: cgroup v2 "cpu.max" ("max 100000",
// "150000 100000") rounded up; 0 for no limit or text that is none.
int ProzessorenNachQuote(QByteArrayView cpuMax);
