/*
 * Flattens the objects under the active canvases into nodes_, a list in draw order, and uses that
 * list both to find what a touch lands on and to draw. beginFrame settles the screen size and
 * calls process, which lays out first and dispatches second; drawOverlay later walks the same
 * nodes. The hierarchy is cached in trees_ and rebuilt when the engine's structure version differs
 * from treesVersion_, while rectangles and alphas are computed in each layout. Canvas units have y
 * pointing up, and a canvas's scale factor turns them into pixels. The lookup methods answer from
 * the latest layout.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontFolder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace skid {

UiSystem::UiSystem(UiSettings settings)
    : settings_(settings), screen_(settings.screenSize), sprites_(UiSprites::make()) {}

Status UiSystem::loadFonts(const std::string& directory) {
    // An empty directory stays empty, so the bare file names are opened; "fonts" becomes "fonts/"
    // and "fonts/" is kept.
    const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    // A failure here returns before the bold file is tried.
    if (Status s = regular_.load(dir + kRegularFontFile); !s.ok()) return s;
    return bold_.load(dir + kBoldFontFile);
}

// Bold falls back to the regular face when it isn't loaded. The result is null if that is missing
// too, and drawOverlay then skips the text.
const Font* UiSystem::font(bool bold) const {
    if (bold && bold_.loaded()) return &bold_;
    return regular_.loaded() ? &regular_ : nullptr;
}

void UiSystem::beginFrame(Engine& engine, float) {
    // drawOverlay receives no engine, so it is kept here for a second layout.
    engine_ = &engine;
    if (Renderer* r = engine.system<Renderer>(); r && r->hasGl()) {
        // Comparing with the last renderer registers the overlay once instead of again in each
        // frame.
        if (attached_ != r) {
            r->addOverlay(this);
            attached_ = r;
        }
        // Read afresh each frame, so a resized window takes effect in the layout that follows.
        screen_ = Vec2(static_cast<float>(r->width()), static_cast<float>(r->height()));
    } else {
        screen_ = settings_.screenSize;
    }
    const Input* in = engine.system<Input>();
    // Without Input an empty list still goes through, which keeps the layout current.
    process(engine, in ? in->touches() : std::vector<Touch>{});
}

void UiSystem::process(Engine& engine, const std::vector<Touch>& touches) {
    // Must come before dispatch, which looks for its targets in the nodes this builds.
    layout(engine);
    dispatch(touches);
}

void UiSystem::layout(Engine& engine) {
    if (engine.structureVersion() != treesVersion_) rebuildTrees(engine);
    std::vector<CanvasTree*> order;
    for (CanvasTree& t : trees_)
        if (t.canvas->isActiveAndEnabled()) order.push_back(&t);
    // A higher sortOrder goes later and so is drawn on top. The stable sort keeps canvases with
    // equal values in the order of trees_.
    std::stable_sort(order.begin(), order.end(),
                     [](const CanvasTree* a, const CanvasTree* b) { return a->canvas->sortOrder < b->canvas->sortOrder; });
    nodes_.clear();
    for (const CanvasTree* tree : order) {
        Canvas* c = tree->canvas;
        c->setScreenSize(screen_);
        const Rect full{Vec2(0.0f), c->size()};
        laidOut_.resize(tree->nodes.size());
        alphas_.resize(tree->nodes.size());
        // One forward pass is enough because collect puts a parent before its children: the
        // parent's rectangle and alpha are already in the scratch lists.
        for (size_t i = 0; i < tree->nodes.size(); ++i) {
            const TreeNode& n = tree->nodes[i];
            const Rect& parent = n.parent < 0 ? full : laidOut_[static_cast<size_t>(n.parent)];
            // A disabled UiRect counts as none: the node is neither drawn nor hit, but its
            // children still get the parent's rectangle.
            const UiRect* r = n.rect && n.rect->enabled() ? n.rect : nullptr;
            float alpha = n.parent < 0 ? 1.0f : alphas_[static_cast<size_t>(n.parent)];
            // Groups multiply down the tree: 0.5 inside 0.8 gives 0.4. A group alpha that is not
            // finite counts as 1, so it can't spoil the values below it.
            if (n.group && n.group->enabled()) alpha *= isFinite(n.group->alpha) ? clamp01(n.group->alpha) : 1.0f;
            // The node keeps the rectangle of its parent, not its own, since layout, hit and
            // corners all start from the parent's.
            nodes_.push_back({n.object, r, parent, c, alpha});
            laidOut_[i] = r ? r->layout(parent) : parent;
            alphas_[i] = alpha;
        }
    }
}

void UiSystem::rebuildTrees(Engine& engine) {
    trees_.clear();
    for (Canvas* c : engine.findAll<Canvas>()) {
        CanvasTree tree{c, {}};
        // The canvas object gets no node itself; its direct children start with parent -1, which
        // layout reads as the full canvas.
        for (Transform* ch : c->transform().children()) collect(ch->gameObject(), -1, tree.nodes);
        trees_.push_back(std::move(tree));
    }
    treesVersion_ = engine.structureVersion();
}

// Walks depth first and adds an object before its children, so children are drawn over their
// parent and later siblings over earlier ones. An inactive object drops its whole subtree.
void UiSystem::collect(GameObject& o, int parent, std::vector<TreeNode>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<Canvas>()) return;  // a nested canvas lays itself out
    // Taken before the push, so it is the index the new node is about to get.
    const int self = static_cast<int>(out.size());
    out.push_back({&o, o.getComponent<UiRect>(), o.getComponent<UiGroup>(), parent});
    for (Transform* ch : o.transform().children()) collect(ch->gameObject(), self, out);
}

// Compares by address and leaves `out` untouched on false. A disabled UiRect isn't found, as its
// node holds null.
bool UiSystem::parentRect(const UiRect& widget, Rect& out) const {
    for (const Node& n : nodes_)
        if (n.rect == &widget) {
            out = n.parent;
            return true;
        }
    return false;
}

bool UiSystem::screenCentre(const UiRect& widget, Vec2& out) const {
    for (const Node& n : nodes_)
        if (n.rect == &widget) {
            const Vec2 c = widget.layout(n.parent).center() * n.canvas->scaleFactor();
            // Flips y to the top-left origin: on a screen 720 high, a scaled centre at y 100
            // becomes 620.
            out = Vec2(c.x, screen_.y - c.y);
            return true;
        }
    return false;
}

bool UiSystem::screenRect(const UiRect& widget, Rect& out) const {
    for (const Node& n : nodes_)
        if (n.rect == &widget) {
            const Rect r = widget.layout(n.parent);
            const float scale = n.canvas->scaleFactor();
            // No flip here. At scale 1.5, min (100, 40) and size (200, 60) become (150, 60) and
            // (300, 90).
            out = Rect{r.min * scale, r.size * scale};
            return true;
        }
    return false;
}

// Goes through the draw order backwards, so the topmost widget wins.
const UiSystem::Node* UiSystem::hitTest(const Vec2& pixels) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->rect) continue;
        const UiImage* img = it->object->getComponent<UiImage>();
        // A node with just text lets the press through to what lies beneath. A UiPointerEvents
        // component blocks even while disabled.
        const bool blocks = (img && img->isActiveAndEnabled() && img->raycastTarget) ||
                            it->object->getComponent<UiPointerEvents>();
        if (!blocks) continue;
        // Converted per node, because canvases can differ in scale.
        if (it->rect->hit(it->parent, it->canvas->screenToCanvas(pixels))) return &*it;
    }
    return nullptr;
}

UiPointerEvents* UiSystem::pointerTargetAt(const Vec2& pixels) const {
    const Node* n = hitTest(pixels);
    // The hit picture may belong to a button further up (an icon on a button).
    UiPointerEvents* target = n ? n->object->getComponentInParent<UiPointerEvents>() : nullptr;
    // Null also when a plain picture was hit: it swallows the press, and the search doesn't go on
    // to widgets beneath.
    return target && target->isActiveAndEnabled() ? target : nullptr;
}

const UiSystem::Node* UiSystem::nodeOf(const UiPointerEvents* target) const {
    for (const Node& n : nodes_)
        if (&target->gameObject() == n.object) return &n;
    return nullptr;
}

void UiSystem::dispatch(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        // A touch can be pressed and released in the same frame; both halves then run in this one
        // pass, down before up.
        if (t.pressed && !holding_.count(t.id)) {
            if (UiPointerEvents* target = pointerTargetAt(t.position)) {
                const Node* n = nodeOf(target);
                holding_[t.id] = target;
                target->pointerDown({t.id, n ? n->canvas->screenToCanvas(t.position) : Vec2(0.0f), true});
            }
        }
        if (!t.released) continue;
        auto it = holding_.find(t.id);
        if (it == holding_.end()) continue;
        UiPointerEvents* target = it->second;
        // Erased before the checks and the callback, so the finger is free again whichever way
        // this release ends.
        holding_.erase(it);
        const Node* n = nodeOf(target);
        if (!n || !target->isActiveAndEnabled()) continue;  // gone or hidden while held
        const Vec2 p = n->canvas->screenToCanvas(t.position);
        // The release goes to the widget that was pressed, wherever the finger is now; `inside`
        // tells it whether the finger is still over it.
        const bool inside = n->rect && n->rect->hit(n->parent, p);
        target->pointerUp({t.id, p, inside});
    }
    // A widget that went away forgets its fingers.
    for (auto it = holding_.begin(); it != holding_.end();)
        it = nodeOf(it->second) ? std::next(it) : holding_.erase(it);
}

// ---- drawing

namespace {

// Maps a fraction of the widget to a point from three corners: 0 is bottom left, 1 bottom right, 3
// top left. The fourth follows because the shape is a parallelogram, even when rotated. f = (0.5,
// 0) gives the middle of the bottom edge.
Vec2 bilinear(const Vec2 c[4], const Vec2& f) {
    return c[0] + (c[1] - c[0]) * f.x + (c[3] - c[0]) * f.y;
}

} // namespace

void UiSystem::drawOverlay(Renderer&, SpriteBatch& batch, int, int) {
    // The frame's work may have removed widgets since they were laid out (a screen closed, an
    // ad's overlay ended): they are freed by now, so the tree is laid out again first.
    if (engine_ && engine_->structureVersion() != treesVersion_) layout(*engine_);
    for (const Node& n : nodes_) {
        if (!n.rect) continue;
        const float scale = n.canvas->scaleFactor();
        if (const UiImage* img = n.object->getComponent<UiImage>(); img && img->isActiveAndEnabled()) {
            Vec2 corners[4];
            n.rect->corners(n.parent, corners);
            Vec2 lo, hi;
            img->visibleFraction(lo, hi);
            // The same fractions choose both points and texture coordinates, so a partly filled
            // picture is cropped, not squeezed: lo (0, 0) and hi (0.25, 1) draw its left quarter.
            const Vec2 f[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            Vec2 pts[4], uvs[4];
            for (int i = 0; i < 4; ++i) {
                pts[i] = bilinear(corners, f[i]) * scale;
                uvs[i] = Vec2(f[i].x, 1.0f - f[i].y);
            }
            Vec4 color = img->color;
            if (const UiButton* b = n.object->getComponent<UiButton>()) color *= b->tint();
            color.a *= n.alpha;
            if (color.a > 0.0f && hi.x > lo.x && hi.y > lo.y) batch.quad(img->sprite, pts, uvs, color);
        }
        const UiText* text = n.object->getComponent<UiText>();
        if (!text || !text->isActiveAndEnabled() || text->text.empty() || !(n.alpha > 0.0f)) continue;
        const Vec4 ink(Vec3(text->color), text->color.a * n.alpha);
        const Font* fnt = font(text->bold);
        if (!fnt) continue;
        const Rect r = n.rect->layout(n.parent);
        std::vector<std::string_view> lines;
        std::string_view all = text->text;
        for (size_t start = 0;;) {
            const size_t end = all.find('\n', start);
            // Empty lines are kept and take up height: "a\n\nb" gives three lines.
            lines.push_back(all.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        float fontSize = text->fontSize;
        if (text->fitWidth && r.size.x > 0.0f) {
            float widest = 0.0f;
            for (std::string_view line : lines) widest = std::max(widest, fnt->measure(line, Font::kBakeSize));
            // Widths are measured at the bake size and scaled to the font size. The widest line
            // sets one factor for the whole text: 400 units in a rectangle of 300 turn size 28
            // into 21.
            const float natural = widest * fontSize / (fnt->ascent() - fnt->descent());
            if (natural > r.size.x) fontSize *= r.size.x / natural;
        }
        const float s = fontSize / (fnt->ascent() - fnt->descent());
        // Centres the block of lines vertically: two lines of 28 around y 100 start at 128.
        const float top = r.center().y + fontSize * static_cast<float>(lines.size()) * 0.5f;
        for (size_t li = 0; li < lines.size(); ++li) {
            const std::string_view line = lines[li];
            const float width = fnt->measure(line, Font::kBakeSize) * s;  // baked advances, scaled like the pen
            float pen = text->align == TextAlign::Left     ? r.min.x
                        : text->align == TextAlign::Right ? r.max().x - width
                                                          : r.center().x - width * 0.5f;
            const float baseline = top - fontSize * static_cast<float>(li) - fnt->ascent() * s;
            for (size_t i = 0; i < line.size();) {
                const Glyph& g = fnt->glyph(nextCodepoint(line, i));
                // A glyph without width, such as a space, just moves the pen.
                if (g.size.x > 0.0f) {
                    const float x0 = pen + g.offset.x * s, yTop = baseline - g.offset.y * s;
                    const float x1 = x0 + g.size.x * s, yBot = yTop - g.size.y * s;
                    const Vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}, g.uvMin};
                    auto emit = [&](const Vec2& off, const Vec4& c) {
                        const Vec2 pts[4] = {(Vec2(x0, yBot) + off) * scale, (Vec2(x1, yBot) + off) * scale,
                                             (Vec2(x1, yTop) + off) * scale, (Vec2(x0, yTop) + off) * scale};
                        batch.quad(fnt->atlas(), pts, uvs, c);
                    };
                    // Emitted before the ink so that it lies behind, and it fades along with the
                    // text.
                    if (text->shadow) emit(Vec2(1.5f, -1.5f), Vec4(0, 0, 0, 0.6f * ink.a));
                    emit(Vec2(0.0f), ink);
                }
                pen += g.advance * s;
            }
        }
    }
}

} // namespace skid
