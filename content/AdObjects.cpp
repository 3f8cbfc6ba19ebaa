/*
 * Sets up a scene's advertising components in one pass: it creates three objects, attaches the
 * components and copies identifiers from the settings into their fields. When a consent prompt is
 * supplied, the video and start-up components share its root object, and its buttons pass the
 * answer to MyAppStart. The returned reference is to the video component attached here, not to a
 * copy.
 */
#include "content/AdObjects.h"

#include "ads/AdSettings.h"
#include "ads/MediationInterstitial.h"
#include "ads/MediationRewardedVideo.h"
#include "ads/MyAppStart.h"
#include "ads/Video_Ads_Manager.h"
#include "ads/extra_Ads.h"
#include "ads/mainAdsManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"

namespace skid {

Video_Ads_Manager& AdObjects::build(Engine& e, const AdSettings& settings, const ConsentPromptWidgets* prompt) {
    mainAdsManager& main = e.createObject("mainAdsManager").addComponent<mainAdsManager>();
    main.interAndroidIDPlay = settings.raceInterstitialUnit;
    main.interAndroidIDLaunch = settings.levelInterstitialUnit;
    main.adRewardId = settings.rewardedUnit;
    main.adRewardIdDouble = settings.doubleRewardUnit;
    main.testDevices = settings.testDevices;
    e.createObject("extra_Ads").addComponent<extra_Ads>();

    GameObject& adsObject = e.createObject("AdsManager");
    Video_Ads_Manager& video = adsObject.addComponent<Video_Ads_Manager>();
    video.gameIDAndroid = settings.videoGameId;
    MyAppStart& start = adsObject.addComponent<MyAppStart>();
    start.appKey = settings.mediationAppKey;
    adsObject.addComponent<MediationRewardedVideo>();
    adsObject.addComponent<MediationInterstitial>();

    // Without a prompt, or with one that has no root, neither concentPromptObj is assigned and no
    // button is connected.
    if (prompt && prompt->root) {
        // One prompt serves both managers that ask.
        video.concentPromptObj = prompt->root;
        start.concentPromptObj = prompt->root;
        // The click handlers capture this bare pointer, so the component has to outlive the last
        // click on either button.
        MyAppStart* s = &start;
        if (prompt->accept)
            prompt->accept->onClick.push_back([s] { s->SetGameConsent(static_cast<int>(MyAppStart::GDPRConsent::Accept)); });
        if (prompt->decline)
            prompt->decline->onClick.push_back([s] { s->SetGameConsent(static_cast<int>(MyAppStart::GDPRConsent::Deny)); });
    }
    return video;
}

} // namespace skid
