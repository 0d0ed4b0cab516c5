/*
 * Runs the click listeners only while the button can act.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
