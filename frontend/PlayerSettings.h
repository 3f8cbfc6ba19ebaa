#pragma once
// The settings page's values beyond the menu's three switches, each under a key of its own in
// the saved record (integers, as every value of the record):
//   "SET_Volume"          master volume, percent 0 ... 100 in steps of 10; absent: 100
//   "SET_Graphics"        graphics preset: 1 low, 2 medium, 3 high; 0 or absent: the renderer's
//                         own pick (low on a software GL)
//   "SET_RenderScale"     percent of the screen the 3D scene is drawn at: 50, 75 or 100;
//                         0 or absent: the preset's own
//   "SET_TiltSensitivity" tilt steering, percent of the bike's own: 50 ... 200 in steps of 10;
//                         absent: 100
//   "SET_Fullscreen"      1: the window covers the screen
//   "SET_TouchButtons"    1: the riding screen shows its touch buttons from the start; 0 or
//                         absent: once a finger has touched the screen (a phone's own data
//                         may show them from the start anyway)
// A value the game never writes (a hand-edited 700, a negative tilt) reads as the nearest
// value the page offers, or as the default where nothing is near. Silence is only ever the
// player's choice: a volume below the page's range reads as the default, not as 0, so no
// setting can mute the game by accident or make the renderer draw at a scale it does not have.
#include <array>
#include <string_view>

namespace skid {

class PrefsStore;

struct PlayerSettings {
    static constexpr std::string_view VolumeKey = "SET_Volume";
    static constexpr std::string_view GraphicsKey = "SET_Graphics";
    static constexpr std::string_view RenderScaleKey = "SET_RenderScale";
    static constexpr std::string_view TiltKey = "SET_TiltSensitivity";
    static constexpr std::string_view FullscreenKey = "SET_Fullscreen";
    static constexpr std::string_view TouchButtonsKey = "SET_TouchButtons";

    static constexpr int kVolumeStep = 10, kMaxVolume = 100;
    static constexpr int kTiltStep = 10, kMinTilt = 50, kMaxTilt = 200;
    static constexpr int kAutomatic = 0;  // graphics and render scale: the renderer decides
    static constexpr int kLow = 1, kMedium = 2, kHigh = 3;
    static constexpr std::array<int, 4> kRenderScales{kAutomatic, 50, 75, 100};

    int volumePercent = kMaxVolume;
    int graphics = kAutomatic;
    int renderScalePercent = kAutomatic;
    int tiltPercent = 100;
    bool fullscreen = false;
    bool touchButtonsShown = false;  // from the start of a ride, not only once touched

    static PlayerSettings read(const PrefsStore& prefs);

    float masterVolume() const { return static_cast<float>(volumePercent) / 100.0f; }
    float tiltSensitivity() const { return static_cast<float>(tiltPercent) / 100.0f; }

    // The page's next value one step up (+1) or down (-1), stopping at the ends.
    static int stepVolume(int percent, int direction);
    static int stepTilt(int percent, int direction);
    // The render scales cycle: automatic, 50, 75, 100, automatic ...
    static int stepRenderScale(int percent, int direction);
};

} // namespace skid
