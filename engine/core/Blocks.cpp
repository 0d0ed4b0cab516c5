#include "engine/core/Blocks.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kGranule = 16;
// Blocks above kLineFrom bytes take whole cache lines and start on one (their chunks start on
// one): a scene object's fields that a walk reads then always take the same lines.
constexpr std::size_t kLine = 64;
constexpr std::size_t kLineFrom = 256;

constexpr std::size_t kClasses = kLargestBlock / kGranule;
// Each size carves from chunks of its own, so that the objects of one kind made one after
// the other lie one after the other: a walk over a crowd's objects, or over their colliders,
// then reads memory in order. A size's chunks start small and double up to a huge page.
constexpr std::size_t kFirstChunkBytes = std::size_t{64} << 10;
constexpr std::size_t kHugeChunkBytes = std::size_t{2} << 20;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t chunkBytes = kFirstChunkBytes;

    void* carve(std::size_t bytes) {
        if (static_cast<std::size_t>(end - next) < bytes) {
            // The rest of a chunk too short for this block is left unused.
            const std::size_t size = chunkBytes;
            const std::size_t align = size >= kHugeChunkBytes ? kHugeChunkBytes : kLine;
            void* chunk = std::aligned_alloc(align, size);
            if (!chunk) throw std::bad_alloc();
            // A hint: one fault maps the whole chunk where huge pages are on offer.
            if (size >= kHugeChunkBytes) ::madvise(chunk, size, MADV_HUGEPAGE);
            next = static_cast<char*>(chunk);
            end = next + size;
            if (chunkBytes < kHugeChunkBytes) chunkBytes *= 2;
        }
        void* block = next;
        next += bytes;
        return block;
    }
};

struct Blocks {
    SizeClass classes[kClasses];
};

thread_local Blocks t_blocks;

std::size_t classOf(std::size_t bytes) {
    if (bytes > kLineFrom) bytes = (bytes + kLine - 1) / kLine * kLine;
    return (bytes + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* takeBlock(std::size_t bytes) {
    if (!kKeepBlocks || bytes == 0 || bytes > kLargestBlock) return ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    SizeClass& k = t_blocks.classes[c];
    if (FreeBlock* f = k.free) {
        k.free = f->next;
        return f;
    }
    return k.carve((c + 1) * kGranule);
}

void giveBackBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!kKeepBlocks || bytes == 0 || bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    SizeClass& k = t_blocks.classes[classOf(bytes)];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = k.free;
    k.free = f;
}

}  // namespace engine::detail

namespace engine {

void keepFreedHeapMemory() {
    static const bool done = [] {
        if (!detail::kKeepBlocks) return false;
        // Blocks up to 32 MiB from the heap (glibc maps larger ones apart, and unmaps them when
        // freed); the heap's free top is never trimmed.
        ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
}

}  // namespace engine
