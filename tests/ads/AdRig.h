#pragma once
// The advertising objects of a scene, as the scene builders make them (AdObjects), over the
// scripted ad networks, on an engine with an in-memory saved record and headless sound. The
// scene can be loaded again, as a race or the menu is; its consent prompt is a bare object.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdSettings.h"
#include "ads/Video_Ads_Manager.h"
#include "content/AdObjects.h"
#include "frontend/SavedRecord.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/ScriptedAds.h"

namespace skid::test {

class AdRig {
public:
    // `before` runs on the saved record before the scene is first built.
    template <class Before>
    explicit AdRig(Before&& before) {
        engine.log().setEcho(false);
        engine.log().startCapture();
        prefs = &engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        audio = &engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        ads = ScriptedAds::install(engine);
        before(*prefs);
        engine.scenes().add("Scene", [this](SceneBuild& b) { b.step([this] { build(); }); });
        reload();
        ads.main->completeInitialization();
    }
    AdRig() : AdRig([](PrefsStore&) {}) {}

    void reload() {
        EXPECT_TRUE(engine.loadScene("Scene"));
        engine.run(1);
    }
    void run(int frames = 1) { engine.run(frames); }

    int coins() const { return prefs->readInt(SavedRecord::Money); }
    bool paused() const { return audio->listener().paused(); }
    bool promptShown() const { return prompt && prompt->activeSelf(); }
    bool logged(const std::string& text) {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    bool loggedAnything(const std::string& part) {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
    }
    // The player asks for a rewarded video paying `code`.
    void ask(RewardCode code) { ads.layer->showRewardedVideo(code); }

    AdSettings settings{"race-unit-7f3", "level-unit-21a", "rewarded-unit-9c0", "double-unit-44d", {"SIMULATOR"},
                        "video-game-id-5e1", "mediation-app-key-b82"};
    Engine engine;
    PrefsStore* prefs = nullptr;
    AudioSystem* audio = nullptr;
    ScriptedAds ads;
    Video_Ads_Manager* manager = nullptr;
    GameObject* prompt = nullptr;

private:
    void build() {
        prompt = &engine.createObject("ConsentPrompt");
        prompt->setActive(false);
        ConsentPromptWidgets widgets;
        widgets.root = prompt;
        manager = &AdObjects::build(engine, settings, &widgets);
    }
};

} // namespace skid::test
