#pragma once
// Procedural meshes: the primitives bikes, riders and scenery are made of, and road strips
// laid along a path. Every builder returns a mesh centred on its own origin (the road strip
// uses the path's own coordinates), with normals, tangents and uvs.
#include <vector>

#include "platform/render/Mesh.h"

namespace skid {

class MeshBuilder {
public:
    // Axis-aligned box of the given full size.
    static Mesh box(const Vec3& size);
    // Upright cylinder along Y, capped at both ends.
    static Mesh cylinder(float radius, float height, int segments = 24);
    static Mesh sphere(float radius, int segments = 24, int rings = 16);
    // Ring in the XY plane (a wheel seen from the side), tube radius `minor`.
    static Mesh torus(float major, float minor, int segments = 32, int sides = 12);
    // Cone along Y: a base of `radius` at -height / 2, its tip at +height / 2 (flames).
    static Mesh cone(float radius, float height, int segments = 16);
    // Flat quad on XY facing +Z, uv 0 ... 1 (a sprite that is turned to face the camera).
    static Mesh quad(float width, float height);
    // Flat plane on XZ facing +Y, `tiles` uv repeats over its size.
    static Mesh plane(float width, float depth, float tiles = 1.0f);
    // A strip of `width` following `path` (at least two points), flat across, facing up.
    // The v coordinate runs along the strip in metres / uvLength.
    static Mesh roadStrip(const std::vector<Vec3>& path, float width, float uvLength = 10.0f);
};

} // namespace skid
