// Json: plain records to JSON text and back, declared once per record.
//
// A record lists its fields, in declaration order, in one member template:
//
//     struct Obstacle {
//         std::string kind;
//         engine::Vec3 position;
//         std::optional<std::vector<int>> marks;  // absent (null) and empty stay distinct
//         int count = 3;                           // the default a missing member keeps
//         engine::DateTime made;
//
//         template <class V>
//         void describe(V& v) {
//             v("kind", kind);
//             v("position", position);
//             v("marks", marks);
//             v("count", count);
//             v("made", made, engine::JsonField::Informational);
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
// DateTime ("YYYY-MM-DDTHH:MM:SS", local), another record, std::vector<T> (an array),
// std::optional<T> (null when absent) and std::map<std::string, T> (an object whose member
// names are the keys). Any other type is a compile error.
//
// Writing: members in the order describe lists them (a map's in key order); integers as
// integers; floats in their shortest form that reads back to the same float, with ".0" on a
// whole number. A non-finite float, text that is not valid UTF-8 or nesting deeper than
// kMaxDepth fails the write, so whatever is written reads back.
//
// Reading: unknown members are ignored and missing members keep the record's defaults; of a
// member given twice the last one counts. Null is accepted only where the field is optional.
// A member of the wrong type, an integer outside the signed 32-bit range, a number that is not
// a whole one where an integer is due, a number too large for a float, a malformed date, a
// text over kMaxTextBytes or nested deeper than kMaxDepth fails with a message naming the
// member ("levels[2].roadScale: expected a number, found string"). Broken syntax is reported
// before any such misfit, and of several misfits the one of the earliest declared field
// (the earliest element, the earliest key) is reported. An informational member that does
// not fit keeps the field's default instead, and the read adds a note naming it. Empty or
// all-blank text, and the text null, give no record. Nothing throws; no input crashes.
//
// Cost: both directions work straight between the text and the record, in time linear in
// the text, with no document in between. Reading the 1000-level file (about 6 MB) takes a
// few milliseconds in a release build; writing it, a few more. Safe anywhere on the main
// thread; one call holds no state after it returns.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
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

// How a reader takes a field's member. A strict member that does not fit fails the read. An
// informational one (a date stamp nothing depends on) keeps the field's default, and the
// read goes on with a note; dates in it may also carry fractional seconds and a UTC offset.
enum class JsonField {
    Strict,
    Informational,
    // The field (of type JsonMembers, which takes no other rule; its name is not used) takes
    // every member that no other field of the record takes, in the order of the text, and writes them back
    // after the fields declared before it. A name given twice keeps its first place and its last value.
    OtherMembers,
};

// Any JSON value as read, kept to be written back as it was: numbers keep the kind they were
// read as (a whole number in 64 bits, or a double) and print as such.
struct JsonValue {
    enum class Kind : std::uint8_t { Null, False, True, Unsigned, Integer, Float, String, Array, Object };
    Kind kind = Kind::Null;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0;
    std::string text;
    std::vector<JsonValue> elements;
    // An object's members, in the order of the text: names[k] holds values[k].
    std::vector<std::string> names;
    std::vector<JsonValue> values;
};
using JsonMembers = std::vector<std::pair<std::string, JsonValue>>;

// What a read found besides the record, for callers that ask.
struct JsonReadReport {
    // Informational members that did not fit, and why; their fields kept their defaults.
    std::vector<std::string> notes;
    // The top record's fields that the text did not give (no member, or null), in field order.
    std::vector<std::string> absent;
};

namespace json_detail {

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
    void operator()(const char*, F&, JsonField = JsonField::Strict) {}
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
template <class T>
struct IsMap : std::false_type {};
template <class T, class Less>
struct IsMap<std::map<std::string, T, Less>> : std::true_type {};
template <class>
inline constexpr bool kUnsupported = false;

// The member path of the value being read or written, for messages. Frames are cheap to push
// and pop; the text is made only for a message. Names must outlive their frame.
class Path {
  public:
    void push(std::string_view name) { put({name, 0, false}); }
    void push(std::size_t index) { put({{}, index, true}); }
    void pop() { --count_; }
    // "message" at the top, else "levels[2].roadScale: message".
    std::string message(std::string_view message) const;

  private:
    struct Frame {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };
    // A frame per value inside a container: never more than the nesting limit allows.
    static constexpr std::size_t kCapacity = 2 * 64 + 8;
    void put(const Frame& f) {
        if (count_ < kCapacity) frames_[count_] = f;
        ++count_;
    }
    Frame frames_[kCapacity];
    std::size_t count_ = 0;
};

// A number as the text gives it, converted the way JSON numbers are taken: a whole number
// written without fraction or exponent that fits 64 bits is an integer, anything else a double.
struct Number {
    enum class Type : std::uint8_t { Unsigned, Integer, Float };
    std::string_view token;
    Type type = Type::Unsigned;
    bool hasFraction = false;
    bool hasExponent = false;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0;
};

// The syntax of JSON, read in one pass over the text. Every call that can meet broken syntax
// returns false once it has, and from then on failed() is true and error() says where and
// what; the caller stops. Nesting is counted, and more than Json::kMaxDepth levels fail.
class Parser {
  public:
    enum class Kind : std::uint8_t { Object, Array, String, Number, True, False, Null };

    explicit Parser(std::string_view text);

    // At the start of the text: a byte-order mark must be whole.
    bool start();
    // At a value: skips blanks and tells the kind of the value ahead. A literal is read here;
    // the other kinds are left for the calls below.
    bool peek(Kind& kind);
    // At a string value: its text (unescaped) replaces `out`.
    bool readString(std::string& out);
    // At a number value.
    bool readNumber(Number& out);
    // Reads and checks the value ahead, of the kind peek told, and keeps nothing.
    bool skip(Kind kind);
    bool skipValue();

    // At an object (peek told Object): true with `key` set when a member follows, its value
    // next; false at the end of the object or on broken syntax. The key stays valid until the
    // next key is read.
    bool firstMember(std::string_view& key);
    bool nextMember(std::string_view& key);
    // At an array (peek told Array): true when an element follows, to be read next.
    bool firstElement();
    bool nextElement();
    // After the top value: nothing but blanks may follow. A NUL character ends the text, as
    // it did for the parser the files were first read with.
    bool finish();

    bool failed() const { return failed_; }
    // The message of the first broken syntax met, without the depth rule (see Json::read).
    const std::string& error() const { return error_; }
    // Nesting went past the limit, or the read ended at a NUL before the end of the text:
    // either way the nesting of the whole text decides the message.
    bool needsDepthCheck() const { return tooDeep_ || stoppedEarly_; }

    // A place in the text to read an object again from.
    struct Mark {
        std::size_t at;
        std::size_t tokenStart;
        int depth;
    };
    Mark mark() const { return {at_, tokenStart_, depth_}; }
    void rewind(const Mark& m);

  private:
    enum class Token : std::uint8_t {
        True,
        False,
        Null,
        String,
        Number,
        BeginArray,
        BeginObject,
        EndArray,
        EndObject,
        NameSeparator,
        ValueSeparator,
        End,
        Broken,
    };
    enum class Context : std::uint8_t { Value, ObjectKey, ObjectSeparator, Array, Object };
    enum class Expect : std::uint8_t { Nothing, Value, String, NameSeparator, EndArray, EndObject, End };

    void skipBlanks();
    bool lexLiteral(std::string_view word);
    bool lexString(std::string* out);
    bool lexNumber(Number* out);
    bool lexEscape(std::size_t& at, std::string* out);
    Token scan();
    bool readKey(std::string_view& key);
    bool enter();
    bool unexpected(Context context, Expect expect);
    bool broken(Context context, Expect expect);
    bool fail(Context context, Expect expect, Token token);

    const unsigned char* text_;
    std::size_t size_;
    std::size_t at_ = 0;
    // Start of the last string or number token: what a message shows as "last read".
    std::size_t tokenStart_ = 0;
    // The last character taken, for the position in a message (size_: the end of the text).
    std::size_t last_ = 0;
    // A number that ended at a line break reports the line break's own line, column 0.
    bool lastEndedAtLineBreak_ = false;
    const char* lexError_ = "";
    int depth_ = 0;
    bool failed_ = false;
    bool tooDeep_ = false;
    bool stoppedEarly_ = false;
    std::string error_;
    std::string keyBuffer_;
};

const char* kindName(Parser::Kind kind);
// "expected an integer, found string"
std::string typeMismatch(const char* expected, Parser::Kind found);
// Empty when the number fits, else why not.
std::string intMisfit(const Number& number, int& out);
std::string floatMisfit(const Number& number, float& out);
// The date an informational member holds: the strict form, or that form with fractional
// seconds (dropped) and a UTC offset or "Z" (taken to local time).
Result<DateTime> parseStampedDate(std::string_view text);

// JSON text in the making: punctuation, layout, numbers and escaped strings, written into one
// buffer that grows by doubling from the size it is told to expect.
class Output {
  public:
    Output(JsonStyle style, std::size_t expected);

    // The text written; the output is spent.
    std::string take();
    std::size_t size() const { return static_cast<std::size_t>(at_ - buffer_.data()); }
    // Why a string could not be written (not valid UTF-8); the first such string only.
    std::string badString;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view name) {
        next();
        string(name);
        if (pretty_)
            put(": ", 2);
        else
            put(':');
    }
    void element() { next(); }
    void null() { put("null", 4); }
    void boolean(bool b) {
        if (b)
            put("true", 4);
        else
            put("false", 5);
    }
    void integer(long long value);
    void integer(unsigned long long value);
    // A finite float only.
    void number(float value);
    // A finite double only, printed as a double (a value kept as read).
    void number(double value);
    void string(std::string_view value);

  private:
    static constexpr int kMaxOpen = 66;

    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
        return at_;
    }
    void grow(std::size_t n);
    void put(char c) {
        *room(1) = c;
        ++at_;
    }
    void put(const char* s, std::size_t n) {
        std::memcpy(room(n), s, n);
        at_ += n;
    }
    void open(char c) {
        put(c);
        empty_[open_++] = true;
    }
    void close(char c) {
        bool wasEmpty = empty_[--open_];
        if (pretty_ && !wasEmpty) newline();
        put(c);
    }
    void next() {
        if (!empty_[open_ - 1]) put(',');
        empty_[open_ - 1] = false;
        if (pretty_) newline();
    }
    void newline() {
        std::size_t indent = 4 * static_cast<std::size_t>(open_);
        char* p = room(indent + 1);
        *p = '\n';
        std::memset(p + 1, ' ', indent);
        at_ += indent + 1;
    }

    bool pretty_;
    std::string buffer_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    // One entry per open object or array: nothing written in it yet.
    bool empty_[kMaxOpen] = {};
    int open_ = 0;
};

class Writer {
  public:
    Writer(JsonStyle style, std::size_t expected) : out(style, expected) {}

    Output out;
    std::string error;

    template <class T>
    bool value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out.boolean(v);
        } else if constexpr (std::is_same_v<T, int>) {
            out.integer(static_cast<long long>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.string(v);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(v)) return fail("cannot write a non-finite number");
            out.number(v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            out.string(v.toString());
        } else if constexpr (std::is_same_v<T, JsonValue>) {
            return anyValue(v);
        } else if constexpr (IsOptional<T>::value) {
            if (!v) {
                out.null();
                return true;
            }
            return value(*v);
        } else if constexpr (IsVector<T>::value) {
            if (!enter()) return false;
            out.beginArray();
            for (std::size_t i = 0; i < v.size(); ++i) {
                path_.push(i);
                out.element();
                if (!value(v[i])) return false;
                path_.pop();
            }
            out.endArray();
            --depth_;
        } else if constexpr (IsMap<T>::value) {
            if (!enter()) return false;
            out.beginObject();
            for (const auto& [name, item] : v) {
                path_.push(name);
                out.key(name);
                if (!value(item)) return false;
                path_.pop();
            }
            out.endObject();
            --depth_;
        } else if constexpr (Record<T>) {
            if (!enter()) return false;
            out.beginObject();
            Fields fields{*this};
            // The writing visitor only reads the fields.
            describe(const_cast<T&>(v), fields);
            if (!error.empty()) return false;
            out.endObject();
            --depth_;
        } else {
            static_assert(kUnsupported<T>, "this field type has no JSON mapping");
        }
        return true;
    }

  private:
    struct Fields {
        Writer& w;
        template <class F>
        void operator()(const char* name, const F& field, JsonField = JsonField::Strict) {
            if (!w.error.empty()) return;
            if constexpr (std::is_same_v<F, JsonMembers>) {
                w.members(field);
            } else {
                w.path_.push(name);
                w.out.key(name);
                if (w.value(field)) w.path_.pop();
            }
        }
    };

    bool anyValue(const JsonValue& v);
    void member(const std::string& name, const JsonValue& item) {
        path_.push(name);
        out.key(name);
        if (anyValue(item)) path_.pop();
    }
    void members(const JsonMembers& m) {
        for (std::size_t k = 0; k < m.size() && error.empty(); ++k) member(m[k].first, m[k].second);
    }

    bool fail(std::string_view message) {
        error = path_.message(message);
        return false;
    }
    bool enter();

    Path path_;
    int depth_ = 0;
};

class Reader {
  public:
    explicit Reader(Parser& parser) : p_(parser) {}

    // Notes of informational members that did not fit.
    std::vector<std::string> notes;
    // When set, the next record read (the top one) lists here the fields the text lacked.
    std::vector<std::string>* absent = nullptr;

    // Reads the value ahead into `v`; false on broken syntax, and the read is over. A value
    // that is well formed but does not fit the field leaves its message, path included, in
    // `misfit`, and the rest of it is still read and checked.
    template <class T>
    bool value(T& v, std::string& misfit, JsonField rule = JsonField::Strict) {
        Parser::Kind kind = Parser::Kind::Null;
        if (!p_.peek(kind)) return false;
        return valueOf(kind, v, misfit, rule);
    }

    template <class T>
    bool valueOf(Parser::Kind kind, T& v, std::string& misfit, JsonField rule) {
        using Kind = Parser::Kind;
        if constexpr (IsOptional<T>::value) {
            if (kind == Kind::Null) {
                v.reset();
                return true;
            }
            if (!v) v.emplace();
            return valueOf(kind, *v, misfit, rule);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (kind != Kind::True && kind != Kind::False) return mismatch("true or false", kind, misfit);
            v = kind == Kind::True;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            const char* expected = std::is_same_v<T, int> ? "an integer" : "a number";
            if (kind != Kind::Number) return mismatch(expected, kind, misfit);
            Number n;
            if (!p_.readNumber(n)) return false;
            std::string why;
            if constexpr (std::is_same_v<T, int>)
                why = intMisfit(n, v);
            else
                why = floatMisfit(n, v);
            if (!why.empty()) misfit = path_.message(why);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (kind != Kind::String) return mismatch("a string", kind, misfit);
            return p_.readString(v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (kind != Kind::String) return mismatch("a date and time string", kind, misfit);
            std::string text;
            if (!p_.readString(text)) return false;
            Result<DateTime> d = DateTime::parse(text);
            if (!d && rule == JsonField::Informational) d = parseStampedDate(text);
            if (!d)
                misfit = path_.message(d.error);
            else
                v = d.value;
        } else if constexpr (std::is_same_v<T, JsonValue>) {
            return anyValue(kind, v);
        } else if constexpr (IsVector<T>::value) {
            if (kind != Kind::Array) return mismatch("an array", kind, misfit);
            return array(v, misfit);
        } else if constexpr (IsMap<T>::value) {
            if (kind != Kind::Object) return mismatch("an object", kind, misfit);
            return map(v, misfit);
        } else if constexpr (Record<T>) {
            if (kind != Kind::Object) return mismatch("an object", kind, misfit);
            return record(v, misfit);
        } else {
            static_assert(kUnsupported<T>, "this field type has no JSON mapping");
        }
        return true;
    }

  private:
    // What went wrong in the members of one record, by field index.
    struct Misfits {
        struct Entry {
            int field;
            std::string message;
            bool informational;
        };
        std::vector<Entry> entries;
        std::uint64_t seen = 0;

        bool seenBefore(int field) {
            if (field >= 64) return false;
            bool before = (seen >> field) & 1u;
            seen |= std::uint64_t{1} << field;
            return before;
        }
        void set(int field, std::string message, bool informational) {
            clear(field);
            entries.push_back({field, std::move(message), informational});
        }
        void clear(int field) {
            if (entries.empty()) return;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].field == field) {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
    };

    // The field at `index` of a fresh record: the default a field goes back to.
    template <class F>
    struct FieldAt {
        int index;
        F* found = nullptr;
        int at = 0;
        template <class G>
        void operator()(const char*, G& g, JsonField = JsonField::Strict) {
            if constexpr (std::is_same_v<F, G>)
                if (at == index) found = &g;
            ++at;
        }
    };
    template <class T, class F>
    static void resetField(int index, F& field) {
        T fresh{};
        FieldAt<F> f{index};
        describe(fresh, f);
        if (f.found) field = std::move(*f.found);
    }

    // The names of a record type's fields in describe order, found once.
    struct NameList {
        std::vector<std::string_view> names;
        // The field that takes the other members, or -1.
        int others = -1;
        template <class F>
        void operator()(const char* name, F&, JsonField rule = JsonField::Strict) {
            if (rule == JsonField::OtherMembers) others = static_cast<int>(names.size());
            names.emplace_back(rule == JsonField::OtherMembers ? std::string_view() : std::string_view(name));
        }
        // The index of `key`, looked for first where the last one was found; -1 when unknown.
        int find(std::string_view key, int& next) const {
            int n = static_cast<int>(names.size());
            if (next < n && next != others && names[static_cast<std::size_t>(next)] == key) return next++;
            for (int i = 0; i < n; ++i)
                if (i != others && names[static_cast<std::size_t>(i)] == key) {
                    next = i + 1;
                    return i;
                }
            return -1;
        }
    };
    template <class T>
    static const NameList& namesOf() {
        static const NameList list = [] {
            NameList l;
            T sample{};
            describe(sample, l);
            return l;
        }();
        return list;
    }

    // Where the other members of one object went, by name.
    struct Others {
        std::string_view key;
        std::unordered_map<std::string, std::size_t> places;
    };

    template <class T>
    struct Dispatch {
        Reader& r;
        int target;
        Misfits& misfits;
        Others* others = nullptr;
        int index = 0;
        bool broken = false;
        bool given = false;

        template <class F>
        void operator()(const char* name, F& field, JsonField rule = JsonField::Strict) {
            int at = index++;
            if (at != target) return;
            if constexpr (std::is_same_v<F, JsonMembers>) {
                broken = !r.otherMember(field, *others);
            } else {
                take(at, name, field, rule);
            }
        }

        template <class F>
        void take(int at, const char* name, F& field, JsonField rule) {
            if (misfits.seenBefore(at)) resetField<T>(at, field);
            std::string misfit;
            r.path_.push(name);
            bool ok = r.value(field, misfit, rule);
            r.path_.pop();
            if (!ok) {
                broken = true;
                return;
            }
            given = true;
            if constexpr (IsOptional<F>::value) given = field.has_value();
            if (misfit.empty()) {
                misfits.clear(at);
            } else {
                bool informational = rule == JsonField::Informational;
                if (informational) resetField<T>(at, field);
                misfits.set(at, std::move(misfit), informational);
            }
        }
    };

    bool anyValue(Parser::Kind kind, JsonValue& v);
    bool otherMember(JsonMembers& members, Others& others);

    bool mismatch(const char* expected, Parser::Kind found, std::string& misfit) {
        misfit = path_.message(typeMismatch(expected, found));
        return p_.skip(found);
    }

    template <class T>
    bool array(std::vector<T>& v, std::string& misfit) {
        v.clear();
        std::size_t index = 0;
        for (bool more = p_.firstElement(); more; more = p_.nextElement(), ++index) {
            // After the first misfit the rest is only checked.
            if (!misfit.empty()) {
                if (!p_.skipValue()) return false;
                continue;
            }
            path_.push(index);
            v.emplace_back();
            bool ok = value(v.back(), misfit);
            path_.pop();
            if (!ok) return false;
        }
        return !p_.failed();
    }

    template <class T>
    bool record(T& v, std::string& misfit) {
        const NameList& fields = namesOf<T>();
        std::vector<std::string>* lacking = std::exchange(absent, nullptr);
        Misfits misfits;
        Others others;
        std::uint64_t given = 0;
        std::string_view key;
        int next = 0;
        for (bool more = p_.firstMember(key); more; more = p_.nextMember(key)) {
            int field = fields.find(key, next);
            if (field < 0 && fields.others < 0) {
                if (!p_.skipValue()) return false;
                continue;
            }
            if (field < 0) {
                field = fields.others;
                others.key = key;
            }
            Dispatch<T> d{*this, field, misfits, &others};
            describe(v, d);
            if (d.broken) return false;
            if (field < 64) {
                std::uint64_t bit = std::uint64_t{1} << field;
                given = d.given ? given | bit : given & ~bit;
            }
        }
        if (p_.failed()) return false;
        if (lacking)
            for (std::size_t i = 0; i < fields.names.size() && i < 64; ++i)
                if (static_cast<int>(i) != fields.others && !((given >> i) & 1u))
                    lacking->emplace_back(fields.names[i]);
        const typename Misfits::Entry* first = nullptr;
        for (const auto& e : misfits.entries)
            if (!e.informational && (!first || e.field < first->field)) first = &e;
        if (first) {
            misfit = first->message;
        } else {
            for (auto& e : misfits.entries) notes.push_back(std::move(e.message));
        }
        return true;
    }

    // Of keys given twice the last value counts, and of several misfits the key that came
    // first in the text is reported. Telling which came first needs the place of every key,
    // so that is kept only when a key with a misfit was given twice: the object is read again
    // from its start.
    template <class M>
    bool map(M& m, std::string& misfit) {
        Parser::Mark start = p_.mark();
        for (bool careful : {false, true}) {
            if (careful) p_.rewind(start);
            m.clear();
            struct Failure {
                std::size_t ordinal;
                std::string message;
            };
            std::unordered_map<std::string, Failure> failures;
            std::unordered_map<std::string, std::size_t> firstPlace;
            bool again = false;
            std::string_view key;
            std::size_t ordinal = 0;
            for (bool more = p_.firstMember(key); more; more = p_.nextMember(key), ++ordinal) {
                std::string name(key);
                if (careful) firstPlace.try_emplace(name, ordinal);
                typename M::mapped_type item{};
                std::string bad;
                path_.push(name);
                bool ok = value(item, bad);
                path_.pop();
                if (!ok) return false;
                if (bad.empty()) {
                    if (!failures.empty()) failures.erase(name);
                    // Keys mostly come in order (the writer sorts them): then the end is the place.
                    if (m.empty() || m.rbegin()->first < name)
                        m.emplace_hint(m.end(), std::move(name), std::move(item));
                    else
                        m.insert_or_assign(std::move(name), std::move(item));
                } else if (careful) {
                    failures[name] = {firstPlace[name], std::move(bad)};
                } else if (m.count(name) || failures.count(name)) {
                    again = true;
                    break;
                } else {
                    failures[name] = {ordinal, std::move(bad)};
                }
            }
            if (again) continue;
            if (p_.failed()) return false;
            const Failure* first = nullptr;
            for (const auto& [name, f] : failures)
                if (!first || f.ordinal < first->ordinal) first = &f;
            if (first) misfit = first->message;
            return true;
        }
        return true;
    }

    Parser& p_;
    Path path_;
};

// The checks around one read that do not depend on the record type.
class ReadFrame {
  public:
    explicit ReadFrame(std::string_view text) : text_(text), parser(text) {}
    // Before anything is parsed: a message for an oversized text, or none.
    std::string precheck() const;
    // Whether the text holds nothing but a byte-order mark and blanks.
    bool blank() const;
    // After the parse (`parsed`: no broken syntax met): the message of the text's syntax or
    // nesting, or none.
    std::string conclude(bool parsed) const;

  private:
    std::string_view text_;

  public:
    Parser parser;
};

}  // namespace json_detail

class Json {
  public:
    static constexpr std::size_t kMaxTextBytes = std::size_t{64} * 1024 * 1024;
    // Arrays and objects nested inside each other; a flat record is depth 1.
    static constexpr int kMaxDepth = 64;

    template <json_detail::Record T>
    static Result<std::string> write(const T& record, JsonStyle style = JsonStyle::Pretty) {
        // The last text of the same record type tells how much room to take at once.
        static std::atomic<std::size_t> lastSize{0};
        json_detail::Writer w(style, lastSize.load(std::memory_order_relaxed));
        if (!w.value(record)) return Result<std::string>::failure(w.error);
        if (!w.out.badString.empty()) return Result<std::string>::failure(w.out.badString);
        lastSize.store(w.out.size(), std::memory_order_relaxed);
        return w.out.take();
    }

    // `report`, when given, receives what the read found besides the record (see there).
    template <json_detail::Record T>
    static Result<std::optional<T>> read(std::string_view text, JsonReadReport* report = nullptr) {
        using Out = Result<std::optional<T>>;
        json_detail::ReadFrame frame(text);
        std::string refused = frame.precheck();
        if (!refused.empty()) return Out::failure(refused);
        if (frame.blank()) return Out{};

        json_detail::Parser& p = frame.parser;
        json_detail::Reader r(p);
        std::vector<std::string> absent;
        r.absent = &absent;
        T record{};
        std::string misfit;
        json_detail::Parser::Kind kind = json_detail::Parser::Kind::Null;
        bool parsed = p.start() && p.peek(kind);
        if (parsed && kind != json_detail::Parser::Kind::Null)
            parsed = r.valueOf(kind, record, misfit, JsonField::Strict);
        parsed = parsed && p.finish();
        std::string error = frame.conclude(parsed);
        if (!error.empty()) return Out::failure(error);
        if (!misfit.empty()) return Out::failure(misfit);
        if (kind == json_detail::Parser::Kind::Null) return Out{};
        if (report) {
            report->notes.insert(report->notes.end(), r.notes.begin(), r.notes.end());
            report->absent.insert(report->absent.end(), absent.begin(), absent.end());
        }
        return Out{std::optional<T>(std::move(record))};
    }
};

}  // namespace engine
