#pragma once
// The mix on its way to the sound card, on a thread of its own, as a sound device's mixer
// always runs: a frame that takes long (a scene being built, a slow machine) must not leave
// the card without sound. It keeps the card's queue `ahead` seconds full; each block is mixed
// by OpenAL Soft's loopback mixer and passes the limiter.
//
// It shares nothing with the game thread but the mixer, whose OpenAL calls the library makes
// safe from any thread (it is how OpenAL's own device thread works): the game thread goes
// on placing and tuning voices while this one renders them.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/Limiter.h"

namespace skid {

class OpenAlDevice;
class OpenAlOutput;

class MixThread {
public:
    MixThread(OpenAlDevice& mixer, OpenAlOutput& output, Limiter::Settings limiter, float aheadSeconds);
    MixThread(const MixThread&) = delete;
    MixThread& operator=(const MixThread&) = delete;
    // Stops the thread; the card plays what it was given and falls silent.
    ~MixThread();

private:
    void run();
    void topUp();

    OpenAlDevice& mixer_;
    OpenAlOutput& output_;
    Limiter limiter_;  // the mix thread's alone
    size_t aheadFrames_;
    std::vector<float> block_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace skid
