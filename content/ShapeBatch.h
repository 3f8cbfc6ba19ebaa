#pragma once
// Many small coloured shapes gathered into one mesh, so a stretch of forest or a container
// yard is one draw instead of hundreds. Colours go into the vertices; the batch's material
// stays white. Shapes are added with a placement matrix and written straight into the
// arrays, so a batch of thousands costs no more than its vertices. Round shapes share their
// vertices and are lit smooth, flat ones (boxes, roofs) share them within each face:
// software GL shades every vertex it is sent.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace skid {

class ShapeBatch {
public:
    // An axis-aligned box of `size` centred on `centre`, then moved by `m`.
    void box(const Mat4& m, const Vec3& centre, const Vec3& size, const Vec4& colour);
    // A tapering tube standing on its origin: radius r0 at the foot, r1 at `height`
    // (0 makes a cone); open at both ends, as nothing sees under a trunk or into a spire.
    void frustum(const Mat4& m, float r0, float r1, float height, int sides, const Vec4& colour);
    // A faceted lump of `size` centred on `centre` (a twenty-sided solid pushed in and out
    // by `seed`): rocks, bushes, tree crowns. `split` once gives eighty facets.
    void lump(const Mat4& m, const Vec3& centre, const Vec3& size, uint32_t seed, const Vec4& colour,
              bool split = false);
    // An eight-sided lump of `size` centred on `centre`: the same things seen from afar.
    void blob(const Mat4& m, const Vec3& centre, const Vec3& size, const Vec4& colour);
    // A five-sided prism along local z, `width` by `height` with a ridge of `ridge` on top:
    // a shed's roof.
    void roof(const Mat4& m, const Vec3& centre, float width, float length, float ridge, const Vec4& colour);

    // The white material batches are drawn with (their colours are in the vertices): lit, or
    // glowing (unlit, for lamps and signal lights).
    static std::shared_ptr<Material> material(bool glowing);

    bool empty() const { return triangles_.empty(); }
    size_t triangleCount() const { return triangles_.size() / 3; }
    // The gathered shapes as a mesh; the batch is empty afterwards.
    std::shared_ptr<Mesh> take();

private:
    uint32_t vertex(const Vec3& p, const Vec3& n, const Vec4& colour);
    // Vertices a, b, c as a triangle turned to face away from `inside` (a point within the
    // closed shape it belongs to); nothing when they have no area.
    void triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& inside);

    std::vector<Vec3> positions_, normals_;
    std::vector<Vec4> colors_;
    std::vector<uint32_t> triangles_;
};

} // namespace skid
