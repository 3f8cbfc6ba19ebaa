/*
 * Keeps GPU copies of meshes and textures and builds shader programs. mesh and texture look an
 * object up by address, upload it when its version differs from the copy's, and stamp it with the
 * current frame. collect supplies that frame number and drops copies whose owner is gone or that
 * went unused too long. An upload may let the object free its CPU data, so the order of steps
 * around it matters. The calls that create or delete GL objects, destructors included, need the GL
 * context to be current.
 */
#include "platform/render/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/packing.hpp>

#include "platform/render/MipChain.h"

namespace skid {

namespace {

// Checked only on every 60th frame, so a copy can outlive this: one last used at frame 10 has age
// 110 at frame 120 and stays, then goes at frame 180.
constexpr uint64_t kKeepFrames = 120;

// What the GPU keeps of a vertex. Software GL holds its buffers in RAM, so each byte counts:
// position as floats, the normal packed into 10 bits a component, the colour in bytes when it
// stays within 0..1 (halves when brighter), uvs as floats and only when the mesh has them.
// No shader reads tangents, so they stay on the CPU.
struct VertexFormat {
    bool byteColour = true;
    bool hasUv = false;
    // Ranges from 20 bytes to 32. The terms must agree with what interleave writes and with the
    // offsets in setupLayout, or the GPU reads the wrong fields.
    GLsizei stride() const { return 12 + 4 + (byteColour ? 4 : 8) + (hasUv ? 8 : 0); }
};

VertexFormat formatOf(const Mesh& m) {
    VertexFormat f;
    // all_of is true for an empty list, so a mesh without colours takes the byte format, and
    // interleave fills in white.
    f.byteColour = std::all_of(m.colors().begin(), m.colors().end(), [](const Vec4& c) {
        return glm::all(glm::greaterThanEqual(c, Vec4(0.0f))) && glm::all(glm::lessThanEqual(c, Vec4(1.0f)));
    });
    f.hasUv = m.uvs().size() == m.vertexCount();
    return f;
}

uint32_t packNormal(const Vec3& n) {
    const auto part = [](float v, int shift) {
        // The mask keeps the low ten bits of the two's complement value: 1 becomes 0x1FF and -1
        // becomes -511, stored as 0x201. Without it a negative part would overwrite its
        // neighbours.
        const auto q = static_cast<int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return (static_cast<uint32_t>(q) & 0x3FFu) << shift;
    };
    return part(n.x, 0) | part(n.y, 10) | part(n.z, 20);
}

template <class T>
void put(std::vector<uint8_t>& out, size_t& at, const T& value) {
    // Copies bytes without regard to alignment. The vector must already have room, as it is not
    // grown here.
    std::memcpy(out.data() + at, &value, sizeof value);
    at += sizeof value;
}

std::vector<uint8_t> interleave(const Mesh& m, const VertexFormat& f) {
    const size_t n = m.vertexCount();
    std::vector<uint8_t> out(n * static_cast<size_t>(f.stride()));
    const bool hasN = m.normals().size() == n, hasC = m.colors().size() == n;
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        put(out, at, m.positions()[i]);
        // An array whose length differs from the vertex count is not read; such vertices get an
        // upward normal and white.
        put(out, at, packNormal(hasN ? m.normals()[i] : Vec3(0, 1, 0)));
        const Vec4 c = hasC ? m.colors()[i] : Vec4(1.0f);
        if (f.byteColour) put(out, at, glm::packUnorm4x8(c));
        else put(out, at, glm::packHalf4x16(c));
        if (f.hasUv) put(out, at, m.uvs()[i]);
    }
    return out;
}

// Attribute locations as the shaders declare them: position, normal, tangent, colour, uv.
void setupLayout(const VertexFormat& f) {
    const GLsizei stride = f.stride();
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    // This packed type has to be declared with four components although packNormal fills three;
    // the two bits of the fourth stay 0.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(12));
    glDisableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    if (f.byteColour) glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(16));
    else glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, stride, at(16));
    if (f.hasUv) {
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(f.byteColour ? 20 : 24));
    } else {
        // A disabled array reads the attribute's current value; nothing else sets it.
        glDisableVertexAttribArray(4);
        glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

std::vector<uint8_t> alphaOf(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> alpha(rgba.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    return alpha;
}

// One level of a texture in the format the GPU keeps it in: a white-with-alpha texture as its
// alpha alone. Every level of a texture must share level 0's format, or it is incomplete.
void uploadLevel(bool whiteWithAlpha, GLint level, int width, int height, const std::vector<uint8_t>& rgba) {
    if (whiteWithAlpha) {
        // Empty pixel data is passed as null, which makes GL allocate the level without filling
        // it.
        const std::vector<uint8_t> alpha = alphaOf(rgba);
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     alpha.empty() ? nullptr : alpha.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.empty() ? nullptr : rgba.data());
    }
}

// Indices as 16 bits where the vertices allow it.
std::vector<uint16_t> shortIndices(const std::vector<uint32_t>& indices) {
    return {indices.begin(), indices.end()};
}

void deleteMesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroes the names as well, so a second call deletes nothing.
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
    if (!ptr || ptr->triangleCount() == 0 || ptr->vertexCount() == 0) return nullptr;
    const Mesh& m = *ptr;
    MeshEntry& e = meshes_[&m];
    e.lastUsed = frame_;
    // An address can be reused by a new mesh after the old one died. owner_before compares control
    // blocks, which differ even when the old owner has expired, so the stale copy is marked out of
    // date. A new entry, with no owner yet, takes this path too.
    if (e.owner.owner_before(ptr) || ptr.owner_before(e.owner)) {
        e.owner = ptr;
        e.gpu.version = 0;
    }
    GpuMesh& g = e.gpu;
    if (g.vao && g.version == m.version()) return &g;
    if (m.released()) return nullptr;  // its arrays are gone, and the copy here is not of them
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array comes first because it records the index buffer binding; binding the buffer
    // earlier would change whichever array was bound before.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // A mesh that changes again after its first upload is a dynamic one (skid marks).
    const GLenum usage = g.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const VertexFormat format = formatOf(m);
    // Repeated on each upload, since new colours or uvs can change the format. It must follow the
    // bind of the vertex buffer, which the attribute pointers capture.
    setupLayout(format);
    const std::vector<uint8_t> data = interleave(m, format);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), usage);
    const std::vector<uint32_t>& indices = m.triangles();
    // With 65536 vertices the highest index is 65535, the largest that 16 bits hold.
    if (m.vertexCount() <= 65536) {
        const std::vector<uint16_t> shorts = shortIndices(indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)),
                     shorts.data(), usage);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), usage);
        g.indexType = GL_UNSIGNED_INT;
    }
    // Unbound so that a later index buffer bind elsewhere does not alter this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.version = m.version();
    // A mesh that gives up its arrays could not be uploaded again, so collect keeps its copy for
    // as long as the owner lives, drawn or not.
    e.keepWhileOwned = m.releaseAfterUpload;
    ++g.uploads;
    // Has to follow the last use of the arrays: indices is a reference, and its size is read just
    // above.
    m.releaseData();  // the GPU holds it now, if the mesh asks to let its arrays go
    return &g;
}

GLuint GlResources::texture(const std::shared_ptr<const Texture>& ptr) {
    if (!ptr) return 0;
    const Texture& t = *ptr;
    TexEntry& e = textures_[&t];
    e.lastUsed = frame_;
    // The same guard against a reused address as in mesh.
    if (e.owner.owner_before(ptr) || ptr.owner_before(e.owner)) {
        e.owner = ptr;
        e.version = 0;
    }
    if (e.id && e.version == t.version()) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows are packed tightly. With GL's default alignment of 4, a one-byte-per-pixel row 5 wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadLevel(t.whiteWithAlpha, 0, t.width(), t.height(), t.pixels());
    // The white table makes a stored byte of 128 sample as (1, 1, 1, 0.5). The plain table is set
    // as well, because a texture may change kind between uploads and the swizzle stays with the GL
    // object.
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, colour[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    const GLint* swizzle = t.whiteWithAlpha ? white : colour;
    for (int k = 0; k < 4; ++k) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + k, swizzle[k]);
    const bool mips = t.mipmaps && preset_.mipmaps;
    // With pixels at hand the smaller levels come from mipChain, starting at level 1. Without
    // them, only GL can derive the levels from level 0.
    if (mips && !t.pixels().empty()) {
        GLint level = 1;
        for (const MipLevel& m : mipChain(t.pixels().data(), t.width(), t.height()))
            uploadLevel(t.whiteWithAlpha, level++, m.width, m.height, m.rgba);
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
    // Must stay after both level 0 and the mip chain, which read the pixels.
    t.releasePixels();  // the GPU holds them now; a painted image can be painted again if read
    return e.id;
}

void GlResources::collect(uint64_t frame) {
    // Updated on each call, also on frames that drop nothing, because mesh and texture stamp their
    // entries with it. The number must not go down: the unsigned subtraction below would wrap and
    // make entries look ancient.
    frame_ = frame;
    if (frame % 60 != 0) return;
    drop([frame](uint64_t lastUsed, bool ownerGone, bool keepWhileOwned) {
        return ownerGone || (!keepWhileOwned && frame - lastUsed > kKeepFrames);
    });
}

void GlResources::releaseOrphans() {
    // Does not wait for age or a 60th frame, and leaves copies with a living owner alone.
    drop([](uint64_t, bool ownerGone, bool) { return ownerGone; });
}

template <class Unused>
void GlResources::drop(Unused unused) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (unused(it->second.lastUsed, it->second.owner.expired(), it->second.keepWhileOwned)) {
            deleteMesh(it->second.gpu);
            // erase returns the next entry, so the iterator advances in only one of the two
            // branches.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Passes false because textures have no hold against age; one dropped while its owner
        // lives gets a new entry at its next use.
        if (unused(it->second.lastUsed, it->second.owner.expired(), false)) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- programs

std::string shaderHeader(bool gles) {
    // The version directive has to come first in a shader, so build puts this text before the
    // source. ES gives fragment shaders no default precision for floats or shadow samplers, hence
    // the extra lines.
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
    // On failure the caller gets 0 and has nothing to delete.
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
        // The failed compile has removed its own shader, which leaves the vertex shader to delete
        // here.
        glDeleteShader(vs);
        return s;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting an attached shader only marks it; GL frees it together with the program.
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

// Looks each name up in GL once and remembers the answer, including the -1 for a uniform that is
// not active, which the glUniform calls ignore. Locations belong to one linked program, so call
// this after build has succeeded.
GLint GlProgram::loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, l);
    return l;
}

} // namespace skid
