#pragma once
// Quality levels. The renderer picks one from the GL renderer string at start-up; the player
// can change it afterwards. Software GL (llvmpipe and friends) gets Low: anisotropic
// filtering stalls it and a big shadow map costs more than it shows.
#include <string>
#include <string_view>

namespace skid {

enum class GraphicsQuality { Low, Medium, High };

struct GraphicsPreset {
    GraphicsQuality quality = GraphicsQuality::High;
    int shadowMapSize = 2048;  // texels per side; 0 turns shadows off
    float anisotropy = 8.0f;   // 1 = off
    bool mipmaps = true;
    // The 3D scene is drawn at this fraction of the screen's size and scaled up; the UI is
    // always drawn at full size. Software rasterisers are fill-bound, so fewer pixels is
    // what keeps them at frame rate on two cores.
    float renderScale = 1.0f;
    // Scale-up filtering. Off, each scene pixel is copied whole: on software GL the filtered
    // scale-up of a 0.6 scene cost nearly as much as drawing it, a copy of a 0.5 scene (two
    // by two screen pixels each, so no pixel is wider than its neighbours) about a third.
    bool smoothUpscale = true;
    // Point and spot lights drawn at once, nearest first (the shaders take up to 8). Each one
    // is paid for on every pixel of every mesh in its reach: on software GL the four bikes'
    // brake lights took a practice ride's frame a quarter longer than the lone test ride's.
    int maxLights = 8;
    // The scene's fog starts and ends at this fraction of the distances the scene sets, and
    // below 1 nothing past the fog's end is drawn: the far plane comes in to it and whole
    // meshes beyond it are left out. On software GL the far land and props, which the fog
    // all but hides, were a third of a race frame's triangles and a quarter of its draws.
    float fogScale = 1.0f;

    static GraphicsPreset forQuality(GraphicsQuality q);
    // From glGetString(GL_RENDERER): software rasterisers → Low, phone GPUs → Medium, else High.
    static GraphicsPreset forRenderer(std::string_view rendererName);
    // Whether GL_RENDERER names a rasteriser that runs on the CPU (llvmpipe and friends).
    static bool isSoftware(std::string_view rendererName);
};

const char* toString(GraphicsQuality q);

} // namespace skid
