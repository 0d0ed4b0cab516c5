// The blocks that scene objects and components live in: sound whatever the size, and reused.
#include "engine/core/Blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Sizes at the edges of the 16-byte steps, the largest kept size and beyond it.
TEST(BlocksTest, BlocksOfEverySizeAreAlignedAndApart) {
    for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{296},
                             detail::kLargestBlock, detail::kLargestBlock + 1, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        std::vector<char*> blocks;
        for (int i = 0; i < 50; ++i) {
            auto* b = static_cast<char*>(detail::takeBlock(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
            std::memset(b, i, size);
            blocks.push_back(b);
        }
        // No block overlaps another: each still holds what was written into it.
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)][0], static_cast<char>(i));
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)][size - 1], static_cast<char>(i));
        }
        for (char* b : blocks) detail::giveBackBlock(b, size);
    }
}

// Objects made through the allocator: the shared count and the object in one block, freed
// with the last weak handle.
TEST(BlocksTest, SharedObjectsLiveUntilTheLastHandle) {
    auto shared = std::allocate_shared<std::vector<int>>(BlockAllocator<std::vector<int>>{}, 3, 7);
    std::weak_ptr<std::vector<int>> weak = shared;
    EXPECT_EQ(*shared, (std::vector<int>{7, 7, 7}));
    shared.reset();
    EXPECT_TRUE(weak.expired());
    weak.reset();
    // Its block goes back to its size's list, and the next one of that size is sound.
    auto again = std::allocate_shared<std::vector<int>>(BlockAllocator<std::vector<int>>{}, 1, 1);
    EXPECT_EQ(again->size(), 1u);
}

}  // namespace
