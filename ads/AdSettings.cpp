/*
 * Builds an AdSettings from JSON, refusing values of the wrong shape. The two public functions
 * differ only in their source, a parsed document or a path, and both hand readSettings to the
 * shared loader, so the same checks apply either way. Inside it, section() vets each object before
 * identifier() reads strings from it.
 */
#include "ads/AdSettings.h"

#include "platform/core/JsonFile.h"

namespace skid {

namespace {

constexpr size_t kMaxTestDevices = 16;
constexpr size_t kMaxIdentifier = 256;  // characters

std::string identifier(const JsonReader& section, const char* key) {
    std::string id = section.text(key);
    // An empty string is refused just like an oversized one: lengths 1 to 256 pass, 257 does not.
    // The message gives the key and the limit but leaves the value out.
    if (id.empty() || id.size() > kMaxIdentifier)
        section.fail(key, "expected an identifier of 1 ... " + std::to_string(kMaxIdentifier) + " characters");
    return id;
}

JsonReader section(const JsonReader& root, const char* key) {
    JsonReader s = root.child(key);
    if (!s.json().is_object()) s.failHere("expected an object");
    return s;
}

AdSettings readSettings(const JsonReader& root) {
    if (!root.json().is_object()) root.failHere("expected an object");
    AdSettings a;
    const JsonReader main = section(root, "mainNetwork");
    a.raceInterstitialUnit = identifier(main, "raceInterstitialUnit");
    a.levelInterstitialUnit = identifier(main, "levelInterstitialUnit");
    a.rewardedUnit = identifier(main, "rewardedUnit");
    a.doubleRewardUnit = identifier(main, "doubleRewardUnit");
    const JsonReader devices = main.child("testDevices");
    for (size_t i = 0; i < devices.size(kMaxTestDevices); ++i) {
        const JsonReader d = devices.element(i);
        // The type test must come first, as get<std::string>() throws on a JSON value that is not
        // a string.
        if (!d.json().is_string() || d.json().get<std::string>().empty()) d.failHere("expected a device identifier");
        a.testDevices.push_back(d.json().get<std::string>());
    }
    a.videoGameId = identifier(section(root, "videoNetwork"), "gameId");
    a.mediationAppKey = identifier(section(root, "mediation"), "appKey");
    return a;
}

} // namespace

LoadResult<AdSettings> AdSettings::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<AdSettings>(doc, file, readSettings);
}

LoadResult<AdSettings> AdSettings::loadFile(const std::string& path) {
    return loadDocument<AdSettings>(path, readSettings);
}

} // namespace skid
