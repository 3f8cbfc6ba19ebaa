/*
 * Turns the menu's JSON text into a MainMenuData and refuses what the main page could not use.
 * Both entry points pass the same read function to the document loader, so a document from disk
 * and one from memory meet the same checks.
 */
#include "content/MainMenuData.h"

#include "platform/core/JsonFile.h"
#include "platform/services/UrlOpener.h"

namespace skid {

namespace {

constexpr ValueRange kSetCoordinate{-50.0, 50.0, "m"};  // inside the garage set and round it
constexpr size_t kMaxTourPoints = 16;
constexpr size_t kMaxAddressLength = 500;

std::string address(const JsonReader& at, std::string_view key) {
    std::string a = at.text(key);
    if (a.size() > kMaxAddressLength) at.fail(key, "expected an address of at most " + std::to_string(kMaxAddressLength) + " characters");
    if (!UrlOpener::isWebAddress(a)) at.fail(key, "expected an http:// or https:// address, not \"" + a + "\"");
    return a;
}

MainMenuData read(const JsonReader& doc) {
    MainMenuData d;
    const JsonReader a = doc.child("addresses");
    d.moreGamesURL = address(a, "moreGames");
    d.adGameURL = address(a, "advertisedGame");
    d.privacyPolicyURL = address(a, "privacyPolicy");
    const JsonReader tour = doc.child("cameraTour");
    const size_t n = tour.size(kMaxTourPoints);
    // MainMenuSetup places the main page's camera at the first point without a test, so an empty
    // tour must not get through.
    if (n == 0) tour.failHere("expected at least one camera point");
    for (size_t i = 0; i < n; ++i) {
        const JsonReader p = tour.element(i);
        MainMenuData::TourPoint point{p.vec3("position", kSetCoordinate), p.vec3("lookAt", kSetCoordinate)};
        // The tour turns the camera along lookAt - position, which gives no direction when the two
        // points coincide. A pair 0.05 m apart is refused, a pair 0.2 m apart passes.
        if (glm::distance(point.position, point.lookAt) < 0.1f) p.fail("lookAt", "expected a point at least 0.1 m from the position");
        d.cameraTour.push_back(point);
    }
    return d;
}

} // namespace

LoadResult<MainMenuData> MainMenuData::loadFile(const std::string& path) { return loadDocument<MainMenuData>(path, read); }

LoadResult<MainMenuData> MainMenuData::parse(const std::string& text, const std::string& file) {
    return parseDocument<MainMenuData>(text, file, read);
}

} // namespace skid
