#include <gtest/gtest.h>

#include "progress/FeatText.h"

namespace skid {
namespace {

TEST(FeatText, CutsTheFloatsDecimalTextNeverRounding) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {1.25f, "1 : 25s"},   {12.75f, "12 : 75s"},  {3.05f, "3 : 05s"},    // the leading zero stays
        {1.999f, "1 : 99s"},  {9.999f, "9 : 99s"},   {0.5f, "0 : 50s"},     // cut, never carried up
        {12.5f, "12 : 50s"},  {3.0f, "3 : 00s"},     {123.4f, "123 : 40s"},  // short texts, 100 s and more
        {0.50000006f, "0 : 50s"}, {1e-7f, "0 : 00s"},                        // never an exponent form
    };
    for (const Case& c : cases) EXPECT_EQ(featText(c.seconds), c.shown) << c.seconds;
}

} // namespace
} // namespace skid
