#pragma once
// Told when a watched transform starts to move again after its watcher last cleared
// `Transform::hasChanged()`. A system that mirrors thousands of still objects (the static
// pieces of a track in the physics world) learns of the few that move instead of polling all.
namespace skid {

class Transform;

class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void transformMoved(Transform& t) = 0;
};

} // namespace skid
