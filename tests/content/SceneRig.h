#pragma once
// An engine wired the way the app wires it (saved record, input, UI, physics, audio,
// renderer, in that order) with the game's scenes registered, for loading a real scene. The
// saved record is in memory, or in `dataFolder` when one is given (as the app keeps it).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdSettings.h"
#include "content/EffectsData.h"
#include "content/GameContext.h"
#include "content/GameSounds.h"
#include "content/Scenes.h"
#include "content/SurfaceTable.h"
#include "frontend/Main_Menu_Manger.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "race/RideStatus.h"
#include "tests/support/TestAssets.h"

namespace skid::test {

struct SceneRig {
    // `audio`: without a sound device unless a test asks for one (a recording).
    explicit SceneRig(GameContext c = {}, RenderMode mode = RenderMode::Headless, int width = 1280, int height = 720,
                      const std::filesystem::path& dataFolder = {}, AudioOptions audio = {.headless = true})
        : context(std::move(c)) {
        if (context.assetsDir.empty()) context.assetsDir = test::assetsDir();
        auto table = SurfaceTable::loadFile(context.assetsDir + "/data/surfaces.json");
        if (table.ok()) surfaces = std::move(table.value());
        else ADD_FAILURE() << table.error().message();
        if (auto ads = AdSettings::loadFile(context.assetsDir + "/data/" + AdSettings::fileName); ads.ok())
            context.ads = std::move(ads.value());
        else ADD_FAILURE() << ads.error().message();
        GameSounds::addTo(sounds, surfaces);
        auto looks = EffectsData::loadFile(EffectsData::fileIn(context.assetsDir));
        if (looks.ok()) effects = std::move(looks.value());
        else ADD_FAILURE() << looks.error().message();
        context.sounds = &sounds;
        context.surfaces = &surfaces;
        context.effects = &effects;
        engine.log().setEcho(false);
        engine.log().startCapture();
        context.headless = mode == RenderMode::Headless;
        engine.addSystemAs<PrefsStore>(dataFolder.empty() ? PrefsStore::inMemory(engine.log())
                                                          : PrefsStore::openInFolder(dataFolder, engine.log()).store);
        auto backend = std::make_unique<ScriptedInput>();
        keys = backend.get();
        engine.addSystem<Input>(std::move(backend));
        ui = &engine.addSystem<UiSystem>();
        (void)ui->loadFonts(test::fontDir());
        engine.addSystem<PhysicsWorld>();
        engine.addSystem<AudioSystem>(engine.log(), audio);
        RendererSettings rs;
        rs.mode = mode;
        rs.window.width = width;
        rs.window.height = height;
        rs.window.vsync = false;
        renderer = &engine.addSystem<Renderer>(rs);
        started = renderer->start();
        if (started.ok()) renderer->addOverlay(ui);
    }
    ~SceneRig() {
        if (renderer) renderer->removeOverlay(ui);
    }

    bool load(const std::string& scene) {
        registerScenes(engine, context);
        return engine.loadScene(scene);
    }
    RideStatus* status() const {
        GameObject* o = engine.find("RideStatus");
        return o ? o->getComponent<RideStatus>() : nullptr;
    }
    void seconds(float s, float dt = 1.0f / 60.0f) { engine.run(static_cast<int>(s / dt + 0.5f), dt); }

    // A widget by its path from a named object, e.g. "MenuCanvas/Garage/GarageUI/MoveOn", or by
    // its name alone when it is the only one of that name.
    GameObject* at(const std::string& path) const {
        const size_t slash = path.find('/');
        GameObject* root = engine.find(path.substr(0, slash), true);
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    // A finger down and up on the button's centre, as a player taps it, one frame each.
    void tap(const std::string& path, float dt = 1.0f / 60.0f) {
        GameObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        Vec2 p;
        ASSERT_TRUE(ui->screenCentre(*o->getComponent<UiRect>(), p)) << path;
        EXPECT_EQ(ui->pointerTargetAt(p), o->getComponent<UiButton>()) << path << " is covered";
        keys->setTouches({Touch{1, p, true, false}});
        engine.frame(dt);
        keys->setTouches({Touch{1, p, false, true}});
        engine.frame(dt);
        keys->setTouches({});
        engine.frame(dt);
    }

    // The loaded menu as a player reaches it: through the splash onto the main page.
    void toMainPage(float dt = 1.0f / 60.0f) {
        seconds(8.0f, dt);
        tap("SplashCanvas/TapToStart", dt);
    }
    // On into the garage, without the level interstitial that play shows: an ad under test is
    // then the only one on screen.
    void toGarage(float dt = 1.0f / 60.0f) {
        toMainPage(dt);
        Main_Menu_Manger* menu = engine.findFirst<Main_Menu_Manger>();
        ASSERT_NE(menu, nullptr);
        menu->PlaySimple();
        seconds(1.5f, dt);
    }

    SurfaceTable surfaces;
    EffectsData effects;
    SoundBank sounds;  // before the engine: the bikes' sources hold its clips
    GameContext context;
    Engine engine;
    ScriptedInput* keys = nullptr;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
    Status started;
};

} // namespace skid::test
