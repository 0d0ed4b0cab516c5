// Panel: a filled rectangle of its object's UiRect, drawn under the widgets of its children.
// Plain state for the front end; a panel does not catch the pointer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Panel : public Component {
  public:
    Color color{0, 0, 0, 0.6f};
};

}  // namespace engine
