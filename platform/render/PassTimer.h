#pragma once
// How long each pass of a frame takes on the GPU, for the render benchmark: GL timer queries
// where the context has them (desktop GL), else CPU fences (a glFinish before and after the
// pass: the figures are then each pass's own cost, but the frame loses its overlap of CPU and
// GPU). Off unless asked for, and free when off. Needs a current GL context while on.
#include <array>
#include <epoxy/gl.h>

namespace skid {

enum class RenderPass { Shadow, Opaque, Sky, Blended, Post, Upscale, Overlay, Present, Count };
inline constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);
const char* toString(RenderPass pass);

class PassTimer {
public:
    using Times = std::array<double, kRenderPassCount>;  // ms per pass

    PassTimer() = default;
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;
    ~PassTimer();

    // `queries`: use timer queries (the context has GL_TIME_ELAPSED), else fences.
    void start(bool queries);
    void stop();
    bool running() const { return running_; }
    bool usesQueries() const { return queries_; }

    void begin(RenderPass pass);
    void end(RenderPass pass);
    // Closes the frame. Query results come in as the GPU gets through the frames.
    void endFrame();
    // The passes of the latest frame whose times are in; 0 for a pass that frame skipped.
    const Times& last() const { return last_; }
    // Frames whose times have come in since start().
    long framesTimed() const { return timed_; }

private:
    static constexpr int kFramesInFlight = 4;
    struct Slot {
        std::array<GLuint, kRenderPassCount> query{};
        std::array<bool, kRenderPassCount> used{};
        bool pending = false;
    };
    bool collect(Slot& slot, bool wait);
    static double nowMs();

    bool running_ = false;
    bool queries_ = false;
    std::array<Slot, kFramesInFlight> slots_{};
    int current_ = 0;
    Times fenced_{};         // this frame's, in fence mode
    double passStart_ = 0;   // fence mode
    Times last_{};
    long timed_ = 0;
};

} // namespace skid
