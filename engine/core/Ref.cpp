#include "engine/core/Ref.h"

namespace engine {
namespace {
thread_local RefCopyScope* g_scope = nullptr;
}

RefCopyScope::RefCopyScope() : previous_(g_scope) { g_scope = this; }
RefCopyScope::~RefCopyScope() { g_scope = previous_; }
RefCopyScope* RefCopyScope::current() { return g_scope; }

void RefCopyScope::remapAll(const CopyMap& map) {
    for (RefBase* r : refs_) r->remap(map);
    refs_.clear();
}

}  // namespace engine
