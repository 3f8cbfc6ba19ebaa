/*
 * Turns the argument list into a CommandLine and judges it in two passes. parseCommandLine looks
 * only at the form and stops at the first bad option; checkChoices needs the loaded catalogue and
 * tests the numbers against what exists. It relies on the parser having kept those numbers at 0 or
 * above, since outside tests the upper end alone. Both passes answer with a DataError that carries
 * the flag as its field.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "content/GameCatalogue.h"

namespace skid {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T v{};
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text has to be the number: from_chars stops at the first character it cannot use,
    // so "12x" leaves p short of e and is refused. An empty text, a leading space or plus sign and
    // a value too large for T are refused too, and out then keeps its old value.
    if (ec != std::errc() || p != e || v < min || v > max) return false;
    out = v;
    return true;
}

// "0 ... 3", or "only 0" for one.
std::string numbers(int count) { return count == 1 ? "only 0" : "0 ... " + std::to_string(count - 1); }

std::optional<DataError> outside(const char* flag, std::optional<int> value, int count, const char* what) {
    // A flag that was not given passes. With 3 tracks, number 2 passes and number 3 is answered
    // with "the tracks are 0 ... 2".
    if (!value || *value < count) return std::nullopt;
    return DataError{{}, flag, "there is no " + std::string(what) + " " + std::to_string(*value) + "; the " + what +
                                   "s are " + numbers(count) + " (see --list)"};
}

std::string reversibleTracks(const GameCatalogue& catalogue) {
    std::string out;
    for (size_t i = 0; i < catalogue.tracks.size(); ++i) {
        if (!catalogue.tracks[i].reversible) continue;
        if (!out.empty()) out += ", ";
        // The number is the position in the full track list, not among the reversible ones, so it
        // can be given to --track as printed.
        out += std::to_string(i) + " (" + catalogue.tracks[i].name + ")";
    }
    return out.empty() ? "none" : out;
}

} // namespace

std::string usageText() {
    return "usage: skidline [options]\n"
           "  --headless           no window and no sound device\n"
           "  --autopilot          the player's bike is ridden by a computer rider\n"
           "  --level N            start the race of level N\n"
           "  --bike N             ride bike N\n"
           "  --track N            practice ride on track N\n"
           "  --reversed           ride the practice track backwards (tracks that have a reversed race)\n"
           "  --test-ride          one bike on the test track\n"
           "  --list               print the tracks, bikes and levels there are\n"
           "  --developer          development keys in the garage (F1 10000 coins, F2 clear the record)\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             random seed\n"
           "  --data-dir DIR       folder of the saved record\n"
           "  --assets DIR         folder of the game's data (default: the installed data)\n"
           "  --report FILE        write a JSON report when the run ends\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --help               this text\n";
}

LoadResult<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    auto fail = [](const std::string& flag, std::string reason) { return DataError{{}, flag, std::move(reason)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the flag while value() moves i, so an error names the flag and not the
        // argument after it.
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves i onto it, so that the loop does
        // not read it again as a flag. False when the list has ended or the value is empty.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return !out.empty();
        };
        std::string v;
        // A value given twice keeps the last one. --help is only noted and parsing goes on, so a
        // bad option after it is still refused.
        if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--test-ride") o.testRide = true;
        else if (a == "--reversed") o.reversed = true;
        else if (a == "--list") o.list = true;
        else if (a == "--developer") o.developer = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--level" || a == "--bike" || a == "--track") {
            int n = 0;
            // What exists is checked against the data (checkChoices); here only the form.
            if (!value(v) || !parseNumber(v, n, 0, 999)) return fail(a, "needs a number from 0 to 999");
            (a == "--level" ? o.level : a == "--bike" ? o.bike : o.track) = n;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !parseNumber(v, n, 1L, 100000000L)) return fail(a, "needs a positive number");
            o.frames = n;
        } else if (a == "--seed") {
            unsigned n = 0;
            // The upper bound is the largest 32-bit unsigned value. from_chars accepts no minus
            // sign for an unsigned type, so "-1" is refused rather than wrapped round.
            if (!value(v) || !parseNumber(v, n, 0u, 4294967295u)) return fail(a, "needs a number");
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail(a, "needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return fail(a, "needs a folder");
        } else if (a == "--report") {
            if (!value(o.reportFile)) return fail(a, "needs a file name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail(a, "needs a file name");
        } else {
            return fail(a, "unknown option");
        }
    }
    // Tested after the loop, so --reversed may stand before or after --track.
    if (o.reversed && !o.track) return fail("--reversed", "needs --track");
    return o;
}

std::optional<DataError> checkChoices(const CommandLine& o, const GameCatalogue& catalogue) {
    if (auto bad = outside("--track", o.track, static_cast<int>(catalogue.tracks.size()), "track")) return bad;
    if (auto bad = outside("--bike", o.bike, static_cast<int>(catalogue.bikes.size()), "bike")) return bad;
    if (auto bad = outside("--level", o.level, catalogue.levelCount(), "level")) return bad;
    // The track number can be used as an index here because one past the end has already returned
    // above.
    if (o.reversed && o.track && !catalogue.tracks[static_cast<size_t>(*o.track)].reversible)
        return DataError{{}, "--reversed",
                         catalogue.tracks[static_cast<size_t>(*o.track)].name + " (track " + std::to_string(*o.track) +
                             ") has no reversed race; tracks that have one: " + reversibleTracks(catalogue)};
    return std::nullopt;
}

} // namespace skid
