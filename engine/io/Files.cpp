#include "engine/io/Files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string g_dataDirectory;
std::string g_persistentDirectory;
bool g_persistentChecked = false;
// The persistent directory is the default one, taken from the application name.
bool g_persistentDefaulted = false;
std::string g_applicationName;

std::string errnoText(const char* what, const std::string& path, int err) {
    return fmt::format("{} {}: {}", what, path, std::strerror(err));
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

std::string defaultDataDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "data";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return absolute("data");
}

std::string defaultPersistentDirectory() {
    // Without a name the user's data directory itself would be the game's: keep to our own.
    if (g_applicationName.empty()) return absolute("save");
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Paths::combine(xdg, g_applicationName);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return Paths::combine(home, ".local/share", g_applicationName);
    return absolute("save");
}

// Writes all of `text`, resuming after interruptions and short writes.
bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Taken while the program's statics are set up, before main: a temporary file older than
// this was left by an earlier run.
timespec startTime() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}
const timespec g_processStart = startTime();

bool olderThanProcess(const struct stat& st) {
    if (st.st_mtim.tv_sec != g_processStart.tv_sec) return st.st_mtim.tv_sec < g_processStart.tv_sec;
    return st.st_mtim.tv_nsec < g_processStart.tv_nsec;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Our temporary names after "<target>.tmp-": eight letters and digits, or "<pid>-<counter>",
// the other form a stray left on a player's disk may have.
bool isTemporarySuffix(std::string_view suffix) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (suffix.size() == kSuffixLength && std::all_of(suffix.begin(), suffix.end(), alnum)) return true;
    std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == suffix.size()) return false;
    return std::all_of(suffix.begin(), suffix.begin() + static_cast<std::ptrdiff_t>(dash), digit) &&
           std::all_of(suffix.begin() + static_cast<std::ptrdiff_t>(dash) + 1, suffix.end(), digit);
}

// The file a write to `path` replaces: `path` itself, or where its chain of links ends.
Result<std::string> resolveTarget(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return at;
            return Result<std::string>::failure(errnoText("cannot write", path, errno));
        }
        if (!S_ISLNK(st.st_mode)) return at;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) return Result<std::string>::failure(errnoText("cannot write", path, errno));
        link.resize(static_cast<std::size_t>(n));
        std::string dir = Paths::directoryOf(at);
        at = link.front() == '/' || dir.empty() ? link : Paths::combine(dir, link);
    }
    return Result<std::string>::failure(errnoText("cannot write", path, ELOOP));
}

std::string directoryToSync(const std::string& path) {
    std::string dir = Paths::directoryOf(path);
    return dir.empty() ? std::string(".") : dir;
}

const char* kindText(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

std::string tooLarge(const std::string& path, std::uint64_t size, std::uint64_t limit) {
    return fmt::format("cannot read {}: the file is {} bytes, more than the limit of {} bytes", path, size,
                       limit);
}

// --- The writer thread and what it shares with the main thread --------------------------

// The test hooks in force when a write was handed over: a test that sets a hook, asks for a
// save and removes the hook gets the hook's effect on that save, wherever the writer is.
struct Hooks {
    std::function<std::string(const std::string&)> beforeRename;
    std::function<int(WriteStep, const std::string&)> fault;
};

struct Job {
    std::string path;
    std::string text;
    bool makeDirectory = false;
    std::vector<std::function<void(const Status&)>> done;
    Hooks hooks;
};

struct Finished {
    std::vector<std::function<void(const Status&)>> done;
    Status status;
};

struct Writer {
    std::mutex m;
    std::condition_variable work;
    std::condition_variable idle;
    std::deque<Job> queue;
    // The job being written, out of the queue.
    std::optional<Job> current;
    std::vector<Finished> finished;
    // Stray temporary files the writer removed: target and count, for the main thread's log.
    std::vector<std::pair<std::string, int>> strays;
    std::set<std::string> cleaned;
    Hooks hooks;
    std::thread thread;
    bool stopping = false;
    // Temporary names. Seeded from the system's entropy, not from the process id, which
    // repeats in a fresh PID namespace.
    std::mutex randomLock;
    std::mt19937_64 random{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                           std::random_device{}()};

    std::string randomSuffix() {
        std::lock_guard lock(randomLock);
        std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
        std::string out(kSuffixLength, ' ');
        for (char& c : out) c = kSuffixLetters[pick(random)];
        return out;
    }

    bool busyWith(const std::string& path) const {
        if (current && current->path == path) return true;
        return std::any_of(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
    }
    const std::string* pendingText(const std::string& path) const {
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
            if (it->path == path) return &it->text;
        if (current && current->path == path) return &current->text;
        return nullptr;
    }
};

// Never destroyed: the thread may still run while other statics go. A forked child gets a
// fresh one, as it has no writer thread of its own.
Writer* g_writer = nullptr;

Writer& writer() {
    static bool once = [] {
        g_writer = new Writer;
        ::pthread_atfork(nullptr, nullptr, [] { g_writer = new Writer; });
        return true;
    }();
    (void)once;
    return *g_writer;
}

// Set on the writer thread to the hooks of the job it writes.
thread_local const Hooks* t_jobHooks = nullptr;

Hooks currentHooks() {
    if (t_jobHooks) return *t_jobHooks;
    Writer& w = writer();
    std::lock_guard lock(w.m);
    return w.hooks;
}

int injected(WriteStep step, const std::string& path) {
    Hooks hooks = currentHooks();
    return hooks.fault ? hooks.fault(step, path) : 0;
}

// 0, or the errno of a failed sync of the directory.
int syncDirectory(const std::string& dir) {
    if (int err = injected(WriteStep::SyncDirectory, dir)) return err;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno;
    int err = ::fsync(dfd) == 0 ? 0 : errno;
    ::close(dfd);
    return err;
}

// Removes the strays of `target` the first time it is asked for; the count, 0 after that.
int cleanOnce(const std::string& target) {
    Writer& w = writer();
    {
        std::lock_guard lock(w.m);
        if (!w.cleaned.insert(target).second) return 0;
    }
    return Files::removeStrayTemporaries(target);
}

void logStrays(const std::string& target, int count) {
    if (count > 0) Log::info("Files: removed {0} stray temporary files of {1}", count, target);
}

// The atomic write itself, on whichever thread asked. Stray temporaries it removed are
// counted into `strays` for the caller to log.
Status writeNow(const std::string& path, std::string_view text, int& strays) {
    Result<std::string> resolved = resolveTarget(path);
    if (!resolved) return Status::failure(resolved.error);
    const std::string& target = resolved.value;
    strays = cleanOnce(target);

    std::string temp;
    int fd = -1;
    // Names are random, so a clash means only that another writer drew the same letters.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = fmt::format("{}{}{}", target, kTempMark, writer().randomSuffix());
        if (int err = injected(WriteStep::CreateTemporary, temp)) {
            errno = err;
        } else {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::failure(errnoText("cannot write", path, errno));
    auto fail = [&](std::string message) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Status::failure(std::move(message));
    };
    if (!writeAll(fd, text)) return fail(errnoText("cannot write", path, errno));
    if (int err = injected(WriteStep::SyncFile, temp)) return fail(errnoText("cannot sync", path, err));
    if (::fsync(fd) != 0) return fail(errnoText("cannot sync", path, errno));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errnoText("cannot write", path, errno));
    std::function<std::string(const std::string&)> beforeRename = currentHooks().beforeRename;
    if (beforeRename) {
        std::string message = beforeRename(path);
        if (!message.empty()) return fail(fmt::format("cannot write {}: {}", path, message));
    }
    if (int err = injected(WriteStep::Rename, target)) return fail(errnoText("cannot replace", path, err));
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errnoText("cannot replace", path, errno));

    // The rename is durable only once the directory entry is on disk: until then a crash can
    // bring the old file back, so a failed sync is the write's failure.
    std::string dir = directoryToSync(target);
    if (int err = syncDirectory(dir))
        return Status::failure(
            fmt::format("cannot sync directory {} after replacing {}: {}", dir, path, std::strerror(err)));
    return {};
}

void writerLoop(Writer& w) {
    std::unique_lock lock(w.m);
    for (;;) {
        w.work.wait(lock, [&] { return w.stopping || !w.queue.empty(); });
        if (w.queue.empty()) return;
        w.current = std::move(w.queue.front());
        w.queue.pop_front();
        Job& job = *w.current;
        lock.unlock();
        t_jobHooks = &job.hooks;
        Status status;
        if (job.makeDirectory) status = Files::createDirectories(directoryToSync(job.path));
        int strays = 0;
        if (status) status = writeNow(job.path, job.text, strays);
        t_jobHooks = nullptr;
        lock.lock();
        if (strays > 0) w.strays.emplace_back(job.path, strays);
        w.finished.push_back({std::move(job.done), std::move(status)});
        w.current.reset();
        w.idle.notify_all();
    }
}

// Lets the writer finish what it was handed before the process ends.
void stopWriter() {
    Writer& w = writer();
    {
        std::lock_guard lock(w.m);
        w.stopping = true;
    }
    w.work.notify_all();
    if (w.thread.joinable()) w.thread.join();
}

}  // namespace

// --- Paths ------------------------------------------------------------------------------

std::string Paths::dataDirectory() {
    if (g_dataDirectory.empty()) g_dataDirectory = defaultDataDirectory();
    return g_dataDirectory;
}

std::string Paths::persistentDirectory() {
    if (g_persistentDirectory.empty()) {
        g_persistentDirectory = defaultPersistentDirectory();
        g_persistentDefaulted = true;
    }
    if (!g_persistentChecked) {
        g_persistentChecked = true;
        Status s = Files::createDirectories(g_persistentDirectory);
        if (!s) Log::error("Files: persistent data directory unavailable: {0}", s.error);
    }
    return g_persistentDirectory;
}

void Paths::setDataDirectory(const std::string& directory) {
    g_dataDirectory = directory.empty() ? std::string() : absolute(directory);
}

void Paths::setPersistentDirectory(const std::string& directory) {
    g_persistentDirectory = directory.empty() ? std::string() : absolute(directory);
    g_persistentChecked = false;
    g_persistentDefaulted = false;
}

void Paths::setApplicationName(const std::string& name) {
    g_applicationName = name;
    if (g_persistentDefaulted) setPersistentDirectory("");
}

const std::string& Paths::applicationName() {
    return g_applicationName;
}

std::string Paths::combine(std::string_view a, std::string_view b) {
    if (b.empty()) return std::string(a);
    if (a.empty() || b.front() == '/') return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string Paths::directoryOf(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string Paths::fileNameWithoutExtension(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

// --- Files ------------------------------------------------------------------------------

bool Files::exists(std::string_view path) {
    Result<FileKind> kind = kindOf(path);
    return kind && kind.value != FileKind::Missing;
}

Result<FileKind> Files::kindOf(std::string_view pathView) {
    std::string path(pathView);
    {
        Writer& w = writer();
        std::lock_guard lock(w.m);
        if (w.pendingText(path)) return FileKind::Regular;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileKind::Missing;
        return Result<FileKind>::failure(errnoText("cannot read", path, errno));
    }
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    return FileKind::Other;
}

Status Files::createDirectories(std::string_view pathView) {
    std::string path(pathView);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    auto failure = [&](const std::string& why) {
        return Status::failure(fmt::format("cannot create directory {}: {}", pathView, why));
    };
    if (path.empty()) return failure("the path is empty");
    // Each missing level in turn, from the top; the parent of each new one is synced so that
    // the new entry survives a crash along with what is written into it.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0755) == 0) {
            std::string parent = directoryToSync(part);
            if (int err = syncDirectory(parent))
                return failure(fmt::format("cannot sync directory {}: {}", parent, std::strerror(err)));
        } else if (errno != EEXIST) {
            return failure(std::strerror(errno));
        } else {
            struct stat st {};
            if (::stat(part.c_str(), &st) != 0) return failure(std::strerror(errno));
            if (!S_ISDIR(st.st_mode)) return failure("a file is in the way");
        }
        if (end == std::string::npos) break;
    }
    return {};
}

Result<std::string> Files::setAside(std::string_view pathView) {
    std::string path(pathView);
    DateTime now = DateTime::now();
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", now.year, now.month, now.day, now.hour,
                                    now.minute, now.second);
    std::string target = fmt::format("{}.corrupt-{}", path, stamp);
    struct stat st {};
    for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n)
        target = fmt::format("{}.corrupt-{}-{}", path, stamp, n);
    int err = injected(WriteStep::Rename, path);
    if (err == 0 && ::rename(path.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) return Result<std::string>::failure(errnoText("cannot move aside", path, err));
    std::string dir = directoryToSync(path);
    if ((err = syncDirectory(dir)))
        return Result<std::string>::failure(fmt::format("moved {} to {} but cannot sync directory {}: {}",
                                                        path, target, dir, std::strerror(err)));
    return target;
}

Result<std::string> Files::setAsideIfPresent(std::string_view path) {
    Result<FileKind> kind = kindOf(path);
    if (kind && kind.value == FileKind::Missing) return std::string();
    return setAside(path);
}

int Files::removeStrayTemporaries(std::string_view targetView) {
    std::string target(targetView);
    std::string dir = directoryToSync(target);
    std::size_t slash = target.find_last_of('/');
    std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + std::string(kTempMark);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !isTemporarySuffix(std::string_view(name).substr(prefix.size())))
            continue;
        std::string full = Paths::combine(dir, name);
        struct stat st {};
        // Only plain files that a run before this one left behind: a newer one may be another
        // running copy's write in progress.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !olderThanProcess(st)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

Result<std::string> Files::readText(std::string_view pathView, std::uint64_t maxBytes) {
    using Out = Result<std::string>;
    std::string path(pathView);
    std::string text;
    bool pending = false;
    {
        Writer& w = writer();
        std::lock_guard lock(w.m);
        if (const std::string* queued = w.pendingText(path)) {
            text = *queued;
            pending = true;
        }
    }
    if (!pending) {
        Result<std::string> resolved = resolveTarget(path);
        if (resolved) logStrays(resolved.value, cleanOnce(resolved.value));

        // The type and size are known before the file is opened, and it is opened without
        // waiting: opening a FIFO for reading would block until a writer came.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return Out::failure(errnoText(errno == ENOENT ? "cannot open" : "cannot read", path, errno));
        if (!S_ISREG(st.st_mode))
            return Out::failure(fmt::format("cannot read {}: {}", path, kindText(st.st_mode)));
        if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
            return Out::failure(tooLarge(path, static_cast<std::uint64_t>(st.st_size), maxBytes));
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Out::failure(errnoText("cannot open", path, errno));
        // What was opened may not be what was looked at: another process can swap the entry.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            std::string why = S_ISREG(st.st_mode)
                                  ? errnoText("cannot read", path, errno)
                                  : fmt::format("cannot read {}: {}", path, kindText(st.st_mode));
            ::close(fd);
            return Out::failure(why);
        }
        if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
            ::close(fd);
            return Out::failure(tooLarge(path, static_cast<std::uint64_t>(st.st_size), maxBytes));
        }
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                int err = errno;
                ::close(fd);
                return Out::failure(errnoText("cannot read", path, err));
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // A file still growing is held to the same limit.
            if (text.size() > maxBytes) {
                ::close(fd);
                return Out::failure(tooLarge(path, text.size(), maxBytes));
            }
        }
        ::close(fd);
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

Status Files::writeText(std::string_view pathView, std::string_view text) {
    std::string path(pathView);
    {
        // A background write of the same file goes first, so the later text wins.
        Writer& w = writer();
        std::unique_lock lock(w.m);
        w.idle.wait(lock, [&] { return !w.busyWith(path); });
    }
    int strays = 0;
    Status status = writeNow(path, text, strays);
    Result<std::string> resolved = resolveTarget(path);
    logStrays(resolved ? resolved.value : path, strays);
    return status;
}

void Files::writeTextLater(std::string path, std::string text, std::function<void(const Status&)> done,
                           bool makeDirectory) {
    Writer& w = writer();
    {
        std::lock_guard lock(w.m);
        if (!w.thread.joinable()) {
            w.thread = std::thread(writerLoop, std::ref(w));
            std::atexit(stopWriter);
        }
        auto waiting =
            std::find_if(w.queue.begin(), w.queue.end(), [&](const Job& j) { return j.path == path; });
        if (waiting != w.queue.end()) {
            waiting->text = std::move(text);
            waiting->makeDirectory = waiting->makeDirectory || makeDirectory;
            waiting->hooks = w.hooks;
            if (done) waiting->done.push_back(std::move(done));
        } else {
            Job job{std::move(path), std::move(text), makeDirectory, {}, w.hooks};
            if (done) job.done.push_back(std::move(done));
            w.queue.push_back(std::move(job));
        }
    }
    w.work.notify_one();
}

void Files::deliverWrites() {
    Writer& w = writer();
    std::vector<Finished> finished;
    std::vector<std::pair<std::string, int>> strays;
    {
        std::lock_guard lock(w.m);
        if (w.finished.empty() && w.strays.empty()) return;
        finished.swap(w.finished);
        strays.swap(w.strays);
    }
    for (const auto& [target, count] : strays) logStrays(target, count);
    for (Finished& f : finished)
        for (auto& done : f.done) {
            // One follow-up that throws must not keep the others from running.
            try {
                done(f.status);
            } catch (const std::exception& e) {
                Log::error("Files: the follow-up of a write failed: {0}", e.what());
            }
        }
}

void Files::finishWrites() {
    Writer& w = writer();
    {
        std::unique_lock lock(w.m);
        w.idle.wait(lock, [&] { return w.queue.empty() && !w.current; });
    }
    deliverWrites();
}

bool Files::writesPending() {
    Writer& w = writer();
    std::lock_guard lock(w.m);
    return !w.queue.empty() || w.current || !w.finished.empty();
}

void Files::setBeforeRenameHook(std::function<std::string(const std::string& target)> hook) {
    Writer& w = writer();
    std::lock_guard lock(w.m);
    w.hooks.beforeRename = std::move(hook);
}

void Files::setFaultHook(std::function<int(WriteStep step, const std::string& path)> hook) {
    Writer& w = writer();
    std::lock_guard lock(w.m);
    w.hooks.fault = std::move(hook);
}

// --- DateTime ---------------------------------------------------------------------------

DateTime DateTime::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string DateTime::toString() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

Result<DateTime> DateTime::parse(std::string_view text) {
    auto bad = [&] {
        return Result<DateTime>::failure(
            fmt::format("\"{}\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS", text));
    };
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return bad();
    auto field = [&](std::size_t at, std::size_t length, int& out) {
        for (std::size_t i = at; i < at + length; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        std::from_chars(text.data() + at, text.data() + at + length, out);
        return true;
    };
    DateTime d;
    if (!field(0, 4, d.year) || !field(5, 2, d.month) || !field(8, 2, d.day) || !field(11, 2, d.hour) ||
        !field(14, 2, d.minute) || !field(17, 2, d.second))
        return bad();
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0) || d.hour > 23 || d.minute > 59 ||
        d.second > 59)
        return bad();
    return d;
}

}  // namespace engine
