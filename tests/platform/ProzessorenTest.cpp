#include "platform/Prozessoren.h"
#include "support/Kindprozess.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <vector>

namespace {

// The processors the test process may run on.
std::vector<int> erlaubte()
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

} // namespace

// Restricted as taskset restricts a program, the process counts only the
// processors it may run on, not those the machine has.
TEST(Prozessoren, NurDieErlaubten)
{
    const std::vector<int> cpus = erlaubte();
    ASSERT_FALSE(cpus.empty());
    EXPECT_LE(NutzbareProzessoren(), int(cpus.size()));
    for (const size_t anzahl : {size_t(1), size_t(2)}) {
        if (anzahl > cpus.size())
            continue;
        const auto gezählt = testhilfe::ImKindprozess([&]() -> long long {
            cpu_set_t menge;
            CPU_ZERO(&menge);
            for (size_t i = 0; i < anzahl; ++i)
                CPU_SET(cpus[cpus.size() - 1 - i], &menge);
            if (::sched_setaffinity(0, sizeof menge, &menge) != 0)
                return -1;
            return NutzbareProzessoren();
        });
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
