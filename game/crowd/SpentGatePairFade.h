// SpentGatePairFade: on a gate pair's root. Once the pair is spent (the crowd went through one
// of its gates, which switches both gates' colliders off), the pair's shapes and labels fade
// out over `fadeSeconds` of game time and are then switched off, so that the pair the crowd
// has just passed does not stand between the camera and the crowd.
//
// Presentation only: the pair, its colliders and its gates' values are left as they are.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Shape;
class TextLabel;
}  // namespace engine

namespace game {

class SpentGatePairFade : public engine::Component {
  public:
    float fadeSeconds = 0.2f;

    // Whether the crowd has gone through the pair: its first gate's collider is off.
    bool spent() const;

  protected:
    void onStart() override;
    void onFrame() override;

  private:
    struct Faded {
        engine::Ref<engine::Shape> shape;
        engine::Ref<engine::TextLabel> label;
        float alpha = 1;
    };
    void setFraction(float visible);

    std::vector<Faded> parts_;
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace game
