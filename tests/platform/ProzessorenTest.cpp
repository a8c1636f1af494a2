#include "platform/Prozessoren.h"
#include "support/Kindprozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The quota of the cgroup files, made below a root of their own: the
// strictest over the levels, v2 and v1 (also listed after many other
// controllers), a quota near the largest number.
TEST(Prozessoren, QuoteDerCgroups)
{
    QByteArray vieleV1;
    for (int i = 1; i <= 12; ++i)
        vieleV1 += QByteArray::number(i + 3) + ":controller" + QByteArray::number(i) + ":/system.slice/"
                   + QByteArray(40, 'x') + ".service\n";
    const QByteArray v1 = "/sys/fs/cgroup/cpu,cpuacct/docker/c1";
    const struct {
        const char* name;
        QByteArray cgroup;
        std::vector<std::pair<QByteArray, QByteArray>> dateien;
        int erwartet;
    } fälle[] = {
        {"v2 oben strenger", "0::/user.slice/app\n",
         {{"/sys/fs/cgroup/user.slice/app/cpu.max", "max 100000\n"},
          {"/sys/fs/cgroup/user.slice/cpu.max", "150000 100000\n"}},
         2},
        {"v2 unten strenger", "0::/a/b\n",
         {{"/sys/fs/cgroup/a/b/cpu.max", "100000 100000\n"}, {"/sys/fs/cgroup/a/cpu.max", "400000 100000\n"}},
         1},
        {"v2 ohne Grenze", "0::/a\n", {{"/sys/fs/cgroup/a/cpu.max", "max 100000\n"}}, 0},
        {"v2 riesige Quote", "0::/a\n", {{"/sys/fs/cgroup/a/cpu.max", "9223372036854775807 100000\n"}}, 1 << 16},
        {"v1 nach vielen Zeilen", vieleV1 + "3:cpu,cpuacct:/docker/c1\n2:memory:/docker/c1\n",
         {{v1 + "/cpu.cfs_quota_us", "300000\n"},
          {v1 + "/cpu.cfs_period_us", "100000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/docker/cpu.cfs_quota_us", "-1\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/docker/cpu.cfs_period_us", "100000\n"}},
         3},
        {"v1 fremder Controller", "3:memory:/docker/c1\n", {{v1 + "/cpu.cfs_quota_us", "100000\n"}}, 0},
        {"keine Dateien", "", {}, 0},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir wurzel;
        ASSERT_TRUE(wurzel.isValid());
        auto dateien = fall.dateien;
        if (!fall.cgroup.isEmpty())
            dateien.emplace_back("/proc/self/cgroup", fall.cgroup);
        for (const auto& [pfad, inhalt] : dateien) {
            const QString ort = wurzel.path() + QString::fromUtf8(pfad);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(ort).path()));
            QFile f(ort);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size());
        }
        EXPECT_EQ(ProzessorenNachCgroups(wurzel.path()), fall.erwartet);
    }
}
