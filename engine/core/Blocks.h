// Blocks: the memory of scene objects and components, kept for reuse.
//
// A crowd makes and drops thousands of objects and components of a few sizes within a frame.
// Each size (rounded up to 16 bytes, above 256 bytes to whole cache lines, up to
// kLargestBlock) keeps a list of the blocks given back, and hands them out again before it
// carves new ones. New blocks come from chunks of that size's own, so that objects of one
// kind made one after the other lie in order (a walk over a crowd's objects reads memory in
// order); a size's chunks double from 64 KiB up to 2 MiB, and those ask the system for huge
// pages. Chunks are never given back, so the memory held is the most the process ever needed
// at once, and a crowd that regrows after shrinking touches no fresh page. Larger sizes go to
// operator new.
//
// Lists are per thread; a block given back on another thread than the one that took it joins
// that thread's list (chunks outlive every thread). Builds with AddressSanitizer take every
// block from operator new, so that a read of freed memory is still caught.
//
// `BlockAllocator<T>` serves std::allocate_shared, which puts the shared count and the object
// in one block.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

namespace detail {

constexpr std::size_t kLargestBlock = 1024;

void* takeBlock(std::size_t bytes);
void giveBackBlock(void* block, std::size_t bytes) noexcept;

}  // namespace detail

// Asks the C heap, once per process, to keep what is freed for reuse rather than give it back
// to the system, and to serve large blocks (a crowd's vectors) from the heap too: the heap
// then holds the most the process needed at once, and a crowd that regrows touches no fresh
// page. The world calls it at its construction. Does nothing under AddressSanitizer.
void keepFreedHeapMemory();

template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1 && alignof(T) <= 16) return static_cast<T*>(detail::takeBlock(sizeof(T)));
        return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && alignof(T) <= 16)
            detail::giveBackBlock(p, sizeof(T));
        else
            ::operator delete (p, std::align_val_t{alignof(T)});
    }

    template <class U>
    friend bool operator==(const BlockAllocator&, const BlockAllocator<U>&) {
        return true;
    }
};

}  // namespace engine
