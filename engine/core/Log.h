// Log: the one log formatter and its sinks.
//
// Lines are formatted with positional placeholders ("{0}", "{1}") as the game's texts are
// written. Booleans print True or False, 3-vectors as "(0.00, 0.00, -16.00)", floats in their
// shortest round-trip form, and enumerations by member name (through an `enumName` function
// found by argument-dependent lookup).
//
// Sinks: an optional log file, the console (warnings and errors unless verbose) and any number
// of captures (tests read them). A line is formatted into one reused buffer, so writing it
// allocates nothing; a capture holds every line in memory, so only tests use it.
// The log file is written through a buffer of its own: flushed at the end of every frame
// (World::step calls endFrame), at once after a warning or an error, at exit, and when the
// process dies of a fatal signal (a crash loses at most the current frame's info lines).
// Safe to call from anywhere on the main thread, inside or outside a frame.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace detail {

template <class T>
concept HasEnumName = requires(T v) {
    { enumName(v) } -> std::convertible_to<std::string_view>;
};

template <class T>
decltype(auto) logArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string_view(v ? "True" : "False");
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (HasEnumName<T>) {
            // Held as a string: enumName may return a temporary, or a null pointer for a value
            // outside the enumeration (then the number prints).
            decltype(auto) name = enumName(v);
            if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(name)>>) {
                if (!name) return std::to_string(static_cast<long long>(v));
            }
            return std::string(name);
        } else {
            return static_cast<std::underlying_type_t<T>>(v);
        }
    } else {
        return (v);
    }
}

// Writes one argument as "{}" formats it, into a line being built. A type can offer a cheaper
// writer of the same text: a function logAppend(fmt::memory_buffer&, const T&) found by
// argument-dependent lookup (3-vectors have one).
using ArgWriter = void (*)(fmt::memory_buffer& out, const void* arg);

template <class T>
void appendArg(fmt::memory_buffer& out, const void* arg) {
    const T& v = *static_cast<const T*>(arg);
    if constexpr (requires { logAppend(out, v); }) {
        logAppend(out, v);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        out.append(v.data(), v.data() + v.size());
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, long long> ||
                         std::is_same_v<T, unsigned> || std::is_same_v<T, unsigned long> ||
                         std::is_same_v<T, unsigned long long>) {
        fmt::format_int digits(v);
        out.append(digits.data(), digits.data() + digits.size());
    } else {
        fmt::format_to(fmt::appender(out), "{}", v);
    }
}

// Builds the line when the format holds only text and placeholders "{0}" to "{9}" naming
// arguments that exist, as the game's lines do; false, with `out` in any state, for anything
// else (escaped braces, width or precision options, a missing argument), which fmt then formats.
bool formatPositional(fmt::memory_buffer& out, std::string_view format, const ArgWriter* writers,
                      const void* const* args, std::size_t count);

}  // namespace detail

class Log {
  public:
    template <class... Args>
    static void info(std::string_view format, const Args&... args) {
        write(LogLevel::Info, format, args...);
    }
    template <class... Args>
    static void warning(std::string_view format, const Args&... args) {
        write(LogLevel::Warning, format, args...);
    }
    template <class... Args>
    static void error(std::string_view format, const Args&... args) {
        write(LogLevel::Error, format, args...);
    }

    template <class... Args>
    static void write(LogLevel level, std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            emit(level, format);
        } else {
            LineBuffer line;
            formatInto(line.buffer(), format, detail::logArg(args)...);
            emit(level, line.text());
        }
    }

    // Formats like a log line without writing it. A malformed format string never throws: the
    // text is kept as it stands.
    template <class... Args>
    static std::string format(std::string_view format, const Args&... args) {
        fmt::memory_buffer out;
        formatInto(out, format, detail::logArg(args)...);
        return fmt::to_string(out);
    }

    static void emit(LogLevel level, std::string_view text);

    // Opens (truncating) a log file; an empty path closes it. Returns false when it cannot be
    // opened.
    static bool setFile(const std::string& path);
    // Console shows warnings and errors; verbose shows everything.
    static void setConsoleVerbose(bool verbose);
    static void setConsoleEnabled(bool enabled);
    // Writes out the log file's buffer and flushes the console.
    static void flush();
    // The end of a frame: writes out the log file's buffer.
    static void endFrame();

  private:
    // The shared line buffer while no other line is being formatted; a line formatted while
    // another one is (a formatter that logs) gets a buffer of its own.
    class LineBuffer {
      public:
        LineBuffer();
        ~LineBuffer();
        LineBuffer(const LineBuffer&) = delete;
        LineBuffer& operator=(const LineBuffer&) = delete;
        fmt::memory_buffer& buffer() { return *buffer_; }
        std::string_view text() const { return {buffer_->data(), buffer_->size()}; }

      private:
        fmt::memory_buffer* buffer_;
        bool shared_;
    };

    template <class... Args>
    static void formatInto(fmt::memory_buffer& out, std::string_view format, const Args&... args) {
        try {
            const detail::ArgWriter writers[] = {&detail::appendArg<Args>...};
            const void* const pointers[] = {static_cast<const void*>(&args)...};
            if (detail::formatPositional(out, format, writers, pointers, sizeof...(Args))) return;
            out.clear();
            fmt::vformat_to(fmt::appender(out), fmt::string_view(format.data(), format.size()),
                            fmt::make_format_args(args...));
        } catch (const fmt::format_error&) {
            out.clear();
            out.append(format.data(), format.data() + format.size());
        }
    }
    friend class LogCapture;
};

// Captures every line written while it lives (nests; each capture sees all lines).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Texts only, optionally of one level.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    // True when some line's text equals `text` exactly.
    bool contains(std::string_view text) const;
    // Number of lines whose text equals `text` exactly.
    int count(std::string_view text) const;
    // Number of lines that contain `part`.
    int countContaining(std::string_view part) const;
    void clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
