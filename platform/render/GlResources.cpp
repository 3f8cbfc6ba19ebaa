#include "platform/render/GlResources.h"

#include <vector>

#include "platform/render/MipChain.h"

namespace skid {

namespace {

constexpr int kFloatsPerVertex = 16;  // position 3, normal 3, tangent 4, colour 4, uv 2
constexpr uint64_t kKeepFrames = 120;

std::vector<float> interleave(const Mesh& m) {
    const size_t n = m.vertexCount();
    std::vector<float> out(n * kFloatsPerVertex);
    const bool hasN = m.normals().size() == n, hasT = m.tangents().size() == n;
    const bool hasC = m.colors().size() == n, hasU = m.uvs().size() == n;
    for (size_t i = 0; i < n; ++i) {
        float* v = &out[i * kFloatsPerVertex];
        const Vec3 p = m.positions()[i];
        const Vec3 nn = hasN ? m.normals()[i] : Vec3(0, 1, 0);
        const Vec4 t = hasT ? m.tangents()[i] : Vec4(1, 0, 0, 1);
        const Vec4 c = hasC ? m.colors()[i] : Vec4(1.0f);
        const Vec2 u = hasU ? m.uvs()[i] : Vec2(0.0f);
        const float vals[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y,
                                             t.z, t.w, c.r, c.g, c.b, c.a, u.x, u.y};
        std::copy(vals, vals + kFloatsPerVertex, v);
    }
    return out;
}

void setupLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const struct { GLuint loc; GLint size; size_t offset; } attrs[] = {
        {0, 3, 0}, {1, 3, 3}, {2, 4, 6}, {3, 4, 10}, {4, 2, 14}};
    for (const auto& a : attrs) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(a.offset * sizeof(float)));
    }
}

void deleteMesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

} // namespace

GlResources::~GlResources() { releaseAll(); }

void GlResources::releaseAll() {
    for (auto& [k, e] : meshes_) deleteMesh(e.gpu);
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
    meshes_.clear();
    textures_.clear();
}

const GpuMesh* GlResources::mesh(const std::shared_ptr<const Mesh>& ptr) {
    if (!ptr || ptr->triangles().empty() || ptr->positions().empty()) return nullptr;
    const Mesh& m = *ptr;
    MeshEntry& e = meshes_[&m];
    e.lastUsed = frame_;
    if (e.owner.owner_before(ptr) || ptr.owner_before(e.owner)) {
        e.owner = ptr;
        e.gpu.version = 0;
    }
    GpuMesh& g = e.gpu;
    if (g.vao && g.version == m.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        setupLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // A mesh that changes again after its first upload is a dynamic one (skid marks).
    const GLenum usage = g.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::vector<float> data = interleave(m);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles().size() * sizeof(uint32_t)),
                 m.triangles().data(), usage);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.triangles().size());
    g.version = m.version();
    ++g.uploads;
    return &g;
}

GLuint GlResources::texture(const std::shared_ptr<const Texture>& ptr) {
    if (!ptr) return 0;
    const Texture& t = *ptr;
    TexEntry& e = textures_[&t];
    e.lastUsed = frame_;
    if (e.owner.owner_before(ptr) || ptr.owner_before(e.owner)) {
        e.owner = ptr;
        e.version = 0;
    }
    if (e.id && e.version == t.version()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().empty() ? nullptr : t.pixels().data());
    const bool mips = t.mipmaps && preset_.mipmaps;
    if (mips && !t.pixels().empty()) {
        int level = 1;
        for (const MipLevel& m : mipChain(t.pixels().data(), t.width(), t.height()))
            glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.rgba.data());
    } else if (mips) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Trilinear filtering costs software GL a second mip fetch per sample; Low does without.
    const GLint minFilter = !mips ? GL_LINEAR
                            : preset_.quality == GraphicsQuality::Low ? GL_LINEAR_MIPMAP_NEAREST
                                                                     : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mips && preset_.anisotropy > 1.0f && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, preset_.anisotropy);
    e.version = t.version();
    t.releasePixels();  // the GPU holds them now; a painted image can be painted again if read
    return e.id;
}

void GlResources::collect(uint64_t frame) {
    frame_ = frame;
    if (frame % 60 != 0) return;
    drop([frame](uint64_t lastUsed, bool ownerGone) { return ownerGone || frame - lastUsed > kKeepFrames; });
}

void GlResources::releaseOrphans() {
    drop([](uint64_t, bool ownerGone) { return ownerGone; });
}

template <class Unused>
void GlResources::drop(Unused unused) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (unused(it->second.lastUsed, it->second.owner.expired())) {
            deleteMesh(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (unused(it->second.lastUsed, it->second.owner.expired())) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- programs

std::string shaderHeader(bool gles) {
    if (gles)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

namespace {
Status compile(GLenum type, const std::string& name, const std::string& src, GLuint& out) {
    out = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(out, 1, &p, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return Status::success();
    char logText[2048] = {};
    glGetShaderInfoLog(out, sizeof logText, nullptr, logText);
    glDeleteShader(out);
    out = 0;
    return Status::failure("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                           ": compile: " + logText);
}
} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

Status GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                        bool gles) {
    GLuint vs = 0, fs = 0;
    if (Status s = compile(GL_VERTEX_SHADER, name, shaderHeader(gles) + vertex, vs); !s.ok()) return s;
    if (Status s = compile(GL_FRAGMENT_SHADER, name, shaderHeader(gles) + fragment, fs); !s.ok()) {
        glDeleteShader(vs);
        return s;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return Status::success();
    char logText[2048] = {};
    glGetProgramInfoLog(id_, sizeof logText, nullptr, logText);
    glDeleteProgram(id_);
    id_ = 0;
    return Status::failure("shader " + name + ": link: " + logText);
}

GLint GlProgram::loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, l);
    return l;
}

} // namespace skid
