// The police kit fitted to the fixture bike, and its "police" section in bike descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/render/Light.h"
#include "tests/support/BikeFixture.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeDescription.h"
#include "vehicle/PoliceKit.h"
#include "vehicle/PoliceLights.h"

namespace skid {
namespace {

// Fits a kit to a bike root and checks the lights component that comes back, then checks how such
// a kit is read from JSON. The fitting test covers a run with a sound synthesiser, one without,
// and an object that is no bike. The description tests load the shipped police bike, have each of
// its sirens synthesised and measure the loudest sample, and then feed a table of police sections
// through the parser. A rejected section has to be reported with the file name and the path of the
// field at fault.
TEST(PoliceKit, FitsLightsUnderTheLeaningBodyAndTheSirenOnTheBike) {
    test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    const SoundSynth synth(8000);
    PoliceKitDescription kit;
    // This siren is added to the kit's default list, which is why two clips are expected below.
    kit.sirens.push_back(SirenDesign{SirenDesign::Sweep::Yelp});
    PoliceKit::Options options;
    options.synth = &synth;
    options.spatialSound = false;
    PoliceLights* lights = PoliceKit::fit(*f.parts.root, kit, options);
    ASSERT_NE(lights, nullptr);
    // The flash and the siren start in a frame, so the states checked below need this step.
    f.step();
    EXPECT_EQ(&lights->gameObject(), f.parts.root) << "where the camera's key looks for it";
    ASSERT_EQ(lights->RedLights.size(), 1u);
    ASSERT_EQ(lights->BlueLights.size(), 1u);
    for (const Light* l : {lights->RedLights[0], lights->BlueLights[0]}) {
        EXPECT_TRUE(l->transform().isChildOf(*f.parts.mainBody)) << "leans with the bike";
        EXPECT_FLOAT_EQ(l->range, kit.lightRange);
    }
    EXPECT_EQ(lights->RedLights[0]->color, kit.red);
    EXPECT_TRUE(lights->RedLights[0]->enabled()) << "step 1 of the flash is red";
    EXPECT_FALSE(lights->BlueLights[0]->enabled());
    ASSERT_NE(lights->policeAudioSource, nullptr);
    EXPECT_EQ(lights->policeAudioClips.size(), 2u);
    EXPECT_TRUE(lights->policeAudioSource->isPlaying());
    EXPECT_TRUE(lights->policeAudioSource->loop());
    EXPECT_FALSE(lights->policeAudioSource->spatial());
    EXPECT_FALSE(lights->policeAudioClips[0]->samplesReady()) << "synthesised only when first heard";

    // Without a synthesiser (a silent run) the lights still come, with no siren player.
    test::BikeFixture quiet(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    // The kit still lists its sirens here; default options carry no synthesiser, and that alone
    // leaves the clips and the source out.
    PoliceLights* silent = PoliceKit::fit(*quiet.parts.root, kit, PoliceKit::Options{});
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->policeAudioSource, nullptr);
    EXPECT_TRUE(silent->policeAudioClips.empty());

    // The options are the ones that worked above, so the null result is down to the object.
    GameObject& notABike = quiet.engine.createObject("Crate");
    EXPECT_EQ(PoliceKit::fit(notABike, kit, options), nullptr) << "nothing to carry the kit";
}

TEST(PoliceKitDescription, TheShippedPoliceBikeCarriesItsKit) {
    const LoadResult<BikeDescription> police = loadBikeDescription(test::assetPath("data/bikes/sport_police.json"));
    ASSERT_TRUE(police.ok()) << police.error().message();
    ASSERT_TRUE(police.value().police.has_value());
    const PoliceKitDescription& kit = *police.value().police;
    EXPECT_EQ(kit.sirens.size(), 2u);
    EXPECT_EQ(kit.sirens[1].sweep, SirenDesign::Sweep::Yelp);
    EXPECT_GT(kit.livery.body.r, 0.9f) << "white";
    EXPECT_GT(kit.livery.stripe.b, kit.livery.stripe.r) << "blue bands";
    EXPECT_FALSE(test::sportBike().police.has_value());
    // Each siren design makes a sound, not a silent clip with a problem.
    const SoundSynth synth(8000);
    for (const SirenDesign& d : kit.sirens) {
        const ClipPtr clip = synth.sirenLoop("siren", d);
        // The peak is the largest absolute sample, so a loop of zeros gives 0 and fails the 0.3
        // limit.
        float peak = 0.0f;
        for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_TRUE(clip->problem().empty()) << clip->problem();
        EXPECT_GT(peak, 0.3f);
    }
}

TEST(PoliceKitDescription, BadValuesNameTheField) {
    // A description that is accepted with an empty police section, so an error below comes from
    // that section alone.
    const nlohmann::json base = nlohmann::json::parse(R"({
      "name": "t",
      "body": { "mass": 200, "colliders": [ { "size": [1, 1, 1], "center": [0, 0, 0] } ] },
      "parts": { "MainBody": [0, 0, 0], "bikeSteer": [0, 0, 1], "AxleFront": [0, -1, 1],
                 "AxleBack": [0, -1, -1], "bikerMan": [0, 0, 0] }
    })");
    struct Case {
        const char* name;
        nlohmann::json police;
        std::string expected;  // empty: accepted
    };
    // nlohmann::json turns a braced list of pairs that start with a string into an object and
    // other braced lists into an array. The extra braces around a siren therefore make an array
    // holding one object, which the error path shows as sirens[0].
    const std::vector<Case> cases = {
        {"empty: every default", nlohmann::json::object(), ""},
        {"no sirens: a silent police bike", {{"sirens", nlohmann::json::array()}}, ""},
        {"typo", {{"flashRat", 20}}, "police.flashRat: unknown field"},
        {"not an object", 3, "police: expected an object"},
        {"no flashing", {{"flashRate", 0}}, "police.flashRate: must lie within 0.5 ... 60 steps/s, found 0"},
        {"colour beyond 1", {{"livery", {{"body", {1.2, 1, 1, 1}}}}}, "police.livery.body: every component"},
        {"light colour short", {{"red", {1, 0}}}, "police.red: expected an array of 3"},
        {"siren kind", {{"sirens", {{{"sweep", "hoot"}}}}}, "police.sirens[0].sweep: expected \"wail\" or \"yelp\""},
        {"siren upside down", {{"sirens", {{{"lowHz", 900}, {"highHz", 800}}}}},
         "police.sirens[0].lowHz: must be below highHz"},
        {"too loud", {{"sirenVolume", 1.5}}, "police.sirenVolume: must lie within 0 ... 1"},
        {"a siren an hour long", {{"sirens", {{{"seconds", 3600}}}}}, "police.sirens[0].seconds: must lie within 0.1 ... 10 s"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's section from reaching the next.
        nlohmann::json doc = base;
        doc["police"] = c.police;
        const LoadResult<BikeDescription> r = parseBikeDescription(doc.dump(), "t.json");
        const std::string message = r.ok() ? "" : r.error().message();
        if (c.expected.empty()) {
            EXPECT_TRUE(r.ok() && r.value().police) << c.name << ": " << message;
            continue;
        }
        EXPECT_FALSE(r.ok()) << c.name;
        // The table gives only the start of the message, without the file name. A case wrongly
        // accepted leaves the message empty and fails here too.
        EXPECT_NE(message.find("t.json: " + c.expected), std::string::npos) << c.name << ": " << message;
    }
}

} // namespace
} // namespace skid
