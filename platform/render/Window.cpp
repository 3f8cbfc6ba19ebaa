/*
 * Opens an SDL window with an OpenGL context and tears both down again. open() first closes what
 * was open, starts SDL video if needed, then tries the contexts in order, and applies fullscreen
 * and vsync last because they act on an existing window. close() resets the handles and the
 * ownership flag, so open() can be called again on the same object.
 */
#include "platform/render/Window.h"

#include <SDL.h>

namespace skid {

Window::~Window() { close(); }

Status Window::open(const WindowSettings& s) {
    close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Started only when the host has not done so; the flag makes close() quit only what was
        // started here.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Status::failure(std::string("window: SDL video: ") + SDL_GetError());
        ownsVideo_ = true;
    }
    Status st = createContext(s, s.preferGles);
    // With preferGles the first try was already ES, so there is no second one.
    if (!st.ok() && !s.preferGles) st = createContext(s, true);
    if (!st.ok()) {
        close();
        return st;
    }
    // A new window starts windowed; setFullscreen() changes the flag only if SDL agrees.
    fullscreen_ = false;
    if (s.fullscreen) setFullscreen(true);
    setVsync(s.vsync);
    return Status::success();
}

Status Window::createContext(const WindowSettings& s, bool gles) {
    // SDL keeps these attributes globally, so values from a failed first try would otherwise leak
    // into the second.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Colour only: the renderer draws the 3D scene into a target of its own and copies it in.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!window_) {
        window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                   s.height, flags);
        if (!window_) return Status::failure(std::string("window: create: ") + SDL_GetError());
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // A context with other attributes needs a fresh window on some drivers.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return Status::failure(std::string("window: OpenGL") + (gles ? " ES 3.0" : " 3.3") +
                               " context: " + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window_, context_);
    gles_ = gles;
    return Status::success();
}

void Window::close() {
    // The context goes before its window. Nulled pointers make a second call harmless, as when the
    // destructor follows an explicit close().
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    if (!window_) return;
    // SDL returns 0 on success; after a refusal the flag keeps the real state, which
    // toggleFullscreen() relies on.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::setVsync(bool on) {
    // Holds what was asked for, not what the driver granted.
    vsync_ = on;
    if (!window_) return;
    // Adaptive vsync first where the driver has it, then plain.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

} // namespace skid
