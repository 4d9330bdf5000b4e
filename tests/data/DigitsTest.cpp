/*
 * Checks two digit helpers against tables of cases. The first splits an int into three or four
 * digits, most significant first. The second filters a keystroke so that only control codes and
 * ASCII digits pass, and calls a callback for any other key.
 */
#include <gtest/gtest.h>

#include <array>

#include "Digits.h"

using namespace digitrove;

namespace {

TEST(SplitDigits, MostSignificantFirst) {
    struct Case {
        int number;
        std::array<std::int16_t, 3> three;
        std::array<std::int16_t, 4> four;
    };
    // When a number is wider than the slots, it keeps its leading digits: 12345 in three slots
    // gives 1, 2, 3, not 3, 4, 5. Any negative number fills every slot with 10.
    const Case cases[] = {
        {7, {0, 0, 7}, {0, 0, 0, 7}},
        {45, {0, 4, 5}, {0, 0, 4, 5}},
        {0, {0, 0, 0}, {0, 0, 0, 0}},
        {999, {9, 9, 9}, {0, 9, 9, 9}},
        {1234, {1, 2, 3}, {1, 2, 3, 4}},  // wider than three digits: the leading ones
        {12345, {1, 2, 3}, {1, 2, 3, 4}},
        {32767, {3, 2, 7}, {3, 2, 7, 6}},
        {-1, {10, 10, 10}, {10, 10, 10, 10}},
        {-32768, {10, 10, 10}, {10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Zero-initialised, so a slot the split never writes reads 0 and fails every case whose
        // expected digit is not 0.
        std::array<std::int16_t, 3> three{};
        SplitDigits3(c.number, three[0], three[1], three[2]);
        EXPECT_EQ(three, c.three);
        std::array<std::int16_t, 4> four{};
        SplitDigits4(c.number, four[0], four[1], four[2], four[3]);
        EXPECT_EQ(four, c.four);
    }
}

TEST(FilterDigitKey, PassesControlKeysAndDigitsOnly) {
    struct Case {
        int key;
        int expected;
        bool beeps;
    };
    const Case cases[] = {
        {8, 8, false},   {13, 13, false},  {0, 0, false},     {31, 31, false},  {'0', '0', false},
        {'5', '5', false}, {'9', '9', false}, {'a', 0, true},   {'-', 0, true},   {'.', 0, true},
        {' ', 0, true},  {'/', 0, true},   {':', 0, true},    {0xFF15, 0, true} /* full-width 5 */,
        {0x3042, 0, true}, {-1, 0, true},  {127, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int key = c.key;
        int beeps = 0;
        // The lambda counts calls, so the test sees exactly one beep for each rejected key and
        // none for a key that passes.
        FilterDigitKey(key, [&] { ++beeps; });
        EXPECT_EQ(key, c.expected);
        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
    }
}

}  // namespace
