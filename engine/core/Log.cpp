/*
 * Sends each finished line to the log file, the console and the captures, whose shared state sits
 * in one LogState. Formatting comes first: LineBuffer lends out a reusable buffer, and
 * formatPositional tries a quick substitution before the caller falls back to fmt. emit then
 * passes the text to each sink, where the file's part collects in FileSink until something writes
 * it out. The state has no lock, so calls must come from a single thread.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Lines wait here until the end of the frame (or a warning, an error, exit or a crash).
// Larger batches go out as they fill it.
constexpr std::size_t kFileBufferSize = std::size_t{64} * 1024;

// The log file: a descriptor and its buffer, written with write(2) so that a fatal signal's
// handler can write out what is pending.
struct FileSink {
    int fd = -1;
    // Allocated by the first successful setFile and kept when the file is closed, so a later file
    // reuses it.
    char* data = nullptr;
    std::size_t used = 0;

    void writeAll(const char* text, std::size_t size) const {
        std::size_t done = 0;
        while (done < size) {
            // write may take only part of the text; the loop then goes on from the bytes already
            // done.
            ssize_t n = ::write(fd, text + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            // A failing disk loses the log, never the game.
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    void writeOut() {
        writeAll(data, used);
        used = 0;
    }
    void append(const char* text, std::size_t size) {
        // Pending text goes out first to keep the order. With 65,000 bytes waiting, a text of
        // 1,000 would pass the limit of 65,536, so the 65,000 are written and the text starts the
        // emptied buffer.
        if (used + size > kFileBufferSize) writeOut();
        if (size > kFileBufferSize) {
            writeAll(text, size);
            return;
        }
        std::memcpy(data + used, text, size);
        used += size;
    }
};

struct LogState {
    FileSink file;
    bool consoleEnabled = true;
    bool consoleVerbose = false;
    std::vector<LogCapture*> captures;
    fmt::memory_buffer line;
    bool lineInUse = false;
};

// Never destroyed: lines may be written from other objects' destructors at exit.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// --- Exit and fatal signals -----------------------------------------------------------------

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Runs in step with kFatalSignals: entry i holds the action that signal i had before installation.
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];

// The signal stays blocked while its handler runs, so the one raised at the end arrives after the
// return and meets the restored action.
void onFatalSignal(int sig) {
    FileSink& f = state().file;
    if (f.fd >= 0) f.writeOut();
    // Then whatever handled the signal before (a sanitizer's report, or the default action).
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    ::raise(sig);
}

void flushAtExit() {
    FileSink& f = state().file;
    if (f.fd >= 0) f.writeOut();
}

void installExitFlush() {
    static bool installed = false;
    // A second installation would store onFatalSignal itself as the previous action, and the
    // raised signal would then come back to it.
    if (installed) return;
    installed = true;
    std::atexit(flushAtExit);
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // Restores the default action on entry, so a repeat of the same signal does not enter this
        // handler again.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
    }
}

}  // namespace

bool detail::formatPositional(fmt::memory_buffer& out, std::string_view format, const ArgWriter* writers,
                              const void* const* args, std::size_t count) {
    const char* p = format.data();
    const char* end = p + format.size();
    while (p < end) {
        const auto* open = static_cast<const char*>(std::memchr(p, '{', static_cast<std::size_t>(end - p)));
        const char* stop = open ? open : end;
        // A closing brace in the text is an escape or an error: fmt's to decide.
        if (std::memchr(p, '}', static_cast<std::size_t>(stop - p))) return false;
        out.append(p, stop);
        if (!open) break;
        // Accepts one digit directly between braces: "{0}" passes, while "{10}", "{0:x}" and "{{"
        // return false. Text already appended stays in the buffer, so the caller must clear it
        // before formatting anew.
        if (end - open < 3 || open[2] != '}' || open[1] < '0' || open[1] > '9') return false;
        const auto arg = static_cast<std::size_t>(open[1] - '0');
        if (arg >= count) return false;
        writers[arg](out, args[arg]);
        p = open + 3;
    }
    return true;
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer.
    return "Info";
}

Log::LineBuffer::LineBuffer() {
    LogState& s = state();
    shared_ = !s.lineInUse;
    if (shared_) {
        s.lineInUse = true;
        buffer_ = &s.line;
        // clear keeps the capacity grown so far, so later lines no longer than earlier ones
        // allocate nothing.
        buffer_->clear();
    } else {
        buffer_ = new fmt::memory_buffer;
    }
}

Log::LineBuffer::~LineBuffer() {
    if (shared_)
        state().lineInUse = false;
    else
        delete buffer_;
}

void Log::emit(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.file.fd >= 0) {
        const char* name = logLevelName(level);
        s.file.append(name, std::strlen(name));
        s.file.append(": ", 2);
        s.file.append(text.data(), text.size());
        s.file.append("\n", 1);
        // Writes the info lines still waiting along with this one, in their order.
        if (level != LogLevel::Info) s.file.writeOut();
    }
    if (s.consoleEnabled && (s.consoleVerbose || level != LogLevel::Info)) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // The view need not end in a zero byte, so the length is passed with it.
        std::fprintf(out, "%s: %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Each capture takes a copy, since the view may point into the line buffer that the next line
    // reuses.
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

bool Log::setFile(const std::string& path) {
    FileSink& f = state().file;
    if (f.fd >= 0) {
        f.writeOut();
        ::close(f.fd);
        // Cleared before the new file is opened, so a failed open leaves file logging off.
        f.fd = -1;
    }
    if (path.empty()) return true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (!f.data) f.data = new char[kFileBufferSize];
    installExitFlush();
    // Set last, because a descriptor of 0 or more tells emit and the exit handlers that the buffer
    // may be used.
    f.fd = fd;
    return true;
}

void Log::setConsoleVerbose(bool verbose) {
    state().consoleVerbose = verbose;
}
void Log::setConsoleEnabled(bool enabled) {
    state().consoleEnabled = enabled;
}

void Log::flush() {
    endFrame();
    std::fflush(stdout);
    std::fflush(stderr);
}

void Log::endFrame() {
    FileSink& f = state().file;
    if (f.fd >= 0 && f.used) f.writeOut();
}

LogCapture::LogCapture() {
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = state().captures;
    // Removes this capture by value, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

// A line counts once however often it holds the part, and an empty part matches every line.
int LogCapture::countContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos;
    }));
}

}  // namespace engine
