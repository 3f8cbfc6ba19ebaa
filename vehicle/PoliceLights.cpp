#include "vehicle/PoliceLights.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"

namespace skid {

void PoliceLights::onCreated() {
    if (policeAudioClips.empty() || !policeAudioSource) return;
    policeAudioSource->setClip(randomClip());
    policeAudioSource->play();
}

void PoliceLights::update() {
    if (activeLight) flash(engine().time().deltaTime());
    else switchOff();
}

void PoliceLights::switchOff() {
    if (policeAudioSource && !policeAudioSource->mute()) {
        // Changing the clip stops the siren, so it starts from the top when switched on again.
        policeAudioSource->setClip(randomClip());
        policeAudioSource->setMute(true);
    }
    show(RedLights, false);
    show(BlueLights, false);
}

void PoliceLights::flash(float dt) {
    // A negative or broken rate would run the timer away from 0 for good: it holds instead.
    const float rate = isFinite(time) && time > 0.0f ? time : 0.0f;
    timer = approach(timer, 0.0f, dt * rate);
    if (timer == 0.0f) {
        timer = 1.0f;
        lightNum = lightNum >= kSteps ? 1 : lightNum + 1;
    }
    if (policeAudioSource) {
        // Added to a bike already in play, the component was created before its clips were
        // given: the siren gets its first clip here instead.
        if (!policeAudioSource->clip()) policeAudioSource->setClip(randomClip());
        policeAudioSource->setMute(false);
        if (!policeAudioSource->isPlaying()) policeAudioSource->play();
    }
    switch (lightNum) {
    case 1:
    case 3:
        show(RedLights, true);
        show(BlueLights, false);
        break;
    case 5:
    case 7:
        show(BlueLights, true);
        show(RedLights, false);
        break;
    case 2:
    case 4:
    case 6:
    case 8:
        show(RedLights, false);
        show(BlueLights, false);
        break;
    default:  // 9 ... 12 and 0: as they are, which is dark after step 8
        break;
    }
}

void PoliceLights::show(const std::vector<Light*>& lights, bool on) {
    for (Light* l : lights)
        if (l) l->setEnabled(on);
}

ClipPtr PoliceLights::randomClip() {
    if (policeAudioClips.empty()) return policeAudioSource ? policeAudioSource->clip() : nullptr;
    if (!seeded_) {
        random_.seed(seed);
        seeded_ = true;
    }
    std::uniform_int_distribution<size_t> pick(0, policeAudioClips.size() - 1);
    return policeAudioClips[pick(random_)];
}

} // namespace skid
