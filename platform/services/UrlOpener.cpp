/*
 * Decides which addresses open() may hand on, first by their characters and then by scheme and
 * host.
 */
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace skid {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool UrlOpener::isWebAddress(std::string_view address) {
    const bool control = std::any_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and count as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || u == ' ';
    });
    if (control) return false;
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (!startsWithNoCase(address, scheme)) continue;
        const std::string_view rest = address.substr(scheme.size());
        // A host must follow: not empty, not a path or a query straight away.
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    return false;
}

} // namespace skid
