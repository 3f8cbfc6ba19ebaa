#pragma once
// The SDL window and its OpenGL context (3.3 core; OpenGL ES 3.0 when asked or when the
// desktop context cannot be made). Entry points for GL go through libepoxy.
#include <string>

#include "platform/render/Status.h"

struct SDL_Window;

namespace skid {

struct WindowSettings {
    std::string title = "Skidline";
    int width = 1280;
    int height = 720;
    bool hidden = false;      // offscreen rendering
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool preferGles = false;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    Status open(const WindowSettings& settings);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    bool isGles() const { return gles_; }

    // Size of the drawable area in pixels.
    int width() const;
    int height() const;
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    Status createContext(const WindowSettings& s, bool gles);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool ownsVideo_ = false;
};

} // namespace skid
