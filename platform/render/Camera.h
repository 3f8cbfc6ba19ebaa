#pragma once
// The view the renderer draws from: the object's position, looking along its forward.
// The first active camera tagged "MainCamera", else the first active camera, is drawn.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

struct PostEffects {
    bool blur = false;
    float blurRadius = 2.0f;          // pixels at 1280 x 720
    bool grayscale = false;
    bool depthOfField = false;
    float focusDistance = 8.0f;       // metres
    float focusRange = 6.0f;          // metres either side that stay sharp
    bool any() const { return blur || grayscale || depthOfField; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // Degrees across that a narrow screen (a phone held upright) still shows: the vertical view
    // widens as far as needed. 0 keeps fieldOfView on every screen.
    float minHorizontalFieldOfView = 0.0f;
    float nearClip = 0.1f;      // metres
    float farClip = 1000.0f;    // metres
    Vec4 clearColor{0.45f, 0.62f, 0.85f, 1.0f};
    bool drawSky = true;        // false: clear with clearColor only
    PostEffects post;
    // What effects do to the picture without moving the camera (a boost's punch, a shake at
    // speed): whoever shows them sets them each frame; they are drawn on top of the field of
    // view and the transform and never read back into either.
    float fieldOfViewKick = 0.0f;       // degrees added to the field of view drawn
    Quat viewShake{1.0f, 0.0f, 0.0f, 0.0f};  // turn of the view drawn, in the camera's own frame

    // The rotation the picture is drawn with: the transform's, shaken.
    Quat viewRotation() const;

    // The vertical field of view drawn on a screen of this width / height (the kick included),
    // degrees.
    float verticalFieldOfView(float aspect) const;
    // Projection for OpenGL clip space; the view space here looks down -Z (see viewMatrix).
    // `farLimit` > 0 brings the far plane in to it when farClip lies beyond.
    Mat4 projectionMatrix(float aspect, float farLimit = 0.0f) const;
    // The far plane drawn with that limit, metres.
    float farPlane(float farLimit = 0.0f) const;
    // World to view space: our +Z forward becomes OpenGL's -Z.
    Mat4 viewMatrix() const;
};

} // namespace skid
