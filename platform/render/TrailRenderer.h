#pragma once
// A fading ribbon behind a moving object (boost streaks, light trails). Points are kept in
// world space, so the trail stays where the object went; each frame they are written into a
// camera-facing vertex-alpha strip drawn by a MeshRenderer on the same object, which this
// component adds when missing. Width and alpha go from the start values at the newest point
// to the end values at `time` seconds old. Works headless: the points and the mesh are kept.
// Disabled, it shows nothing and forgets its points: enabled again, it starts afresh.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace skid {

class TrailRenderer : public Component {
public:
    bool emitting = true;          // false: no new points; the trail fades out
    float time = 0.5f;             // s a point lives
    float startWidth = 0.2f;       // m at the newest point
    float endWidth = 0.0f;         // m at the oldest
    Vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;  // m between points
    int maxPoints = 256;

    void clear() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Ages the points by dt and records the object's position (update() does this).
    void simulate(float dt);
    // Writes the strip, facing a viewer at `eye` (lateUpdate uses the main camera).
    void rebuildMesh(const Vec3& eye);

protected:
    void onCreated() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Point {
        Vec3 position;
        float age;
    };
    std::vector<Point> points_;  // oldest first
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

} // namespace skid
