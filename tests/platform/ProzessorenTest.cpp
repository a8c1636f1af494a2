#include "platform/Prozessoren.h"
#include "support/Kindprozess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Restricted as taskset restricts a program, the process counts only the
// processors it may run on, not those the machine has.
TEST(Prozessoren, NurDieErlaubten)
{
    const std::vector<int> cpus = testhilfe::ErlaubteProzessoren();
    ASSERT_FALSE(cpus.empty());
    EXPECT_LE(NutzbareProzessoren(), int(cpus.size()));
    for (const size_t anzahl : {size_t(1), size_t(2)}) {
        if (anzahl > cpus.size())
            continue;
        const auto gezählt = testhilfe::AufProzessoren(std::vector<int>(cpus.end() - std::ptrdiff_t(anzahl), cpus.end()),
                                                       [] { return (long long)NutzbareProzessoren(); });
        EXPECT_EQ(gezählt, (long long)anzahl);
    }
}

TEST(Prozessoren, Quote)
{
    const std::pair<const char*, int> fälle[] = {
        {"max 100000\n", 0},    {"100000 100000\n", 1}, {"150000 100000", 2}, {"50000 100000", 1},
        {"-1 100000", 0},       {"", 0},                {"x 100000", 0},      {"200000 0", 0},
        {"800000 100000 7", 0},
    };
    for (const auto& [text, erwartet] : fälle)
        EXPECT_EQ(ProzessorenNachQuote(text), erwartet) << text;
}

// The quota of cgroup files below a root of their own: the strictest over the levels
// (v2), v1 listed after many other controllers, a quota near the largest number.
TEST(Prozessoren, QuoteDerCgroups)
{
    const QByteArray vieleV1 = QByteArray("4:controller:/" + QByteArray(50, 'x') + "\n").repeated(12);
    const std::pair<std::vector<std::pair<QString, QByteArray>>, int> fälle[] = {
        {{{"proc/self/cgroup", "0::/a/b\n"}, {"sys/fs/cgroup/a/b/cpu.max", "100000 100000\n"}, {"sys/fs/cgroup/a/cpu.max", "400000 100000\n"}}, 1},
        {{{"proc/self/cgroup", "0::/a\n"}, {"sys/fs/cgroup/a/cpu.max", "9223372036854775807 100000\n"}}, 1 << 16},
        {{{"proc/self/cgroup", vieleV1 + "3:cpu,cpuacct:/docker/c1\n"}, {"sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_quota_us", "300000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_period_us", "100000\n"}}, 3}};
    for (const auto& [dateien, erwartet] : fälle) {
        QTemporaryDir wurzel;
        for (const auto& [pfad, inhalt] : dateien) {
            QFile f(wurzel.filePath(pfad));
            ASSERT_TRUE(QDir(wurzel.path()).mkpath(pfad.section('/', 0, -2)) && f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size());
        }
        EXPECT_EQ(ProzessorenNachCgroups(wurzel.path()), erwartet) << dateien[0].second.toStdString();
    }
}
