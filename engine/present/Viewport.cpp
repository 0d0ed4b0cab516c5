/*
 * Keeps the screen size in a world service that the static functions look up afresh on each call,
 * so replacing the world leaves no stale pointer behind.
 */
#include "engine/present/Viewport.h"

#include <algorithm>

namespace engine {

Viewport::Viewport(World& /*world*/) {}

int Viewport::width() {
    World* w = World::current();
    return w ? w->service<Viewport>().width_ : kDefaultWidth;
}

int Viewport::height() {
    World* w = World::current();
    return w ? w->service<Viewport>().height_ : kDefaultHeight;
}

void Viewport::setSize(int width, int height) {
    World* w = World::current();
    if (!w) return;
    Viewport& v = w->service<Viewport>();
    // Each side is clamped separately: 0 x 500 is stored as 1 x 500.
    v.width_ = std::max(1, width);
    v.height_ = std::max(1, height);
}

}  // namespace engine
