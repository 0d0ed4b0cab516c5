#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string g_dataDirectory;
std::string g_persistentDirectory;
bool g_persistentChecked = false;
std::function<std::string(const std::string&)> g_beforeRename;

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
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Paths::combine(xdg, "crowdrun");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return Paths::combine(home, ".local/share/crowdrun");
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

}  // namespace

// --- Paths ------------------------------------------------------------------------------

std::string Paths::dataDirectory() {
    if (g_dataDirectory.empty()) g_dataDirectory = defaultDataDirectory();
    return g_dataDirectory;
}

std::string Paths::persistentDirectory() {
    if (g_persistentDirectory.empty()) g_persistentDirectory = defaultPersistentDirectory();
    if (!g_persistentChecked) {
        g_persistentChecked = true;
        Status s = Files::createDirectories(g_persistentDirectory);
        if (!s) Log::error("Files: persistent data directory unavailable: {0}", s.error);
    }
    return g_persistentDirectory;
}

void Paths::setDataDirectory(std::string directory) {
    g_dataDirectory = directory.empty() ? std::string() : absolute(directory);
}

void Paths::setPersistentDirectory(std::string directory) {
    g_persistentDirectory = directory.empty() ? std::string() : absolute(directory);
    g_persistentChecked = false;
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
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0;
}

Status Files::createDirectories(std::string_view path) {
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    if (ec) return Status::failure(fmt::format("cannot create directory {}: {}", path, ec.message()));
    if (!fs::is_directory(fs::path(path), ec))
        return Status::failure(fmt::format("cannot create directory {}: a file is in the way", path));
    return {};
}

std::string Files::setAside(std::string_view path) {
    DateTime now = DateTime::now();
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", now.year, now.month, now.day, now.hour,
                                    now.minute, now.second);
    std::string target = fmt::format("{}.corrupt-{}", path, stamp);
    for (int n = 2; exists(target); ++n) target = fmt::format("{}.corrupt-{}-{}", path, stamp, n);
    std::error_code ec;
    fs::rename(fs::path(path), fs::path(target), ec);
    if (ec) return {};
    return target;
}

Result<std::string> Files::readText(std::string_view pathView) {
    std::string path(pathView);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<std::string>::failure(errnoText("cannot open", path, errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = errno;
        ::close(fd);
        return Result<std::string>::failure(S_ISDIR(st.st_mode)
                                                ? fmt::format("cannot read {}: is a directory", path)
                                                : errnoText("cannot read", path, err));
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Result<std::string>::failure(errnoText("cannot read", path, err));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

Status Files::writeText(std::string_view pathView, std::string_view text) {
    std::string path(pathView);
    static std::atomic<unsigned> counter{0};
    std::string temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), counter++);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Status::failure(errnoText("cannot write", path, errno));
    auto fail = [&](std::string message) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Status::failure(std::move(message));
    };
    if (!writeAll(fd, text)) return fail(errnoText("cannot write", path, errno));
    if (::fsync(fd) != 0) return fail(errnoText("cannot sync", path, errno));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errnoText("cannot write", path, errno));
    if (g_beforeRename) {
        std::string message = g_beforeRename(path);
        if (!message.empty()) return fail(fmt::format("cannot write {}: {}", path, message));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errnoText("cannot replace", path, errno));

    // The rename is durable only once the directory entry is on disk.
    std::string dir = Paths::directoryOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

void Files::setBeforeRenameHook(std::function<std::string(const std::string& target)> hook) {
    g_beforeRename = std::move(hook);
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
