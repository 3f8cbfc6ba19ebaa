/*
 * Feeds a table of addresses to the scripted opener and checks both its answer and the list of
 * what it let through.
 */
#include <gtest/gtest.h>

#include "platform/services/ScriptedUrlOpener.h"

namespace skid {
namespace {

// Addresses come from data files: only a web page ever reaches the desktop's opener.
TEST(UrlOpener, HandsOnHttpAndHttpsAddressesOnly) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme is matched in any letter case, but a host must follow it, and spaces or line
    // breaks refuse the whole address.
    const Case cases[] = {{"https://skidline.example/games", true}, {"http://skidline.example", true},
                          {"HTTPS://Skidline.example/Privacy", true}, {"https://", false}, {"https:///etc", false},
                          {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"skidline.example", false},
                          {"https://a.example/x y", false}, {"https://a.example/\n--flag", false}, {"", false},
                          {" https://a.example", false}, {"ftp://a.example", false}};
    for (const Case& c : cases) {
        // A new opener per row, so its list starts empty.
        ScriptedUrlOpener browser;
        EXPECT_EQ(browser.open(c.address), c.opened) << c.address;
        EXPECT_EQ(browser.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
}

} // namespace
} // namespace skid
