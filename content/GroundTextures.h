#pragma once
// The textures the land and the track are painted with, all drawn by code and painted only
// when first read (a headless ride never pays for them). Detail textures are grey, bright on
// average, and tile: a material's or a vertex's colour gives the hue, the texture the grain.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace skid {

class GroundTextures {
public:
    // The land's grain: "grass", "sand", "forest" (leaf litter and moss), "concrete" (slabs).
    static const std::vector<std::string>& detailNames();
    // nullptr for a name not in detailNames().
    static std::shared_ptr<Texture> detail(const std::string& name);
    // Grain for a road surface other than asphalt ("dirt" with wheel ruts, "gravel", "sand",
    // "grass"); nullptr when the surface has none.
    static std::shared_ptr<Texture> surface(const std::string& surface);
    // Yellow and black chevrons pointing along +v (up a ramp), with dark edges at u 0 and 1
    // for the ramp's sides.
    static std::shared_ptr<Texture> chevrons();
    // Black and white squares, `columns` across and `rows` down.
    static std::shared_ptr<Texture> chequers(int columns, int rows);
    // Small ripples on water.
    static std::shared_ptr<Texture> ripples();
};

} // namespace skid
