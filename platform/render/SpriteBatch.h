#pragma once
// Textured 2D quads over the frame (the UI). Coordinates are pixels with the origin at the
// bottom left. Quads with the same texture in a row go out in one draw call.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Status.h"
#include "platform/render/Texture.h"

namespace skid {

class GlResources;
class GlProgram;

class SpriteBatch {
public:
    SpriteBatch(GlResources& resources, bool gles);
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    Status start();
    void begin(int width, int height);
    // Corners bottom-left, bottom-right, top-right, top-left; uvs in the same order
    // (v = 0 is the image's top row). A null texture draws plain colour.
    void quad(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
              const Vec4& color);
    void end();
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        Vec2 pos, uv;
        Vec4 color;
    };
    void flush();

    GlResources& resources_;
    bool gles_;
    std::unique_ptr<GlProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::shared_ptr<const Texture> current_;
    std::shared_ptr<Texture> white_;
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
};

} // namespace skid
