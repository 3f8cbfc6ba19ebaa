#pragma once
// Draws a shared mesh with a shared material at its object's transform.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace skid {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    // The renderer of an object's code-built effect mesh (particles, trails): the object's
    // own MeshRenderer, or a new one, drawing `mesh` without shadows; without a material yet it
    // gets an unlit one blended by vertex alpha, with `texture` if given.
    static MeshRenderer& forEffect(GameObject& object, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Texture> texture = nullptr);

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    // Drawn only while the camera is between these distances (m) from the mesh's bounds
    // centre; 0 sets no limit. A near look and a cheaper far look of the same things share
    // the distance where one hands over to the other.
    float drawFrom = 0.0f;
    float drawTo = 0.0f;
    // Opaque meshes are drawn by this first, then near to far. Land that spreads under
    // everything is drawn last, so whatever stands on it hides its pixels before they are
    // shaded.
    int drawOrder = 0;
};

} // namespace skid
