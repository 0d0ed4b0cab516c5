// Things at a file's path that a reader must refuse without hanging or reading them whole: a
// FIFO (the open would wait for a writer), a sparse file far over the reader's limit, and a
// link to itself. Each case makes its thing at the path and names the reason it is refused.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Files.h"

namespace testing_support {

struct UnreadablePath {
    const char* name;
    void (*make)(const std::string& path);
    std::string reason;
};

inline std::vector<UnreadablePath> unreadablePaths(std::uint64_t limitBytes) {
    return {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is a FIFO, not a regular file"},
        {"sparse 30 GB",
         [](const std::string& p) {
             ASSERT_TRUE(engine::Files::writeText(p, "{}"));
             ASSERT_EQ(::truncate(p.c_str(), 30'000'000'000LL), 0);
         },
         "the file is 30000000000 bytes, more than the limit of " + std::to_string(limitBytes) + " bytes"},
        {"link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         "Too many levels of symbolic links"},
    };
}

}  // namespace testing_support
