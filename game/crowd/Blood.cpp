#include "game/crowd/Blood.h"

namespace game {

// Deactivating the effect ends this wait; that is how a pre-made copy, shown for an instant
// at its creation, is not returned a second time.
void Blood::onEnable() {
    startSequence(disableAfterTime());
}

engine::Sequence Blood::disableAfterTime() {
    co_await engine::waitRealSeconds(1.5);
    if (auto p = pool.lock()) p->giveBack(engine::Ref<Blood>(*this));
}

}  // namespace game
