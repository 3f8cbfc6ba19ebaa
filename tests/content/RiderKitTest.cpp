// The rider kit as shipped, and the data it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/RiderKit.h"
#include "tests/support/TestAssets.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

const std::string kData = test::assetPath("data");

// loaded stays a named local because kit is a reference into it. The index-based checks below rest
// on two facts of the shipped data: sixteen bones and five skins.
TEST(RiderKit, ShippedKitHasTheSkeletonSkinsAndStateMachines) {
    auto loaded = RiderKit::load(kData);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    const RiderKit& kit = loaded.value();
    EXPECT_EQ(kit.skeleton->bones.size(), 16u);
    EXPECT_TRUE(kit.skeleton->problem().empty());
    for (const Skeleton::Chain& c : kit.skeleton->chains) EXPECT_TRUE(c.valid());
    ASSERT_EQ(kit.skins.size(), 5u);
    // Starting b at a + 1 compares each pair once and no skin with itself: five skins give ten
    // pairs.
    for (size_t a = 0; a < kit.skins.size(); ++a)
        for (size_t b = a + 1; b < kit.skins.size(); ++b)
            EXPECT_NE(kit.skins[a].colours, kit.skins[b].colours) << "five distinct skins";
    EXPECT_GE(kit.idle->findState("No_Animation"), 0);
    for (int k = 0; k < 6; ++k) EXPECT_GE(kit.idle->findState("Idle_" + std::to_string(k)), 0);
    EXPECT_GE(kit.display->findState("3D_Canvas"), 0);
    int bodies = 0;
    // Each entry is optional and has_value() adds 1 or 0. Sixteen bones less two hands and two
    // feet leave the twelve bodies expected below.
    for (const auto& r : kit.ragdoll) bodies += r.has_value();
    EXPECT_EQ(bodies, 12) << "one body per bone but the hands and feet";
}

// Copies of the shipped files with one change, in a folder of their own.
struct EditedKit {
    EditedKit() {
        // copy_file does not create missing directories, so rider/ has to exist before the two
        // files under it are copied. animation.json goes straight into the folder's root.
        std::filesystem::create_directories(folder / "rider");
        for (const char* f : {"rider/body.json", "rider/skins.json", "animation.json"})
            std::filesystem::copy_file(kData + "/" + f, folder / f);
    }
    // Edits one copied file in place. The document is parsed completely before the output stream
    // truncates the same file, and that stream is a temporary, so the text is flushed and closed
    // before the caller loads the kit.
    void change(const char* file, const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(folder / file);
        nlohmann::json doc = nlohmann::json::parse(in);
        edit(doc);
        std::ofstream(folder / file, std::ios::trunc) << doc.dump();
    }
    test::TempFolder folder;
};

TEST(RiderKit, BadDataNamesTheFileTheFieldAndTheReason) {
    using J = nlohmann::json;
    // One edit and the error it must cause. field has to match exactly, while reason is only a
    // fragment of the message, so the wording around it may change.
    struct Case {
        const char* file;
        std::function<void(J&)> edit;
        const char* field;
        const char* reason;
    };
    // Where the error is reported depends on the edit. A skin without boot is named by its full
    // path, skins[2].boot, but a missing Rider_Idle is reported on controllers, its container. The
    // Tail edit is made in a clip, yet the error names controllers.Rider_Ride and only the reason
    // mentions the bone.
    const Case cases[] = {
        {"rider/body.json", [](J& d) { d["bones"][2]["parent"] = "Head"; }, "bones[2].parent", "listed before"},
        {"rider/body.json", [](J& d) { d["bones"][3]["name"] = "Spine"; }, "bones[3].name", "two bones"},
        {"rider/body.json", [](J& d) { d["bones"][1]["ragdoll"]["mass"] = 0; }, "bones[1].ragdoll.mass", "must lie within"},
        {"rider/body.json", [](J& d) { d["bones"][5]["ragdoll"]["joint"]["limits"] = {10, -10}; },
         "bones[5].ragdoll.joint.limits", "lower limit"},
        {"rider/body.json", [](J& d) { d["bones"][1]["ragdoll"]["joint"]["kind"] = "ball"; },
         "bones[1].ragdoll.joint.kind", "cone"},
        {"rider/body.json", [](J& d) { d["limbs"]["leftFoot"]["bones"][1] = "Foot_R"; }, "limbs", "each the parent"},
        {"rider/body.json", [](J& d) { d["looks"][0]["sphere"] = 0.1; }, "looks[0]", "exactly one"},
        {"rider/skins.json", [](J& d) { d["skins"][2].erase("boot"); }, "skins[2].boot", "missing"},
        {"rider/skins.json", [](J& d) { d["skins"][0]["trim"] = {1.5, 0, 0}; }, "skins[0].trim", "must lie within"},
        {"animation.json", [](J& d) { d["controllers"].erase("Rider_Idle"); }, "controllers", "Rider_Idle"},
        {"animation.json", [](J& d) { d["controllers"]["Rider_Ride"]["parameters"]["speed"] = "int"; },
         "controllers.Rider_Ride", "\"speed\""},
        {"animation.json", [](J& d) { d["clips"]["Ride_Air"]["keys"][0]["rotation"]["Tail"] = {0, 0, 0}; },
         "controllers.Rider_Ride", "\"Tail\""},
    };
    for (const Case& c : cases) {
        // A new set of copies for each case, so an earlier edit cannot cause the error a later
        // case expects.
        EditedKit fresh;
        fresh.change(c.file, c.edit);
        auto r = RiderKit::load(fresh.folder.path().string());
        // Stops the whole test if a broken kit loads, since there would be no error to read below.
        ASSERT_FALSE(r.ok()) << c.field;
        // Only the file names are compared, because the folder part differs between the temporary
        // copy and the table.
        EXPECT_EQ(std::filesystem::path(r.error().file).filename(), std::filesystem::path(c.file).filename());
        EXPECT_EQ(r.error().field, c.field) << r.error().message();
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().message();
    }
}

} // namespace
} // namespace skid
