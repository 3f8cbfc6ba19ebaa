/*
 * Runs a loop that measures the output's queue, mixes what is lacking, limits it, submits it and
 * naps. The loop starts with construction and ends with destruction.
 */
#include "platform/audio/MixThread.h"

#include <chrono>

#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/OpenAlOutput.h"

namespace skid {

namespace {

constexpr size_t kBlockGrain = 64;                     // frames: blocks are whole multiples of this
constexpr auto kNap = std::chrono::milliseconds(4);    // between looks at the card's queue

} // namespace

// thread_ is the last member, so the loop starts only after everything it uses has been
// constructed.
MixThread::MixThread(OpenAlDevice& mixer, OpenAlOutput& output, Limiter::Settings limiter, float aheadSeconds)
    : mixer_(mixer),
      output_(output),
      limiter_(output.mixRate(), limiter),
      aheadFrames_(static_cast<size_t>(aheadSeconds * static_cast<float>(output.mixRate()))),
      thread_([this] { run(); }) {}

MixThread::~MixThread() {
    stop_ = true;
    thread_.join();
}

void MixThread::run() {
    output_.useOnThisThread();
    while (!stop_) {
        topUp();
        std::this_thread::sleep_for(kNap);
    }
}

void MixThread::topUp() {
    const size_t queued = output_.queuedFrames();
    if (queued >= aheadFrames_) return;
    // Rounds the shortfall up to whole grains: with a target of 1920 and 1800 queued, 120 are
    // lacking and 128 are mixed.
    const size_t frames = (aheadFrames_ - queued + kBlockGrain - 1) / kBlockGrain * kBlockGrain;
    block_.resize(frames * 2);
    mixer_.render(block_.data(), frames);
    limiter_.process(block_.data(), frames);
    output_.submit(block_.data(), frames);
}

} // namespace skid
