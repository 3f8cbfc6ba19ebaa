/*
 * Measures each render pass either with GPU timer queries or by fencing it with glFinish and
 * reading the CPU clock. begin and end bracket a pass, and endFrame closes the frame and publishes
 * its times. In query mode each frame writes into one slot of a ring, which is read back later so
 * that the CPU seldom has to wait. In fence mode the times are complete at once and the ring stays
 * unused.
 */
#include "platform/render/PassTimer.h"

#include <chrono>

namespace skid {

const char* toString(RenderPass pass) {
    switch (pass) {
    case RenderPass::Shadow: return "shadow";
    case RenderPass::Opaque: return "opaque";
    case RenderPass::Sky: return "sky";
    case RenderPass::Blended: return "blended";
    case RenderPass::Post: return "post";
    case RenderPass::Upscale: return "upscale";
    case RenderPass::Overlay: return "overlay";
    case RenderPass::Present: return "present";
    case RenderPass::Count: break;
    }
    return "?";
}

PassTimer::~PassTimer() { stop(); }

double PassTimer::nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PassTimer::start(bool queries) {
    stop();
    running_ = true;
    queries_ = queries;
    timed_ = 0;
    last_.fill(0.0);
    fenced_.fill(0.0);
    if (!queries_) return;
    for (Slot& s : slots_) {
        glGenQueries(kRenderPassCount, s.query.data());
        s.used.fill(false);
        s.pending = false;
    }
    current_ = 0;
}

void PassTimer::stop() {
    // `queries_` outlives a stop, so `running_` is what keeps a second call from deleting the same
    // names again.
    if (running_ && queries_)
        for (Slot& s : slots_) glDeleteQueries(kRenderPassCount, s.query.data());
    running_ = false;
}

void PassTimer::begin(RenderPass pass) {
    if (!running_) return;
    const auto i = static_cast<size_t>(pass);
    if (queries_) {
        // The present pass is the window system's copy, which no query sees.
        if (pass == RenderPass::Present) return;
        // GL allows one active GL_TIME_ELAPSED query at a time, so passes must not nest.
        glBeginQuery(GL_TIME_ELAPSED, slots_[static_cast<size_t>(current_)].query[i]);
        return;
    }
    // Drains earlier work, which would otherwise be charged to this pass.
    glFinish();
    passStart_ = nowMs();
}

void PassTimer::end(RenderPass pass) {
    if (!running_) return;
    const auto i = static_cast<size_t>(pass);
    if (queries_) {
        if (pass == RenderPass::Present) return;
        glEndQuery(GL_TIME_ELAPSED);
        slots_[static_cast<size_t>(current_)].used[i] = true;
        return;
    }
    // A swap hands the frame over; the copy it starts is part of the present.
    if (pass != RenderPass::Present) glFinish();
    // A pass bracketed twice in a frame adds up here.
    fenced_[i] += nowMs() - passStart_;
}

bool PassTimer::collect(Slot& slot, bool wait) {
    if (!slot.pending) return false;
    // Passes run in enum order, so once the last used query has its result the earlier ones should
    // too.
    GLuint lastUsed = 0;
    for (int i = 0; i < kRenderPassCount; ++i)
        if (slot.used[static_cast<size_t>(i)]) lastUsed = slot.query[static_cast<size_t>(i)];
    if (lastUsed && !wait) {
        GLint available = 0;
        glGetQueryObjectiv(lastUsed, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) return false;
    }
    Times t{};
    for (int i = 0; i < kRenderPassCount; ++i) {
        if (!slot.used[static_cast<size_t>(i)]) continue;
        GLuint64 ns = 0;
        // Blocks until the result is there. Nanoseconds become milliseconds: 2,000,000 gives 2.0.
        glGetQueryObjectui64v(slot.query[static_cast<size_t>(i)], GL_QUERY_RESULT, &ns);
        t[static_cast<size_t>(i)] = static_cast<double>(ns) * 1e-6;
    }
    // Otherwise a pass skipped in the slot's next frame would report this frame's time.
    slot.used.fill(false);
    slot.pending = false;
    last_ = t;
    ++timed_;
    return true;
}

void PassTimer::endFrame() {
    if (!running_) return;
    if (!queries_) {
        last_ = fenced_;
        fenced_.fill(0.0);
        ++timed_;
        return;
    }
    slots_[static_cast<size_t>(current_)].pending = true;
    // The oldest frames first, so that `last` only moves forward.
    for (int k = 1; k <= kFramesInFlight; ++k) {
        // With `current_` at 2 this visits 3, 0, 1, then 2, the frame just closed.
        Slot& s = slots_[static_cast<size_t>((current_ + k) % kFramesInFlight)];
        // False also means an empty slot, which is passed over; only an unfinished frame ends the
        // search.
        if (!collect(s, false) && s.pending) break;
    }
    current_ = (current_ + 1) % kFramesInFlight;
    // Its queries are about to be reused, so their results must be read first.
    collect(slots_[static_cast<size_t>(current_)], true);  // the GPU is a whole ring behind: wait
}

} // namespace skid
