#include "app/RefusalScreen.h"

#include <algorithm>
#include <utility>

#include "platform/core/DataError.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace skid {

namespace {

constexpr size_t kLineWidth = 70;  // characters; the text is 24 units high on a 1280-wide canvas

UiText& text(Engine& e, Transform& canvas, const char* name, float y, float height, std::string line) {
    GameObject& o = e.createObject(name, &canvas);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = Vec2(0.5f, 1.0f);
    r.pivot = Vec2(0.5f, 1.0f);
    r.anchoredPosition = Vec2(0.0f, y);
    r.sizeDelta = Vec2(1160.0f, height);
    UiText& t = o.addComponent<UiText>();
    t.text = std::move(line);
    t.align = TextAlign::Left;
    return t;
}

} // namespace

std::string RefusalScreen::wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        while (word.size() > width) {  // a long path has no spaces to break at
            if (!line.empty()) out += line + "\n";
            line.clear();
            out += word.substr(0, width) + "\n";
            word.erase(0, width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

void RefusalScreen::show(Engine& e, const DataError& why) {
    GameObject& canvas = e.createObject("RefusalCanvas");
    canvas.addComponent<Canvas>().sortOrder = 100;
    Transform& c = canvas.transform();
    UiText& title = text(e, c, "RefusalTitle", -60.0f, 50.0f, "The game's data was refused");
    title.fontSize = 40.0f;
    title.bold = true;
    title.color = Vec4(1.0f, 0.55f, 0.35f, 1.0f);
    float y = -140.0f;
    for (const auto& [label, value] : {std::pair{"File", why.file}, {"Field", why.field}, {"Reason", why.reason}}) {
        if (value.empty()) continue;
        const std::string body = wrapped(std::string(label) + ": " + value, kLineWidth);
        const float lines = static_cast<float>(std::count(body.begin(), body.end(), '\n') + 1);
        text(e, c, "RefusalText", y, 30.0f * lines, body).fontSize = 26.0f;
        y -= 30.0f * lines + 20.0f;
    }
    text(e, c, "RefusalHint", y - 30.0f, 30.0f, "Mend the file and start again. Esc or closing the window ends the game.")
        .color = Vec4(0.75f, 0.75f, 0.75f, 1.0f);
}

} // namespace skid
