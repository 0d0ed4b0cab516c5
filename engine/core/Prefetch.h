// Prefetch: hints that bring memory into the cache ahead of its use.
//
// A walk over thousands of scattered objects (a crowd's stickmen and their colliders) waits on
// memory, not on arithmetic. Asking for the object some steps ahead of the one in hand lets
// those waits overlap. A hint changes no state and no result, and costs a few instructions.
#pragma once

#include <cstddef>

namespace engine {

// How far ahead of the one in hand a walk asks for an object: far enough to cover a wait on
// memory under load, near enough that what arrives is still in the cache when it is used.
constexpr int kPrefetchAhead = 16;

// The cache lines that hold [p, p + bytes). A null `p` asks for nothing.
template <std::size_t Bytes>
inline void prefetchBytes(const void* p) {
    static_assert(Bytes > 0);
    if (!p) return;
    const auto* bytes = static_cast<const char*>(p);
    // One hint a line, at fixed offsets (the loop unrolls); the last byte's line in case the
    // range starts part way into a line.
    for (std::size_t k = 0; k < Bytes; k += 64) __builtin_prefetch(bytes + k);
    if constexpr ((Bytes - 1) % 64 != 0) __builtin_prefetch(bytes + Bytes - 1);
}

}  // namespace engine
