// HiddenTexts: finds the screen labels that are not drawn now (under an inactive object or a
// hidden canvas: the end-of-level panels during play) and has the text renderer prepare them,
// so the frame that shows a panel draws its texts from the cache.
//
// The first frame drawn of a scene prepares its hidden texts at once (it is a long frame
// anyway: the scene was just built); texts that change or appear later are prepared a step a
// frame. The canvases, shown or hidden, are looked up in the whole scene at a new scene and
// once a second (a walk of every object); their labels are walked every frame (a few dozen
// objects).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace engine {
class World;
}  // namespace engine

namespace frontend {

class TextRenderer;

class HiddenTexts {
  public:
    void prepare(engine::World& world, TextRenderer& text);

  private:
    void findCanvases(engine::World& world);

    long frame_ = 0;
    std::string scene_;
    std::vector<engine::Ref<engine::Canvas>> canvases_;
};

}  // namespace frontend
