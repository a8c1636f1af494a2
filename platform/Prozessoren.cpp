/*
 * Works out how many processors this process can really use. nachAffinität counts the CPUs in the
 * affinity mask and retries with larger sets while the kernel rejects the size.
 * ProzessorenNachCgroups walks the cgroup files from /proc/self/cgroup upward and keeps the
 * smallest quota that ProzessorenNachQuote turns into whole processors. NutzbareProzessoren takes
 * the lower of the two and never less than 1. Every system file is read through ganz, which caps
 * it at 64 KiB.
 */
#include "platform/Prozessoren.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <thread>

namespace {

// The processors of the affinity mask; a mask larger than the default set
// (machines with more than 1024) is asked for with room enough.
int nachAffinität()
{
    // Tries 1024, then 2048, up to 65536 CPUs. EINVAL means the mask was too small, so the next
    // pass doubles it. Any other error, or a failed allocation, falls back to
    // hardware_concurrency, which may be 0; NutzbareProzessoren raises that to 1.
    for (int größe = CPU_SETSIZE; größe <= (1 << 16); größe *= 2) {
        cpu_set_t* menge = CPU_ALLOC(größe);
        if (!menge)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(größe);
        CPU_ZERO_S(bytes, menge);
        const bool ok = ::sched_getaffinity(0, bytes, menge) == 0;
        const int anzahl = ok ? CPU_COUNT_S(bytes, menge) : 0;
        CPU_FREE(menge);
        if (ok)
            return anzahl;
        if (errno != EINVAL)
            break;
    }
    return int(std::thread::hardware_concurrency());
}

// The system's files read here are a few lines; one that is longer than
// any of them should be keeps the lines that end within the cap.
constexpr qint64 kHöchstens = 64 * 1024;

QByteArray ganz(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    // One byte past the cap is read so that an over-long file can be told apart from one exactly
    // at the cap. With no newline in the first kHöchstens bytes, lastIndexOf gives -1 and the
    // content is truncated to empty.
    QByteArray inhalt = f.read(kHöchstens + 1);
    if (inhalt.size() > kHöchstens)
        inhalt.truncate(inhalt.lastIndexOf('\n', kHöchstens - 1) + 1);
    return inhalt;
}

} // namespace

int ProzessorenNachCgroups(const QString& wurzel)
{
    int kleinste = 0;
    const auto nehmen = [&](int n) {
        if (n > 0)
            kleinste = kleinste == 0 ? n : std::min(kleinste, n);
    };
    // Each line is "hierarchy:controllers:path". A v2 line looks like "0::/a/b" and a v1 line like
    // "4:cpu,cpuacct:/a/b". Lines of another shape, or for other controllers, are skipped.
    for (const QByteArray& zeile : ganz(wurzel + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> teile = zeile.split(':');
        if (teile.size() != 3 || !teile[2].startsWith('/'))
            continue;
        const bool v2 = teile[0] == "0" && teile[1].isEmpty();
        const bool v1 = teile[1].split(',').contains("cpu");
        if (!v2 && !v1)
            continue;
        QString gruppe = QString::fromUtf8(teile[2]);
        for (;;) {
            if (v2) {
                nehmen(ProzessorenNachQuote(
                    ganz(wurzel + QStringLiteral("/sys/fs/cgroup") + gruppe + QStringLiteral("/cpu.max"))));
            } else {
                for (const char* v1Wurzel : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
                    const QString ort = wurzel + QString::fromLatin1(v1Wurzel) + gruppe;
                    // The v1 quota and period are joined into cpu.max form, "quota period". A
                    // quota of -1 (unlimited) gives 0, which nehmen ignores.
                    nehmen(ProzessorenNachQuote(ganz(ort + QStringLiteral("/cpu.cfs_quota_us")).trimmed() + ' '
                                                + ganz(ort + QStringLiteral("/cpu.cfs_period_us")).trimmed()));
                }
            }
            if (gruppe == QLatin1String("/"))
                break;
            // Climbs one level per pass: "/a/b" becomes "/a", then lastIndexOf gives 0, max makes
            // it 1, and left(1) gives "/". The root is read last, then the loop ends.
            gruppe = gruppe.left(std::max<qsizetype>(gruppe.lastIndexOf(QLatin1Char('/')), 1));
        }
    }
    return kleinste;
}

int ProzessorenNachQuote(QByteArrayView cpuMax)
{
    const QList<QByteArray> teile = cpuMax.toByteArray().simplified().split(' ');
    if (teile.size() != 2)
        return 0;
    bool ok1 = false, ok2 = false;
    const qint64 quote = teile[0].toLongLong(&ok1), periode = teile[1].toLongLong(&ok2);
    if (!ok1 || !ok2 || quote <= 0 || periode <= 0)
        return 0;
    // Rounded up without adding: a quota near the largest number stays one.
    const qint64 ganze = quote / periode + (quote % periode != 0);
    // Example: "150000 100000" gives 1 + 1 = 2 processors. The result is capped at 65536.
    return int(std::min<qint64>(ganze, 1 << 16));
}

int NutzbareProzessoren()
{
    int anzahl = nachAffinität();
    // A cgroup result of 0 means no quota, so the affinity count stands alone.
    if (const int quote = ProzessorenNachCgroups(QString()); quote > 0)
        anzahl = std::min(anzahl, quote);
    return std::max(anzahl, 1);
}
