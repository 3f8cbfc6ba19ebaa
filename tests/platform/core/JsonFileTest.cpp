// Every fault of a data file is a refusal naming its file, its field and the reason: the
// JSON library's own (a syntax error, a number too large for a double) as well as a number
// outside the range its loader gives it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonFile.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

TEST(JsonFile, LibraryFaultsNameTheFieldAndThePlace) {
    struct Case {
        const char* text;
        const char* field;
        const char* reason;  // a part of it
    };
    const Case cases[] = {
        {R"({"a": [1, 1e400]})", "a[1]", "number overflow parsing '1e400' (line 1, column 16)"},
        {R"({"points": [{"pos": [0, 0]}, {"height": 1e400}]})", "points[1].height", "number overflow"},
        {R"({"a": {"b": -1e999}})", "a.b", "number overflow"},
        {"{\n  \"x\": 1,\n  \"y\": 1e999\n}", "y", "(line 3, column 13)"},
        {"[1 2]", "[1]", "syntax error"},
        {"{", "", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LoadResult<nlohmann::json> r = JsonFile::parse(c.text, "data/x.json");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "data/x.json");
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_NE(r.error().reason.find("is not valid JSON: "), std::string::npos) << r.error().reason;
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().reason;
        EXPECT_EQ(r.error().reason.find("[json.exception"), std::string::npos) << "the library's tag is left out";
    }
}

TEST(JsonFile, RefusesFilesThatAreMissingOrLargerThanAnyDataFile) {
    const test::TempFolder dir;
    const LoadResult<nlohmann::json> missing = JsonFile::read((dir / "none.json").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().reason.find("cannot be opened"), std::string::npos);

    test::writeBytes(dir / "big.json", "[" + std::string(JsonFile::kMaxBytes, ' ') + "]");
    const LoadResult<nlohmann::json> big = JsonFile::read((dir / "big.json").string());
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().reason.find("larger than any data file"), std::string::npos) << big.error().reason;
}

// A loader's reads take a range; outside it (a whole number the size of an unsigned 64-bit
// value included, which must not wrap round into range) the field is refused with the range.
TEST(JsonFile, ReadsRefuseNumbersOutsideTheirRange) {
    constexpr ValueRange kWidth{2.0, 40.0, "m"};
    constexpr ValueRange kNode{0.0, 34.0, ""};
    struct Case {
        const char* text;
        const char* field;
        const char* reason;  // "" when accepted
    };
    const Case cases[] = {
        {R"({"w": 12, "n": 3})", "", ""},
        {R"({"w": 2, "n": 34})", "", ""},
        {R"({"w": 1.99, "n": 3})", "w", "must lie within 2 ... 40 m, found 1.99"},
        {R"({"w": 3.4e38, "n": 3})", "w", "found 3.4e+38"},
        {R"({"w": 12, "n": 35})", "n", "must lie within 0 ... 34, found 35"},
        {R"({"w": 12, "n": 18446744073709551615})", "n", "found 1.844674407e+19"},
        {R"({"w": 12, "n": 2.5})", "n", "expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = parseDocument<float>(c.text, "data/x.json", [&](const JsonReader& doc) {
            return doc.number("w", kWidth) + static_cast<float>(doc.integer("n", kNode));
        });
        if (!*c.reason) {
            EXPECT_TRUE(r.ok()) << r.error().message();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().reason;
    }
}

} // namespace
} // namespace skid
