#pragma once
// Streaks of wind rushing past the camera while a boost burns: thin lines round the edge of
// the view, flying back at the bike's speed, as strong as SpeedFeel's boost share. Belongs on
// the chase camera's object beside SpeedFeel; draws one vertex-alpha mesh on a child of the
// camera, rebuilt only while it shows and only when something is drawn.
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Mesh;
class MeshRenderer;
class SpeedFeel;

class SpeedStreaks : public Component {
public:
    uint32_t seed = 7;

    bool showing() const;
    // Camera-space lines, kept for tests: where each streak's near end is.
    struct Streak {
        float angle;   // about the view line, radians
        float radius;  // m from it
        float z;       // m ahead of the camera
    };
    const std::vector<Streak>& streaks() const { return streaks_; }

protected:
    void onCreated() override;
    void lateUpdate() override;

private:
    void place(Streak& s, float z);
    void rebuild(float alpha);

    SpeedFeel* feel_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Streak> streaks_;
    std::minstd_rand rng_;
    bool allowed_ = true;  // not on a preset that has no frame time to spare for them
};

} // namespace skid
