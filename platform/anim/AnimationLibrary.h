#pragma once
// Clips and state machines as a designer writes them in a data file, read and checked like
// every data file (file, JSON path, reason). Rotations are Euler angles in degrees in the
// engine's convention, relative to each bone's bind pose; offsets are metres added to it.
//
//   "clips": { "<name>": { "length": s, "loop": bool,
//              "keys": [ { "time": s, "rotation": { "<bone>": [x, y, z] },
//                          "offset": { "<bone>": [x, y, z] }, "scale": { "<bone>": [x, y, z] } } ] } }
//   "controllers": { "<name>": {
//       "parameters": { "<name>": "float" | "bool" | "int" | { "type": ..., "default": v } },
//       "default": "<state>",
//       "states": { "<name>": { "motion": <motion>, "speed": f } },
//       "transitions": [ { "from": "<state>" | "Any State", "to": "<state>", "duration": s,
//                          "exitTime": passes, "when": [ { "<bool>": true }, { "<param>": [">", v] } ] } ] } }
//   <motion>: "<clip>" | { "blend": "<float parameter>", "children": [ [threshold, <motion>], ... ] }
//
// Bone names are not checked here: whoever builds a skeleton checks the clips against it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/LoadResult.h"

namespace skid {

struct AnimationLibrary {
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;

    std::shared_ptr<const AnimatorController> controller(std::string_view name) const;

    static LoadResult<AnimationLibrary> parse(const nlohmann::json& doc, const std::string& file);
    static LoadResult<AnimationLibrary> loadFile(const std::string& path);
};

} // namespace skid
