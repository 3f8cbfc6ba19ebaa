#pragma once
namespace skid {

// Windowed: a real window. Headless: no SDL video and no GL at all; components keep state.
// Offscreen: a hidden window whose frames go into an image (screenshots, tests under Xvfb).
enum class RenderMode { Windowed, Headless, Offscreen };

} // namespace skid
