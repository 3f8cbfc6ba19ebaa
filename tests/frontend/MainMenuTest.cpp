// The main menu's rules on a small rig: the start of each load (first-run coins, stored
// settings, KA CHING!, the direct way to the garage), the switches, play, free coins for a
// video, the notice, the quit question, the links and the saved-value text.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/PF_Value.h"
#include "tests/frontend/MainMenuRig.h"

namespace skid {
namespace {

using test::MainMenuRig;
using M = Main_Menu_Manger;
// Opaque white, alpha included. It stands both for a highlighted control image and for the switch
// parts that turn white when a switch is drawn off.
const Vec4 kWhite{1.0f};

// The record starts empty, so every expectation here comes from the defaults the start falls back
// on plus the one grant. Building the rig only adds the component; its start waits for the first
// frame, which is why the coins are read once before and once after it.
TEST(MainMenuStart, AFreshRecordGetsTwoHundredCoinsOnceWithMusicSoundAndTouchOn) {
    MainMenuRig r;
    r.build();
    EXPECT_EQ(r.coins(), 0) << "nothing before the main menu first starts";
    r.run();
    EXPECT_EQ(r.coins(), 200);
    EXPECT_EQ(r.prefs->readInt(SavedRecord::FirstRunDone), 1);
    EXPECT_TRUE(r.m->musicOn);
    EXPECT_TRUE(r.m->soundOn);
    EXPECT_EQ(r.m->tchImage->color, kWhite) << "touch controls highlighted";
    EXPECT_EQ(r.m->tiltImage->color, M::kSelectorGrey);
    EXPECT_EQ(r.knob(r.m->musicBTN), test::kOnKnob) << "the switches as the scene draws them";
    // The rig switches only the garage off when it builds the scene, so hiding these three panels
    // is the work of the menu's start.
    for (GameObject* panel : {r.m->settingsDialogue, r.m->exitPromptScreen, r.m->videoAdUnavailUI})
        EXPECT_FALSE(r.shown(panel)) << panel->name();
    EXPECT_EQ(r.engine.timeScale(), 1.0f);
    EXPECT_EQ(r.audio->listener().volume(), 1.0f);

}

// The done flag blocks the grant, not the coin count: with both written beforehand the total stays
// at 200, where a second grant would give 400.
TEST(MainMenuStart, AGrantedRecordIsNotGrantedAgain) {
    MainMenuRig again;
    again.prefs->writeInt(SavedRecord::Money, 200);
    again.prefs->writeInt(SavedRecord::FirstRunDone, 1);
    again.build();
    again.run();
    EXPECT_EQ(again.coins(), 200);
}

// Both switches store an inverted value, 0 for on and 1 for off, while the control key holds 0 for
// touch and 1 for tilt. An absent key reads like 0. A value such as 7 or -1 matches neither rule,
// so the drawing and the colours stay as they were before the start.
TEST(MainMenuStart, StoredSettingsOfZeroAndOneAreDrawnAnythingElseLeavesTheScene) {
    struct Case {
        std::optional<int> stored;  // none: never written
        bool on;                    // music and sound after the start, from off before it
        bool drawnOff;              // the switches moved to their off drawing
        std::optional<bool> tilt;   // the control highlighted; none: the scene's colours left
    };
    const Case cases[] = {{std::nullopt, true, false, false}, {0, true, false, false}, {1, false, true, true},
                          {7, false, false, std::nullopt}, {-1, false, false, std::nullopt}};
    for (const Case& c : cases) {
        MainMenuRig r;
        // The start reads the settings in the first frame, so they have to be in the record before
        // it runs. Writing the literal names also ties the key constants the rig passes on to the
        // names used in the record.
        if (c.stored)
            for (const char* key : {"MN_Music", "Last_SND", "Last_CTRL"}) r.prefs->writeInt(key, *c.stored);
        r.build();
        const Vec4 marked{0.5f, 0.1f, 0.9f, 1.0f};  // a colour neither rule writes
        r.m->tchImage->color = r.m->tiltImage->color = marked;
        // Both are forced off so that a true afterwards can only have been written by the start.
        r.m->musicOn = r.m->soundOn = false;
        r.run();
        const std::string at = c.stored ? std::to_string(*c.stored) : "absent";
        EXPECT_EQ(r.m->musicOn, c.on) << at;
        EXPECT_EQ(r.m->soundOn, c.on) << at;
        // The off drawing changes four things at once: the knob's place, the knob's colour, and
        // the two labels, which swap black and white. Checking them all catches a switch left half
        // drawn.
        for (GameObject* sw : {r.m->musicBTN, r.m->soundBTN}) {
            EXPECT_EQ(r.knob(sw), c.drawnOff ? MenuToggleSwitch::kOffKnob : test::kOnKnob) << at << " " << sw->name();
            EXPECT_EQ(r.knobColour(sw), c.drawnOff ? kWhite : test::kOnKnobColour) << at;
            EXPECT_EQ(r.textColour(sw, "Text"), c.drawnOff ? kWhite : Vec4(0, 0, 0, 1)) << at;
            EXPECT_EQ(r.textColour(sw, "Text (1)"), c.drawnOff ? Vec4(0, 0, 0, 1) : kWhite) << at;
        }
        EXPECT_TRUE(r.m->musicAnime->current().empty()) << at << ": drawn, never animated";
        // With a stored 0 or 1 the two images always get opposite colours. Otherwise both must
        // still carry the marker colour, which shows that neither was written.
        if (c.tilt) {
            EXPECT_EQ(r.m->tiltImage->color, *c.tilt ? kWhite : M::kSelectorGrey) << at;
            EXPECT_EQ(r.m->tchImage->color, *c.tilt ? M::kSelectorGrey : kWhite) << at;
        } else {
            EXPECT_EQ(r.m->tiltImage->color, marked) << at;
            EXPECT_EQ(r.m->tchImage->color, marked) << at;
        }
    }
}

// The saved value is the opposite of the running state. The key is absent at first, which counts
// as on, so the first toggle stores 1 and the second stores 0.
TEST(MainMenuSwitches, TogglingTwiceStoresOneThenZeroAndEndsOn) {
    MainMenuRig r;
    r.build();
    r.run();
    r.m->ToggleSound();
    EXPECT_EQ(r.prefs->readInt("Last_SND"), 1);
    EXPECT_EQ(r.m->soundAnime->current(), MenuToggleSwitch::kOff);
    // The toggle stores the value and starts the animation at once, but the sound objects follow
    // only when the engine steps, so a frame has to run before they are checked.
    r.run();
    EXPECT_FALSE(r.m->soundObjs->activeSelf()) << "sound off: the sound objects off at the next fixed step";
    r.m->ToggleSound();
    EXPECT_EQ(r.prefs->readInt("Last_SND"), 0);
    EXPECT_EQ(r.m->soundAnime->current(), MenuToggleSwitch::kOn) << "the sound switch uses the music switch's states";
    // Half a second is 30 frames here, enough for the switch animation to finish, so the knob is
    // compared at rest and not on its way.
    r.seconds(0.5f);
    EXPECT_TRUE(r.m->soundObjs->activeSelf());
    EXPECT_EQ(r.knob(r.m->soundBTN), test::kOnKnob) << "the animation ends on the scene's drawing";

    r.m->ToggleMusic();
    EXPECT_EQ(r.prefs->readInt("MN_Music"), 1);
    r.seconds(0.5f);
    EXPECT_FALSE(r.m->musicObjs->activeSelf());
    // The finished animation has to match what the start draws for a stored 1, or a switch would
    // look different after the menu is loaded again.
    EXPECT_EQ(r.knob(r.m->musicBTN), MenuToggleSwitch::kOffKnob);
    EXPECT_EQ(r.knobColour(r.m->musicBTN), kWhite);
    r.m->ToggleMusic();
    EXPECT_EQ(r.prefs->readInt("MN_Music"), 0);
    // The music source is a child of the music objects, so it went inactive with them. It can play
    // again only once a frame has brought its parent back.
    r.run();
    EXPECT_TRUE(r.m->musicObjs->activeSelf());
    EXPECT_TRUE(r.m->mmSound->isPlaying()) << "music back on plays";
    EXPECT_TRUE(r.m->mmSound->playOnEnable()) << "and starts on its own whenever switched on again";
}

// A choice outside 0 and 1 is still saved, but it logs an error and leaves the touch highlight
// from the start in place. Choices 0 and 2 therefore end with the same colours, and only the error
// column tells them apart.
TEST(MainMenuSwitches, ControlChoicesAreStoredWhateverTheirValueAndOnlyZeroAndOneRecolour) {
    struct Case {
        int choice;
        bool tiltWhite;
        bool error;
    };
    const Case cases[] = {{1, true, false}, {0, false, false}, {2, false, true}, {-4, false, true}};
    for (const Case& c : cases) {
        MainMenuRig r;
        r.build();
        r.run();  // touch highlighted
        r.m->ToggleControls(c.choice);
        EXPECT_EQ(r.prefs->readInt("Last_CTRL"), c.choice);
        EXPECT_EQ(r.m->tiltImage->color, c.tiltWhite ? kWhite : M::kSelectorGrey) << c.choice;
        EXPECT_EQ(r.m->tchImage->color, c.tiltWhite ? M::kSelectorGrey : kWhite) << c.choice;
        EXPECT_EQ(r.logged("Something wrong happening over here!"), c.error) << c.choice;
    }
}

// The limit includes 30000 itself and is checked after the first-run grant: 29800 + 200 = 30000 is
// reported, while 29799 + 200 = 29999 is not. Both the report count and the stored flag are
// checked, since the flag is what keeps later loads quiet.
TEST(MainMenuStart, KaChingIsReportedOnceARecordHoldsThirtyThousandCoins) {
    struct Case {
        int coins;
        bool firstRun;  // the first-run coins of the same start count
        bool reported;
    };
    const Case cases[] = {{29800, true, true}, {29999, false, false}, {30000, false, true}, {250000, false, true},
                          {29799, true, false}};
    for (const Case& c : cases) {
        MainMenuRig r;
        r.prefs->writeInt(SavedRecord::Money, c.coins);
        if (!c.firstRun) r.prefs->writeInt(SavedRecord::FirstRunDone, 1);
        r.build();
        // The second frame gives a repeated report the chance to show up as a count of 2.
        r.run(2);
        EXPECT_EQ(r.kaChings(), c.reported ? 1 : 0) << c.coins;
        EXPECT_EQ(r.prefs->readInt(SavedRecord::KaChingReported), c.reported ? 1 : 0) << c.coins;
    }
    // Once per record: the next loads of the menu report nothing.
    MainMenuRig r;
    r.prefs->writeInt(SavedRecord::Money, 40000);
    // The coins are well over the limit, so the stored flag alone holds the report back.
    r.prefs->writeInt(SavedRecord::KaChingReported, 1);
    r.build();
    r.run(2);
    EXPECT_EQ(r.kaChings(), 0);
}

TEST(MainMenuStart, ATriedBikesPurchaseOpensTheGarageAtOnceWithoutAnAd) {
    // One rig at a time: the flag holder of a run is the first one made.
    {
        MainMenuRig r;
        // The flag must be set before the first frame, because the start reads it there to choose
        // between the garage and the main page.
        r.flags->goDirectlyToGarage = true;
        r.build();
        r.run();
        EXPECT_TRUE(r.logged("Going directly to garage !"));
        EXPECT_TRUE(r.shown(r.m->garageOBJ));
        // The opening clip lasts 0.3 seconds, so after a single frame it is still the current one.
        EXPECT_EQ(r.m->garageAnime->current(), "Menu_Garage_Opening");
        EXPECT_EQ(r.interstitialShows(), 0);
        EXPECT_FALSE(r.flags->LoadOnlyMainPage) << "the splash flag is play's alone";
    }
    {
        MainMenuRig plain;
        plain.build();
        plain.run();
        EXPECT_TRUE(plain.logged("Not Going directly to garage !"));
        EXPECT_FALSE(plain.shown(plain.m->garageOBJ));
    }
    // Neither of the two garage messages may appear without a holder, yet the coins are still 200,
    // which shows that the grant does not depend on it.
    MainMenuRig alone(false);  // no flag holder: the start ends after the achievement
    alone.build();
    alone.run();
    EXPECT_FALSE(alone.logged("Not Going directly to garage !"));
    EXPECT_FALSE(alone.shown(alone.m->garageOBJ));
    EXPECT_EQ(alone.coins(), 200);
}

TEST(MainMenuPlay, PlayOpensTheGarageMarksTheSplashDoneAndShowsTheLevelInterstitial) {
    MainMenuRig r;
    r.build();
    r.run();
    r.m->Play();
    EXPECT_TRUE(r.shown(r.m->garageOBJ));
    EXPECT_TRUE(r.flags->LoadOnlyMainPage);
    // The count adds up the interstitials of all the scripted networks, so the check holds
    // whichever of them answers.
    ASSERT_EQ(r.interstitialShows(), 1);
}

// The first run has already paid 200 coins, so a finished video ends at 400, while a skipped or
// missing one stays at 200. Only the missing video brings up the notice.
TEST(MainMenuCoins, FreeCoinsPayTwoHundredOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        std::optional<VideoShowResult> ending;  // none: no network has a video
        int paid;
        bool notice;
    };
    const Case cases[] = {{VideoShowResult::Finished, 200, false}, {VideoShowResult::Skipped, 0, false}, {std::nullopt, 0, true}};
    for (const Case& c : cases) {
        MainMenuRig r;
        r.build();
        r.run();
        if (c.ending) r.ads.video->autoAnswer = c.ending;
        else r.ads.noneReady();
        r.m->EarnFreeCoins();
        r.m->EarnFreeCoins();  // a second tap while the video plays asks for nothing more
        // Read before the next frame, so the reward code is known to be stored at the request
        // itself, even when no network has a video to show.
        EXPECT_EQ(r.prefs->readInt(SavedRecord::PendingReward), static_cast<int>(RewardCode::FreeCoins));
        r.run();
        EXPECT_EQ(r.rewardedShows(), c.ending ? 1 : 0);
        EXPECT_EQ(r.coins(), 200 + c.paid);
        EXPECT_EQ(r.shown(r.m->videoAdUnavailUI), c.notice) << "the main page's own notice";
        EXPECT_FALSE(r.ads.layer->showing());
    }
    MainMenuRig r;
    r.build();
    r.run();
    r.m->GiveMoney();
    // 200 from the first run plus 10000 from the aid.
    EXPECT_EQ(r.coins(), 10200) << "the developer's coin aid";
}

// The second showing comes 4 seconds after the first. Two seconds later the first timer would be 6
// seconds old and the second only 2, so the notice must still be up; another 3.2 seconds bring the
// second to 5.2 and hide it.
TEST(MainMenuNotice, TheNoticeHidesFiveSecondsAfterItsLatestShowing) {
    MainMenuRig r;
    r.build();
    r.run();
    r.m->OnADS();
    r.seconds(4.0f);
    EXPECT_TRUE(r.shown(r.m->videoAdUnavailUI));
    r.m->ShowVideoAdWarning(false);
    r.m->ShowVideoAdWarning(true);  // shown again: its five seconds start afresh
    r.seconds(2.0f);
    EXPECT_TRUE(r.shown(r.m->videoAdUnavailUI)) << "the first showing's timer must not hide the second";
    r.seconds(3.2f);
    EXPECT_FALSE(r.shown(r.m->videoAdUnavailUI));
    r.m->OnADS();
    // Hides the notice at once, with no frame run in between.
    r.m->CallDeactiveWarning();
    EXPECT_FALSE(r.shown(r.m->videoAdUnavailUI));
}

TEST(MainMenuQuit, TheQuestionSilencesTheMusicAndNoBringsItBack) {
    MainMenuRig r;
    r.build();
    r.run();
    r.m->mmSound->play();
    r.run();
    r.m->ShowExitPromptScreen(true);
    EXPECT_TRUE(r.shown(r.m->exitPromptScreen));
    EXPECT_FALSE(r.m->mmSound->isPlaying());
    // The music is already silent at this point. If the repeated call noted that as the state to
    // return to, answering no would leave the menu without music.
    r.m->ShowExitPromptScreen(true);  // a second Esc on the open question
    r.m->ShowExitPromptScreen(false);
    EXPECT_FALSE(r.shown(r.m->exitPromptScreen));
    EXPECT_TRUE(r.m->mmSound->isPlaying()) << "the music the question stopped goes on";
    EXPECT_FALSE(r.engine.quitRequested());
    r.m->ShowExitPromptScreen(true);
    r.m->ConfirmExit();
    EXPECT_TRUE(r.engine.quitRequested());
}

// The listener has to take the state it is given and not flip it, or the repeated resume would
// pause the sound again.
TEST(MainMenuApp, TheListenerPausesWithTheAppInEitherOrder) {
    MainMenuRig r;
    r.build();
    r.run();
    r.engine.setAppPaused(true);
    EXPECT_TRUE(r.audio->listener().paused());
    r.engine.setAppPaused(false);
    EXPECT_FALSE(r.audio->listener().paused());
    r.engine.setAppPaused(false);  // resumed twice
    EXPECT_FALSE(r.audio->listener().paused());
}

// The addresses are compared as one list, so a wrong target, a wrong order or an extra opening
// fails.
TEST(MainMenuLinks, EachLinkOpensItsAddressAndAnythingButAWebAddressIsRefused) {
    MainMenuRig r;
    r.build();
    r.run();
    r.m->MoreGames();
    r.m->AdURL();
    r.m->OpenPPCompany();
    EXPECT_EQ(r.browser->opened, (std::vector<std::string>{"https://games.example/more", "https://games.example/rally",
                                                           "https://games.example/privacy"}));
    r.m->moreGamesURL = "file:///etc/passwd";
    r.m->MoreGames();
    // Still the three from before: the refused address never reached the browser and left only a
    // log line.
    EXPECT_EQ(r.browser->opened.size(), 3u);
    EXPECT_TRUE(r.logged("The more games address \"file:///etc/passwd\" is not a web address; not opened"));
    r.m->ShowPPScreen(true);
    EXPECT_TRUE(r.shown(r.m->privacyPolicyObj));
    r.m->ShowPPScreen(false);
    EXPECT_FALSE(r.shown(r.m->privacyPolicyObj));
}

// Kind 0 reads a whole number, 1 a decimal and 2 a text. An absent number shows as 0 and an absent
// text as nothing, while an unknown kind shows nothing even when its key exists.
TEST(SavedValueText, ShowsEachKindOfValueAndNothingForAnUnknownKind) {
    struct Case {
        int kind;
        const char* key;
        const char* shown;
    };
    const Case cases[] = {{0, "PL_Money", "1250"}, {1, "LV0_BT", "46.52"}, {2, "Name", "Marco"}, {3, "PL_Money", ""},
                          {-1, "PL_Money", ""}, {0, "Absent", "0"}, {1, "Absent", "0"}, {2, "Absent", ""}};
    for (const Case& c : cases) {
        MainMenuRig r;
        r.prefs->writeInt("PL_Money", 1250);
        r.prefs->writeFloat("LV0_BT", 46.52f);
        r.prefs->writeText("Name", "Marco");
        GameObject& o = r.engine.createObject("Value");
        UiText& text = o.addComponent<UiText>();
        // Left over on purpose, so that an empty result proves the text was cleared and not merely
        // left alone.
        text.text = "stale";
        PF_Value& v = o.addComponent<PF_Value>();
        v.dataType = static_cast<PF_Value::typesOfData>(c.kind);
        v.playerPrefName = c.key;
        r.run();
        EXPECT_EQ(text.text, c.shown) << c.kind << " " << c.key;
    }
}

} // namespace
} // namespace skid
