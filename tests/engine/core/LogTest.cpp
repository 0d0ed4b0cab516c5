// Log line formatting and capture.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "support/IsolatedTest.h"

using namespace engine;

namespace {
// The tests share the log's process-wide state, such as its console switch and its file, so a test
// that changes one puts it back before it ends.
class LogTest : public testing_support::IsolatedTest {};
}  // namespace

namespace sdk {
enum class ShowCompletion { SKIPPED, COMPLETED, UNKNOWN };
// Log::format finds this by argument-dependent lookup in the enum's own namespace. The "?" after
// the switch covers a value cast from outside the enumerators.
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
// Has no enumName on purpose of the table below: without one an enum prints as its number, so B
// gives "1".
enum class Unnamed { A, B };
enum class Banner { TOP, BOTTOM };
// The name may come back as a std::string as well as a const char*, and need not match the
// enumerator: BOTTOM prints as BOTTOM_CENTER.
inline std::string enumName(Banner b) {
    return b == Banner::TOP ? "TOP_CENTER" : "BOTTOM_CENTER";
}
enum class Partial { ONE, TWO };
// A null name means there is none for this value, and the formatter then falls back to the number:
// TWO prints as "1".
inline const char* enumName(Partial p) {
    return p == Partial::ONE ? "ONE" : nullptr;
}
}  // namespace sdk

TEST_F(LogTest, FormatsValuesAsTheGameWritesThem) {
    // The formatted text is stored by value, so every call in the table has run before the first
    // comparison.
    struct Case {
        std::string got;
        const char* want;
    };
    // Vector components are rounded from the float's real value: 1.005f is slightly below 1.005
    // and gives 1.00, while -0.004f rounds to zero and loses its minus sign. A format that cannot
    // be carried out, through an unclosed brace, a missing argument or a lone closing brace, comes
    // back as it was written instead of throwing. 2.25 is an exact tie and goes to the even digit,
    // 2.2.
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
        // Whatever is not a plain "{N}" is fmt's to format, escapes and width or precision options included.
        {Log::format("{{0}} is {0}", 5), "{0} is 5"},
        {Log::format("{0:.1f} and {1:>3}", 2.25, 7), "2.2 and   7"},
        {Log::format("{} then {}", "a", 'b'), "a then b"},
        {Log::format("closing }} and {0}", -7), "closing } and -7"},
        {Log::format("lone } {0}", 1), "lone } {0}"},
        {Log::format("{2}{0}{1}", 'c', std::string_view("view"), -9223372036854775807LL - 1),
         "-9223372036854775808cview"},
        {Log::format("{0} {1}", 18446744073709551615ULL, static_cast<short>(-3)), "18446744073709551615 -3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(LogTest, CaptureSeesLinesWithTheirLevels) {
    Log::setConsoleEnabled(false);
    // Captures nest: this one goes on receiving lines while the inner one is alive.
    LogCapture outer;
    {
        LogCapture inner;
        Log::info("AdsManager: Başlatıldı! Mevcut Level: {0}", 1);
        // With no arguments the text is not treated as a format, so the placeholder stays in the
        // line.
        Log::warning("plain {0} text");
        Log::error("E {0}", 2);
        EXPECT_EQ(inner.texts(), (std::vector<std::string>{"AdsManager: Başlatıldı! Mevcut Level: 1",
                                                           "plain {0} text", "E 2"}));
        EXPECT_EQ(inner.texts(LogLevel::Error), (std::vector<std::string>{"E 2"}));
        EXPECT_EQ(inner.countContaining("Level"), 1);
    }
    Log::info("after");
    // Three lines from the inner block and one after it make four, kept in the order they were
    // logged, which puts the warning at index 1.
    EXPECT_EQ(outer.lines().size(), 4u);
    EXPECT_EQ(outer.lines()[1].level, LogLevel::Warning);
    Log::setConsoleEnabled(true);
}

namespace {

// Other checkouts may run these tests at the same time: one file per process.
std::string logPath(const char* name) {
    return testing::TempDir() + "core_log_test_" + name + "_" + std::to_string(::getpid()) + ".txt";
}

// Reads through a stream of its own, so it sees just what has reached the file and not what the
// log still buffers. A missing file and an empty one both give an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(LogTest, WritesTheLogFile) {
    std::string path = logPath("file");
    ASSERT_TRUE(Log::setFile(path));
    Log::setConsoleEnabled(false);
    Log::info("one {0}", true);
    Log::error("two");
    // An empty path closes the file, which writes out whatever is pending. It has to come before
    // the read below.
    Log::setFile("");
    Log::setConsoleEnabled(true);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[128] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(std::string(buf, n), "Info: one True\nError: two\n");
    // A file that cannot be opened is reported through the return value.
    EXPECT_FALSE(Log::setFile("/nonexistent-dir/x/log.txt"));
}

TEST_F(LogTest, LogFileGetsInfoLinesAtTheEndOfTheFrameAndWarningsAtOnce) {
    std::string path = logPath("frame");
    Log::setConsoleEnabled(false);
    ASSERT_TRUE(Log::setFile(path));
    World world;
    Log::info("one");
    EXPECT_EQ(contents(path), "");
    // A warning pushes out the whole buffer and not just itself, so the earlier info line still
    // comes first in the file.
    Log::warning("two");
    EXPECT_EQ(contents(path), "Info: one\nWarning: two\n");
    Log::info("three");
    EXPECT_EQ(contents(path), "Info: one\nWarning: two\n");
    // The end of a step is what writes pending info lines; until then "three" was missing from the
    // file.
    world.step(0.02);
    EXPECT_EQ(contents(path), "Info: one\nWarning: two\nInfo: three\n");
    Log::info("four");
    Log::error("five");
    EXPECT_EQ(contents(path), "Info: one\nWarning: two\nInfo: three\nInfo: four\nError: five\n");
    // More than the buffer holds goes out as it fills, in order.
    std::string longLine(100000, 'x');
    // The long text goes in as an argument. "six" follows it to show that an oversized line does
    // not overtake or drop its neighbours.
    Log::info("{0}", longLine);
    Log::info("six");
    world.step(0.02);
    Log::setFile("");
    Log::setConsoleEnabled(true);
    EXPECT_EQ(contents(path), "Info: one\nWarning: two\nInfo: three\nInfo: four\nError: five\nInfo: " +
                                  longLine + "\nInfo: six\n");
    std::remove(path.c_str());
}

TEST_F(LogTest, PendingLinesReachTheFileAtExitAndAtAFatalSignal) {
    std::string path = logPath("exit");
    // Runs inside the child process of each EXPECT_EXIT below. The file is what carries the
    // child's line back to this process.
    auto logThen = [&](auto end) {
        Log::setConsoleEnabled(false);
        // _Exit skips the exit handlers, so a failed open ends the child without the flush under
        // test.
        if (!Log::setFile(path)) std::_Exit(3);
        Log::info("last words");
        end();
    };
    // Any exit: under the leak checker, the exit code is the checker's.
    EXPECT_EXIT(
        logThen([] { std::exit(0); }), [](int status) { return WIFEXITED(status); }, "");
    EXPECT_EQ(contents(path), "Info: last words\n");
    // abort runs neither exit handlers nor destructors, so the line can reach the file only
    // through the handling of the signal. The file holds one line and not two because setFile
    // starts it afresh.
    EXPECT_EXIT(logThen([] { std::abort(); }), testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(contents(path), "Info: last words\n");
    std::remove(path.c_str());
}
