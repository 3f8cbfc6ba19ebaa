#include "platform/render/GraphicsPreset.h"

#include <algorithm>
#include <cctype>

namespace skid {

GraphicsPreset GraphicsPreset::forQuality(GraphicsQuality q) {
    switch (q) {
    case GraphicsQuality::Low: return {q, 512, 1.0f, true, 0.5f, false, 2, 0.6f};
    case GraphicsQuality::Medium: return {q, 1024, 4.0f, true};
    case GraphicsQuality::High: break;
    }
    return {GraphicsQuality::High, 2048, 8.0f, true};
}

GraphicsPreset GraphicsPreset::forRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
    if (has("llvmpipe") || has("softpipe") || has("swiftshader") || has("software"))
        return forQuality(GraphicsQuality::Low);
    if (has("mali") || has("adreno") || has("powervr") || has("videocore"))
        return forQuality(GraphicsQuality::Medium);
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
