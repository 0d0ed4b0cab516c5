// Resources: object templates registered by resource path ("Prefabs/Enemy Area").
//
// One registry per process; content code fills it at start-up and it survives scene loads.
// A load hands out a handle to the template's root object: copy it into the world with
// World::copy. The handle reads as missing once the template is removed or replaced, so hold
// it like any other Ref and test it before use. Paths are compared exactly.
//
// Cost: a load is one map look-up. Main thread only; safe inside a frame.
//
//     engine::Template& t = engine::Resources::add("Prefabs/Spikes Area", "Spikes Area");
//     ...build the template under t.root()...
//     engine::Ref<engine::SceneObject> spikes = engine::Resources::load("Prefabs/Spikes Area");
//     if (spikes) world.copy(*spikes, position, rotation);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Resources {
  public:
    // A new, empty template with a root named `rootName`, registered at `path`; a template
    // already there is removed first.
    static Template& add(std::string_view path, std::string rootName);
    // The root of the template at `path`, or missing when none is registered there.
    static Ref<SceneObject> load(std::string_view path);
    // Every registered path, sorted.
    static std::vector<std::string> paths();
    static void remove(std::string_view path);
    static void clear();
};

}  // namespace engine
