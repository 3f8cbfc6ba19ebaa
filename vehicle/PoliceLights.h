#pragma once
// Flashing lights and siren of a police bike. While on, the flash runs through twelve steps
// of 1 / `time` seconds each: red, dark, red, dark, blue, dark, blue, dark, then four dark
// steps (0.6 s a cycle at 20 steps a second). The race camera's "e" key switches it.
//
// The siren plays one of its clips, chosen at random, while the lights are on. Switched off,
// the lights go dark at once and the siren is muted with a fresh clip chosen for the next time;
// switched on again, the flash carries on from the step it stood at.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace skid {

class AudioSource;
class Light;

class PoliceLights : public Component {
public:
    static constexpr int32_t kSteps = 12;

    // ---- Designer and run-time fields
    bool activeLight = true;                  // lights and siren on
    float time = 20.0f;                       // flash steps per second
    AudioSource* policeAudioSource = nullptr; // siren player; may be absent
    std::vector<ClipPtr> policeAudioClips;    // siren sounds, one chosen at random; may be empty
    std::vector<Light*> RedLights;
    std::vector<Light*> BlueLights;
    float timer = 0.0f;                       // time left in the current step, 1 ... 0
    int32_t lightNum = 0;                     // current step, 1 ... 12 (0 before the first)
    uint32_t seed = 1;                        // the clip choices' random stream

protected:
    void onCreated() override;
    void update() override;

private:
    void switchOff();
    void flash(float dt);
    // Sets every light of the list on or off.
    static void show(const std::vector<Light*>& lights, bool on);
    // A clip drawn uniformly from policeAudioClips; the source's own clip when there is none.
    ClipPtr randomClip();

    std::minstd_rand random_;
    bool seeded_ = false;  // with `seed`, at the first choice: the field may be set after creation
};

} // namespace skid
