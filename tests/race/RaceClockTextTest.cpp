/*
 * These tables pin down how a race time in seconds becomes text. The clock text during a race is
 * cut out of the number's decimal digits, so it can fail and then returns no value; the result
 * text gives a time for every input in its table. The decimal form on which the digits depend has
 * a table of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "race/RaceClockText.h"

using namespace skid;

namespace {

struct HudCase {
    float t;
    const char* expected;  // nullptr: the text cannot be built
};

// The hundredths are the first two decimals of the number as written, so a time with fewer than
// two gives no text: 7.25 works, 7.5 and 15 do not. Digits are cut, which makes 45.678 end in 67,
// and the sign is dropped, so -0.0125 ends in 01.
TEST(RaceClockText, HudTable) {
    const std::vector<HudCase> cases{
        {7.25f, "00 : 07 : 25"},
        {45.678f, "00 : 45 : 67"},    // cut, not rounded
        {125.25f, "02 : 05 : 25"},
        {754.25f, "12 : 34 : 25"},
        {605.5f, nullptr},            // 0.5 has one decimal
        {-0.0125f, "00 : 00 : 01"},   // a clock just below 0 shows its magnitude
        {-3.75f, "00 : 03 : 75"},
        {0.05f, "00 : 00 : 05"},
        {9.99f, "00 : 09 : 99"},
        {10.01f, "00 : 10 : 01"},
        {59.99f, "00 : 59 : 99"},
        {60.25f, "01 : 00 : 25"},
        {3599.75f, "59 : 59 : 75"},   // the leading "0" only below 600 s
        {6000.5f, nullptr},
        {0.00001234f, "00 : 00 : 00"}, // small values never take the exponent form
        {15.0f, nullptr},             // whole seconds: no hundredths to take
        {7.5f, nullptr},
        {61.0f, nullptr},
        {0.0f, nullptr},
        {std::numeric_limits<float>::quiet_NaN(), nullptr},
        {std::numeric_limits<float>::infinity(), nullptr},
        {1e30f, nullptr},
    };
    for (const HudCase& c : cases) {
        const auto text = RaceClockText::hud(c.t);
        if (c.expected) {
            ASSERT_TRUE(text.has_value()) << c.t;
            EXPECT_EQ(*text, c.expected) << c.t;
        } else {
            // A time without a text must also come with a message that says why.
            EXPECT_FALSE(text.has_value()) << c.t << " gave " << text.value_or("");
            EXPECT_FALSE(RaceClockText::failure(c.t).empty());
        }
    }
}

// The literal 9.9999999f has no float of its own and becomes 10 before the function sees it.
TEST(RaceClockText, DecimalTextHasSevenDigitsNoExponentNoTrailingZeros) {
    const std::vector<std::pair<float, const char*>> cases{
        {10.0f, "10"},          {7.5f, "7.5"},       {45.678f, "45.678"},    {0.25f, "0.25"},
        {1.234e-5f, "0.00001234"}, {123456.7f, "123456.7"}, {1234567.0f, "1234567"},
        {9.9999999f, "10"},     {-12.5f, "-12.5"},   {0.0f, "0"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(RaceClockText::decimalText(v), expected) << v;
}

// Unlike the clock text, missing decimals are filled up, so 7.5 ends in 50. Negative times and NaN
// are written as zero.
TEST(RaceClockText, ResultAlwaysWritesATime) {
    const std::vector<std::pair<float, const char*>> cases{
        {45.678f, "00 : 45 : 67"}, {15.0f, "00 : 15 : 00"}, {7.5f, "00 : 07 : 50"},  {61.0f, "01 : 01 : 00"},
        {605.5f, "10 : 05 : 50"},  {-5.25f, "00 : 00 : 00"}, {0.0f, "00 : 00 : 00"},
        {std::numeric_limits<float>::quiet_NaN(), "00 : 00 : 00"},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(RaceClockText::result(t), expected) << t;
}

} // namespace
