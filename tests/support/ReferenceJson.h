// The JSON mapping as the game first had it: a document built with nlohmann's ordered_json in
// between the records and the text. Tests and fuzz targets hold the mapping in engine/io/Json.h
// to it: the same text from the same records, and the same record or message from the same
// text. Its cost grows with the square of the members of one object, so keep inputs small.
#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Result.h"

namespace reference_json {

using engine::DateTime;
using engine::JsonStyle;
using engine::Quat;
using engine::Result;
using engine::Status;
using engine::Vec3;

namespace json_detail {

// Turns records into JSON text and back by way of an ordered document, and does the same for the
// three sections of a preferences store. A record names its fields once, in describe or
// describeFields, and that function runs with the Fields visitor of either Writer or Reader.
// Writing builds the document and then dumps it; reading checks and parses the text first, then
// fills a default record from the document. Writer and Reader share Walk's path, depth and error,
// which are not reset, so each conversion needs a new one.
inline constexpr int kMaxDepth = 64;
inline constexpr std::size_t kMaxTextBytes = 64u * 1024u * 1024u;

using Document = nlohmann::ordered_json;

template <class V>
void describeFields(V& v, Vec3& p) {
    v("x", p.x);
    v("y", p.y);
    v("z", p.z);
}
template <class V>
void describeFields(V& v, Quat& q) {
    v("x", q.x);
    v("y", q.y);
    v("z", q.z);
    v("w", q.w);
}

// Stands in for a real visitor inside the concepts below. It accepts a field of any type, so a
// record counts as one even if a field has no mapping; that shows up later, at the static_assert
// in value().
struct Probe {
    template <class F>
    void operator()(const char*, F&, engine::JsonField = engine::JsonField::Strict) {}
};

template <class T>
concept MemberRecord = requires(T& t, Probe& p) {
    t.describe(p);
};
// A type from another namespace can join by declaring describeFields(visitor, record) beside
// itself, where argument-dependent lookup finds it.
template <class T>
concept FreeRecord = requires(T& t, Probe& p) {
    describeFields(p, t);
};
template <class T>
concept Record = MemberRecord<T> || FreeRecord<T>;

// The member function wins when a type has both forms. The record is taken as non-const because
// the same description serves reading, which assigns to the fields.
template <class T, class V>
void describe(T& t, V& v) {
    if constexpr (MemberRecord<T>)
        t.describe(v);
    else
        describeFields(v, t);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
// Depends on the template parameter so that the static_assert using it fires only when value() is
// instantiated for an unmapped type. A plain false could be rejected without any such use.
template <class>
inline constexpr bool kUnsupported = false;

// The double whose shortest text is the float's shortest text.
double shortestDouble(float f);
Status readInt(const Document& in, int& out);
Status readFloat(const Document& in, float& out);
std::string typeMismatch(const char* expected, const Document& found);

// Tracks the member path and the nesting depth for messages and limits.
class Walk {
  public:
    // Doubles as the failure flag: an empty text means no failure so far. Messages passed to
    // fail() therefore must not be empty.
    std::string error;

    bool failed() const { return !error.empty(); }
    bool fail(std::string_view message);
    bool enter();
    void leave() { --depth_; }
    std::size_t pushMember(const char* name);
    std::size_t pushIndex(std::size_t index);
    // Takes the length that the matching push returned and cuts the path back to it, which removes
    // the separator along with the name or index.
    void pop(std::size_t length) { path_.resize(length); }

  private:
    std::string path_;
    int depth_ = 0;
};

class Writer : public Walk {
  public:
    // The types are compared exactly, so a double or an unsigned field is not quietly converted
    // but stops the build at the last branch. When this returns false the document is half built
    // and the path and depth are not unwound; the walk must then be dropped.
    template <class T>
    bool value(const T& v, Document& out) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>) {
            out = v;
        } else if constexpr (std::is_same_v<T, float>) {
            // The library would dump infinity or NaN as null, which could not be read back into a
            // float, so the write fails here instead.
            if (!std::isfinite(v)) return fail("cannot write a non-finite number");
            out = shortestDouble(v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            out = v.toString();
        } else if constexpr (IsOptional<T>::value) {
            // An empty optional is still written, as null, so the member stays visible in the
            // text. A filled one looks just like its plain value and adds no nesting level.
            if (!v) {
                out = nullptr;
                return true;
            }
            return value(*v, out);
        } else if constexpr (IsVector<T>::value) {
            if (!enter()) return false;
            out = Document::array();
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::size_t mark = pushIndex(i);
                // Adds a null slot first and fills it in place, which spares a copy of the
                // element's document. The reference from back() holds because nothing else is
                // appended to this array until the element is done.
                out.push_back(nullptr);
                if (!value(v[i], out.back())) return false;
                pop(mark);
            }
            leave();
        } else if constexpr (Record<T>) {
            if (!enter()) return false;
            out = Document::object();
            Fields fields{*this, out};
            // The writing visitor only reads the fields.
            describe(const_cast<T&>(v), fields);
            if (failed()) return false;
            leave();
        } else {
            static_assert(kUnsupported<T>, "this field type has no JSON mapping");
        }
        return true;
    }

  private:
    struct Fields {
        Writer& w;
        Document& out;
        // The field mode is accepted because descriptions may pass it, but it has no effect here
        // or in the reading visitor.
        template <class F>
        void operator()(const char* name, const F& field, engine::JsonField = engine::JsonField::Strict) {
            // A description calls the visitor for its fields one after another and cannot be
            // stopped midway, so after a failure the remaining calls do nothing and the first
            // message survives.
            if (w.failed()) return;
            std::size_t mark = w.pushMember(name);
            // Indexing creates the member at the end of the ordered document, so the text lists
            // the fields in the order the description names them.
            if (w.value(field, out[name])) w.pop(mark);
        }
    };
};

class Reader : public Walk {
  public:
    // Fills v in place and may leave it partly changed on failure. Null is accepted only for an
    // optional; for other types it is a mismatch.
    template <class T>
    bool value(const Document& in, T& v) {
        if constexpr (IsOptional<T>::value) {
            if (in.is_null()) {
                v.reset();
                return true;
            }
            // A value already in the optional is kept rather than replaced, so when it is a
            // record, members missing from the text keep what it held.
            if (!v) v.emplace();
            return value(in, *v);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean()) return fail(typeMismatch("true or false", in));
            v = in.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
            Status s = readInt(in, v);
            if (!s) return fail(s.error);
        } else if constexpr (std::is_same_v<T, float>) {
            Status s = readFloat(in, v);
            if (!s) return fail(s.error);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!in.is_string()) return fail(typeMismatch("a string", in));
            v = in.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (!in.is_string()) return fail(typeMismatch("a date and time string", in));
            Result<DateTime> d = DateTime::parse(in.get_ref<const std::string&>());
            if (!d) return fail(d.error);
            v = d.value;
        } else if constexpr (IsVector<T>::value) {
            if (!in.is_array()) return fail(typeMismatch("an array", in));
            if (!enter()) return false;
            // An array in the text replaces the old elements instead of adding to them. Each new
            // element starts value-initialised, and a record among them keeps those values for
            // members the text lacks.
            v.clear();
            v.reserve(in.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                std::size_t mark = pushIndex(i);
                v.emplace_back();
                if (!value(in[i], v.back())) return false;
                pop(mark);
            }
            leave();
        } else if constexpr (Record<T>) {
            if (!in.is_object()) return fail(typeMismatch("an object", in));
            if (!enter()) return false;
            Fields fields{*this, in};
            describe(v, fields);
            if (failed()) return false;
            leave();
        } else {
            static_assert(kUnsupported<T>, "this field type has no JSON mapping");
        }
        return true;
    }

  private:
    struct Fields {
        Reader& r;
        const Document& in;
        template <class F>
        void operator()(const char* name, F& field, engine::JsonField = engine::JsonField::Strict) {
            if (r.failed()) return;
            // Looks up only the names the record describes. A member missing from the text leaves
            // the field as it was, and members the record does not know are ignored without an
            // error.
            auto it = in.find(name);
            if (it == in.end()) return;
            std::size_t mark = r.pushMember(name);
            if (r.value(*it, field)) r.pop(mark);
        }
    };
};

}  // namespace json_detail

class Json {
    // The reference reads and writes as the game did with a document in between.
  public:
    static constexpr std::size_t kMaxTextBytes = json_detail::kMaxTextBytes;
    static constexpr int kMaxDepth = json_detail::kMaxDepth;

    template <json_detail::Record T>
    static Result<std::string> write(const T& record, JsonStyle style = JsonStyle::Pretty) {
        json_detail::Writer w;
        json_detail::Document doc;
        if (!w.value(record, doc)) return Result<std::string>::failure(w.error);
        return dump(doc, style);
    }

    template <json_detail::Record T>
    static Result<std::optional<T>> read(std::string_view text) {
        using Out = Result<std::optional<T>>;
        Result<std::optional<json_detail::Document>> doc = parse(text);
        if (!doc) return Out::failure(doc.error);
        if (!doc.value) return Out{};
        json_detail::Reader r;
        // The defaults set here are what missing members end up with. On failure the half-filled
        // record is discarded and only the message is returned.
        T record{};
        if (!r.value(*doc.value, record)) return Out::failure(r.error);
        return Out{std::optional<T>(std::move(record))};
    }

    // The checked parse under read (also for stores that keep a free-form document): size and
    // depth limits first, then the parse. No document for empty or blank text and for null.
    static inline Result<std::optional<json_detail::Document>> parse(std::string_view text);
    // Text of a document built in code (nested no deeper than kMaxDepth, as dumping recurses);
    // fails on a string that is not valid UTF-8.
    static inline Result<std::string> dump(const json_detail::Document& doc, JsonStyle style);
};

namespace json_detail {

inline double shortestDouble(float f) {
    // The shortest text of the float, read as a double, prints back as that same text and
    // reads back to the same float.
    char buffer[32];
    // Example: 0.1f widened directly to double would print as 0.10000000149011612. Its shortest
    // text is "0.1", and reading that as a double gives a value that prints as 0.1. The widened
    // value set below remains only if the text conversion fails.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buffer, end, d);
    return d;
}

// The library's type name has no article, so a text where an array belongs gives "expected an
// array, found string". Numbers alone get the wording "a number".
inline std::string typeMismatch(const char* expected, const Document& found) {
    const char* kind = found.is_number() ? "a number" : found.type_name();
    return fmt::format("expected {}, found {}", expected, kind);
}

inline Status readInt(const Document& in, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // The parser stores integers without a minus sign as unsigned, so this case has to come first:
    // is_number_integer() is true for them too, and a value above the signed 64-bit range would be
    // misread there. 2147483647 passes, 2147483648 fails.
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
    // The stored type decides, not the value: 3.0 and 1e2 are parsed as floating-point numbers and
    // are refused although they are whole.
    if (in.is_number_float()) return Status::failure("expected an integer, found a number with a fraction");
    return Status::failure(typeMismatch("an integer", in));
}

inline Status readFloat(const Document& in, float& out) {
    if (!in.is_number()) return Status::failure(typeMismatch("a number", in));
    double d = in.get<double>();
    if (!std::isfinite(d)) return Status::failure("the number is not finite");
    // Halfway between the largest float and 2^128: from here on the float would be infinite.
    constexpr double kOverflow = 0x1.ffffffp+127;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::fabs(d) >= kOverflow)
        return Status::failure(fmt::format("number {} is too large for a float", d));
    // The largest float has the shortest text 3.4028235e+38, which as a double lies slightly above
    // kMax. It must read back as that float, so values between kMax and kOverflow are clamped with
    // their sign kept. The cast is not used for them because C++ leaves it undefined beyond the
    // float's range.
    out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    return {};
}

inline bool Walk::fail(std::string_view message) {
    // The path is copied into the message at the moment of failure, so callers need not restore it
    // afterwards. A failure at the root has no path and gives the bare message.
    error = path_.empty() ? std::string(message) : fmt::format("{}: {}", path_, message);
    return false;
}

inline bool Walk::enter() {
    // Records and arrays each count one level: a record holding an array of records reaches 3.
    // Level 64 is allowed and level 65 fails. For writing this is the only depth check, and it
    // also keeps dump's recursion bounded.
    if (++depth_ > kMaxDepth) return fail(fmt::format("nested deeper than {} levels", kMaxDepth));
    return true;
}

inline std::size_t Walk::pushMember(const char* name) {
    std::size_t mark = path_.size();
    // The dot goes only between parts. Member "a", index 2 and member "b" give "a[2].b", as an
    // index adds no dot of its own.
    if (!path_.empty()) path_ += '.';
    path_ += name;
    return mark;
}

inline std::size_t Walk::pushIndex(std::size_t index) {
    std::size_t mark = path_.size();
    path_ += fmt::format("[{}]", index);
    return mark;
}

}  // namespace json_detail

namespace hidden {

// Deepest nesting of arrays and objects, counted outside strings. Stops early once past the
// limit. On malformed text the count can only be what the parser would see before it fails,
// so a text that passes here cannot nest deeper inside the parser.
inline int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string. In
            // [{"a":"]"}] the bracket inside the string is not counted and the result is 2.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Once past the limit the exact depth no longer matters, so the result is at most
            // limit + 1. Callers can compare it with the limit but not take it as the true depth
            // of a deeper text.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

inline bool blank(std::string_view text) {
    // Drops a UTF-8 byte order mark, so that a text holding just the mark and white space still
    // counts as blank rather than going to the parser and failing there.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
inline std::string cleanMessage(const char* what) {
    std::string_view m(what);
    if (m.starts_with("[json.exception.")) {
        std::size_t close = m.find("] ");
        if (close != std::string_view::npos) m.remove_prefix(close + 2);
    }
    return std::string(m);
}

}  // namespace hidden
using namespace hidden;

inline Result<std::optional<json_detail::Document>> Json::parse(std::string_view text) {
    using Out = Result<std::optional<json_detail::Document>>;
    // Comes before the blank and depth checks because both may scan the whole text. Exactly
    // 67108864 bytes still pass.
    if (text.size() > kMaxTextBytes)
        return Out::failure(fmt::format("the text is {} bytes, more than the limit of {} MiB", text.size(),
                                        kMaxTextBytes / (1024 * 1024)));
    if (blank(text)) return Out{};
    if (nestingDepth(text, kMaxDepth) > kMaxDepth)
        return Out::failure(fmt::format("the text is nested deeper than {} levels", kMaxDepth));
    try {
        json_detail::Document doc = json_detail::Document::parse(text.begin(), text.end());
        // A text of null succeeds without a document, just like blank text. Callers must therefore
        // check the value as well as the success.
        if (doc.is_null()) return Out{};
        return Out{std::optional<json_detail::Document>(std::move(doc))};
    } catch (const std::exception& e) {
        return Out::failure(cleanMessage(e.what()));
    }
}

inline Result<std::string> Json::dump(const json_detail::Document& doc, JsonStyle style) {
    try {
        // The library takes -1 to mean one line without added white space, and 4 as the indent of
        // the pretty form.
        return doc.dump(style == JsonStyle::Pretty ? 4 : -1);
    } catch (const std::exception& e) {
        return Result<std::string>::failure(cleanMessage(e.what()));
    }
}

// The preferences file as the store decoded and encoded it with a document: its three
// sections, and the sections of other programs kept in file order and written back after them.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;
using OtherSections = std::vector<std::pair<std::string, json_detail::Document>>;

// Adds to the given map without clearing it, and entries stored before a failure stay there. Start
// with an empty map and ignore its contents when the status is a failure.
inline Status decodePreferences(const std::string& text, PreferenceEntries& out,
                                OtherSections* others = nullptr) {
    using json_detail::Document;
    constexpr const char* kSections[] = {"ints", "floats", "strings"};
    Result<std::optional<Document>> doc = Json::parse(text);
    if (!doc) return Status::failure(doc.error);
    if (!doc.value) return Status::failure("the file is empty");
    if (!doc.value->is_object()) return Status::failure(json_detail::typeMismatch("an object", *doc.value));
    for (int kind = 0; kind < 3; ++kind) {
        auto section = doc.value->find(kSections[kind]);
        // A missing section is accepted and simply adds no entries, whereas a present one that is
        // not an object fails the whole decode.
        if (section == doc.value->end()) continue;
        if (!section->is_object())
            return Status::failure(
                fmt::format("{}: {}", kSections[kind], json_detail::typeMismatch("an object", *section)));
        for (const auto& [key, v] : section->items()) {
            Status s;
            PreferenceValue value;
            if (kind == 0) {
                int i = 0;
                s = json_detail::readInt(v, i);
                value = i;
            } else if (kind == 1) {
                float f = 0;
                s = json_detail::readFloat(v, f);
                value = f;
            } else if (v.is_string()) {
                value = v.get<std::string>();
            } else {
                s = Status::failure(json_detail::typeMismatch("a string", v));
            }
            // Names the section and the key: a text under "volume" in the first section gives
            // "ints.volume: expected an integer, found string".
            if (!s) return Status::failure(fmt::format("{}.{}: {}", kSections[kind], key, s.error));
            // The sections share one map, so a key found in two of them keeps the value of the
            // later one: "a" as 1 in ints and as "x" in strings ends up as "x".
            out[key] = std::move(value);
        }
    }
    // Runs only after the three known sections have decoded, so a failed decode adds nothing to
    // the list. The sections are copied unread, whatever type they hold.
    if (others)
        for (const auto& [name, section] : doc.value->items())
            if (std::find(std::begin(kSections), std::end(kSections), name) == std::end(kSections))
                others->emplace_back(name, section);
    return {};
}

inline Result<std::string> encodePreferences(const PreferenceEntries& entries,
                                             const OtherSections& others = {}) {
    using json_detail::Document;
    Document doc = Document::object();
    // Creating the sections up front fixes their order and writes each of them even when it is
    // empty. Within a section the keys follow the map's sorted order.
    for (const char* section : {"ints", "floats", "strings"}) doc[section] = Document::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = json_detail::shortestDouble(*f);
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    // Assignment replaces a member of the same name, so the list must not contain "ints", "floats"
    // or "strings", or the entries written above would be lost. The list filled by
    // decodePreferences leaves those three names out.
    for (const auto& [name, section] : others) doc[name] = section;
    return Json::dump(doc, JsonStyle::Pretty);
}

}  // namespace reference_json
