#pragma once
// The engine a menu rig stands on: a quiet, captured log, an in-memory saved record, scripted
// input and a scripted achievement reporter. Rigs derive from it and add what their screen needs.
#include <memory>
#include <string>

#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ScriptedAchievements.h"

namespace skid::test {

class MenuEngine {
public:
    MenuEngine() {
        engine.log().setEcho(false);
        engine.log().startCapture();
        prefs = &engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        auto backend = std::make_unique<ScriptedInput>();
        keys = backend.get();
        engine.addSystem<Input>(std::move(backend));
        reporter = &engine.addSystemAs<AchievementReporter>(std::make_unique<ScriptedAchievements>());
    }

    void run(int frames = 1) { engine.run(frames); }
    int coins() const { return prefs->readInt(SavedRecord::Money); }
    bool logged(const std::string& line) {
        for (const auto& l : engine.log().lines())
            if (l.text == line) return true;
        return false;
    }

    Engine engine;
    PrefsStore* prefs = nullptr;
    ScriptedInput* keys = nullptr;
    ScriptedAchievements* reporter = nullptr;
};

} // namespace skid::test
