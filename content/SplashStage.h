#pragma once
// The splash's 3D set, well away from the garage so the garage's lights do not reach it: a
// dark floor with a glowing ring, a bike wheel standing on it (tyre, rim, spokes and a brake
// disc that show the spin), the dust emitter where the tyre meets the floor, two spot lights,
// and the splash camera looking at the wheel. The wheel turns about its own axle (its z).
namespace skid {

class Camera;
class Engine;
class GameObject;
class ParticleSystem;

struct SplashStageObjects {
    GameObject* root = nullptr;
    GameObject* wheel = nullptr;
    ParticleSystem* dust = nullptr;
    Camera* camera = nullptr;
};

class SplashStage {
public:
    static SplashStageObjects build(Engine& e);
};

} // namespace skid
