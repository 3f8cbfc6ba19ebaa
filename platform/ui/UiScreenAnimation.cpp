/*
 * Plays one clip at a time: Play() sets the first pose, update() advances it, and finish() sets
 * the last pose, hides the widget if asked and starts the following clip. clip_ points into clips,
 * so that list must not change while a clip plays.
 */
#include "platform/ui/UiScreenAnimation.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

namespace skid {

namespace {
// Fast out, slow in: a screen arrives with a soft stop.
float easeOut(float t) {
    const float u = 1.0f - clamp01(t);
    // Halfway through the time, 1 - 0.5 cubed = 0.875 of the way is done.
    return 1.0f - u * u * u;
}
} // namespace

void UiScreenAnimation::Play(std::string_view name) {
    const Clip* found = nullptr;
    for (const Clip& c : clips)
        if (c.name == name) found = &c;
    if (!found) {
        log("Animation \"" + std::string(name) + "\" is not a clip of " + gameObject().name());
        return;
    }
    // Taken only once, before any offset is applied; a Play() in mid-slide would otherwise record
    // a displaced home.
    if (UiRect* r = gameObject().getComponent<UiRect>(); r && !haveHome_) {
        home_ = r->anchoredPosition;
        haveHome_ = true;
    }
    clip_ = found;
    current_ = found->name;
    time_ = 0.0f;
    if (found->showAtStart) gameObject().setActive(true);
    apply(0.0f);
    // A zero, negative or not-a-number duration ends here, so update() never divides by it.
    if (!(found->duration > 0.0f)) finish();
}

void UiScreenAnimation::update() {
    if (!clip_) return;
    time_ += engine().time().frameDelta;
    if (time_ >= clip_->duration) {
        finish();
        return;
    }
    apply(time_ / clip_->duration);
}

void UiScreenAnimation::apply(float t) {
    const float k = easeOut(t);
    if (UiRect* r = gameObject().getComponent<UiRect>())
        r->anchoredPosition = home_ + clip_->fromOffset + (clip_->toOffset - clip_->fromOffset) * k;
    const float s = lerp(clip_->fromScale, clip_->toScale, k);
    transform().setLocalScale(Vec3(s, s, 1.0f));
}

void UiScreenAnimation::finish() {
    apply(1.0f);
    const bool hide = clip_->hideAtEnd;
    const std::string next = clip_->then;
    clip_ = nullptr;
    if (hide) gameObject().setActive(false);
    // A clip that names itself as its follower does not repeat.
    if (!next.empty() && next != current_) Play(next);
}

} // namespace skid
