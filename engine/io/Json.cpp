#include "engine/io/Json.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace engine {

namespace json_detail {

double shortestDouble(float f) {
    // The shortest text of the float, read as a double, prints back as that same text and
    // reads back to the same float.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buffer, end, d);
    return d;
}

std::string typeMismatch(const char* expected, const Document& found) {
    const char* kind = found.is_number() ? "a number" : found.type_name();
    return fmt::format("expected {}, found {}", expected, kind);
}

Status readInt(const Document& in, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    if (in.is_number_unsigned()) {
        std::uint64_t u = in.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi))
            return Status::failure(fmt::format("integer {} is outside the signed 32-bit range", u));
        out = static_cast<int>(u);
        return {};
    }
    if (in.is_number_integer()) {
        std::int64_t i = in.get<std::int64_t>();
        if (i < lo || i > hi)
            return Status::failure(fmt::format("integer {} is outside the signed 32-bit range", i));
        out = static_cast<int>(i);
        return {};
    }
    if (in.is_number_float()) return Status::failure("expected an integer, found a number with a fraction");
    return Status::failure(typeMismatch("an integer", in));
}

Status readFloat(const Document& in, float& out) {
    if (!in.is_number()) return Status::failure(typeMismatch("a number", in));
    double d = in.get<double>();
    if (!std::isfinite(d)) return Status::failure("the number is not finite");
    // Halfway between the largest float and 2^128: from here on the float would be infinite.
    constexpr double kOverflow = 0x1.ffffffp+127;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::fabs(d) >= kOverflow)
        return Status::failure(fmt::format("number {} is too large for a float", d));
    out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    return {};
}

bool Walk::fail(std::string_view message) {
    error = path_.empty() ? std::string(message) : fmt::format("{}: {}", path_, message);
    return false;
}

bool Walk::enter() {
    if (++depth_ > Json::kMaxDepth) return fail(fmt::format("nested deeper than {} levels", Json::kMaxDepth));
    return true;
}

std::size_t Walk::pushMember(const char* name) {
    std::size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    return mark;
}

std::size_t Walk::pushIndex(std::size_t index) {
    std::size_t mark = path_.size();
    path_ += fmt::format("[{}]", index);
    return mark;
}

}  // namespace json_detail

namespace {

// Deepest nesting of arrays and objects, counted outside strings. Stops early once past the
// limit. On malformed text the count can only be what the parser would see before it fails,
// so a text that passes here cannot nest deeper inside the parser.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool blank(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
std::string cleanMessage(const char* what) {
    std::string_view m(what);
    if (m.starts_with("[json.exception.")) {
        std::size_t close = m.find("] ");
        if (close != std::string_view::npos) m.remove_prefix(close + 2);
    }
    return std::string(m);
}

}  // namespace

Result<std::optional<json_detail::Document>> Json::parse(std::string_view text) {
    using Out = Result<std::optional<json_detail::Document>>;
    if (text.size() > kMaxTextBytes)
        return Out::failure(fmt::format("the text is {} bytes, more than the limit of {} MiB", text.size(),
                                        kMaxTextBytes / (std::size_t{1024} * 1024)));
    if (blank(text)) return Out{};
    if (nestingDepth(text, kMaxDepth) > kMaxDepth)
        return Out::failure(fmt::format("the text is nested deeper than {} levels", kMaxDepth));
    try {
        json_detail::Document doc = json_detail::Document::parse(text.begin(), text.end());
        if (doc.is_null()) return Out{};
        return Out{std::optional<json_detail::Document>(std::move(doc))};
    } catch (const std::exception& e) {
        return Out::failure(cleanMessage(e.what()));
    }
}

Result<std::string> Json::dump(const json_detail::Document& doc, JsonStyle style) {
    try {
        return doc.dump(style == JsonStyle::Pretty ? 4 : -1);
    } catch (const std::exception& e) {
        return Result<std::string>::failure(cleanMessage(e.what()));
    }
}

}  // namespace engine
