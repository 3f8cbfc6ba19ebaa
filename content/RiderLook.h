#pragma once
// What a rider looks like in one skin: the primitives of the rider kit hung on the bones,
// merged into one mesh per bone and finish (matte suit, glossy helmet) and coloured per
// vertex, so a rider costs a draw per bone rather than one per primitive. A part with its own
// name (the helmet) gets an object of that name under its bone, for whoever needs to find it.
#include <vector>

namespace skid {

class Engine;
class Transform;
struct RiderKit;
struct RiderSkin;

class RiderLook {
public:
    static void dress(Engine& e, const std::vector<Transform*>& bones, const RiderKit& kit, const RiderSkin& skin);
};

} // namespace skid
