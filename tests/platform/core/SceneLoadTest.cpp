#include <gtest/gtest.h>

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
