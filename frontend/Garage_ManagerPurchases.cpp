// The garage's purchases and upgrades, and its side of the bike trial.
#include "frontend/Garage_Manager.h"

#include "frontend/AdPlacements.h"
#include "frontend/Garage_Bike_Stats.h"
#include "frontend/Info_Prompter.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/Turntable.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

const char* partName(GarageQuestion::Item item) {
    return item == GarageQuestion::Item::Engine ? "engine" : item == GarageQuestion::Item::Tyres ? "tyres" : "brakes";
}

const char* upgradedLine(GarageQuestion::Item item) {
    return item == GarageQuestion::Item::Engine ? "Player upgraded engine."
         : item == GarageQuestion::Item::Tyres  ? "Player upgraded tyres."
                                                : "Player upgraded Brakes.";
}

} // namespace

// Refreshes playerMoney from the record so that a price is checked against the current coins, not
// last frame's; without a store the last known amount is returned.
int32_t Garage_Manager::balance() {
    if (const PrefsStore* prefs = engine().system<PrefsStore>()) playerMoney = prefs->readInt(SavedRecord::Money);
    return playerMoney;
}

// Does not touch the camera or updateUI: a caller that must also leave an upgrade view uses
// ResetCamera, which calls this.
void Garage_Manager::closeQuestion() {
    question_.close();
    show(purchaseWindow, false);
    show(trialPrompt, false);  // it asks about the bike on show too
}

void Garage_Manager::notice(GameObject* which) {
    if (!which) return;
    which->setActive(true);
    cancelInvokes();
    invoke([which] { which->setActive(false); }, noticeSeconds);
}

// ---- Bikes and riders

void Garage_Manager::BuyBike() {
    // Built in a local and copied to question_ only once the balance covers the price, so a press
    // refused for lack of coins opens no new question.
    GarageQuestion q;
    std::string text;
    if (currentPos == kRiderSelection) {
        const int32_t k = currentRiderIndex;
        // Rider k's cost sits at k - 1: rider 2 is priced by riderCosts[1], and rider 0, being
        // free, is turned away.
        if (k < 1 || static_cast<size_t>(k - 1) >= riderCosts.size() || riderOwned(k)) return;
        q = {GarageQuestion::Item::Rider, k, riderCosts[static_cast<size_t>(k - 1)], 0};
        text = "Would you like to purchase this rider for " + std::to_string(q.price) + " coins ?";
    } else {
        if (!currentBike || !currentBike->lockedInitially || currentPos != kOverview) return;
        q = {GarageQuestion::Item::Bike, currentBikeIndex, currentBike->Prices_Upgrades.unlockPrice, 0};
        text = "Would you like to buy " + currentBike->gameObject().name() + " for " + std::to_string(q.price) + " coins ?";
    }
    if (balance() < q.price) {
        notice(notEnoughCoins);
        return;
    }
    question_ = q;
    if (purchaseText) purchaseText->text = text;
    show(purchaseWindow, true);
}

void Garage_Manager::ConfirmBuying() {
    // Copied because closeQuestion() below closes the original while index and price are still
    // needed.
    const GarageQuestion q = question_;
    PrefsStore* prefs = engine().system<PrefsStore>();
    if (!prefs || !(q.item == GarageQuestion::Item::Bike || q.item == GarageQuestion::Item::Rider)) return;
    closeQuestion();
    if (q.item == GarageQuestion::Item::Rider) {
        // Only the rider asked about, still on show and, as the record says now, not yet owned.
        if (currentPos != kRiderSelection || currentRiderIndex != q.index ||
            static_cast<size_t>(q.index - 1) >= riderUnlockPPs.size())
            return;
        const std::string& key = riderUnlockPPs[static_cast<size_t>(q.index - 1)];
        if (prefs->readInt(key) == 1) return;
        if (!SavedRecord::buy(*prefs, q.price, key, 1)) {
            notice(notEnoughCoins);
            return;
        }
        log("Player purchased a rider.");
        // Re-reads the locks just written, so the next showRider drops the lock and the buy
        // button.
        InitializeRiderLocks();
        return;
    }
    if (currentPos == kRiderSelection || currentBikeIndex != q.index || !currentBike) return;
    const std::string& key = currentBike->Prices_Upgrades.bikeLockPF;
    // For a bike without a key or already recorded as owned, nothing is charged; only the stale
    // lock in memory and on screen is cleared.
    if (key.empty() || prefs->readInt(key) != 0) {
        currentBike->lockedInitially = false;
        FillValuesForCurrentBike();
        return;
    }
    if (!SavedRecord::buy(*prefs, q.price, key, 1)) {
        notice(notEnoughCoins);
        return;
    }
    log("Player purchased " + currentBike->gameObject().name());
    // Nothing here switches the bike on again to reload the record, so the copy in memory is
    // unlocked by hand before the redraw.
    currentBike->lockedInitially = false;
    FillValuesForCurrentBike();
    report(Achievement::BikeKeeper);
}

void Garage_Manager::CancelBuying() { closeQuestion(); }

// ---- Upgrades

GarageQuestion::Item Garage_Manager::itemOf(Part p) {
    return p == Part::Engine ? GarageQuestion::Item::Engine
         : p == Part::Tyres  ? GarageQuestion::Item::Tyres
                             : GarageQuestion::Item::Brakes;
}

void Garage_Manager::UpgradeEngine() { askUpgrade(Part::Engine); }

void Garage_Manager::UpgradeTyres() { askUpgrade(Part::Tyres); }

void Garage_Manager::UpgradeBrakes() { askUpgrade(Part::Brakes); }

// Sends the camera to the part and keeps the price and level asked about; the money is not checked
// until the confirm. question_ is set last, because closeQuestion() would close one set before it.
void Garage_Manager::askUpgrade(Part p) {
    if (!currentBike || currentBike->lockedInitially || currentPos == kRiderSelection) return;
    const int32_t level = *part(p).level;
    int32_t price = 0;
    // Level 3 has nothing to sell, and a level outside 0 to 3 no price in the ladder.
    if (!upgradePrice(*currentBike, level, price)) return;
    closeQuestion();
    // Holds the bike still while the camera is close; ResetCamera starts it turning again.
    setTurntable(false);
    const GarageQuestion::Item item = itemOf(p);
    if (upadteUIText)
        upadteUIText->text = std::string("Would you like to upgrade the ") + partName(item) + " for " +
                             std::to_string(price) + " coins ?";
    calledOnce = false;
    currentPos = p == Part::Engine ? kEngineView : p == Part::Tyres ? kTyresView : kBrakesView;
    question_ = {item, currentBikeIndex, price, level};
}

void Garage_Manager::ConfirmUpgradation() {
    if (currentPos >= kEngineView && currentPos <= kBrakesView) confirmUpgrade(partOfView(currentPos));
}

void Garage_Manager::confirmUpgrade(Part p) {
    const GarageQuestion q = question_;
    PrefsStore* prefs = engine().system<PrefsStore>();
    if (!prefs || !currentBike) return;
    const PartRefs r = part(p);
    // The price asked belongs to this bike's part at the level it had: if anything of that
    // changed, nothing is sold and the player is back in the overview to ask again.
    if (q.item != itemOf(p) || q.index != currentBikeIndex || *r.level != q.level || prefs->readInt(*r.key) != q.level) {
        // For example, a question asked at level 1 is dropped if the part has since been reset to
        // 0: selling level 2 at that price would skip a step.
        ResetCamera();
        return;
    }
    // Asked at level 1, a confirm pays q.price and writes 2 under the part's key. If it fails, the
    // level in memory is unchanged and the upgrade view stays open with its question.
    if (balance() < q.price || !SavedRecord::buy(*prefs, q.price, *r.key, q.level + 1)) {
        log("Not enough money");
        notice(notEnoughCoins);
        return;
    }
    log(upgradedLine(q.item));
    *r.level = q.level + 1;
    // Redrawn after the level is raised, so the bar, the next price and, at level 3, the max sign
    // follow.
    FillValuesForCurrentBike();
    ResetCamera();
}

// ---- The bike trial

void Garage_Manager::TryBike() {
    if (!currentBike || !currentBike->lockedInitially || currentPos != kOverview) return;
    if (trialText) trialText->text = "Watch a video and ride the " + currentBike->bikeName + " in your next race?";
    show(trialPrompt, true);
}

void Garage_Manager::CancelTrial() { show(trialPrompt, false); }

void Garage_Manager::ConfirmTrial() {
    show(trialPrompt, false);
    if (!currentBike || !currentBike->lockedInitially) return;
    AdPlacements* ads = engine().system<AdPlacements>();
    if (!ads) {
        notice(videoUnavailable);
        return;
    }
    // Kept because the reward arrives later, when browsing may have put another bike on show.
    trialAsked_ = currentBikeIndex;
    // A watched video comes back as BikeTrialReward; no video shows the notice through
    // ShowVideoAdWarning; a skipped one changes nothing.
    ads->showBikeTrialVideo();
}

void Garage_Manager::ShowVideoAdWarning(bool flag) {
    if (flag) notice(videoUnavailable);
    else show(videoUnavailable, false);
}

void Garage_Manager::BikeTrialReward() {
    // The reward lends the bike the video was asked for, whatever is on show now.
    if (trialAsked_ >= 0 && trialAsked_ < static_cast<int32_t>(allBikes.size()) && trialAsked_ != currentBikeIndex) {
        // Back to the overview first, so that showBike sets the lent bike turning and the rider
        // selection check below does not end the reward early.
        if (currentPos != kOverview) ResetCamera();
        showBike(trialAsked_);
    }
    trialAsked_ = -1;
    if (currentPos == kRiderSelection) return;
    GoNextToCharacterSelection();
    // The call above has stored the lent bike in trialBikeIndex; this marks it as a trial.
    // FillValuesForCurrentBike clears the mark when an owned bike comes on show.
    if (theIF) theIF->bikeTrialUsed = true;
}

} // namespace skid
