#pragma once
// A shared library opened the first time something asks for it. The device libraries (SDL
// for the window and input, OpenAL for sound) are reached this way rather than linked: a
// headless run never asks, so it never maps them and the fifty libraries they bring, which
// took every process start about 8 ms and 5 MB.
#include <string>

namespace skid {

// Once opened, a library stays mapped for the rest of the process: its exit handlers (and a
// GL driver's) may run after its last user is gone.
class SharedLibrary {
public:
    explicit SharedLibrary(std::string file) : file_(std::move(file)) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library on the first call; false (every time) when it cannot be opened.
    bool open();
    // The address of a symbol of the opened library, or nullptr.
    void* symbol(const char* name);
    // Why open() failed, naming the file.
    const std::string& error() const { return error_; }

private:
    std::string file_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

} // namespace skid
