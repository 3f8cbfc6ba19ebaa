#pragma once
// The building blocks of the game's screens on a 1280 x 720 canvas, in one look: texts, plain
// panels, covers that fill the screen (and swallow the touches meant for what lies below), and
// buttons with a label. Each returns what a layout needs to keep; the menu's screens are made
// of these, and the race's texts and covers too.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace skid {

class Engine;
class GameObject;
class Texture;
class Transform;
class UiButton;
class UiImage;
class UiText;
struct UiSprites;

class ScreenWidgets {
public:
    // Canvas units across below which a screen takes its narrow layout.
    static constexpr float kNarrowerThan = 1000.0f;
    static constexpr Vec4 kPanel{0.05f, 0.06f, 0.10f, 0.86f};
    static constexpr Vec4 kButton{0.16f, 0.45f, 0.85f, 0.95f};
    static constexpr Vec4 kBuy{0.15f, 0.62f, 0.25f, 0.97f};
    static constexpr Vec4 kCancel{0.45f, 0.47f, 0.52f, 0.95f};
    static constexpr Vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
    static constexpr Vec4 kDim{1.0f, 1.0f, 1.0f, 0.22f};

    // An empty widget: its rectangle `size` at `pos` from `anchor` of its parent.
    static GameObject& widget(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size);
    // A widget stretched over its parent, `inset` canvas units in from every edge.
    static GameObject& fill(Engine& e, const std::string& name, Transform& parent, float inset = 0.0f);
    static UiText& label(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                         const std::string& text, float fontSize, bool bold = false, Vec4 color = Vec4(1.0f));
    static UiImage& image(GameObject& o, const std::shared_ptr<Texture>& sprite, Vec4 color);
    // A plain rectangle (a stretched rounded sprite would bulge at these sizes).
    static GameObject& panel(Engine& e, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                             Vec4 color = kPanel);
    static GameObject& cover(Engine& e, const std::string& name, Transform& parent, Vec4 color);
    static UiButton& button(Engine& e, const UiSprites& s, const std::string& name, Transform& parent, Vec2 anchor,
                            Vec2 pos, Vec2 size, const std::string& text, Vec4 color = kButton);
    // Where the widget goes while its canvas is narrow (a phone held upright), and its size
    // there when it changes.
    static void narrow(GameObject& o, Vec2 anchor, Vec2 pos, std::optional<Vec2> size = std::nullopt);
    // A round button with an arrow turned `degrees` (0 points up, 90 left).
    static UiButton& arrowButton(Engine& e, const UiSprites& s, const std::string& name, Transform& parent, Vec2 anchor,
                                 Vec2 pos, float degrees);
};

} // namespace skid
