/*
 * Turns stored integers into settings the page can offer, and steps those values for its buttons.
 * Reading and stepping share the same rounding and lookup, so both end on an offered value.
 */
#include "frontend/PlayerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/prefs/PrefsStore.h"

namespace skid {

namespace {

// The value of a stepped range nearest to `v`: inside it, and on one of its steps.
int onStep(int v, int lo, int hi, int step) {
    const int clamped = std::clamp(v, lo, hi);
    // Rounds to the nearest step, halves upwards: for tilt, 74 gives 50 + 29 / 10 * 10 = 70 and 75
    // gives 80. Clamping first keeps the division from going negative.
    return lo + (clamped - lo + step / 2) / step * step;
}

size_t renderScaleIndex(int percent) {
    const auto& s = PlayerSettings::kRenderScales;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == percent) return i;
    // An unlisted percent counts as automatic, the first entry.
    return 0;
}

} // namespace

PlayerSettings PlayerSettings::read(const PrefsStore& prefs) {
    PlayerSettings s;
    // Below 0 nothing the page offers is near: its nearest, 0, would be silence nobody chose.
    if (prefs.hasKey(VolumeKey))
        if (const int volume = prefs.readInt(VolumeKey); volume >= 0)
            s.volumePercent = onStep(volume, 0, kMaxVolume, kVolumeStep);
    const int graphics = prefs.readInt(GraphicsKey);
    s.graphics = graphics >= kLow && graphics <= kHigh ? graphics : kAutomatic;
    s.renderScalePercent = kRenderScales[renderScaleIndex(prefs.readInt(RenderScaleKey))];
    // The key check keeps the default of 100 for an absent key, which would otherwise be clamped
    // like a stored number.
    if (prefs.hasKey(TiltKey)) s.tiltPercent = onStep(prefs.readInt(TiltKey), kMinTilt, kMaxTilt, kTiltStep);
    s.fullscreen = prefs.readInt(FullscreenKey) == 1;
    s.touchButtonsShown = prefs.readInt(TouchButtonsKey) == 1;
    return s;
}

int PlayerSettings::stepVolume(int percent, int direction) {
    // At the top, 100 + 10 is clamped back to 100. A direction of 0 steps down.
    return onStep(percent + (direction > 0 ? kVolumeStep : -kVolumeStep), 0, kMaxVolume, kVolumeStep);
}

int PlayerSettings::stepTilt(int percent, int direction) {
    return onStep(percent + (direction > 0 ? kTiltStep : -kTiltStep), kMinTilt, kMaxTilt, kTiltStep);
}

int PlayerSettings::stepRenderScale(int percent, int direction) {
    const auto n = static_cast<int>(kRenderScales.size());
    const int i = static_cast<int>(renderScaleIndex(percent));
    // Adding n keeps the index from going negative: down from 0, -1 % 4 is -1, and -1 + 4 picks
    // entry 3, 100 percent.
    return kRenderScales[static_cast<size_t>(((i + (direction > 0 ? 1 : -1)) % n + n) % n)];
}

} // namespace skid
