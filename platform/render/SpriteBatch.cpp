/*
 * Collects coloured quads as triangles on the CPU and sends them to GL in runs that share a
 * texture. After one successful start(), each frame goes begin(), any number of quad() calls, then
 * end(). A change of texture or end() triggers flush(), so quads are drawn in the order given and
 * later ones lie on top.
 */
#include "platform/render/SpriteBatch.h"

#include "platform/render/GlResources.h"

namespace skid {

namespace {
// Maps pixels to clip space: on a 1920 wide screen x = 0, 960 and 1920 become -1, 0 and 1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";
} // namespace

SpriteBatch::SpriteBatch(GlResources& resources, bool gles)
    : resources_(resources), gles_(gles), program_(std::make_unique<GlProgram>()),
      white_(std::make_shared<Texture>(2, 2, Vec4(1.0f))) {
    white_->mipmaps = false;
}

// The ids stay 0 until start() makes them, so a batch that never started calls no GL here.
SpriteBatch::~SpriteBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

Status SpriteBatch::start() {
    if (Status s = program_->build("sprites", kVertex, kFragment, gles_); !s.ok()) return s;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Attribute pointers are recorded in the bound vertex array and refer to the bound buffer, so
    // both binds must come first.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return Status::success();
}

void SpriteBatch::begin(int width, int height) {
    // At least 1, because the vertex shader divides by the size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    drawCalls_ = 0;
    vertices_.clear();
    current_.reset();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a half-clear quad over an opaque frame leaves alpha at 0.5
    // + 0.5 = 1, not 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // flush() sets no program or uniforms, so this program must stay current until end().
    program_->use();
    glUniform2f(program_->loc("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(program_->loc("uTex"), 0);
}

void SpriteBatch::quad(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
                       const Vec4& color) {
    const std::shared_ptr<const Texture>& tex = texture ? texture : std::shared_ptr<const Texture>(white_);
    if (tex != current_) {
        // Must run before current_ changes: the waiting vertices belong to the old texture.
        flush();
        current_ = tex;
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices_.push_back({corners[i], uvs[i], color});
}

void SpriteBatch::flush() {
    if (vertices_.empty() || !current_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_.texture(current_));
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, which glBufferData needs.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

void SpriteBatch::end() {
    flush();
    // Drops the reference, so the batch does not keep the last texture alive between frames.
    current_.reset();
    glDisable(GL_BLEND);
}

} // namespace skid
