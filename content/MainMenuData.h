#pragma once
// assets/data/menu.json: the designer's settings of the main page. The addresses its links
// open in the browser (each must be an http or https address), and the camera tour of the
// main page: points in the garage set, each a camera position and the point it looks at.
#include <string>
#include <vector>

#include "platform/core/LoadResult.h"
#include "platform/core/Math.h"

namespace skid {

struct MainMenuData {
    struct TourPoint {
        Vec3 position{0.0f};
        Vec3 lookAt{0.0f, 0.0f, 1.0f};
    };

    std::string moreGamesURL;
    std::string adGameURL;
    std::string privacyPolicyURL;
    std::vector<TourPoint> cameraTour;  // at least one

    static LoadResult<MainMenuData> loadFile(const std::string& path);
    static LoadResult<MainMenuData> parse(const std::string& text, const std::string& file);
};

} // namespace skid
