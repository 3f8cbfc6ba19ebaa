#pragma once
// GPU copies of meshes and textures, keyed by the CPU object and refreshed when its version
// moves. Only the renderer and the sprite batch use this; it needs a current GL context.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/GraphicsPreset.h"
#include "platform/render/Mesh.h"
#include "platform/render/Status.h"
#include "platform/render/Texture.h"

namespace skid {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;  // 16-bit for meshes of up to 65536 vertices
    uint64_t version = 0;
    int uploads = 0;
};

class GlResources {
public:
    GlResources() = default;
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources();

    // The GPU mesh for `mesh`, uploaded again if it changed. nullptr for an empty mesh, and for
    // a released one (Mesh::releaseData) that has no copy here.
    const GpuMesh* mesh(const std::shared_ptr<const Mesh>& mesh);
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    // Drops GPU copies of objects not used for a while, and of objects that are gone; a released
    // mesh's copy, which could not be made again, stays as long as its mesh.
    void collect(uint64_t frame);
    // Drops at once the GPU copies of objects that are gone (a scene just unloaded), so the
    // next scene's copies never sit beside the last one's.
    void releaseOrphans();
    void setPreset(const GraphicsPreset& p) { preset_ = p; }
    void releaseAll();

private:
    struct TexEntry {
        GLuint id = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        std::weak_ptr<const Texture> owner;  // a new object at a freed address is not the old one
    };
    struct MeshEntry {
        GpuMesh gpu;
        bool keepWhileOwned = false;  // its mesh let its arrays go, so it could not be made again
        uint64_t lastUsed = 0;
        std::weak_ptr<const Mesh> owner;
    };
    template <class Unused>
    void drop(Unused unused);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TexEntry> textures_;
    GraphicsPreset preset_;
    uint64_t frame_ = 0;
};

// One compiled program with cached uniform locations.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // `name` goes into the error message; sources start after the #version line.
    Status build(const std::string& name, const std::string& vertex, const std::string& fragment, bool gles);
    void use() const { glUseProgram(id_); }
    GLint loc(const char* uniform);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// The version header that lets one shader source compile on desktop GL 3.3 and GL ES 3.0.
std::string shaderHeader(bool gles);

} // namespace skid
