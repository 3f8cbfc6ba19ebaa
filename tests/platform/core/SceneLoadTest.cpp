#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Survivor.h"

using namespace skid;

namespace {

// The pattern of the game's surviving holders: the first copy survives scene loads, any
// later copy (built by the next load of the same scene) removes itself.
class Holder : public Component {
public:
    static inline Holder* instance = nullptr;
    int value = 0;

protected:
    void onCreated() override { claimSurvivor(instance, *this); }
    void onDestroy() override { releaseSurvivor(instance, *this); }
};

class Marker : public Component {};

void buildMenu(SceneBuild& b) {
    b.step([&e = b.engine()] {
        e.createObject("holder").addComponent<Holder>();
        e.createObject("menuThing").addComponent<Marker>();
    });
}

void buildRace(SceneBuild& b) {
    for (int i = 0; i < 4; ++i)
        b.step([&e = b.engine(), i] { e.createObject("racePiece" + std::to_string(i)).addComponent<Marker>(); });
}

} // namespace

TEST(SceneLoad, LoadReplacesObjectsWhileSurvivorsStayAndLaterCopiesRemoveThemselves) {
    {
        Engine engine;
        engine.scenes().add("Menu", buildMenu);
        engine.scenes().add("Race", buildRace);
        ASSERT_TRUE(engine.loadScene("Menu"));
        ASSERT_NE(Holder::instance, nullptr);
        Holder::instance->value = 42;
        Holder* first = Holder::instance;

        engine.loadScene("Race");
        EXPECT_EQ(engine.find("menuThing"), nullptr);
        EXPECT_EQ(engine.findAll<Marker>().size(), 4u);
        EXPECT_EQ(Holder::instance, first);

        engine.loadScene("Menu");  // builds a second holder, which must go again
        engine.frame(0.0f);
        EXPECT_EQ(engine.findAll<Holder>().size(), 1u);
        EXPECT_EQ(Holder::instance, first);
        EXPECT_EQ(Holder::instance->value, 42);
        EXPECT_EQ(engine.currentScene(), "Menu");
        EXPECT_FALSE(engine.loadScene("Nowhere"));
    }
    // The static is cleared with its object, so the next engine starts clean.
    EXPECT_EQ(Holder::instance, nullptr);
}

TEST(SceneLoad, AsyncLoadBuildsOverFramesWithProgressAndSwapsAtTheEnd) {
    Engine engine;
    engine.scenes().add("Menu", buildMenu);
    engine.scenes().add("Race", buildRace);
    engine.loadScene("Menu");
    auto progress = engine.loadSceneAsync("Race");
    std::vector<float> seen;
    int frames = 0;
    while (!progress->done && frames < 20) {
        engine.frame(1.0f / 60.0f);
        ++frames;
        seen.push_back(progress->progress);
        if (!progress->done) {
            // The old scene runs on while the new one is built out of sight.
            EXPECT_NE(engine.find("menuThing"), nullptr);
            EXPECT_EQ(engine.findAll<Marker>().size(), 1u);
        }
    }
    ASSERT_TRUE(progress->done);
    EXPECT_GE(frames, 4);  // one build step per frame
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(engine.find("menuThing"), nullptr);
    EXPECT_EQ(engine.findAll<Marker>().size(), 4u);
    EXPECT_NE(Holder::instance, nullptr);
    EXPECT_EQ(engine.currentScene(), "Race");
}

TEST(SceneLoad, LoadRequestedInsideAFrameHappensAtItsEnd) {
    class Loader : public Component {
    protected:
        void update() override { engine().loadScene("Race"); }
    };
    Engine engine;
    engine.scenes().add("Menu", [](SceneBuild& b) {
        b.step([&e = b.engine()] { e.createObject("loader").addComponent<Loader>(); });
    });
    engine.scenes().add("Race", buildRace);
    engine.loadScene("Menu");
    engine.frame(0.02f);
    EXPECT_EQ(engine.currentScene(), "Race");
    EXPECT_EQ(engine.find("loader"), nullptr);
}

namespace {

// Builds two pieces, then refuses its data in the third step; a fourth never runs.
void buildRefusing(SceneBuild& b) {
    Engine& e = b.engine();
    b.step([&e] { e.createObject("refusedPiece0").addComponent<Marker>(); });
    b.step([&e] { e.createObject("refusedPiece1").addComponent<Marker>(); });
    b.step([&b] { b.refuse(DataError{"tracks/x.json", "points[2].width", "must lie within 2 ... 40 m"}); });
    b.step([&e] { e.createObject("neverBuilt"); });
}

} // namespace

// A refused build leaves nothing of itself: an immediate one only the survivors, an
// asynchronous one the scene the player was in. The engine keeps why for the app.
TEST(SceneLoad, RefusedBuildLeavesNothingOfItselfAndKeepsTheReason) {
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().add("Menu", buildMenu);
    engine.scenes().add("Bad", buildRefusing);
    ASSERT_TRUE(engine.loadScene("Menu"));

    EXPECT_FALSE(engine.loadScene("Bad"));
    ASSERT_TRUE(engine.sceneRefusal().has_value());
    EXPECT_EQ(engine.sceneRefusal()->field, "points[2].width");
    EXPECT_EQ(engine.findAll<Marker>(true).size(), 0u);
    EXPECT_EQ(engine.find("neverBuilt"), nullptr);
    EXPECT_NE(engine.find("holder"), nullptr) << "survivors stay";

    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_FALSE(engine.sceneRefusal().has_value()) << "a good build clears it";
    const auto progress = engine.loadSceneAsync("Bad");
    for (int i = 0; i < 10 && !progress->done; ++i) engine.frame(0.0f);
    ASSERT_TRUE(progress->done);
    ASSERT_TRUE(progress->refusal.has_value());
    EXPECT_EQ(progress->refusal->file, "tracks/x.json");
    EXPECT_TRUE(engine.sceneRefusal().has_value());
    EXPECT_EQ(engine.currentScene(), "Menu");
    EXPECT_NE(engine.find("menuThing"), nullptr) << "the old scene stays";
    EXPECT_EQ(engine.find("refusedPiece0"), nullptr);
    EXPECT_EQ(engine.find("refusedPiece1"), nullptr);
    engine.frame(0.0f);
    EXPECT_EQ(engine.findAll<Marker>().size(), 1u);
}

namespace {

double residentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Many small pieces (as a track's objects are), each followed by one that outlives the
// scene, so that what the scene frees lies scattered below memory still in use.
class Clutter : public Component {
public:
    std::vector<std::unique_ptr<char[]>> pieces;
    std::vector<std::unique_ptr<char[]>>* kept = nullptr;
    void onCreated() override {
        for (int i = 0; i < 100000; ++i) {
            pieces.emplace_back(new char[480]);
            std::fill_n(pieces.back().get(), 480, 'x');  // resident, not just reserved
            if (i % 64 == 0) kept->emplace_back(new char[16]);
        }
    }
};

} // namespace

// The memory a scene held goes back to the system when the scene goes, not only to malloc's
// free lists; else the resident set grows with each trip to a race and back.
TEST(SceneLoad, UnloadGivesTheSceneMemoryBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "needs glibc's own allocator";
#endif
    std::vector<std::unique_ptr<char[]>> kept;
    Engine engine;
    engine.scenes().add("Cluttered", [&kept](SceneBuild& b) {
        b.step([&e = b.engine(), &kept] { e.createObject("clutter").addComponent<Clutter>().kept = &kept; });
    });
    engine.scenes().add("Empty", [](SceneBuild&) {});
    ASSERT_TRUE(engine.loadScene("Cluttered"));
    const double full = residentMb();
    ASSERT_TRUE(engine.loadScene("Empty"));
    EXPECT_LT(residentMb(), full - 30.0) << "about 48 MB were freed";
}
