/*
 * Loads a library once and remembers the outcome, so a failed open is not tried again.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace skid {

bool SharedLibrary::open() {
    if (tried_) return handle_ != nullptr;
    tried_ = true;
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Reading dlerror() also clears it, so the text is fetched once.
        const char* why = dlerror();
        error_ = "cannot load " + file_ + (why ? std::string(": ") + why : std::string());
    }
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) { return open() ? dlsym(handle_, name) : nullptr; }

} // namespace skid
