#pragma once
// The race's one skid mark mesh, in world coordinates. Wheels add sections during fixed
// steps; consecutive sections of one wheel chain into a strip of quads. The sections live in
// a ring buffer, so after maxMarks sections the oldest marks vanish while new ones appear.
//
// The mesh is rebuilt in lateUpdate. Sections are only ever added in fixed steps, which all
// run before any late per-frame work, so the rebuild sees every section of the frame no
// matter where this object sits in the late-update order. Where effects do not run
// (Renderer::effectsRun: the app's headless race) the sections are kept but no mesh is made.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace skid {

class Skidmarks : public Component {
public:
    // One cross-line of a strip.
    struct markSection {
        Vec3 pos{0.0f};      // centre, world
        Vec3 normal{0.0f};   // ground normal
        Vec4 tangent{0.0f};  // sideways direction and 1
        Vec3 posl{0.0f};     // left edge, world
        Vec3 posr{0.0f};     // right edge, world
        float intensity = 0.0f;  // darkness 0 ... 1, the vertex alpha
        int32_t lastIndex = 0;   // section number of the previous section of the strip, -1 first
    };

    int32_t maxMarks = 1024;     // ring buffer capacity, sections
    float markWidth = 0.275f;    // m
    float groundOffset = 0.02f;  // m above the ground along its normal
    float minDistance = 0.1f;    // unused, kept for the designer's data
    int32_t indexShift = 0;      // unused
    int32_t numMarks = 0;        // sections ever added; number n lives in slot n % maxMarks
    std::vector<markSection> skidmarks;
    bool updated = false;        // a section was added since the last rebuild
    bool skidmake = false;       // wheels have been given their WheelSkidmarks

    // Adds a section and returns its number, or -1 when nothing was added (negative or
    // non-finite input). lastIndex is the strip's previous section number, -1 for a new strip;
    // a section no longer in the ring starts a new strip too.
    int32_t AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int32_t lastIndex);

    // The rebuild: attaches the wheels the first time, then refills the mesh if sections were
    // added and a mesh is wanted. lateUpdate calls it; tests may call it directly.
    void rebuild(bool withMesh = true);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

protected:
    void onCreated() override;
    void onStart() override;
    void lateUpdate() override;

private:
    void attachWheels();
    void rebuildMesh();
    // The ring's slots; maxMarks at creation.
    int32_t ringSize() const;
    markSection& slot(int32_t sectionNumber);
    // The section is still in the ring, so a new section can join it.
    bool inRing(int32_t sectionNumber) const;
    // Unit sideways direction of a strip from section p to section c.
    static Vec3 sideOf(const markSection& c, const markSection& p);

    std::shared_ptr<Mesh> mesh_;
};

} // namespace skid
