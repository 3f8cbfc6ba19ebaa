// The SDL functions the game calls, defined here instead of linked: each one forwards to
// libSDL2, which the first call opens (a windowed run's window or input, at start-up). A
// headless run calls none of them, so it never maps SDL and the libraries SDL needs (X11,
// Wayland, PulseAudio, ALSA, ...). Add a function here when the game starts calling it.
#include <SDL.h>

#include "platform/core/SharedLibrary.h"

namespace {

// The process's one SDL, opened by whichever call comes first.
skid::SharedLibrary& sdl() {
    static skid::SharedLibrary library("libSDL2-2.0.so.0");
    return library;
}

template <class F>
F resolve(const char* name) {
    return reinterpret_cast<F>(sdl().symbol(name));
}

} // namespace

// Without SDL every function answers as SDL does when it has nothing to offer: null, zero,
// or (for starting a subsystem) failure with the loader's reason.
#define SKID_SDL(result, name, params, args)                          \
    extern "C" result SDLCALL name params {                           \
        using Result = result;                                        \
        static const auto forward = resolve<decltype(&name)>(#name);  \
        if (!forward) return Result();                                \
        return forward args;                                          \
    }

extern "C" int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    static const auto forward = resolve<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem");
    return forward ? forward(flags) : -1;
}

extern "C" const char* SDLCALL SDL_GetError(void) {
    static const auto forward = resolve<decltype(&SDL_GetError)>("SDL_GetError");
    return forward ? forward() : sdl().error().c_str();
}

// A browser that cannot be reached is a failure (-1), as SDL says it.
extern "C" int SDLCALL SDL_OpenURL(const char* url) {
    static const auto forward = resolve<decltype(&SDL_OpenURL)>("SDL_OpenURL");
    return forward ? forward(url) : -1;
}

SKID_SDL(Uint32, SDL_WasInit, (Uint32 flags), (flags))
SKID_SDL(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SKID_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SKID_SDL(int, SDL_PollEvent, (SDL_Event * event), (event))

SKID_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
         (title, x, y, w, h, flags))
SKID_SDL(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SKID_SDL(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SKID_SDL(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
SKID_SDL(SDL_Window*, SDL_GetKeyboardFocus, (void), ())
SKID_SDL(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))

SKID_SDL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SKID_SDL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SKID_SDL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SKID_SDL(void, SDL_GL_ResetAttributes, (void), ())
SKID_SDL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SKID_SDL(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SKID_SDL(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
SKID_SDL(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))

SKID_SDL(int, SDL_NumJoysticks, (void), ())
SKID_SDL(SDL_bool, SDL_IsGameController, (int index), (index))
SKID_SDL(SDL_GameController*, SDL_GameControllerOpen, (int index), (index))
SKID_SDL(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
SKID_SDL(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller))
SKID_SDL(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * controller, SDL_GameControllerAxis axis),
         (controller, axis))
SKID_SDL(Uint8, SDL_GameControllerGetButton, (SDL_GameController * controller, SDL_GameControllerButton button),
         (controller, button))
SKID_SDL(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))

SKID_SDL(int, SDL_NumSensors, (void), ())
SKID_SDL(SDL_Sensor*, SDL_SensorOpen, (int index), (index))
SKID_SDL(void, SDL_SensorClose, (SDL_Sensor * sensor), (sensor))
SKID_SDL(SDL_SensorType, SDL_SensorGetDeviceType, (int index), (index))
SKID_SDL(SDL_SensorID, SDL_SensorGetInstanceID, (SDL_Sensor * sensor), (sensor))
