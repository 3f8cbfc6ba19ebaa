/*
 * Sets up an object's renderer for an effect mesh, reusing the component it has or adding one, so
 * repeated calls do not pile up renderers.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace skid {

MeshRenderer& MeshRenderer::forEffect(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> texture) {
    MeshRenderer* mr = object.getComponent<MeshRenderer>();
    if (!mr) mr = &object.addComponent<MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->castShadows = false;
    // A material already set is kept, and `texture` is then ignored.
    if (!mr->material) {
        auto m = std::make_shared<Material>();
        m->vertexAlphaBlend = true;
        m->lit = false;
        m->texture = std::move(texture);
        mr->material = m;
    }
    return *mr;
}

} // namespace skid
