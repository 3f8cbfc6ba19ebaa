// The garage's rules on a small rig: locks, browsing, purchases, upgrades, the achievements
// they report, the camera's views, and the faults a purchase question could pay wrongly.
#include <gtest/gtest.h>

#include <set>

#include "ads/Video_Ads_Manager.h"
#include "tests/frontend/GarageRig.h"
#include "tests/support/ScriptedAds.h"

namespace skid {
namespace {

using test::GarageRig;
using G = Garage_Manager;

// The rider selection view of rider k.
void toRider(GarageRig& r, int k) {
    // Skipped when already in rider selection, since another step forward would lead on towards
    // level selection. From here on DisplayNextBike() steps through riders, not bikes.
    if (r.g->currentPos != G::kRiderSelection) r.g->GoNextToCharacterSelection();
    while (r.g->currentRiderIndex != k) r.g->DisplayNextBike();
    r.run();
}

// Steps forward and wraps, so any index from 0 to 2 is reached; another value would loop for ever.
// So would a call from rider selection, where the same button moves the riders and leaves the bike
// index alone. No frame is run, and nothing is redrawn if bike i is already on show.
void toBike(GarageRig& r, int i) {
    while (r.g->currentBikeIndex != i) r.g->DisplayNextBike();
}

// The same stored value goes under a bike's key and a rider's key, and the lock sign and buy
// button are then read in both views. A stored 2 must therefore show the Racer as owned and rider
// 1 as locked within one rig.
TEST(GarageLocks, BikesAreOwnedByAnyNonZeroValueRidersOnlyByExactlyOne) {
    struct Case {
        std::optional<int> stored;  // none: the key was never written
        bool bikeOwned;
        bool riderOwned;
    };
    const Case cases[] = {{std::nullopt, false, false}, {0, false, false}, {1, true, true}, {2, true, false}, {-3, true, false}};
    for (const Case& c : cases) {
        // Held back so that the values are in the record before the manager's first frame.
        GarageRig r(false);
        // The absent case leaves both keys unwritten, which is tested apart from a stored 0.
        if (c.stored) {
            r.prefs->writeInt("BK_Racer", *c.stored);
            r.prefs->writeInt("RD_One", *c.stored);
        }
        r.run();
        toBike(r, 1);
        const std::string at = c.stored ? std::to_string(*c.stored) : "absent";
        EXPECT_EQ(r.bike(1).lockedInitially, !c.bikeOwned) << at;
        EXPECT_EQ(r.active(r.g->lockIMG), !c.bikeOwned) << at;
        EXPECT_EQ(r.active(r.g->buyBTN), !c.bikeOwned) << at;
        toRider(r, 1);
        EXPECT_EQ(r.active(r.g->lockIMG), !c.riderOwned) << at;
        EXPECT_EQ(r.active(r.g->buyBTN), !c.riderOwned) << at;
        // The price text is the same whether the rider is owned or not.
        EXPECT_EQ(r.g->riderPriceText->text, "300");
    }
    GarageRig r;
    EXPECT_FALSE(r.bike(0).lockedInitially) << "an empty lock key: owned from the start";
    toRider(r, 0);
    EXPECT_FALSE(r.active(r.g->lockIMG)) << "rider 0 never shows a lock";
    EXPECT_FALSE(r.active(r.g->buyBTN));
}

// Starting at 0, one step back gives 2 and one step forward gives 0 again, first for bikes and
// then, through the same two methods, for riders.
TEST(GarageBrowsing, BikesAndRidersWrapRoundAtBothEnds) {
    GarageRig r;
    r.g->DisplayPrevBike();
    EXPECT_EQ(r.g->currentBikeIndex, 2);
    EXPECT_EQ(r.holder->bikeChoice, 2) << "the bike on show is the bike the race will use";
    EXPECT_TRUE(r.active(r.g->allBikes[2]));
    EXPECT_FALSE(r.active(r.g->allBikes[0]));
    EXPECT_EQ(r.g->bikeTexts.bikeNameHeading->text, "Rocket");
    r.g->DisplayNextBike();
    EXPECT_EQ(r.g->currentBikeIndex, 0);
    EXPECT_EQ(r.holder->bikeChoice, 0);

    r.g->GoNextToCharacterSelection();
    r.g->DisplayPrevBike();
    EXPECT_EQ(r.g->currentRiderIndex, 2);
    // Fatal, because the next line dereferences the renderer.
    ASSERT_NE(r.g->riderRen, nullptr);
    EXPECT_EQ(r.g->riderRen->material, r.g->allRiders[2]);
    r.g->DisplayNextBike();
    EXPECT_EQ(r.g->currentRiderIndex, 0);
    EXPECT_EQ(r.g->currentBikeIndex, 0) << "browsing riders leaves the bike";
    // Puts rider 1 on show, who costs 300 and is not bought, so going forward must leave
    // skinChoice at 0. After a step back to the free rider 0 the same call is made again, and
    // level selection is expected to be open.
    r.g->DisplayNextBike();
    r.g->GoNextToCharacterSelection();
    EXPECT_EQ(r.holder->skinChoice, 0) << "a rider still to be bought is not taken on";
    r.g->DisplayPrevBike();
    r.g->GoNextToCharacterSelection();
    EXPECT_EQ(r.holder->skinChoice, 0);
    EXPECT_TRUE(r.active(r.g->levelSelectionInterface));
}

// Runs each purchase at both sides of its limit: 499 and 500 coins for the Racer, 299 and 300 for
// rider 1. BuyBike() serves both, acting on whatever the current view shows.
TEST(GaragePurchases, RefusedOneCoinShortAcceptedWithExactlyEnough) {
    struct Case {
        const char* what;
        bool rider;
        int price;
        const char* key;
        const char* question;
    };
    // Prices and keys repeat those of the rig as literals; change them together with rigBikes()
    // and kRigRiderPrices.
    const Case cases[] = {{"bike", false, 500, "BK_Racer", "Would you like to buy Racer for 500 coins ?"},
                          {"rider", true, 300, "RD_One", "Would you like to purchase this rider for 300 coins ?"}};
    for (const Case& c : cases) {
        for (const int balance : {c.price - 1, c.price}) {
            // A new rig for each balance, so that no purchase or open question carries over.
            GarageRig r;
            r.setCoins(balance);
            if (c.rider) toRider(r, 1);
            else toBike(r, 1);
            r.g->BuyBike();
            const bool enough = balance >= c.price;
            EXPECT_EQ(r.active(r.g->purchaseWindow), enough) << c.what << " " << balance;
            EXPECT_EQ(r.active(r.g->notEnoughCoins), !enough) << c.what << " " << balance;
            if (!enough) {
                // No question was opened, so confirming has to do nothing at all, neither spend
                // nor unlock.
                r.g->ConfirmBuying();
                EXPECT_EQ(r.coins(), balance) << "nothing is spent";
                EXPECT_EQ(r.prefs->readInt(c.key), 0);
                continue;
            }
            EXPECT_EQ(r.g->purchaseText->text, c.question);
            r.g->ConfirmBuying();
            r.run();
            // The balance equalled the price, so exactly nothing is left.
            EXPECT_EQ(r.coins(), 0) << c.what;
            EXPECT_EQ(r.prefs->readInt(c.key), 1) << c.what;
            EXPECT_FALSE(r.active(r.g->purchaseWindow));
            EXPECT_FALSE(r.active(r.g->lockIMG)) << c.what << " is owned now";
            EXPECT_FALSE(r.active(r.g->buyBTN));
            EXPECT_TRUE(r.logged(c.rider ? "Player purchased a rider." : "Player purchased Racer"));
        }
    }
}

// Buys everything in the rig with one balance. The bike achievement must come with the first bike
// and stay at one report after the second, while the rider achievement must wait until both riders
// for sale are owned.
TEST(GaragePurchases, TheFirstBikeReportsBikeKeeperAndTheSecondRiderMarvellousMales) {
    GarageRig r;
    r.setCoins(10000);
    for (int bike : {1, 2}) {
        toBike(r, bike);
        r.g->BuyBike();
        r.g->ConfirmBuying();
        r.run(2);
        EXPECT_EQ(r.reports(Achievement::BikeKeeper), 1) << "after bike " << bike;
    }
    // Riders come after the bikes because toRider() leaves the rig in rider selection, where
    // toBike() would never finish.
    for (int rider : {1, 2}) {
        toRider(r, rider);
        r.g->BuyBike();
        r.g->ConfirmBuying();
        r.run(2);
        EXPECT_EQ(r.reports(Achievement::MarvellousMales), rider == 2 ? 1 : 0) << "after rider " << rider;
    }
    EXPECT_EQ(r.coins(), 10000 - 500 - 1000 - 300 - 600);
    GarageRig again;  // a later garage start with both riders owned reports nothing more
    again.prefs->writeInt("PL_MM", 1);
    again.prefs->writeInt("RD_One", 1);
    again.prefs->writeInt("RD_Two", 1);
    // The record was written after this rig's first frame, so the lock check is called by hand to
    // make the manager read it again.
    again.g->InitializeRiderLocks();
    again.run(2);
    EXPECT_EQ(again.reports(Achievement::MarvellousMales), 0);
}

// Climbs one part from level 0 to 3 and checks price, level, view and label at each step.
TEST(GarageUpgrades, ThePartClimbsItsLadderAndStopsAtThree) {
    GarageRig r;
    // Exactly the 850 the climb costs. The balance runs 850, 750, 500, 0, so charging too much at
    // any step would block a later one.
    r.setCoins(test::kRigLadder[0] + test::kRigLadder[1] + test::kRigLadder[2]);
    const auto& t = r.g->bikeTexts;
    // What the label reads after each step, which is the price of the next one: paying 100 leaves
    // 250 showing, and the last step leaves 0.
    const char* costs[] = {"250", "500", "0"};
    for (int step = 0; step < 3; ++step) {
        r.g->UpgradeEngine();
        EXPECT_EQ(r.g->upadteUIText->text,
                  "Would you like to upgrade the engine for " + std::to_string(test::kRigLadder[step]) + " coins ?");
        EXPECT_EQ(r.g->currentPos, G::kEngineView);
        // Lets the camera arrive, since the question's panel is shown only then.
        r.settle();
        r.g->ConfirmUpgradation();
        EXPECT_EQ(r.g->currentPos, G::kOverview) << "a confirmed upgrade goes back to the overview";
        EXPECT_EQ(r.bike(0).Prices_Upgrades.bikeEngineLevel, step + 1);
        EXPECT_EQ(t.bikeEngineText->text, costs[step]);
    }
    EXPECT_EQ(r.coins(), 0);
    EXPECT_EQ(r.prefs->readInt("Starter_Engine"), 3);
    EXPECT_EQ(r.prefs->readInt("Starter_Brakes"), 0) << "only the part in view is upgraded";
    EXPECT_FALSE(r.active(t.BikeEngineButton));
    EXPECT_TRUE(r.active(t.BikeEngineMaxButton));
    EXPECT_NEAR(t.bikeEngineBar->transform().localScale().x, 0.99f, 1e-5f);
    EXPECT_TRUE(r.logged("Player upgraded engine."));
    // Coins are filled up again so that the refusal can only come from the level, not from an
    // empty purse.
    r.setCoins(5000);
    r.g->UpgradeEngine();
    EXPECT_EQ(r.g->currentPos, G::kOverview) << "level 3 has no upgrade";
    EXPECT_FALSE(r.g->question().open());
}

// Unlike a bike or rider purchase, an upgrade asks its question even when the coins are short; the
// balance is checked at the confirmation, which leaves view and question as they were.
TEST(GarageUpgrades, ShortOfCoinsTheQuestionStaysAndNothingChanges) {
    GarageRig r;
    // One coin below the first rung of 100.
    r.setCoins(99);
    r.g->UpgradeTyres();
    r.settle();
    EXPECT_TRUE(r.active(r.g->updateUI));
    r.g->ConfirmUpgradation();
    EXPECT_TRUE(r.logged("Not enough money"));
    EXPECT_EQ(r.g->currentPos, G::kTyresView);
    EXPECT_TRUE(r.active(r.g->updateUI)) << "the question stays";
    EXPECT_TRUE(r.active(r.g->notEnoughCoins));
    EXPECT_EQ(r.coins(), 99);
    EXPECT_EQ(r.prefs->readInt("Starter_Tyres"), 0);
}

TEST(GarageUpgrades, AllThreeAtThreeShowMaxSignsAndReportBigShotOncePerRecord) {
    GarageRig r;
    // Written after the first frame with the Starter already on show, so browsing is needed before
    // the garage displays these levels.
    for (const char* key : {"Starter_Engine", "Starter_Brakes", "Starter_Tyres"}) r.prefs->writeInt(key, 3);
    // Three steps forward come back to the Starter, so two laps show the finished bike twice, and
    // the report must still be counted once.
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < 3; ++i) r.g->DisplayNextBike();
    r.run(2);
    const auto& t = r.g->bikeTexts;
    for (GameObject* max : {t.BikeEngineMaxButton, t.BikeBrakeMaxButton, t.BikeTyreMaxButton}) EXPECT_TRUE(r.active(max));
    for (UiText* cost : {t.bikeEngineText, t.bikeBrakesText, t.bikeTyresText}) EXPECT_EQ(cost->text, "0");
    for (UiImage* bar : {t.bikeEngineBar, t.bikeBrakesBar, t.bikeTyresBar})
        EXPECT_NEAR(bar->transform().localScale().x, 0.99f, 1e-5f);
    EXPECT_EQ(r.reports(Achievement::BigShot), 1);
}

// ---- Faults a purchase question could pay wrongly

TEST(GarageQuestionFaults, BrowsingAwayClosesTheQuestionAndTheConfirmBuysNothing) {
    // The danger is a question asked at one price and answered for another bike: 500 for the
    // Racer, confirmed with the Rocket at 1000 on show. Neither may be sold.
    GarageRig r;
    // Enough for either bike, so a purchase that fails is not failing for want of coins.
    r.setCoins(5000);
    toBike(r, 1);
    r.g->BuyBike();
    ASSERT_TRUE(r.active(r.g->purchaseWindow));
    r.g->DisplayNextBike();  // the Rocket, 1000, is on show now
    EXPECT_FALSE(r.active(r.g->purchaseWindow));
    r.g->ConfirmBuying();
    EXPECT_EQ(r.coins(), 5000);
    EXPECT_EQ(r.prefs->readInt("BK_Racer"), 0);
    EXPECT_EQ(r.prefs->readInt("BK_Rocket"), 0);
}

TEST(GarageQuestionFaults, GoingBackWithTheQuestionOpenPaysForNothing) {
    GarageRig r;
    r.setCoins(5000);
    toRider(r, 1);
    r.g->BuyBike();
    ASSERT_TRUE(r.g->question().open());
    // Leaving the view must drop the question, or the confirmation below would be answered with a
    // different item on show.
    r.g->GoBack();  // to the overview, where the owned Starter is on show
    EXPECT_EQ(r.g->currentPos, G::kOverview);
    r.g->ConfirmBuying();
    EXPECT_EQ(r.coins(), 5000) << "neither the rider nor the owned bike is paid for";
    EXPECT_EQ(r.prefs->readInt("RD_One"), 0);

    // The same bike's question asked twice is paid once.
    toBike(r, 1);
    r.g->BuyBike();
    r.g->ConfirmBuying();
    r.g->BuyBike();
    r.g->ConfirmBuying();
    // 5000 less one payment of 500; a second charge would have left 4000. No frame runs between
    // the two rounds, so ownership must count at once.
    EXPECT_EQ(r.coins(), 4500);
}

// The balance that opened a question may be out of date when it is answered, so each part here
// changes the coins in between or spends them twice.
TEST(GarageQuestionFaults, TheBalanceIsReadAgainAtConfirm) {
    GarageRig r;
    // Just enough to open the question. With 200 left at the confirmation, subtracting the price
    // unchecked would give -300.
    r.setCoins(500);
    toBike(r, 1);
    r.g->BuyBike();
    r.setCoins(200);  // a race result, a reward, another screen: the record changed meanwhile
    r.g->ConfirmBuying();
    EXPECT_EQ(r.coins(), 200) << "the balance never goes negative";
    EXPECT_EQ(r.prefs->readInt("BK_Racer"), 0);
    EXPECT_TRUE(r.active(r.g->notEnoughCoins));

    // Two purchases in one frame: the second sees what the first left.
    r.setCoins(600);
    // Rider 1 takes 300 of the 600, and rider 2, at 600, must then be refused with 300 left. No
    // frame runs between the two purchases, so a balance remembered from the start of the frame
    // would let both through.
    toRider(r, 1);
    r.g->BuyBike();
    r.g->ConfirmBuying();
    r.g->DisplayNextBike();
    r.g->BuyBike();
    r.g->ConfirmBuying();
    EXPECT_EQ(r.coins(), 300);
    EXPECT_EQ(r.prefs->readInt("RD_Two"), 0);

    r.g->GoBack();
    r.setCoins(100);
    r.g->UpgradeBrakes();
    r.settle();
    r.setCoins(40);
    r.g->ConfirmUpgradation();
    EXPECT_EQ(r.coins(), 40);
    EXPECT_EQ(r.prefs->readInt("Starter_Brakes"), 0);
}

TEST(GarageQuestionFaults, ALevelOutsideTheLadderOffersNothingAndNoStaleCost) {
    GarageRig r;
    // -1 and 7 lie on either side of the valid levels 0 to 3, and using either as an index into
    // the price ladder would read outside it.
    r.prefs->writeInt("Racer_Engine", -1);
    r.prefs->writeInt("Racer_Brakes", 7);
    // Owned, so a missing upgrade button comes from the level and not from the lock.
    r.prefs->writeInt("BK_Racer", 1);
    toBike(r, 1);  // the Starter's costs were on show just before
    const auto& t = r.g->bikeTexts;
    EXPECT_FALSE(r.active(t.BikeEngineButton));
    EXPECT_FALSE(r.active(t.BikeEngineMaxButton));
    EXPECT_EQ(t.bikeEngineText->text, "0");
    EXPECT_EQ(t.bikeBrakesText->text, "0");
    // Below the ladder the bar is empty; above it, the bar is as long as at level 3.
    EXPECT_FLOAT_EQ(t.bikeEngineBar->transform().localScale().x, 0.0f);
    EXPECT_NEAR(t.bikeBrakesBar->transform().localScale().x, 0.99f, 1e-5f) << "the bar stays inside its frame";
    r.setCoins(5000);
    // With coins to spare, both calls must leave the view alone and open no question, so the
    // confirmation that follows has nothing to sell.
    r.g->UpgradeEngine();
    r.g->UpgradeBrakes();
    EXPECT_EQ(r.g->currentPos, G::kOverview);
    r.g->ConfirmUpgradation();
    EXPECT_EQ(r.coins(), 5000);
}

TEST(GarageQuestionFaults, ALevelChangedBehindTheUpgradeQuestionSellsNothing) {
    GarageRig r;
    r.setCoins(1000);
    r.g->UpgradeEngine();
    r.settle();
    // The question offered level 1 for 100, but from level 2 the next step costs 500. Going
    // through with it would either sell that step too cheaply or set the part back to level 1.
    r.prefs->writeInt("Starter_Engine", 2);  // the question's price was for level 0
    r.g->ConfirmUpgradation();
    EXPECT_EQ(r.coins(), 1000);
    EXPECT_EQ(r.prefs->readInt("Starter_Engine"), 2);
    // The outdated question is given up and the view returns to the overview, whereas a shortage
    // of coins keeps it open.
    EXPECT_EQ(r.g->currentPos, G::kOverview);
}

// ---- Views, start, trial, idles, development keys

TEST(GarageViews, TheCameraGlidesToEachViewAndItsPanelShowsOnArrival) {
    GarageRig r;
    r.setCoins(1000);
    r.settle();
    EXPECT_TRUE(r.logged("Reached_Pos 0"));
    EXPECT_TRUE(r.active(r.g->garageUI));
    r.g->UpgradeBrakes();
    // A single frame puts the camera between views: the panel it left is already hidden and the
    // one it is heading for is not yet shown.
    r.run();
    EXPECT_FALSE(r.active(r.g->garageUI));
    EXPECT_FALSE(r.active(r.g->updateUI)) << "the question waits for the camera";
    r.settle();
    EXPECT_TRUE(r.logged("Reached_Pos 3"));
    EXPECT_TRUE(r.active(r.g->updateUI));
    EXPECT_TRUE(r.g->theCam->post.depthOfField);
    // Compared with a tolerance, because a camera that closes a share of the distance each frame
    // comes near its target without landing exactly on it.
    EXPECT_LT(glm::distance(r.g->theCam->transform().position(), r.bike(0).handlingView->position()), 0.05f);
    // The view point is a child of the bike, so a turning bike would carry it away from the
    // camera.
    EXPECT_FALSE(r.g->currentBike->gameObject().getComponent<Turntable>()->enabled());
    r.g->GoBack();  // back from an upgrade view is the overview, not out of the garage
    r.settle();
    EXPECT_EQ(r.g->currentPos, G::kOverview);
    EXPECT_TRUE(r.active(r.g->garageUI));
    EXPECT_FALSE(r.g->theCam->post.depthOfField);
    EXPECT_TRUE(r.g->currentBike->gameObject().getComponent<Turntable>()->enabled());

    r.g->GoNextToCharacterSelection();
    r.settle();
    EXPECT_TRUE(r.logged("Reached_Pos 4"));
    // The idle chooser runs only while the rider is being looked at; going back switches it off
    // again below.
    EXPECT_TRUE(r.g->rig->enabled());
    EXPECT_FALSE(r.active(r.g->upgradeStatsHud));
    EXPECT_EQ(r.flags->trialBikeIndex, 0);
    r.g->GoBack();
    EXPECT_TRUE(r.active(r.g->upgradeStatsHud));
    EXPECT_FALSE(r.g->rig->enabled());
}

TEST(GarageStart, OpensOnTheTriedBikeWhenAskedAndOnTheFirstBikeOtherwise) {
    struct Case {
        bool direct;
        int trialBike;
        int shown;
    };
    // Only the first case asks for the garage directly with a bike that exists. The second does
    // not ask, and 9 and -1 lie outside indices 0 to 2, so those three open on bike 0.
    for (const Case c : {Case{true, 2, 2}, Case{false, 2, 0}, Case{true, 9, 0}, Case{true, -1, 0}}) {
        // The flags must be set before the first frame, when the opening bike is chosen.
        GarageRig r(false);
        r.flags->goDirectlyToGarage = c.direct;
        r.flags->trialBikeIndex = c.trialBike;
        r.run();
        EXPECT_EQ(r.g->currentBikeIndex, c.shown) << c.trialBike;
        // Bike 2 has not been bought, so it shows the button; the Starter is owned and does not.
        EXPECT_EQ(r.active(r.g->buyBTN), c.shown == 2) << "the tried bike's buy button shows";
        EXPECT_TRUE(r.logged("----press F2 for clearing all purchases!-----"));
    }
}

TEST(GarageTrial, ACompletedVideoLendsTheBikeForOneRace) {
    GarageRig r(false);
    test::ScriptedAds ads = test::ScriptedAds::install(r.engine);
    // The scripted video reports itself as watched to the end, so the reward arrives without
    // further input.
    ads.video->autoAnswer = VideoShowResult::Finished;
    // The advertising layer pays the trial's reward to the scene's garage.
    r.engine.createObject("AdsManager").addComponent<Video_Ads_Manager>().theGM = r.g;
    r.run();
    toBike(r, 2);
    // Only opens the prompt; the video is asked for by ConfirmTrial().
    r.g->TryBike();
    EXPECT_TRUE(r.active(r.g->trialPrompt));
    r.g->ConfirmTrial();
    // Wraps from the Rocket to the Starter before the reward is paid. The garage must therefore
    // remember which bike was asked for and bring it back, not lend the one on show.
    r.g->DisplayNextBike();  // browsing while the video plays
    r.run(2);
    EXPECT_EQ(ads.video->shows.size(), 1u);
    EXPECT_EQ(r.g->currentPos, G::kRiderSelection);
    EXPECT_EQ(r.g->currentBikeIndex, 2) << "the bike the video was asked for";
    EXPECT_EQ(r.holder->bikeChoice, 2);
    EXPECT_EQ(r.flags->trialBikeIndex, 2);
    EXPECT_TRUE(r.flags->bikeTrialUsed);
    r.g->GoBack();
    // Again wraps from the Rocket to the Starter, now after the loan, which has to end the trial.
    r.g->DisplayNextBike();
    EXPECT_FALSE(r.flags->bikeTrialUsed) << "an owned bike on show: no trial pending";
}

TEST(GarageRider, ANewIdleIsDrawnEachTimeTheRiderComesBackToRest) {
    GarageRig r;
    r.g->GoNextToCharacterSelection();
    std::set<std::string> states;
    int rests = 0;
    std::string last;
    // Runs 2400 frames one at a time, reading the state after each so that short states are not
    // missed.
    for (int f = 0; f < 60 * 40; ++f) {
        r.run();
        const std::string& now = r.g->rig->thisAnima->currentStateName();
        states.insert(now);
        // Counts arrivals at rest, not frames spent there: the state must differ from that of the
        // frame before.
        if (now != last && now == Rider_Idles_Garage::kRestState) ++rests;
        last = now;
    }
    EXPECT_GE(rests, 8);
    // The set includes the rest state itself, so four names mean at least three others were
    // played.
    EXPECT_GE(states.size(), 4u) << "several different idles";
    // Leaving rider selection comes first, so that the chooser cannot start a new idle after the
    // forced stop.
    r.g->ResetCamera();  // the chooser is off outside rider selection
    r.g->rig->ForcedStopAnimation();
    r.run(240);
    EXPECT_EQ(r.g->rig->thisAnima->currentStateName(), "No_Animation");
}

TEST(GarageDevelopment, KeysWorkOnlyInADevelopersGame) {
    GarageRig r;
    r.setCoins(700);
    r.prefs->writeInt("Starter_Brakes", 2);
    // developerKeys has not been switched on yet, so the tap must leave the 700 coins alone.
    r.keys->tapKey(Key::F2);
    r.run(2);
    EXPECT_EQ(r.coins(), 700) << "a player's F2 clears nothing";
    r.g->developerKeys = true;
    r.keys->tapKey(Key::F4);
    r.run(2);
    EXPECT_TRUE(r.logged("_____RESETTED BRAKES"));
    // The brakes were at level 2; at 0 there is something to buy again, so the upgrade button is
    // back.
    EXPECT_EQ(r.prefs->readInt("Starter_Brakes"), 0);
    EXPECT_TRUE(r.active(r.g->bikeTexts.BikeBrakeButton));
    r.keys->tapKey(Key::F2);
    r.run(2);
    EXPECT_TRUE(r.logged("_____RESETTED all purchases"));
    // The record is emptied completely, so the coins go along with the purchases.
    EXPECT_EQ(r.prefs->size(), 0u);
}

} // namespace
} // namespace skid
