#pragma once
// The race dashboard built from the code-drawn sprites: tachometer ring and needle, speed and
// gear text, boost bar and the on-screen touch buttons. Used by the frame-time benchmark.
#include <algorithm>
#include <string>

#include "content/DashboardLayout.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace skid::testscene {

struct Dashboard {
    UiImage* needle = nullptr;
    UiImage* boost = nullptr;
    UiText* speed = nullptr;
    UiText* gear = nullptr;
};

// The game's riding screen (content/DashboardLayout.h), reduced to the widgets a test drives.
inline Dashboard dashboard(Engine& e, const UiSystem& ui) {
    const DashboardWidgets w = DashboardLayout::build(e, ui.sprites());
    w.title->text = "1 / 6";
    return Dashboard{w.needle, w.boost, w.speed, w.gear};
}

inline void showDashboard(Dashboard& d, float speed, float rpm, int gear, float boost) {
    d.speed->text = std::to_string(static_cast<int>(speed));
    d.gear->text = std::to_string(gear);
    d.gear->color = {0, 1, 0, 1};
    const float angle = std::clamp(rpm / 20.0f - 175.0f, -70.0f, 250.0f);
    d.needle->transform().setRotation(euler(0, 0, -angle));
    d.boost->transform().setLocalScale({boost / 100.0f, 1, 1});
}

} // namespace skid::testscene
