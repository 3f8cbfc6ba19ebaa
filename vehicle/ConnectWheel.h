#pragma once
namespace skid {

class Transform;

// The visible wheel parts. Wheel meshes spin about their local X axis and hang below their
// axle; the suspension moves the axles up and down.
struct ConnectWheel {
    Transform* wheelFront = nullptr;
    Transform* wheelBack = nullptr;
    Transform* AxleFront = nullptr;
    Transform* AxleBack = nullptr;
};

} // namespace skid
