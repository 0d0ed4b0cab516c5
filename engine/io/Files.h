// Files: the two data directories, path helpers, whole-file text reads and atomic writes, and
// the local date and time.
//
// Directories. The application data directory holds what ships with the game ("Resources/
// GeneratedLevels.json"); by default it is the "data" directory next to the executable, or
// "data" under the current directory when there is none beside the executable. The
// persistent data directory holds what the player's runs leave behind ("levelProgress.json",
// the preferences store); by default it is $XDG_DATA_HOME/<application name>, else
// ~/.local/share/<application name>, the name being the one the application gives at start-up
// (Paths::setApplicationName); an application that gives none keeps it in "save" under the
// current directory. Both can be set (tests, command line); the persistent one is created the
// first time it is asked for.
//
// Reads. A read looks at what is at the path before it opens it, and opens without waiting,
// so a FIFO, a socket or a device is refused at once and can never hang the game. Anything
// but a regular file is refused with what it is; a file over the reader's limit is refused by
// its size on disk before a byte of it is read.
//
// Writes. Every whole-file write is atomic: the text goes to a temporary file beside the
// target, is synced, renamed over the target, and the directory is synced; a failure of any
// of these, the directory's sync included, is the write's failure. A failed write leaves the
// earlier file as it was and returns the failure's message; it never throws. A target that is
// a symbolic link is resolved first: the link's target is replaced and the link stays a link.
// Temporary names are "<target>.tmp-" and eight random letters and digits, taken with O_EXCL
// and drawn again while taken. Temporary files of a target that a killed run left behind
// (older than this process) are removed, and counted in the log, the first time this process
// reads or writes that target.
//
// Background writes. writeTextLater hands the text to one writer thread, which makes the same
// atomic write; the calling frame does not wait for the disk. The outcome comes back on the
// main thread: deliverWrites (called by the world at the start of each frame) runs each
// write's `done` once its write has finished. A newer text for a target whose write has not
// begun yet replaces the older text, and the older `done` gets the outcome of the newer write.
// Until a background write has finished, reads and the type look-ups of its target see its
// text, as though it were on disk. finishWrites waits for every write handed over so far and
// then delivers their outcomes: the world calls it when the application is paused, loses focus
// or quits.
//
// Cost: a synchronous write waits for the disk twice (file and directory sync), so it costs
// milliseconds, not microseconds: fine for an occasional save, never per frame. A background
// write costs the calling thread a copy of the text.
#pragma once

#include <fmt/format.h>

#include <cstdint>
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
    static void setDataDirectory(const std::string& directory);
    static void setPersistentDirectory(const std::string& directory);
    // The application's directory name under the user's data directory (see above). The engine
    // names no application: the game gives its name once at start-up, before its first save.
    // A default persistent directory already taken follows the new name.
    static void setApplicationName(const std::string& name);
    static const std::string& applicationName();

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

// What stands at a path. Links are followed: a link to a regular file is a regular file.
enum class FileKind { Missing, Regular, Directory, Other };

// The steps of a write at which a test can inject a system call's failure (Rename also stands
// for the rename of a set-aside).
enum class WriteStep { CreateTemporary, SyncFile, Rename, SyncDirectory };

class Files {
  public:
    // The largest file a reader takes unless it names its own limit.
    static constexpr std::uint64_t kMaxReadBytes = std::uint64_t{64} * 1024 * 1024;

    // True when a file or directory exists at the path (or a background write is pending for it).
    static bool exists(std::string_view path);
    // What is at the path. Only "no such file" is Missing; any other failure to look (no
    // permission to search a directory, a loop of links, a name too long) is an error.
    static Result<FileKind> kindOf(std::string_view path);
    // Creates the directory and any missing parents, syncing the parent of each one it makes;
    // an existing directory is success.
    static Status createDirectories(std::string_view path);
    // The whole file as UTF-8 text, with a leading byte-order mark removed. Anything but a
    // regular file, and a file of more than `maxBytes`, is refused without reading it.
    static Result<std::string> readText(std::string_view path, std::uint64_t maxBytes = kMaxReadBytes);
    // Replaces the file with `text` atomically (see above), on the calling thread, after any
    // background write of the same path. No byte-order mark is written.
    static Status writeText(std::string_view path, std::string_view text);
    // Moves an unreadable file out of the way to "<path>.corrupt-<YYYYMMDDTHHMMSS>" ("-2", "-3"...
    // after it when that name is taken: an earlier set-aside copy is never overwritten) and
    // syncs the directory. Returns the new path, or why the file could not be moved (then it
    // is still in place) or the move not synced.
    static Result<std::string> setAside(std::string_view path);
    // The same, but success with an empty path when nothing is there (any more).
    static Result<std::string> setAsideIfPresent(std::string_view path);
    // Removes the temporary files of `target` that an earlier run left behind (see above) and
    // returns how many. Readers and writers call it for their target the first time; callers
    // never need to.
    static int removeStrayTemporaries(std::string_view target);

    // Background writes (see above). `done` may be empty. With `makeDirectory`, the target's
    // directory is created first, as createDirectories does, on the writer thread.
    static void writeTextLater(std::string path, std::string text, std::function<void(const Status&)> done,
                               bool makeDirectory = false);
    // Main thread: runs the `done` of every background write that has finished, in the order
    // they finished. Also logs the stray temporary files the writer removed.
    static void deliverWrites();
    // Main thread: waits until every background write handed over so far has finished, then
    // delivers their outcomes.
    static void finishWrites();
    // True while a background write has not been delivered.
    static bool writesPending();

    // Test hooks. A background write keeps the hooks that were set when it was handed over,
    // so a hook removed right after a save still acts on that save.
    //
    // Called after the temporary file is written and synced and before it is renamed over
    // the target; a non-empty returned message fails the write there, as a crash at that
    // moment would. An empty function removes the hook.
    static void setBeforeRenameHook(std::function<std::string(const std::string& target)> hook);
    // Called at each step of a write with the path the step works on; a non-zero
    // errno makes that step fail as its system call would have. An empty function removes it.
    static void setFaultHook(std::function<int(WriteStep step, const std::string& path)> hook);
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
