/*
 * Turns SDL_OpenURL's zero for success into true, and any other result into a logged warning.
 */
#include "platform/services/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace skid {

bool SdlUrlOpener::openWebAddress(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    log_.warning("could not open " + address + " in a browser: " + SDL_GetError());
    return false;
}

} // namespace skid
