#pragma once
// Runs a function in a child process (fork) and hands back the number it
// gives: for what changes a whole process (its affinity) or is measured over
// one (its peak memory).

#include <cerrno>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testhilfe {

// Nothing when the child could not run or did not end normally.
inline std::optional<long long> ImKindprozess(const std::function<long long()>& f)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return std::nullopt;
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        const long long wert = f();
        const bool ok = ::write(rohr[1], &wert, sizeof wert) == sizeof wert;
        ::_exit(ok ? 0 : 1);
    }
    ::close(rohr[1]);
    long long wert = 0;
    ssize_t n;
    while ((n = ::read(rohr[0], &wert, sizeof wert)) < 0 && errno == EINTR)
        ;
    ::close(rohr[0]);
    int status = 0;
    while (kind > 0 && ::waitpid(kind, &status, 0) < 0 && errno == EINTR)
        ;
    if (kind < 0 || n != sizeof wert || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return wert;
}

// The processors this process may run on.
inline std::vector<int> ErlaubteProzessoren()
{
    cpu_set_t menge;
    CPU_ZERO(&menge);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof menge, &menge) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &menge))
                cpus.push_back(c);
    return cpus;
}

// `f` in a child process restricted to `cpus` as taskset restricts a
// program; -1 where it cannot be restricted so.
inline std::optional<long long> AufProzessoren(const std::vector<int>& cpus, const std::function<long long()>& f)
{
    return ImKindprozess([&]() -> long long {
        cpu_set_t menge;
        CPU_ZERO(&menge);
        for (const int c : cpus)
            CPU_SET(c, &menge);
        return ::sched_setaffinity(0, sizeof menge, &menge) == 0 ? f() : -1;
    });
}

} // namespace testhilfe
