// Canvas: the root of a screen-space widget tree. Its object covers the whole screen; showing
// and hiding the interface is switching that object on and off.
//
// Layout units: widgets are placed in units of `referenceResolution` (a portrait phone by
// default). The canvas scales them uniformly to fit the Viewport: scale = min(width / reference
// width, height / reference height), so the reference area always fits and the canvas's own
// area grows along the window's longer side. Canvases with a higher `drawOrder` draw above
// and are hit first; ties go to the one created later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
  public:
    // Screen pixels per layout unit (non-positive or non-finite references are taken as 1080 x
    // 1920).
    float scale() const;

    Vec2 referenceResolution{1080, 1920};
    int drawOrder = 0;
};

}  // namespace engine
