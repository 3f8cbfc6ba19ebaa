#include "app/CommandLine.h"

#include <charconv>
#include <string>
#include <cstring>

namespace skid {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T v{};
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || v < min || v > max) return false;
    out = v;
    return true;
}

} // namespace

int levelCount() { return 10; }

std::string usageText() {
    return "usage: skidline [options]\n"
           "  --headless           no window and no sound device\n"
           "  --autopilot          the player's bike is ridden by a computer rider\n"
           "  --level N            start the race of level N (0-9)\n"
           "  --bike N             ride bike N\n"
           "  --track N            practice ride on track N\n"
           "  --reversed           ride the practice track backwards\n"
           "  --test-ride          one bike on the test track\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             random seed\n"
           "  --data-dir DIR       folder of the saved record\n"
           "  --assets DIR         folder of the game's data (default: the installed data)\n"
           "  --report FILE        write a JSON report when the run ends\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --help               this text\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return !out.empty();
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--test-ride") o.testRide = true;
        else if (a == "--reversed") o.reversed = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--level") {
            int n = 0;
            const int last = levelCount() - 1;
            if (!value(v) || !parseNumber(v, n, 0, last))
                return fail("--level needs a level from 0 to " + std::to_string(last));
            o.level = n;
        } else if (a == "--bike" || a == "--track") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n, 0, 999)) return fail(a + " needs a number from 0 to 999");
            (a == "--bike" ? o.bike : o.track) = n;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !parseNumber(v, n, 1L, 100000000L)) return fail("--frames needs a positive number");
            o.frames = n;
        } else if (a == "--seed") {
            unsigned n = 0;
            if (!value(v) || !parseNumber(v, n, 0u, 4294967295u)) return fail("--seed needs a number");
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--report") {
            if (!value(o.reportFile)) return fail("--report needs a file name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file name");
        } else {
            return fail("unknown option " + a);
        }
    }
    if (o.reversed && !o.track) return fail("--reversed needs --track");
    return ParseResult{o, {}};
}

} // namespace skid
