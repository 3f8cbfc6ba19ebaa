// The OpenAL functions the game calls, defined here instead of linked: each one forwards to
// OpenAL Soft, which the first call opens (a windowed run's sound device, at start-up). A
// headless run has no sound device and calls none of them, so it never maps OpenAL and the
// libraries it needs. Add a function here when the game starts calling it.
#include <al.h>
#include <alc.h>

#include "platform/core/SharedLibrary.h"

namespace {

// The process's one OpenAL, opened by whichever call comes first.
skid::SharedLibrary& openAl() {
    static skid::SharedLibrary library("libopenal.so.1");
    return library;
}

template <class F>
F resolve(const char* name) {
    return reinterpret_cast<F>(openAl().symbol(name));
}

} // namespace

// Without OpenAL every function answers as it does without a device: no device, no context,
// nothing done.
#define SKID_AL(entry, result, name, params, args)                    \
    extern "C" result entry name params {                             \
        using Result = result;                                        \
        static const auto forward = resolve<decltype(&name)>(#name);  \
        if (!forward) return Result();                                \
        return forward args;                                          \
    }

#define SKID_ALC(result, name, params, args) SKID_AL(ALC_APIENTRY, result, name, params, args)

SKID_ALC(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name))
SKID_ALC(ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
SKID_ALC(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes), (device, attributes))
SKID_ALC(void, alcDestroyContext, (ALCcontext * context), (context))
SKID_ALC(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
SKID_ALC(ALCcontext*, alcGetCurrentContext, (void), ())
SKID_ALC(ALCenum, alcGetError, (ALCdevice * device), (device))
SKID_ALC(const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param))
SKID_ALC(void, alcGetIntegerv, (ALCdevice * device, ALCenum param, ALCsizei size, ALCint* values),
         (device, param, size, values))
SKID_ALC(ALCboolean, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* name), (device, name))
SKID_ALC(void*, alcGetProcAddress, (ALCdevice * device, const ALCchar* name), (device, name))

#define SKID_AL_(result, name, params, args) SKID_AL(AL_APIENTRY, result, name, params, args)

SKID_AL_(ALenum, alGetError, (void), ())
SKID_AL_(void, alDistanceModel, (ALenum model), (model))
SKID_AL_(void, alDopplerFactor, (ALfloat value), (value))
SKID_AL_(void, alListenerf, (ALenum param, ALfloat value), (param, value))
SKID_AL_(void, alListener3f, (ALenum param, ALfloat a, ALfloat b, ALfloat c), (param, a, b, c))
SKID_AL_(void, alListenerfv, (ALenum param, const ALfloat* values), (param, values))
SKID_AL_(void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
SKID_AL_(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
SKID_AL_(void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),
         (buffer, format, data, size, frequency))
SKID_AL_(void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
SKID_AL_(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
SKID_AL_(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
SKID_AL_(void, alSource3f, (ALuint source, ALenum param, ALfloat a, ALfloat b, ALfloat c), (source, param, a, b, c))
SKID_AL_(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
SKID_AL_(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
SKID_AL_(void, alSourcePlay, (ALuint source), (source))
SKID_AL_(void, alSourcePause, (ALuint source), (source))
SKID_AL_(void, alSourceStop, (ALuint source), (source))
SKID_AL_(void, alSourceRewind, (ALuint source), (source))
SKID_AL_(void, alSourceQueueBuffers, (ALuint source, ALsizei n, const ALuint* buffers), (source, n, buffers))
SKID_AL_(void, alSourceUnqueueBuffers, (ALuint source, ALsizei n, ALuint* buffers), (source, n, buffers))
SKID_AL_(ALboolean, alIsExtensionPresent, (const ALchar* name), (name))
