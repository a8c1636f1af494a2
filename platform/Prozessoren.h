#pragma once
// How many processors this process may run on: the ones its affinity allows
// (taskset, a container's cpuset), fewer where a cgroup's CPU quota allows
// less time than they would take.

#include <QByteArrayView>
#include <QString>

// At least 1.
int NutzbareProzessoren();

// --- parts, open for tests ---------------------------------------------------

// The processors a quota allows: cgroup v2 "cpu.max" ("max 100000",
// "150000 100000") rounded up; 0 for no limit or text that is none.
int ProzessorenNachQuote(QByteArrayView cpuMax);

// The strictest quota of the process's cgroup and the groups above it
// (v2, or v1's cpu controller), its files read below `wurzel` ("" on the
// system itself); 0 when none limits it.
int ProzessorenNachCgroups(const QString& wurzel);
