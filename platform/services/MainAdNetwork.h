#pragma once
// The main ad network: interstitial ads, each made for one ad unit, and the one rewarded-video
// object the network offers, which holds one video at a time, loaded for one ad unit. Every
// load takes an ad request naming the test devices it comes from and carrying key-value
// extras (the consent flag "npa" among them).
//
// Events are sent on the game thread inside a later frame, never from inside the call that
// caused them. show() may throw when the network's library fails; nothing is shown then.
// Identifiers (ad units) are the publisher's settings: implementations never log them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

struct AdRequest {
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;
};

struct AdReward {
    std::string type;  // the reward's text, as the ad unit names it
    double amount = 0.0;
};

class MainAdNetwork : public EngineSystem {
public:
    class Interstitial {
    public:
        virtual ~Interstitial() = default;
        virtual void load(const AdRequest& request) = 0;
        virtual bool isLoaded() const = 0;
        virtual void show() = 0;
        // Gives the ad back to the network; the object then does nothing.
        virtual void destroy() = 0;

        ServiceEvent<> closed;
    };

    class RewardedVideo {
    public:
        virtual ~RewardedVideo() = default;
        // Replaces whatever video the object held or was loading.
        virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
        virtual bool isLoaded() const = 0;
        virtual void show() = 0;

        ServiceEvent<std::string> failedToLoad;  // the network's message
        ServiceEvent<AdReward> rewarded;         // watched to the end
        ServiceEvent<> closed;                   // closed, with or without a reward
    };

    // Request configuration: the child-directed-treatment tag, -1 unspecified.
    virtual void setChildDirectedTreatment(int tag) = 0;
    // Whether the app is paused while an ad covers the screen (one phone system honours it).
    virtual void setAppPauseWhileShowing(bool pause) = 0;
    // `done` is called once, in a later frame, when the network can load ads. Loads asked for
    // before that load nothing.
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideo& rewardedVideo() = 0;

    // An ad of this network covers the screen.
    virtual bool adShowing() const = 0;
};

} // namespace skid
