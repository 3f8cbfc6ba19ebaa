#pragma once
// The pattern of objects that live for the whole run (choice holders, ad managers): the first
// copy claims the static slot and survives scene loads; a later copy, built when its scene is
// loaded again, removes its own object. The slot is cleared when the kept copy is destroyed,
// so the next engine in the same process starts clean.
#include "platform/core/Engine.h"

namespace skid {

// Call from onCreated. Returns true when `self` is the kept copy.
template <class T>
bool claimSurvivor(T*& slot, T& self) {
    if (slot && slot != &self) {
        self.engine().destroy(self.gameObject());
        return false;
    }
    slot = &self;
    self.engine().keepAcrossLoads(self.gameObject());
    return true;
}

// Call from onDestroy.
template <class T>
void releaseSurvivor(T*& slot, T& self) {
    if (slot == &self) slot = nullptr;
}

} // namespace skid
