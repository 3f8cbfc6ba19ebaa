#pragma once
// The level selection screen on a 1280 x 720 canvas: a title and back button, one button per
// level in rows of five (its name, its number or padlock, three stars and the recorded time),
// the loading screen with its tip and bar, and the see-through image that blocks every tap
// once a level is chosen. Only the widgets: the menu scene hands them to Level_Manager.
#include <array>
#include <string>
#include <vector>

namespace skid {

class Engine;
class GameObject;
class Transform;
class UiButton;
class UiImage;
class UiText;
struct UiSprites;

struct LevelScreenWidgets {
    struct LevelButton {
        UiButton* button = nullptr;
        UiImage* lock = nullptr;
        UiText* number = nullptr;
        UiText* time = nullptr;
        std::array<UiImage*, 3> stars{};
    };
    GameObject* root = nullptr;
    UiButton* back = nullptr;
    std::vector<LevelButton> levels;
    GameObject* loading = nullptr;
    UiText* tip = nullptr;
    UiImage* bar = nullptr;
    GameObject* blocking = nullptr;
};

class LevelScreenLayout {
public:
    static constexpr int kColumns = 5;
    static LevelScreenWidgets build(Engine& e, const UiSprites& s, Transform& canvas,
                                    const std::vector<std::string>& levelNames);
    // A level's name on at most two lines of about `width` characters, broken at a space.
    static std::string twoLines(const std::string& name, size_t width);
};

} // namespace skid
