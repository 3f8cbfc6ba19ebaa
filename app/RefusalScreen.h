#pragma once
// What a window shows when the game's data was refused, instead of a black window or an empty
// ride: which file, which field and why, and how to close the window.
#include <string>

namespace skid {

class Engine;
struct DataError;

class RefusalScreen {
public:
    // Builds the screen's widgets in the engine (its UI draws them over a cleared frame).
    static void show(Engine& engine, const DataError& why);
    // `text` broken into lines of at most `width` characters, at spaces where it can be.
    static std::string wrapped(const std::string& text, size_t width);
};

} // namespace skid
