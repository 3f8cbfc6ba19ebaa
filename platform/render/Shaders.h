#pragma once
// Shader sources, written once for desktop GL 3.3 and GL ES 3.0 (the header line is added
// by GlProgram::build).
namespace skid::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPostFragment;

inline constexpr int kMaxLights = 8;

} // namespace skid::shaders
