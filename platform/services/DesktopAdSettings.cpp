/*
 * Turns a JSON document into the behaviour of four ad networks and the internet flag. parse and
 * loadFile both go through readSettings, which calls readBehaviour once per network, so a document
 * in memory and one on disk obey the same rules. Values start from the struct defaults and are
 * replaced only by members that are present; unknown names and wrong types are reported as errors.
 */
#include "platform/services/DesktopAdSettings.h"

#include "platform/core/JsonFile.h"

namespace skid {

namespace {

// 0 is allowed here: such a load finishes at the slot's next tick.
constexpr ValueRange kLoadSeconds{0.0, 600.0, "s"};
// The overlay always ends by itself within two minutes: no path waits on an ad for longer.
constexpr ValueRange kAdSeconds{0.05, 120.0, "s"};

DesktopAdBehaviour readBehaviour(const JsonReader& networks, const char* name) {
    DesktopAdBehaviour b;
    // A network left out keeps all its defaults. One given as { "available": false } changes that
    // member alone and keeps loadSeconds 1 and adSeconds 5.
    if (!networks.has(name)) return b;
    const JsonReader n = networks.child(name);
    if (!n.json().is_object()) n.failHere("expected an object");
    // Unknown members are reported, since a misspelt one would otherwise silently leave the
    // default in force.
    for (const std::string& key : n.keys())
        if (key != "available" && key != "loadSeconds" && key != "adSeconds" && key != "outcome")
            n.fail(key, "not available, loadSeconds, adSeconds or outcome");
    b.available = n.boolean("available", b.available);
    b.loadSeconds = n.number("loadSeconds", b.loadSeconds, kLoadSeconds);
    b.adSeconds = n.number("adSeconds", b.adSeconds, kAdSeconds);
    if (n.has("outcome") && !DesktopAdSettings::parseOutcome(n.text("outcome"), b.outcome))
        n.fail("outcome", "expected completed, skipped, failed or throws");
    return b;
}

DesktopAdSettings readSettings(const JsonReader& root) {
    if (!root.json().is_object()) root.failHere("expected an object");
    DesktopAdSettings s;
    s.internet = root.boolean("internet", s.internet);
    if (!root.has("networks")) return s;
    const JsonReader networks = root.child("networks");
    if (!networks.json().is_object()) networks.failHere("expected an object");
    // A new network needs its name in this check as well as a readBehaviour call below.
    for (const std::string& key : networks.keys())
        if (key != "main" && key != "video" && key != "extra" && key != "mediation")
            networks.fail(key, "not main, video, extra or mediation");
    s.main = readBehaviour(networks, "main");
    s.video = readBehaviour(networks, "video");
    s.extra = readBehaviour(networks, "extra");
    s.mediation = readBehaviour(networks, "mediation");
    return s;
}

} // namespace

// Case matters, and out is left untouched when the text is not known.
bool DesktopAdSettings::parseOutcome(const std::string& text, DesktopAdOutcome& out) {
    if (text == "completed") out = DesktopAdOutcome::Completed;
    else if (text == "skipped") out = DesktopAdOutcome::Skipped;
    else if (text == "failed") out = DesktopAdOutcome::Failed;
    else if (text == "throws") out = DesktopAdOutcome::Throws;
    else return false;
    return true;
}

LoadResult<DesktopAdSettings> DesktopAdSettings::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<DesktopAdSettings>(doc, file, readSettings);
}

LoadResult<DesktopAdSettings> DesktopAdSettings::loadFile(const std::string& path) {
    return loadDocument<DesktopAdSettings>(path, readSettings);
}

} // namespace skid
