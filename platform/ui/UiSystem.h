#pragma once
// Lays out the widgets under every canvas, hands pointer presses and releases (fingers and
// the mouse, from Input) to the widget under them, and draws the UI over the 3D frame.
// Add it after Input so the frame's pointers are already read. Headless it keeps the same
// state: layout, presses and clicks work without a window.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputState.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"

namespace skid {

class Canvas;
class GameObject;
class UiGroup;
class UiPointerEvents;

struct UiSettings {
    Vec2 screenSize{1280.0f, 720.0f};  // pixels, used when there is no window
};

class UiSystem : public EngineSystem, public RenderOverlay {
public:
    explicit UiSystem(UiSettings settings = {});

    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory` (see FontFolder.h).
    Status loadFonts(const std::string& directory);
    const Font* font(bool bold) const;
    const UiSprites& sprites() const { return sprites_; }

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(const Vec2& pixels) { settings_.screenSize = pixels; screen_ = pixels; }

    void beginFrame(Engine& engine, float realDt) override;
    void drawOverlay(Renderer& renderer, SpriteBatch& batch, int width, int height) override;

    // Lays out every canvas now and hands these pointers to the widgets (beginFrame does
    // this with Input's touches).
    void process(Engine& engine, const std::vector<Touch>& touches);
    // The rectangle (canvas units) the widget's parent gives it; false outside a canvas.
    bool parentRect(const UiRect& widget, Rect& out) const;
    // Screen pixels (top-left origin) of a widget's centre, for tests and tools.
    bool screenCentre(const UiRect& widget, Vec2& out) const;
    // The widget's rectangle in screen pixels with the origin bottom left (unrotated).
    bool screenRect(const UiRect& widget, Rect& out) const;
    // The widget a press at these screen pixels would go to (as of the last layout), or none:
    // what a finger can reach there, so keyboard focus can reach exactly the same buttons.
    UiPointerEvents* pointerTargetAt(const Vec2& screenPixels) const;

private:
    struct Node {
        GameObject* object;
        const UiRect* rect;  // may be null: the object fills its parent
        Rect parent;
        Canvas* canvas;
        float alpha;  // the product of the UiGroups from the canvas down to this widget
    };
    // The widget tree of one canvas in draw order: what the hierarchy says, rebuilt only when
    // objects or components come, go, move or change activity (the rectangles are laid out
    // afresh every frame).
    struct TreeNode {
        GameObject* object;
        const UiRect* rect;
        const UiGroup* group;
        int parent;  // index in the same list, -1 for the canvas itself
    };
    struct CanvasTree {
        Canvas* canvas;
        std::vector<TreeNode> nodes;
    };
    void layout(Engine& engine);
    void rebuildTrees(Engine& engine);
    void collect(GameObject& o, int parent, std::vector<TreeNode>& out);
    void dispatch(const std::vector<Touch>& touches);
    const Node* hitTest(const Vec2& screenPixels) const;
    const Node* nodeOf(const UiPointerEvents* target) const;

    UiSettings settings_;
    Vec2 screen_;
    Font regular_, bold_;
    UiSprites sprites_;
    std::vector<Node> nodes_;                  // draw order
    std::vector<CanvasTree> trees_;
    std::vector<Rect> laidOut_;                // scratch: each tree node's rectangle this frame
    std::vector<float> alphas_;                // scratch: each tree node's group alpha this frame
    std::uint64_t treesVersion_ = ~std::uint64_t{0};
    std::map<int, UiPointerEvents*> holding_;  // touch id → widget it went down on
    Renderer* attached_ = nullptr;
    Engine* engine_ = nullptr;                 // of the last frame, for laying out again before drawing
};

} // namespace skid
