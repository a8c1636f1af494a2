#pragma once
// Runs a function in a child process (fork) and hands back the number it
// gives: for what changes a whole process (its affinity) or is measured over
// one (its peak memory).

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace testhilfe
