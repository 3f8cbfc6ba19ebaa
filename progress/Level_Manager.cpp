#include "progress/Level_Manager.h"

#include <algorithm>

#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "race/RaceClockText.h"

namespace skid {

namespace {
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
template <class W>
void show(W* widget, bool on) {
    if (widget) widget->gameObject().setActive(on);
}
} // namespace

Level_Manager::levelEntry Level_Manager::keysFor(int i) {
    levelEntry e;
    e.levelNumber = i + 1;
    e.levelUnlockPF = SavedRecord::levelUnlockKey(i);
    e.levelStarsPF = SavedRecord::levelStarsKey(i);
    e.levelBestTime = SavedRecord::levelBestTimeKey(i);
    return e;
}

void Level_Manager::onStart() {
    random_.seed(seed);
    show(loadingScreen, false);
    show(blockingIMG, false);
    theDB = Player_DB::_Instance();
    InitializeLevelStats();
}

void Level_Manager::InitializeLevelStats() {
    for (size_t i = 0; i < levelDetails.size(); ++i) fill(levelDetails[i], static_cast<int>(i));
}

void Level_Manager::fill(levelEntry& e, int index) const {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    if (!prefs) return;
    // The race result stores at most 3 stars; a record holding more (or less than none) shows
    // what it can, never a star image that is not there.
    const int stars = std::clamp(prefs->readInt(e.levelStarsPF), 0, kStars);
    for (int k = 0; k < kStars; ++k) show(e.Stars[static_cast<size_t>(k)], k < stars);

    const float t = prefs->readFloat(e.levelBestTime);
    if (e.bestTimeText) {
        if (t == 0.0f) e.bestTimeText->text = kNoTime;
        else if (t > 0.0f) e.bestTimeText->text = RaceClockText::result(t);
    }

    if (index == 0) {
        e.isUnlocked = true;  // the first level is always open; its padlock and number stay as built
        return;
    }
    e.isUnlocked = prefs->readInt(e.levelUnlockPF) == 1;
    show(e.lockImage, !e.isUnlocked);
    show(e.levelNum, e.isUnlocked);
}

void Level_Manager::ApplyLevel(int i) {
    if (i < 0 || static_cast<size_t>(i) >= levelDetails.size() || !levelDetails[static_cast<size_t>(i)].isUnlocked) return;
    // A second press (a double tap, Enter twice) while the first load runs chooses nothing.
    if (ao) return;
    if (theDB) theDB->levelChoice = i;
    show(blockingIMG, true);
    LoadSelectedLevel();
}

void Level_Manager::LoadSelectedLevel() {
    show(loadingScreen, true);
    if (loadingTipTxt && !allTips.empty()) {
        std::uniform_int_distribution<size_t> pick(0, allTips.size() - 1);
        loadingTipTxt->text = allTips[pick(random_)];
    }
    startSequence(LoadAsynchronously(kRaceScene));
}

Task Level_Manager::LoadAsynchronously(std::string levelName) {
    ao = engine().loadSceneAsync(levelName);
    if (loadingBar) loadingBar->fillAmount = 0.0f;
    for (;;) {
        if (ao->done) break;
        if (loadingBar) loadingBar->fillAmount = ao->progress;
        co_await nextFrame();
    }
    // A load that succeeds replaces this scene before this line could run: here it failed
    // (an unknown scene, data refused), and the player gets the screen back.
    engine().log().error("Loading \"" + levelName + "\" failed; the level selection stays");
    ao.reset();
    show(loadingScreen, false);
    show(blockingIMG, false);
}

} // namespace skid
