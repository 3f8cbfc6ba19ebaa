/*
 * Picks the answering scope in one pass over the enabled ones.
 */
#include "platform/ui/UiFocusScope.h"

#include "platform/core/Engine.h"

namespace skid {

UiFocusScope* UiFocusScope::top(const Engine& engine) {
    UiFocusScope* best = nullptr;
    for (UiFocusScope* s : engine.findAll<UiFocusScope>())
        if (s->enabled() && (!best || s->priority >= best->priority)) best = s;
    return best;
}

} // namespace skid
