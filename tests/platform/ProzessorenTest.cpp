#include "platform/Prozessoren.h"
#include "support/Kindprozess.h"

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
