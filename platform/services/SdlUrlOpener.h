#pragma once
// The desktop's browser through SDL: the address goes to the system's opener (xdg-open on a
// Linux desktop), which returns at once; the game does not wait for the browser. A failure
// (no opener, no desktop) is logged with SDL's reason and nothing else happens.
#include "platform/services/UrlOpener.h"

namespace skid {

class Log;

class SdlUrlOpener final : public UrlOpener {
public:
    explicit SdlUrlOpener(Log& log) : log_(log) {}

protected:
    bool openWebAddress(const std::string& address) override;

private:
    Log& log_;
};

} // namespace skid
