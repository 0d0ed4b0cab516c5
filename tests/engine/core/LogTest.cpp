// Log line formatting and capture.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Math.h"
#include "support/IsolatedTest.h"

using namespace engine;

namespace {
class LogTest : public testing_support::IsolatedTest {};
}  // namespace

namespace sdk {
enum class ShowCompletion { SKIPPED, COMPLETED, UNKNOWN };
inline const char* enumName(ShowCompletion c) {
    switch (c) {
        case ShowCompletion::SKIPPED:
            return "SKIPPED";
        case ShowCompletion::COMPLETED:
            return "COMPLETED";
        case ShowCompletion::UNKNOWN:
            return "UNKNOWN";
    }
    return "?";
}
enum class Unnamed { A, B };
enum class Banner { TOP, BOTTOM };
inline std::string enumName(Banner b) {
    return b == Banner::TOP ? "TOP_CENTER" : "BOTTOM_CENTER";
}
enum class Partial { ONE, TWO };
inline const char* enumName(Partial p) {
    return p == Partial::ONE ? "ONE" : nullptr;
}
}  // namespace sdk

TEST_F(LogTest, FormatsValuesAsTheGameWritesThem) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {Log::format("test mode {0}", true), "test mode True"},
        {Log::format("{0}", false), "False"},
        {Log::format("pos {0}", Vec3{0, 0, -16}), "pos (0.00, 0.00, -16.00)"},
        {Log::format("{0}", Vec3{1.005f, -0.5f, 12345.678f}), "(1.00, -0.50, 12345.68)"},
        {Log::format("{0}", Vec3{-0.0f, -0.004f, -0.006f}), "(0.00, 0.00, -0.01)"},
        {Log::format("{0}", 0.3f), "0.3"},
        {Log::format("{0}", 1.0f), "1"},
        {Log::format("{0}", 2.5), "2.5"},
        {Log::format("{0}", sdk::ShowCompletion::COMPLETED), "COMPLETED"},
        {Log::format("{0}", sdk::Unnamed::B), "1"},
        {Log::format("{0}", sdk::Banner::BOTTOM), "BOTTOM_CENTER"},
        {Log::format("{0} {1}", sdk::Partial::ONE, sdk::Partial::TWO), "ONE 1"},
        {Log::format("{1} of {0}, again {1}", 50, "Level"), "Level of 50, again Level"},
        {Log::format("{0}", std::string("Çalışıyor")), "Çalışıyor"},
        {Log::format("broken {0", 3), "broken {0"},
        {Log::format("missing {1}", 3), "missing {1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(LogTest, CaptureSeesLinesWithTheirLevels) {
    Log::setConsoleEnabled(false);
    LogCapture outer;
    {
        LogCapture inner;
        Log::info("AdsManager: Başlatıldı! Mevcut Level: {0}", 1);
        Log::warning("plain {0} text");
        Log::error("E {0}", 2);
        EXPECT_EQ(inner.texts(), (std::vector<std::string>{"AdsManager: Başlatıldı! Mevcut Level: 1",
                                                           "plain {0} text", "E 2"}));
        EXPECT_EQ(inner.texts(LogLevel::Error), (std::vector<std::string>{"E 2"}));
        EXPECT_EQ(inner.countContaining("Level"), 1);
    }
    Log::info("after");
    EXPECT_EQ(outer.lines().size(), 4u);
    EXPECT_EQ(outer.lines()[1].level, LogLevel::Warning);
    Log::setConsoleEnabled(true);
}

TEST_F(LogTest, WritesTheLogFile) {
    // Other checkouts may run this test at the same time: one file per process.
    std::string path = testing::TempDir() + "core_log_test_" + std::to_string(::getpid()) + ".txt";
    ASSERT_TRUE(Log::setFile(path));
    Log::setConsoleEnabled(false);
    Log::info("one {0}", true);
    Log::error("two");
    Log::setFile("");
    Log::setConsoleEnabled(true);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[128] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(std::string(buf, n), "Info: one True\nError: two\n");
    EXPECT_FALSE(Log::setFile("/nonexistent-dir/x/log.txt"));
}
