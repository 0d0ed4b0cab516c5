// Viewport: the size in pixels of the screen the world is shown on. The camera projects onto
// it, a canvas scales its layout to it, and the window front end sets it from its window.
//
// One per world, kept as a world service of the live world (World::current()): every new
// world starts at the default size, 1080 x 1920 (a portrait phone), and keeps its size across
// scene loads. Without a live world the reads give the default and setSize does nothing, so a
// front end sets the size again whenever the world may have been replaced.
// Cost: a service look-up per call. Safe anywhere on the main thread.
#pragma once

#include "engine/core/World.h"

namespace engine {

class Viewport : public WorldService {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit Viewport(World& world);

    // The live world's screen size in pixels.
    static int width();
    static int height();
    // Sizes below 1 pixel are taken as 1.
    static void setSize(int width, int height);

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace engine
