// Files: the two data directories, path helpers, whole-file text reads and atomic writes, and
// the local date and time.
//
// Directories. The application data directory holds what ships with the game ("Resources/
// GeneratedLevels.json"); by default it is the "data" directory next to the executable, or
// "data" under the current directory when there is none beside the executable. The
// persistent data directory holds what the player's runs leave behind ("levelProgress.json",
// the preferences store); by default it is $XDG_DATA_HOME/crowdrun, else
// ~/.local/share/crowdrun. Both can be set (tests, command line); the persistent one is
// created the first time it is asked for.
//
// Writes. Every whole-file write is atomic: the text goes to a temporary file in the target's
// directory, is flushed and synced, renamed over the target, and the directory is synced. A
// failed write leaves the earlier file as it was and returns the failure's message; it never
// throws. Writes do not create missing directories: call createDirectories first.
//
// Cost: each call is one synchronous system call sequence on the calling thread; a write
// waits for the disk twice (file and directory sync), so it costs milliseconds, not
// microseconds. Fine inside a frame for an occasional save, never per frame.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/io/Result.h"

namespace engine {

class Paths {
  public:
    // Absolute path of the application data directory (not created).
    static std::string dataDirectory();
    // Absolute path of the persistent data directory, created (with parents) on the first
    // call after it was set; a failure to create it is logged once and the path returned
    // all the same, so the writes that follow report their own failures.
    static std::string persistentDirectory();
    // An empty path restores the default.
    static void setDataDirectory(std::string directory);
    static void setPersistentDirectory(std::string directory);

    // Joins with one '/' between parts; an absolute later part replaces what came before,
    // an empty one is skipped.
    static std::string combine(std::string_view a, std::string_view b);
    template <class... More>
    static std::string combine(std::string_view a, std::string_view b, std::string_view c, More&&... more) {
        return combine(combine(a, b), c, std::forward<More>(more)...);
    }
    // "a/b/c.json" -> "a/b"; "c.json" -> ""; "/c.json" -> "/".
    static std::string directoryOf(std::string_view path);
    // "a/b/GeneratedLevels.json" -> "GeneratedLevels"; "a/.hidden" -> ".hidden";
    // "a/b.tar.gz" -> "b.tar".
    static std::string fileNameWithoutExtension(std::string_view path);
};

class Files {
  public:
    // True when a file or directory exists at the path.
    static bool exists(std::string_view path);
    // Creates the directory and any missing parents; an existing directory is success.
    static Status createDirectories(std::string_view path);
    // The whole file as UTF-8 text, with a leading byte-order mark removed.
    static Result<std::string> readText(std::string_view path);
    // Replaces the file with `text` atomically (see above). No byte-order mark is written.
    static Status writeText(std::string_view path, std::string_view text);
    // Moves an unreadable file out of the way to "<path>.corrupt-<YYYYMMDDTHHMMSS>" ("-2", "-3"...
    // after it when that name is taken: an earlier set-aside copy is never overwritten). Returns
    // the new path, or "" when the rename failed and the file is still in place.
    static std::string setAside(std::string_view path);

    // Test hook: called after the temporary file is written and synced and before it is
    // renamed over the target; a non-empty returned message fails the write there, as a
    // crash at that moment would. An empty function removes the hook.
    static void setBeforeRenameHook(std::function<std::string(const std::string& target)> hook);
};

// A local calendar date and time to the second. Constructed, it is the zero date and time
// 0001-01-01T00:00:00.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // The current local date and time.
    static DateTime now();
    // "YYYY-MM-DDTHH:MM:SS".
    std::string toString() const;
    // The form toString gives, exactly; a malformed text or an impossible date fails.
    static Result<DateTime> parse(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine

// Log lines show a date in the form the files use.
template <>
struct fmt::formatter<engine::DateTime> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const engine::DateTime& d, FormatContext& ctx) const {
        std::string s = d.toString();
        return fmt::formatter<std::string_view>::format(std::string_view(s), ctx);
    }
};
