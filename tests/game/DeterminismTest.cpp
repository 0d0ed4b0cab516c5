// The seeded level scene run for 600 frames with a scripted drag, and every object's world
// position, rotation and child count hashed in creation order. A change that moves any object,
// adds or drops one or changes the order of creation changes the hash; the log lines alone
// would not show most of that.
#include <cstdint>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/present/Viewport.h"
#include "support/LevelSceneFixture.h"

namespace {

// FNV-1a, 64 bits.
class Hash {
  public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (v >> (8 * i)) & 0xffu;
            value_ *= 0x100000001b3ull;
        }
    }
    // The exact bits: with fused multiply-adds off, the sanitizer, Release and clang builds agree
    // to the last bit, so no quantising is needed. Only -0 is folded into +0.
    void addFloat(float f) {
        f += 0.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

class Determinism : public testing_support::LevelSceneFixture {};

TEST_F(Determinism, SeededLevelSceneEndsIn600FramesWithTheSameWorld) {
    loadLevelScene();
    const engine::Vec2 centre{engine::Viewport::width() / 2.0f, engine::Viewport::height() / 3.0f};
    for (int frame = 0; frame < 600; ++frame) {
        // Hold from 1 s to 4 s, dragging right and then back left past the start.
        if (frame == 50) {
            engine::Input::setMousePosition(centre);
            engine::Input::setMouseButton(true);
        }
        if (frame > 50 && frame < 200) {
            float dx = frame < 120 ? 3.0f * (frame - 50) : 3.0f * (190 - frame);
            engine::Input::setMousePosition({centre.x + dx, centre.y});
        }
        if (frame == 200) engine::Input::setMouseButton(false);
        step();
    }

    Hash hash;
    for (const auto& object : world.objects()) {
        engine::Vec3 p = object->position();
        engine::Quat q = object->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.addFloat(f);
        hash.add(static_cast<std::uint64_t>(object->childCount()));
    }
    // A deliberate change of the level's data or rules changes the hash: take the new value
    // from the failure message.
    EXPECT_EQ(hash.value(), 0xa40c497072c5c634u)
        << "objects: " << world.objects().size() << ", hash: 0x" << std::hex << hash.value();
}

}  // namespace
