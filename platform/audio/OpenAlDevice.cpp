/*
 * Mixes voices through an OpenAL Soft loopback device, which produces samples only when render()
 * asks for them. open() sets up the device and its context; listener and voice calls then act on
 * the current context, so makeCurrent() has to come before them, while render() addresses the
 * device directly. A clip becomes a buffer when first attached, and voices with the same clip
 * share it. Each cache entry watches its clip without keeping it alive, which is how stale buffers
 * are recognised.
 */
#include "platform/audio/OpenAlDevice.h"

#include <al.h>
#include <alc.h>
#include <alext.h>

#include <vector>

namespace skid {
namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// OpenAL is right-handed with -Z ahead; our world is left-handed with +Z ahead. Mirroring Z
// maps one onto the other and keeps X to the right.
ALfloat alZ(float z) { return -z; }

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(int mixRate, std::string& error) {
    // The null device asks about the library itself, since no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback mixer (ALC_SOFT_loopback)";
        return nullptr;
    }
    // Extension functions are looked up at run time; if either is missing, device stays null and
    // takes the same failure path as a device that does not open.
    const auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = openLoopback && render ? openLoopback(nullptr) : nullptr;
    if (!device) {
        error = "alcLoopbackOpenDeviceSOFT failed";
        return nullptr;
    }
    // No limiter of its own (ours follows) and plain panning for two speakers.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, mixRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_HRTF_SOFT, ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The error is read and the context destroyed while the device still exists; closing it
        // comes last.
        error = "alcCreateContext failed with ALC error " + std::to_string(alcGetError(device));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->device_ = device;
    d->context_ = context;
    d->renderSamples_ = render;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "unnamed";
    ALCint rate = 0;
    // The rate is read back from the device rather than assumed to equal the one requested.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    d->mixRate_ = rate;
    if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
        d->readClock_ = alcGetProcAddress(device, "alcGetInteger64vSOFT");
    // With OpenAL's default rolloff of 1 the gain is reference distance / distance: a minimum of 2
    // m gives 1 at 2 m and 0.25 at 8 m. Clamping holds it at 1 nearer than that and constant past
    // the maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Frame-to-frame velocities of teleported and reset bikes would make wild Doppler sweeps.
    alDopplerFactor(0.0f);
    return d;
}

OpenAlDevice::~OpenAlDevice() {
    // Buffers are deleted through the current context, so it is set first. OpenAL refuses to
    // delete a buffer still attached to a source, which is why AudioSystem destroys its voices
    // before the device goes. The context is released before it is destroyed, and the device
    // closes last.
    makeCurrent();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

std::optional<double> OpenAlDevice::mixedSeconds() const {
    if (!readClock_) return std::nullopt;
    ALCint64SOFT nanoseconds = 0;
    reinterpret_cast<LPALCGETINTEGER64VSOFT>(readClock_)(dev(device_), ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-9;
}

void OpenAlDevice::makeCurrent() {
    if (alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

void OpenAlDevice::setListener(const Vec3& position, const Quat& rotation, float gain) {
    // Both axes are rotated in the game's world and mirrored afterwards: an unrotated listener
    // faces (0, 0, 1), which is sent as (0, 0, -1), OpenAL's own forward.
    const Vec3 at = rotation * Vec3(0, 0, 1);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    const ALfloat orientation[6] = {at.x, at.y, alZ(at.z), up.x, up.y, alZ(up.z)};
    alListener3f(AL_POSITION, position.x, position.y, alZ(position.z));
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

unsigned OpenAlDevice::createVoice() {
    // Clears any older error, so that the check below speaks for alGenSources alone. The 0
    // returned on failure is what callers test for.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    return alGetError() == AL_NO_ERROR ? id : 0;
}

void OpenAlDevice::destroyVoice(unsigned voice) {
    if (!voice) return;
    const ALuint id = voice;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

unsigned OpenAlDevice::bufferFor(const ClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
    if (it != buffers_.end()) {
        // A freed clip's address reused by a new one: the old buffer is stale.
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const std::vector<int16_t> pcm = clip->toPcm16();
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
    // One check covers both creating and filling the buffer. A failure is not cached, so a later
    // attach of the same clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

void OpenAlDevice::attachClip(unsigned voice, const ClipPtr& clip) {
    // OpenAL rejects a buffer change on a playing or paused source, so the voice is stopped first.
    // Buffer 0 detaches, which leaves the voice silent for a null clip, an empty one or a failed
    // upload.
    alSourceStop(voice);
    const ALuint buffer = clip && clip->frameCount() > 0 ? bufferFor(clip) : 0;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlDevice::apply(unsigned voice, const VoiceSettings& s) {
    alSourcef(voice, AL_GAIN, s.gain);
    alSourcef(voice, AL_PITCH, s.pitch);
    alSourcei(voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatial) {
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(voice, AL_POSITION, s.position.x, s.position.y, alZ(s.position.z));
        alSourcef(voice, AL_REFERENCE_DISTANCE, s.minDistance);
        alSourcef(voice, AL_MAX_DISTANCE, s.maxDistance);
    } else {
        // At the listener, whatever it does.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

void OpenAlDevice::restart(unsigned voice) {
    // Rewind first: play on a paused source would resume instead of starting over.
    alSourceRewind(voice);
    alSourcePlay(voice);
}

void OpenAlDevice::stop(unsigned voice) { alSourceStop(voice); }

void OpenAlDevice::pause(unsigned voice) {
    if (playing(voice)) alSourcePause(voice);
}

void OpenAlDevice::resume(unsigned voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Only a paused voice is played: alSourcePlay would restart a playing one from the beginning
    // and revive one that has already run out.
    if (state == AL_PAUSED) alSourcePlay(voice);
}

bool OpenAlDevice::playing(unsigned voice) const {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlDevice::render(float* stereo, size_t frames) {
    // A frame is one left and right pair, so the buffer must hold 2 * frames floats, in the stereo
    // float format fixed by the context attributes.
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(dev(device_), stereo, static_cast<ALCsizei>(frames));
}

void OpenAlDevice::releaseUnusedBuffers() {
    std::erase_if(buffers_, [](auto& entry) {
        // A living clip keeps its buffer even when no voice uses it, which spares another
        // conversion and upload.
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

} // namespace skid
