/*
 * Builds the splash canvas: a title block with its intro animation, and a full-screen tap prompt
 * that starts hidden. It starts no clip and attaches no handler to the button; the returned
 * pointers let the caller run the intro, show the prompt and listen for the tap.
 */
#include "content/SplashScreenLayout.h"

#include "content/ScreenWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreenAnimation.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

using W = ScreenWidgets;
constexpr int kSplashSortOrder = 20;  // over the main page, which waits beneath
constexpr float kIntroSeconds = 1.4f;

} // namespace

SplashScreenWidgets SplashScreenLayout::build(Engine& e) {
    SplashScreenWidgets w;
    GameObject& canvas = e.createObject("SplashCanvas");
    canvas.addComponent<Canvas>().sortOrder = kSplashSortOrder;
    w.canvas = &canvas;
    Transform& c = canvas.transform();

    GameObject& title = W::widget(e, "Title", c, {0.5f, 1}, {0, -120}, {900, 170});
    W::label(e, "Name", title.transform(), {0.5f, 1}, {0, -50}, {900, 110}, "SKIDLINE", 104, true, W::kGold);
    W::label(e, "Tagline", title.transform(), {0.5f, 0}, {0, 18}, {900, 40}, "Street racing on two wheels", 30, false,
             {0.85f, 0.9f, 1.0f, 1.0f});
    UiScreenAnimation& intro = title.addComponent<UiScreenAnimation>();
    UiScreenAnimation::Clip in{"Intro", kIntroSeconds, {0, 160}, {0, 0}, 0.6f, 1.0f, true, false};
    // "End" follows the intro with no length of its own and holds the intro's final values, offset
    // {0, 0} and 1.0, so the title does not jump when the clips change over.
    in.then = "End";
    intro.clips = {in, {"End", 0.0f, {0, 0}, {0, 0}, 1.0f, 1.0f, true, false}};
    w.intro = &intro;

    // A tap anywhere starts; the words sit at the bottom.
    GameObject& prompt = W::fill(e, "TapToStart", c);
    w.tapToStart = &prompt;
    w.tap = &prompt.addComponent<UiButton>();
    GameObject& band = W::panel(e, "Band", prompt.transform(), {0.5f, 0}, {0, 90}, {560, 84}, {0, 0, 0, 0.55f});
    // The band lies over the full-screen button, so it must let pointer hits through or taps on
    // the words would miss it.
    band.getComponent<UiImage>()->raycastTarget = false;
    W::label(e, "Text", band.transform(), {0.5f, 0.5f}, {0, 0}, {540, 60}, "TAP TO START", 44, true);
    W::label(e, "Keys", prompt.transform(), {0.5f, 0}, {0, 30}, {700, 30}, "or press Enter", 22, false,
             {0.75f, 0.8f, 0.9f, 1.0f});
    prompt.setActive(false);
    return w;
}

} // namespace skid
