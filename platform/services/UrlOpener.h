#pragma once
// Opens a web address in the device's browser (the more-games page, an advertised game, the
// privacy policy). The app wires one implementation in as an engine system: the desktop one
// (SDL's opener, which hands the address to the desktop's browser) or the scripted one of
// the tests. Only http and https addresses are ever handed on: an address comes from a data
// file, and any other scheme (file:, a local program's handler) is not a web page.
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace skid {

class UrlOpener : public EngineSystem {
public:
    // Returns whether the address was handed to the browser; a refused address is not.
    bool open(std::string_view address) {
        if (!isWebAddress(address)) return false;
        return openWebAddress(std::string(address));
    }

    // "http://" or "https://" (either case) followed by a host, with no control characters.
    static bool isWebAddress(std::string_view address);

protected:
    virtual bool openWebAddress(const std::string& address) = 0;
};

} // namespace skid
