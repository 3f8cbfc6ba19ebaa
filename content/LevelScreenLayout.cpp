/*
 * Builds the widget tree of the level selection and returns pointers to the parts that change
 * later. build() makes the cover, title and back button, then one levelButton() per name, then the
 * loading screen and the blocking image; siblings made later lie over earlier ones, so this order
 * matters. Many widgets get a second placement through W::narrow for an upright screen. Nothing
 * here reacts to taps or reads progress: the returned struct is what a caller works with.
 */
#include "content/LevelScreenLayout.h"

#include "content/ScreenWidgets.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

using W = ScreenWidgets;
const Vec2 kCentre{0.5f, 0.5f};
// The level buttons are 214 square, so these steps leave 18 between columns and 22 between rows.
constexpr float kColumnGap = 232.0f;
constexpr float kRowGap = 236.0f;
constexpr size_t kNameWidth = 14;  // characters a line of a level's name takes

// Builds one level's button with everything on it as children, so that moving the button moves
// them all. The index counts from 0 in the object's name, while the number shown starts at 1.
LevelScreenWidgets::LevelButton levelButton(Engine& e, const UiSprites& s, Transform& grid, int index,
                                            const std::string& name, Vec2 at) {
    LevelScreenWidgets::LevelButton b;
    b.button = &W::button(e, s, "Level" + std::to_string(index), grid, kCentre, at, {214, 214}, "",
                          {0.10f, 0.22f, 0.45f, 0.95f});
    b.button->gameObject().getComponent<UiImage>()->sprite = nullptr;  // square: a rounded bar would bulge
    Transform& t = b.button->transform();
    W::label(e, "Name", t, {0.5f, 1}, {0, -30}, {200, 44}, LevelScreenLayout::twoLines(name, kNameWidth), 19, true,
             {0.85f, 0.9f, 1.0f, 1});
    b.number = &W::label(e, "Number", t, kCentre, {0, 6}, {120, 70}, std::to_string(index + 1), 62, true);
    // The padlock takes the same spot as the number, so whoever uses the button should show one of
    // the two.
    GameObject& lock = W::widget(e, "Padlock", t, kCentre, {0, 6}, {78, 78});
    b.lock = &W::image(lock, s.padlock, {1, 1, 1, 0.9f});
    // Left out of raycasts so that the picture does not catch a tap meant for the button; the
    // stars below do the same.
    b.lock->raycastTarget = false;
    for (int k = 0; k < 3; ++k) {
        GameObject& dim = W::widget(e, "StarSlot", t, kCentre, {-46.0f + 46.0f * static_cast<float>(k), -52}, {40, 40});
        W::image(dim, s.star, W::kDim).raycastTarget = false;
        // The gold star is a child of its dim slot at the same size, so hiding the gold one
        // uncovers the dim one.
        GameObject& star = W::widget(e, "Star" + std::to_string(k + 1), dim.transform(), kCentre, {0, 0}, {40, 40});
        b.stars[static_cast<size_t>(k)] = &W::image(star, s.star, W::kGold);
        b.stars[static_cast<size_t>(k)]->raycastTarget = false;
    }
    b.time = &W::label(e, "BestTime", t, {0.5f, 0}, {0, 22}, {200, 30}, "-- : -- : --", 22, true);
    return b;
}

void loadingScreen(Engine& e, const UiSprites& s, Transform& root, LevelScreenWidgets& w) {
    GameObject& screen = W::cover(e, "LoadingScreen", root, {0.03f, 0.04f, 0.07f, 1.0f});
    w.loading = &screen;
    Transform& t = screen.transform();
    W::label(e, "Title", t, kCentre, {0, 120}, {600, 70}, "LOADING", 56, true, W::kGold);
    w.tip = &W::label(e, "Tip", t, kCentre, {0, 10}, {1100, 60}, "", 30, false);
    w.tip->fitWidth = true;
    W::narrow(w.tip->gameObject(), kCentre, {0, 10}, Vec2(600, 60));
    GameObject& back = W::widget(e, "BarBack", t, kCentre, {0, -110}, {820, 28});
    W::narrow(back, kCentre, {0, -110}, Vec2(560, 28));
    W::image(back, s.bar, {1, 1, 1, 0.15f});
    GameObject& bar = W::fill(e, "Bar", back.transform());
    w.bar = &W::image(bar, s.bar, W::kGold);
    w.bar->fillMethod = FillMethod::Horizontal;
    // Progress is shown by raising fillAmount from 0 to 1, without resizing the bar.
    w.bar->fillAmount = 0.0f;
}

} // namespace

// Breaks once at most, so the second line may exceed the width, and a long name without a space
// comes back whole. With width 14, "Old Harbour Night Run" breaks at the space at index 11 into
// "Old Harbour" and "Night Run". Lengths are counted in bytes, so accented UTF-8 letters count
// more than once.
std::string LevelScreenLayout::twoLines(const std::string& name, size_t width) {
    if (name.size() <= width) return name;
    // The last space that keeps the first line within the width, else the first space.
    size_t cut = name.rfind(' ', width);
    if (cut == std::string::npos) cut = name.find(' ');
    if (cut == std::string::npos) return name;
    return name.substr(0, cut) + "\n" + name.substr(cut + 1);
}

LevelScreenWidgets LevelScreenLayout::build(Engine& e, const UiSprites& s, Transform& canvas,
                                            const std::vector<std::string>& levelNames) {
    LevelScreenWidgets w;
    GameObject& root = W::cover(e, "LevelSelection", canvas, {0.02f, 0.03f, 0.06f, 0.78f});
    w.root = &root;
    Transform& r = root.transform();
    UiText& title = W::label(e, "Title", r, {0.5f, 1}, {0, -52}, {640, 70}, "SELECT LEVEL", 52, true);
    w.back = &W::button(e, s, "BackButton", r, {0, 1}, {95, -52}, {150, 64}, "BACK", W::kCancel);
    GameObject& grid = W::widget(e, "Levels", r, kCentre, {0, -30}, {1200, 500});
    // Upright, the title goes under the back button and the levels stand in two columns.
    W::narrow(title.gameObject(), {0.5f, 1}, {0, -130});
    W::narrow(grid, kCentre, {0, -80});
    const int count = static_cast<int>(levelNames.size());
    // Rounds up, so 7 levels take 2 rows; with no names it is 0 and the loop below does not run.
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // A short last row is centred by its own count: with 7 levels the second row holds 2, at x
        // -116 and 116, while the full row spans -464 to 464.
        const int inRow = std::min(kColumns, count - row * kColumns);
        const Vec2 at((static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * kColumnGap,
                      (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * kRowGap);
        // Pushed in name order, so levels[i] belongs to levelNames[i].
        w.levels.push_back(levelButton(e, s, grid.transform(), i, levelNames[static_cast<size_t>(i)], at));
        // In two columns 7 levels need 4 rows, from y 354 down to -354. An odd last level stays in
        // the left column instead of being centred.
        const int narrowRows = (count + 1) / 2;
        W::narrow(w.levels.back().button->gameObject(), kCentre,
                  {(static_cast<float>(i % 2) - 0.5f) * kColumnGap,
                   (0.5f * static_cast<float>(narrowRows - 1) - static_cast<float>(i / 2)) * kRowGap});
    }
    loadingScreen(e, s, r, w);
    // Last, so it lies over everything: once shown, no tap reaches the screen.
    GameObject& blocking = W::fill(e, "BlockingImage", r);
    // Alpha 0 keeps it unseen, but its raycastTarget is not switched off as the padlock's is,
    // because it has to catch taps.
    W::image(blocking, nullptr, {0, 0, 0, 0});
    w.blocking = &blocking;
    return w;
}

} // namespace skid
