/*
 * Turns a quality level, or the name the GL driver gives its renderer, into a complete set of
 * drawing settings. The name only decides the level; forQuality then supplies the values.
 */
#include "platform/render/GraphicsPreset.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace skid {

GraphicsPreset GraphicsPreset::forQuality(GraphicsQuality q) {
    switch (q) {
    // Values are matched to the struct's fields by position, so moving a field in the header
    // changes what these numbers mean.
    case GraphicsQuality::Low: return {q, 512, 1.0f, true, 0.5f, false, 2, 0.6f};
    // The fields left out keep their defaults: full render scale, smooth upscaling, 8 lights and
    // unshortened fog.
    case GraphicsQuality::Medium: return {q, 1024, 4.0f, true};
    case GraphicsQuality::High: break;
    }
    return {GraphicsQuality::High, 2048, 8.0f, true};
}

namespace {

// Whether the renderer's name, in any case, contains any of the words.
bool namesAny(std::string_view rendererName, std::initializer_list<const char*> words) {
    std::string name(rendererName);
    // The words searched for must be lower case to match this copy. The unsigned char parameter
    // matters because std::tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(),
                       [&name](const char* word) { return name.find(word) != std::string::npos; });
}

} // namespace

bool GraphicsPreset::isSoftware(std::string_view rendererName) {
    return namesAny(rendererName, {"llvmpipe", "softpipe", "swiftshader", "software"});
}

GraphicsPreset GraphicsPreset::forRenderer(std::string_view rendererName) {
    if (isSoftware(rendererName)) return forQuality(GraphicsQuality::Low);
    if (namesAny(rendererName, {"mali", "adreno", "powervr", "videocore"})) return forQuality(GraphicsQuality::Medium);
    return forQuality(GraphicsQuality::High);
}

const char* toString(GraphicsQuality q) {
    switch (q) {
    case GraphicsQuality::Low: return "low";
    case GraphicsQuality::Medium: return "medium";
    case GraphicsQuality::High: return "high";
    }
    return "high";
}

} // namespace skid
