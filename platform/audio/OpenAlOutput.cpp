/*
 * Feeds the finished mix to the sound card as a queue of AL buffers on one source. open() builds
 * the device, context and source; submit() fills a buffer, queues it and starts the source if it
 * is not playing; queuedFrames() tells the feeding thread how much is left. Both call
 * reclaimPlayed() first, which moves finished buffers from queued_ to spare_, so queued_ mirrors
 * the source's own queue and buffers are used again. AL calls act on the current context, so the
 * feeding thread must call useOnThisThread() before either.
 */
#include "platform/audio/OpenAlOutput.h"

#include <al.h>
#include <alc.h>
#include <alext.h>

#include <algorithm>

namespace skid {
namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

void setThreadContext(void* fn, void* context) {
    reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(fn)(ctx(context));
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(const std::string& deviceName, std::string& error) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error = "alcOpenDevice found no usable output";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Nothing owns the device or context yet, so this failure path frees them by hand, reading the
    // ALC error while the device is still open. Once `out` holds them, an early return leaves the
    // freeing to the destructor.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        error = "alcCreateContext failed with ALC error " + std::to_string(alcGetError(device));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device_ = device;
    out->context_ = context;
    out->setThreadContext_ = alcGetProcAddress(nullptr, "alcSetThreadContext");
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") || !out->setThreadContext_) {
        error = "OpenAL cannot give a thread a context of its own (ALC_EXT_thread_local_context)";
        return nullptr;
    }
    if (!alIsExtensionPresent("AL_EXT_FLOAT32")) {
        error = "the device takes no float samples (AL_EXT_FLOAT32)";
        return nullptr;
    }
    // Drops any older error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &out->source_);
    if (alGetError() != AL_NO_ERROR) {
        error = "the device has no source for the mix";
        return nullptr;
    }
    // The mix is already placed and panned: its two channels go straight to the speakers.
    alSourcei(out->source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(out->source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(out->source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    out->name_ = name ? name : "unnamed";
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    out->mixRate_ = rate;
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    // This thread's for the clearing up, and no thread's afterwards.
    if (setThreadContext_) setThreadContext(setThreadContext_, context_);
    else alcMakeContextCurrent(ctx(context_));
    // AL refuses to delete a buffer that is still attached to a source, so the source lets go of
    // its queue and is deleted before the buffers. source_ is 0 when open() failed before making
    // it.
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    for (const Block& b : queued_) alDeleteBuffers(1, &b.buffer);
    if (!spare_.empty()) alDeleteBuffers(static_cast<ALsizei>(spare_.size()), spare_.data());
    if (setThreadContext_) setThreadContext(setThreadContext_, nullptr);
    // open() made this context current for the whole process; it is let go before being destroyed,
    // while another device's current context is left alone.
    if (alcGetCurrentContext() == ctx(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlOutput::useOnThisThread() { setThreadContext(setThreadContext_, context_); }

void OpenAlOutput::reclaimPlayed() {
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    // A source finishes its buffers in queue order, so the one unqueued here is the front entry of
    // queued_.
    for (ALint i = 0; i < played && !queued_.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        spare_.push_back(buffer);
        queued_.erase(queued_.begin());
    }
}

size_t OpenAlOutput::queuedFrames() {
    reclaimPlayed();
    size_t frames = 0;
    for (const Block& b : queued_) frames += b.frames;
    ALint state = 0, offset = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return frames;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);  // into the oldest block still queued
    // With two blocks of 480 frames queued and an offset of 100, 860 frames are left. The min
    // keeps the unsigned subtraction from wrapping below zero.
    return frames - std::min(frames, static_cast<size_t>(offset));
}

void OpenAlOutput::submit(const float* stereo, size_t frames) {
    if (frames == 0) return;
    reclaimPlayed();
    ALuint buffer = 0;
    if (!spare_.empty()) {
        buffer = spare_.back();
        spare_.pop_back();
    } else {
        alGenBuffers(1, &buffer);
    }
    // The size is in bytes: 480 frames of two floats are 3840. AL copies the samples, so the
    // caller may reuse its array at once.
    alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, stereo, static_cast<ALsizei>(frames * 2 * sizeof(float)), mixRate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back({buffer, frames});
    // First block, or the queue ran dry since the last one: (re)start the stream.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Playing a stopped source begins at the head of its queue, which is why played blocks are
    // taken off first: left there, they would be heard again.
    if (state != AL_PLAYING) alSourcePlay(source_);
}

} // namespace skid
