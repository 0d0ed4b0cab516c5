#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct LogState {
    std::unique_ptr<std::FILE, FileCloser> file;
    bool consoleEnabled = true;
    bool consoleVerbose = false;
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Info";
}

void Log::emit(LogLevel level, std::string text) {
    LogState& s = state();
    if (s.file) {
        std::fputs(logLevelName(level), s.file.get());
        std::fputs(": ", s.file.get());
        std::fwrite(text.data(), 1, text.size(), s.file.get());
        std::fputc('\n', s.file.get());
        if (level == LogLevel::Error) std::fflush(s.file.get());
    }
    if (s.consoleEnabled && (s.consoleVerbose || level != LogLevel::Info)) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s: %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.captures.empty()) return;
    for (std::size_t i = 0; i + 1 < s.captures.size(); ++i) s.captures[i]->lines_.push_back({level, text});
    s.captures.back()->lines_.push_back({level, std::move(text)});
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    s.file.reset();
    if (path.empty()) return true;
    s.file.reset(std::fopen(path.c_str(), "w"));
    return s.file != nullptr;
}

void Log::setConsoleVerbose(bool verbose) {
    state().consoleVerbose = verbose;
}
void Log::setConsoleEnabled(bool enabled) {
    state().consoleEnabled = enabled;
}

void Log::flush() {
    LogState& s = state();
    if (s.file) std::fflush(s.file.get());
    std::fflush(stdout);
    std::fflush(stderr);
}

LogCapture::LogCapture() {
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = state().captures;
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

int LogCapture::countContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos;
    }));
}

}  // namespace engine
