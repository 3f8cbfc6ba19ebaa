#pragma once
// The sound card: an OpenAL Soft output device that plays one stream, the finished mix,
// handed over a block at a time by the mix thread (MixThread). The voices are mixed
// elsewhere (OpenAlDevice); this end only keeps the device's queue from running dry, and
// when it does run dry, the next block starts it again. After open() only one thread may
// use it, the one that called useOnThisThread().
#include <memory>
#include <string>
#include <vector>

namespace skid {

class OpenAlOutput {
public:
    // An empty name opens the default device. On failure returns nullptr and the reason.
    static std::unique_ptr<OpenAlOutput> open(const std::string& deviceName, std::string& error);
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;
    ~OpenAlOutput();

    const std::string& name() const { return name_; }
    int mixRate() const { return mixRate_; }

    // Makes the device's context this thread's own, leaving every other thread's as it was.
    void useOnThisThread();
    // Frames handed over and not yet played; blocks already played are taken back first.
    size_t queuedFrames();
    // Appends `frames` interleaved stereo frames in [-1, 1] to the stream.
    void submit(const float* stereo, size_t frames);

private:
    struct Block {
        unsigned buffer;
        size_t frames;
    };

    OpenAlOutput() = default;
    void reclaimPlayed();

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* setThreadContext_ = nullptr;  // alcSetThreadContext, found at run time
    unsigned source_ = 0;
    std::string name_;
    int mixRate_ = 0;
    std::vector<Block> queued_;     // oldest first
    std::vector<unsigned> spare_;   // played buffers, ready for the next block
};

} // namespace skid
