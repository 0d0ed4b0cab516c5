/*
 * Keeps a per-thread stack of copy scopes, linked through previous_, so that scopes must end in
 * reverse order of creation; Refs register with the innermost one until remapAll() retargets and
 * forgets them.
 */
#include "engine/core/Ref.h"

#include <iterator>

namespace engine {
namespace {
thread_local RefCopyScope* g_scope = nullptr;
}

RefCopyScope::RefCopyScope() : refs_(own_), previous_(g_scope) {
    g_scope = this;
}
RefCopyScope::RefCopyScope(std::vector<RefBase*>& storage) : refs_(storage), previous_(g_scope) {
    refs_.clear();
    g_scope = this;
}
RefCopyScope::~RefCopyScope() {
    g_scope = previous_;
}
RefCopyScope* RefCopyScope::current() {
    return g_scope;
}

void RefCopyScope::forget(const RefBase* ref) {
    // Temporaries die soon after they are made: search from the back.
    for (auto it = refs_.rbegin(); it != refs_.rend(); ++it) {
        if (*it == ref) {
            // base() of a reverse iterator points one element past it, hence the step by next()
            // first.
            refs_.erase(std::next(it).base());
            return;
        }
    }
}

void RefCopyScope::remapAll(const CopyMap& map) {
    for (RefBase* r : refs_) r->remap(map);
    refs_.clear();
}

}  // namespace engine
