#pragma once
// Recordings through the wave writer are paced by the mixer's own clock: on a busy machine the
// mixer thread runs late and then catches up, so a ride paced by the wall clock lands in the
// file at other times than it was ridden, and its sounds drift out of the windows measured.
#include <chrono>
#include <thread>

#include "platform/audio/AudioSystem.h"

namespace skid::test {

// Seconds the mixer has rendered; 0 without a device clock.
inline double mixerSeconds(const AudioSystem& audio) { return audio.mixedSeconds().value_or(0.0); }

// Waits until the mixer has rendered `seconds` of sound since the device opened (at most 20 s
// of wall time, so a stalled device fails the test instead of hanging it).
inline void waitForMixer(const AudioSystem& audio, double seconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.mixedSeconds() && *audio.mixedSeconds() < seconds && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace skid::test
