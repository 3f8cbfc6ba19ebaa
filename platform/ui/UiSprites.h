#pragma once
// The dashboard's and menus' pictures, drawn by code at start-up so no image files ship:
// white fill, rounded bar, round button, tachometer needle, arrow, star, padlock.
// White shapes with soft edges in alpha; widgets tint them.
#include <memory>

#include "platform/render/Texture.h"

namespace skid {

struct UiSprites {
    std::shared_ptr<Texture> white, bar, roundButton, ring, needle, arrow, star, padlock;

    static UiSprites make();
    // Single shapes, `size` pixels square (the bar is size x size/4).
    static std::shared_ptr<Texture> drawBar(int size);
    static std::shared_ptr<Texture> drawRoundButton(int size);
    static std::shared_ptr<Texture> drawRing(int size);
    static std::shared_ptr<Texture> drawNeedle(int size);
    static std::shared_ptr<Texture> drawArrow(int size);
    static std::shared_ptr<Texture> drawStar(int size);
    static std::shared_ptr<Texture> drawPadlock(int size);
};

} // namespace skid
