// Json: plain records to JSON text and back, declared once per record.
//
// A record lists its fields, in declaration order, in one member template:
//
//     struct Obstacle {
//         std::string kind;
//         engine::Vec3 position;
//         std::optional<std::vector<int>> marks;  // absent (null) and empty stay distinct
//         int count = 3;                           // the default a missing member keeps
//
//         template <class V>
//         void describe(V& v) {
//             v("kind", kind);
//             v("position", position);
//             v("marks", marks);
//             v("count", count);
//         }
//     };
//
//     engine::Result<std::string> text = engine::Json::write(obstacle);   // pretty, 4 spaces
//     if (!text) Log::error("... {0}", text.error);
//     engine::Result<std::optional<Obstacle>> back = engine::Json::read<Obstacle>(text.value);
//     if (!back) ...failed, back.error says why...
//     else if (!back.value) ...no record (empty text or null)...
//
// Field kinds: bool, int, float, std::string, Vec3 {"x","y","z"}, Quat {"x","y","z","w"},
// DateTime ("YYYY-MM-DDTHH:MM:SS", local), another record, std::vector<T> (an array), and
// std::optional<T> (null when absent). Any other type is a compile error.
//
// Writing: members in the order describe lists them; integers as integers; floats in their
// shortest form that reads back to the same float. A non-finite float, text that is not valid
// UTF-8 or nesting deeper than kMaxDepth fails the write, so whatever is written reads back.
//
// Reading: unknown members are ignored and missing members keep the record's defaults. Null
// is accepted only where the field is optional. A member of the wrong type, an integer outside
// the signed 32-bit range, a fraction where an integer is due, a number too large for a float,
// a malformed date, a text over kMaxTextBytes or nested deeper than kMaxDepth fails with a
// message naming the member ("levels[2].roadScale: expected a number, found string"). Empty
// or all-blank text, and the text null, give no record. Nothing throws; no input crashes.
//
// Cost: a read builds the whole document in memory first (about 16 bytes per value plus the
// strings) and then copies into the record; a write builds the document and then the text.
// Reading the 1000-level file (about 6 MB) takes about 130 ms: do it at a load, not inside
// play. Safe anywhere on the main thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/Files.h"
#include "engine/io/Result.h"

namespace engine {

enum class JsonStyle {
    // One member or element per line, nested levels indented by 4 spaces.
    Pretty,
    // No line breaks and no spaces.
    Compact,
};

namespace json_detail {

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

struct Probe {
    template <class F>
    void operator()(const char*, F&) {}
};

template <class T>
concept MemberRecord = requires(T& t, Probe& p) {
    t.describe(p);
};
template <class T>
concept FreeRecord = requires(T& t, Probe& p) {
    describeFields(p, t);
};
template <class T>
concept Record = MemberRecord<T> || FreeRecord<T>;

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
    std::string error;

    bool failed() const { return !error.empty(); }
    bool fail(std::string_view message);
    bool enter();
    void leave() { --depth_; }
    std::size_t pushMember(const char* name);
    std::size_t pushIndex(std::size_t index);
    void pop(std::size_t length) { path_.resize(length); }

  private:
    std::string path_;
    int depth_ = 0;
};

class Writer : public Walk {
  public:
    template <class T>
    bool value(const T& v, Document& out) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>) {
            out = v;
        } else if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(v)) return fail("cannot write a non-finite number");
            out = shortestDouble(v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            out = v.toString();
        } else if constexpr (IsOptional<T>::value) {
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
        template <class F>
        void operator()(const char* name, const F& field) {
            if (w.failed()) return;
            std::size_t mark = w.pushMember(name);
            if (w.value(field, out[name])) w.pop(mark);
        }
    };
};

class Reader : public Walk {
  public:
    template <class T>
    bool value(const Document& in, T& v) {
        if constexpr (IsOptional<T>::value) {
            if (in.is_null()) {
                v.reset();
                return true;
            }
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
        void operator()(const char* name, F& field) {
            if (r.failed()) return;
            auto it = in.find(name);
            if (it == in.end()) return;
            std::size_t mark = r.pushMember(name);
            if (r.value(*it, field)) r.pop(mark);
        }
    };
};

}  // namespace json_detail

class Json {
  public:
    static constexpr std::size_t kMaxTextBytes = std::size_t{64} * 1024 * 1024;
    // Arrays and objects nested inside each other; a flat record is depth 1.
    static constexpr int kMaxDepth = 64;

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
        T record{};
        if (!r.value(*doc.value, record)) return Out::failure(r.error);
        return Out{std::optional<T>(std::move(record))};
    }

    // The checked parse under read (also for stores that keep a free-form document): size and
    // depth limits first, then the parse. No document for empty or blank text and for null.
    static Result<std::optional<json_detail::Document>> parse(std::string_view text);
    // Text of a document built in code (nested no deeper than kMaxDepth, as dumping recurses);
    // fails on a string that is not valid UTF-8.
    static Result<std::string> dump(const json_detail::Document& doc, JsonStyle style);
};

}  // namespace engine
