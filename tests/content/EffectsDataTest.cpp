/*
 * Tests EffectsData from two sides: values read from the shipped effects file, and refusals of
 * documents with one fault put in. The shipped file is also parsed here as plain JSON, and that
 * copy supplies the expected numbers, so tuning the file does not break the tests. Changed copies
 * of it go through EffectsData::parse in memory, without a temporary file. Both tests rely on the
 * shipped file being valid, since a fault of its own would hide the one under test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/EffectsData.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

// Parses the file anew at each call, so a caller may alter its copy freely. A file that cannot be
// opened makes json::parse throw, which fails the calling test.
json shippedDocument() {
    std::ifstream in(test::assetPath("data/effects.json"));
    return json::parse(in);
}

// The shipped file is read whole; a section left out keeps the code's own look.
TEST(EffectsData, ReadsTheShippedLookAndKeepsDefaultsForWhatIsLeftOut) {
    const auto shipped = EffectsData::loadFile(test::assetPath("data/effects.json"));
    ASSERT_TRUE(shipped.ok()) << shipped.error().message();
    const json doc = shippedDocument();
    const EffectsData& d = shipped.value();
    EXPECT_FLOAT_EQ(d.bike.boost.flameLength, doc["boost"]["flameLength"].get<float>());
    EXPECT_FLOAT_EQ(d.bike.dust.particles.inheritVelocity, doc["dust"]["particles"]["inheritVelocity"].get<float>());
    EXPECT_FLOAT_EQ(d.skidmarks.darkness, doc["skidmarks"]["darkness"].get<float>());
    EXPECT_FLOAT_EQ(d.speed.kickDegrees, doc["speed"]["kickDegrees"].get<float>());
    EXPECT_FLOAT_EQ(d.bike.crash.sparks.gravity.y, doc["crash"]["sparks"]["gravity"][1].get<float>());
    EXPECT_FLOAT_EQ(d.touchButtons.hintSeconds, doc["touchButtons"]["hintSeconds"].get<float>());
    // A copy, because doc still supplies expected values further down.
    json phone = doc;
    phone["touchButtons"]["show"] = "always";
    EXPECT_EQ(EffectsData::parse(phone, "data/effects.json").value().touchButtons.show, TouchButtonsShow::Always);

    // Two sizes of gap: a whole section, and one field inside a section that stays. The endSize
    // check below shows that a missing rate leaves its neighbours as the file gives them.
    json partial = doc;
    partial.erase("speed");
    partial["dust"]["particles"].erase("rate");
    const auto r = EffectsData::parse(partial, "data/effects.json");
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_FLOAT_EQ(r.value().speed.shakeDegrees, SpeedFeelLook{}.shakeDegrees);
    EXPECT_FLOAT_EQ(r.value().bike.dust.particles.rate, DustLook{}.particles.rate);
    EXPECT_FLOAT_EQ(r.value().bike.dust.particles.endSize, doc["dust"]["particles"]["endSize"].get<float>());
}

TEST(EffectsData, RefusesBrokenFilesNamingFileFieldAndReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;
        const char* reason;
    };
    // The field is the dotted path from the root, and is empty when the document itself is at
    // fault. A bad colour is reported as a whole: {1, 2, 0, 1} fails for its second number, yet
    // the path stops at haloColor. The last case sets windFull equal to windFrom, so equality is
    // refused as well.
    const std::vector<Case> cases = {
        {"not an object", [](json& d) { d = json::array(); }, "", "expected an object"},
        {"a misspelt section", [](json& d) { d["brakeLight"] = json::object(); }, "brakeLight", "unknown field"},
        {"a misspelt particle field", [](json& d) { d["crash"]["sparks"]["lifeTime"] = 1; }, "crash.sparks.lifeTime",
         "unknown field"},
        {"a colour too bright", [](json& d) { d["brakeLamp"]["haloColor"] = {1, 2, 0, 1}; }, "brakeLamp.haloColor",
         "within 0 ... 1"},
        {"a flame a kilometre long", [](json& d) { d["boost"]["flameLength"] = 1000; }, "boost.flameLength",
         "within 0 ... 20 m"},
        {"particles without end", [](json& d) { d["dust"]["particles"]["maxParticles"] = 10000000; },
         "dust.particles.maxParticles", "within 1 ... 2000"},
        {"a shake that starts above its top", [](json& d) { d["speed"]["shakeFull"] = 100; }, "speed.shakeFull",
         "above shakeFrom"},
        {"buttons shown on a whim", [](json& d) { d["touchButtons"]["show"] = "sometimes"; }, "touchButtons.show",
         "\"onceTouched\" or \"always\""},
        {"wind that never blows", [](json& d) { d["speed"]["windFull"] = d["speed"]["windFrom"]; }, "speed.windFull",
         "above windFrom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = shippedDocument();
        c.change(doc);
        const auto r = EffectsData::parse(doc, "data/effects.json");
        // Fatal, because the lines below read error(), which needs a refused result. The first
        // document wrongly accepted therefore ends the test, and later cases do not run.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "data/effects.json");
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().reason;
    }
}

} // namespace
} // namespace skid
