/*
 * Plays the network's side of interstitials and the rewarded video, which both read the fill,
 * throw and initialisation flags of the network that owns them. A load succeeds only after
 * completeInitialization() has run and while fill is set. A show then uses up the loaded ad and
 * leaves it open until the test ends it.
 */
#include "platform/services/ScriptedMainAdNetwork.h"

#include <algorithm>
#include <utility>

namespace skid {

void ScriptedMainAdNetwork::ScriptedInterstitial::load(const AdRequest& request) {
    loads.push_back(request);
    // A load that gets no fill leaves an ad that is already loaded as it was; the rewarded video's
    // load() overwrites the flag instead.
    if (!destroyed && network_.initialized_ && network_.fill) loaded = true;
}

void ScriptedMainAdNetwork::ScriptedInterstitial::show() {
    if (network_.throwOnShow) throw std::runtime_error("scripted main network: show threw");
    if (!isLoaded()) return;
    loaded = false;
    open = true;
    ++shows;
}

void ScriptedMainAdNetwork::ScriptedInterstitial::close() {
    open = false;
    closed.emit();
}

void ScriptedMainAdNetwork::ScriptedRewardedVideo::load(const AdRequest& request, const std::string& adUnitId) {
    loads.push_back(request);
    loadUnits.push_back(adUnitId);
    unit = adUnitId;
    loaded = network_.initialized_ && network_.fill;
}

void ScriptedMainAdNetwork::ScriptedRewardedVideo::show() {
    if (network_.throwOnShow) throw std::runtime_error("scripted main network: show threw");
    if (!loaded) return;
    loaded = false;
    open = true;
    ++shows;
    shownUnits.push_back(unit);
}

void ScriptedMainAdNetwork::ScriptedRewardedVideo::finish(bool watched) {
    open = false;
    if (watched) rewarded.emit(AdReward{"coins", 1.0});
    closed.emit();
}

void ScriptedMainAdNetwork::initialize(std::function<void()> done) {
    ++initializeCalls;
    initDone_ = std::move(done);
}

void ScriptedMainAdNetwork::completeInitialization() {
    initialized_ = true;
    // The slot is emptied before the call, so completing twice runs the callback once, and the
    // callback may itself call initialize().
    if (auto done = std::exchange(initDone_, nullptr)) done();
}

std::shared_ptr<MainAdNetwork::Interstitial> ScriptedMainAdNetwork::createInterstitial(const std::string& adUnitId) {
    interstitials.push_back(std::make_shared<ScriptedInterstitial>(*this, adUnitId));
    return interstitials.back();
}

bool ScriptedMainAdNetwork::adShowing() const {
    return rewarded.open || std::any_of(interstitials.begin(), interstitials.end(), [](const auto& i) { return i->open; });
}

ScriptedMainAdNetwork::ScriptedInterstitial* ScriptedMainAdNetwork::interstitialFor(const std::string& unit) const {
    // Searched from the newest, because a unit can have several interstitials when it was created
    // again.
    for (auto it = interstitials.rbegin(); it != interstitials.rend(); ++it)
        if ((*it)->unit == unit && !(*it)->destroyed) return it->get();
    return nullptr;
}

} // namespace skid
