#pragma once
// A trigger volume round a loose obstacle (a barrel, a cone): when the player rides into it,
// the obstacle stops being held in place, gets a small push along world x and is removed
// lifeTime seconds later. It fires once: the obstacle is gone afterwards.
#include "platform/core/Component.h"

namespace skid {

class GameObject;

class Obstacle_Triggers : public Component {
public:
    GameObject* target = nullptr;  // the obstacle, with a rigid body
    float lifeTime = 10.0f;        // s

    void onTriggerEnter(Collider& other) override;

private:
    bool fired_ = false;
};

} // namespace skid
