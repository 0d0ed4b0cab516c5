/*
 * Reads JSON text in a single forward pass, keeps values of unknown shape as trees, checks numbers
 * and dates against narrower types, and prints values back as text. Reading is pull-style: peek
 * tells the kind of the next value, and the caller then reads it, skips it or walks it with the
 * first/next pairs, all sharing one cursor, at_. The lexers note a fault in last_, tokenStart_ and
 * lexError_, and fail turns that state into the one message in error_. Parser and Reader point
 * into the text instead of copying it, so the text must outlive them. The writing side appends to
 * one growing buffer and reports trouble through strings that are empty when all went well.
 */
#include "engine/io/Json.h"

// Design notes. The reader keeps its quirks on purpose, so that no stored file reads differently
// and every message keeps its words: a NUL character ends the text; a position counts the line
// break in its own line; a whole number beyond 64 bits is read as a double. Messages of broken
// syntax name the line, column, token and expectation. Only what is on the error path costs
// extra: positions are counted from the start of the text when a message needs one.

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include <nlohmann/detail/conversions/to_chars.hpp>

namespace engine {

namespace json_detail {

namespace {

// One limit for both directions: Parser::enter, Writer::enter and ReadFrame::conclude compare
// against it, so a tree that can be written is not too deep to be read back.
constexpr int kMaxDepth = Json::kMaxDepth;

// Bytes that stand for themselves in a string: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> plainTable() {
    std::array<bool, 256> t{};
    // The loop runs up to 0x7F, so DEL counts as plain too. Bytes from 0x80 on stay false, which
    // sends them through the UTF-8 check in both lexString and Output::string.
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}
constexpr std::array<bool, 256> kPlain = plainTable();

// Indexed directly by the offending byte, so the order must stay that of the codes 0x00 to 0x1F.
// Entry 0 is reached as well: a NUL ends the text between tokens, but inside a string it is an
// error like the other control characters.
constexpr const char* kControlMessages[32] = {
    "invalid string: control character U+0000 (NUL) must be escaped to \\u0000",
    "invalid string: control character U+0001 (SOH) must be escaped to \\u0001",
    "invalid string: control character U+0002 (STX) must be escaped to \\u0002",
    "invalid string: control character U+0003 (ETX) must be escaped to \\u0003",
    "invalid string: control character U+0004 (EOT) must be escaped to \\u0004",
    "invalid string: control character U+0005 (ENQ) must be escaped to \\u0005",
    "invalid string: control character U+0006 (ACK) must be escaped to \\u0006",
    "invalid string: control character U+0007 (BEL) must be escaped to \\u0007",
    "invalid string: control character U+0008 (BS) must be escaped to \\u0008 or \\b",
    "invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t",
    "invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n",
    "invalid string: control character U+000B (VT) must be escaped to \\u000B",
    "invalid string: control character U+000C (FF) must be escaped to \\u000C or \\f",
    "invalid string: control character U+000D (CR) must be escaped to \\u000D or \\r",
    "invalid string: control character U+000E (SO) must be escaped to \\u000E",
    "invalid string: control character U+000F (SI) must be escaped to \\u000F",
    "invalid string: control character U+0010 (DLE) must be escaped to \\u0010",
    "invalid string: control character U+0011 (DC1) must be escaped to \\u0011",
    "invalid string: control character U+0012 (DC2) must be escaped to \\u0012",
    "invalid string: control character U+0013 (DC3) must be escaped to \\u0013",
    "invalid string: control character U+0014 (DC4) must be escaped to \\u0014",
    "invalid string: control character U+0015 (NAK) must be escaped to \\u0015",
    "invalid string: control character U+0016 (SYN) must be escaped to \\u0016",
    "invalid string: control character U+0017 (ETB) must be escaped to \\u0017",
    "invalid string: control character U+0018 (CAN) must be escaped to \\u0018",
    "invalid string: control character U+0019 (EM) must be escaped to \\u0019",
    "invalid string: control character U+001A (SUB) must be escaped to \\u001A",
    "invalid string: control character U+001B (ESC) must be escaped to \\u001B",
    "invalid string: control character U+001C (FS) must be escaped to \\u001C",
    "invalid string: control character U+001D (GS) must be escaped to \\u001D",
    "invalid string: control character U+001E (RS) must be escaped to \\u001E",
    "invalid string: control character U+001F (US) must be escaped to \\u001F",
};

constexpr const char* kIllFormed = "invalid string: ill-formed UTF-8 byte";
constexpr const char* kBadHex = "invalid string: '\\u' must be followed by 4 hex digits";
constexpr const char* kNoLowSurrogate =
    "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
constexpr const char* kLoneLowSurrogate =
    "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";

// The bytes that may follow a UTF-8 lead byte: how many, and the range of the first of them
// (the others are 0x80..0xBF). None for a byte that cannot lead.
struct Utf8Lead {
    int more;
    unsigned char low, high;
};
Utf8Lead utf8Lead(unsigned char c) {
    // The narrowed ranges reject what continuation bytes alone would let through: after E0 a byte
    // below A0 and after F0 one below 90 would be overlong, after ED one above 9F a surrogate,
    // after F4 one above 8F beyond U+10FFFF. C0, C1 and F5 to FF lead nothing and fall to the last
    // return.
    if (c >= 0xC2 && c <= 0xDF) return {1, 0x80, 0xBF};
    if (c == 0xE0) return {2, 0xA0, 0xBF};
    if (c == 0xED) return {2, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {2, 0x80, 0xBF};
    if (c == 0xF0) return {3, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {3, 0x80, 0xBF};
    if (c == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

// The index of the first byte that breaks the UTF-8 sequence led at `at`, or the end of the
// text when it is cut short; `at` + its length when the sequence is whole.
std::size_t utf8End(const unsigned char* s, std::size_t size, std::size_t at, bool& ok) {
    Utf8Lead lead = utf8Lead(s[at]);
    ok = false;
    // A byte that cannot lead is itself the fault, so its own index is returned.
    if (lead.more == 0) return at;
    for (int k = 1; k <= lead.more; ++k) {
        std::size_t j = at + static_cast<std::size_t>(k);
        if (j >= size) return size;
        unsigned char low = k == 1 ? lead.low : 0x80, high = k == 1 ? lead.high : 0xBF;
        // Only the first following byte has a special range. With E2 82 41 at index 5, byte 6
        // passes, byte 7 (41) is below 80, and 7 comes back with ok still false.
        if (s[j] < low || s[j] > high) return j;
    }
    ok = true;
    return at + static_cast<std::size_t>(lead.more) + 1;
}

// Expects a valid code point, as lexEscape delivers it after joining surrogates. U+20AC takes the
// three-byte branch: E0|2, 80|02, 80|2C give E2 82 AC.
void appendUtf8(std::string& out, unsigned int cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp <= 0x7FF) {
        out.push_back(static_cast<char>(0xC0u | (cp >> 6u)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    } else if (cp <= 0xFFFF) {
        out.push_back(static_cast<char>(0xE0u | (cp >> 12u)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 6u) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (cp >> 18u)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 12u) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 6u) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    }
}

// Returns -1 for anything that is not a hex digit, so callers must test the sign before using the
// value.
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Deepest nesting of arrays and objects, counted outside strings. Stops early once past the
// limit. On malformed text the count can only be what the parser would see before it fails,
// so a text that passes here cannot nest deeper inside the parser.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is stepped over unseen, so an escaped quote does not
            // end the string here.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Once the limit is passed the exact depth no longer matters, so the result is then
            // limit + 1 and not the true depth.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

const char* tokenName(int token) {
    // The position in this table is the numeric value of the token, as fail casts it, so the table
    // and the enum must keep the same order. A value outside the table, such as that of a broken
    // token, gets the text after the colon.
    static constexpr const char* kNames[] = {
        "true literal",
        "false literal",
        "null literal",
        "string literal",
        "number literal",
        "'['",
        "'{'",
        "']'",
        "'}'",
        "':'",
        "','",
        "end of input",
    };
    return token >= 0 && token < 12 ? kNames[token] : "<parse error>";
}

}  // namespace

// --- Path ------------------------------------------------------------------------------------

std::string Path::message(std::string_view message) const {
    // Without frames the message stands alone. With the frames "a", 2 and "b" the result is
    // "a[2].b: " and then the message.
    if (count_ == 0) return std::string(message);
    std::string s;
    // count_ may run past kCapacity while only kCapacity frames are stored, so both bounds are
    // needed; the deeper frames are then left out of the printed path.
    for (std::size_t i = 0; i < count_ && i < kCapacity; ++i) {
        const Frame& f = frames_[i];
        if (f.isIndex) {
            s += '[';
            s += std::to_string(f.index);
            s += ']';
        } else {
            if (!s.empty()) s += '.';
            s += f.name;
        }
    }
    s += ": ";
    s += message;
    return s;
}

// --- Parser ----------------------------------------------------------------------------------

Parser::Parser(std::string_view text)
    : text_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()) {}

// Puts back the cursor, the token start and the depth, and nothing else: failed_ and error_ keep
// their values, so going back does not undo a failure.
void Parser::rewind(const Mark& m) {
    at_ = m.at;
    tokenStart_ = m.tokenStart;
    depth_ = m.depth;
}

bool Parser::start() {
    // The byte order mark is optional. No JSON value begins with EF, so once that byte is seen the
    // mark must be complete.
    if (size_ == 0 || text_[0] != 0xEF) return true;
    std::size_t at = 1;
    if (at < size_ && text_[at] == 0xBB) {
        ++at;
        if (at < size_ && text_[at] == 0xBF) {
            at_ = 3;
            return true;
        }
    }
    // Points at the first byte that does not fit the mark, or at the end of the text when the mark
    // is cut short.
    last_ = at;
    lexError_ = "invalid BOM; must be 0xEF 0xBB 0xBF if given";
    return broken(Context::Value, Expect::Nothing);
}

void Parser::skipBlanks() {
    // Pretty text is mostly indentation: runs of spaces are passed eight bytes at a time. The
    // cursor is kept in a local: stores through the text's bytes could alias the members.
    constexpr std::uint64_t kEightSpaces = 0x2020202020202020ull;
    const unsigned char* p = text_ + at_;
    const unsigned char* const end = text_ + size_;
    for (;;) {
        // The trick below needs the first text byte in the lowest bits of the word, which holds on
        // little-endian machines; others go byte by byte with the same result.
        if constexpr (std::endian::native == std::endian::little) {
            if (end - p >= 8) {
                std::uint64_t word;
                // Copied with memcpy because p may have any alignment.
                std::memcpy(&word, p, sizeof word);
                std::uint64_t other = word ^ kEightSpaces;
                if (other == 0) {
                    p += 8;
                    continue;
                }
                // Space bytes became zero in the XOR, so the lowest set bit lies in the first byte
                // that is not a space. For two spaces and a brace that bit is somewhere in 16 to
                // 23, and dividing by 8 moves p by 2. At least one byte differs, so p stays before
                // the end.
                p += std::countr_zero(other) / 8;
            }
        }
        if (p >= end) break;
        unsigned char c = *p;
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
        // A line break or tab is taken alone, and the loop then tries the eight-byte step again,
        // which suits a break followed by indentation.
        ++p;
    }
    at_ = static_cast<std::size_t>(p - text_);
}

// The caller has already matched the first letter, so the comparison starts at the second. What
// follows the word is not looked at: in "truex" the literal is accepted and the x is met by
// whatever is read next.
bool Parser::lexLiteral(std::string_view word) {
    for (std::size_t k = 1; k < word.size(); ++k) {
        std::size_t j = at_ + k;
        if (j >= size_ || text_[j] != static_cast<unsigned char>(word[k])) {
            // The position is that of the first letter that differs, and the cursor stays at the
            // start of the word.
            last_ = j < size_ ? j : size_;
            lexError_ = "invalid literal";
            return false;
        }
    }
    last_ = at_ + word.size() - 1;
    at_ += word.size();
    return true;
}

// Takes one escape whose backslash is at `at`, and moves `at` behind it only on success. With a
// null out the escape is checked in full but nothing is stored, which is how skipped strings get
// the same errors as read ones.
bool Parser::lexEscape(std::size_t& at, std::string* out) {
    std::size_t j = at + 1;
    auto failAt = [&](std::size_t where, const char* message) {
        last_ = where < size_ ? where : size_;
        lexError_ = message;
        return false;
    };
    if (j >= size_) return failAt(size_, "invalid string: forbidden character after backslash");
    char plain = 0;
    switch (text_[j]) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            break;
        default:
            return failAt(j, "invalid string: forbidden character after backslash");
    }
    if (plain) {
        if (out) out->push_back(plain);
        at = j + 1;
        return true;
    }
    // Four hex digits from `from`; -1 with the failing place in `where`.
    auto hex4 = [&](std::size_t from, std::size_t& where) {
        unsigned int cp = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            where = from + k;
            if (where >= size_) return -1;
            int v = hexValue(text_[where]);
            if (v < 0) return -1;
            cp = cp * 16 + static_cast<unsigned int>(v);
        }
        return static_cast<int>(cp);
    };
    std::size_t where = 0;
    int first = hex4(j + 1, where);
    if (first < 0) return failAt(where, kBadHex);
    unsigned int cp = static_cast<unsigned int>(first);
    // j is the u and its digits are j + 1 to j + 4, so this is the first index behind the escape.
    std::size_t next = j + 5;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (next >= size_ || text_[next] != '\\') return failAt(next, kNoLowSurrogate);
        if (next + 1 >= size_ || text_[next + 1] != 'u') return failAt(next + 1, kNoLowSurrogate);
        int second = hex4(next + 2, where);
        if (second < 0) return failAt(where, kBadHex);
        // next is the second backslash, so next + 5 is the last hex digit of the second escape:
        // the error is placed where the wrong value became known.
        if (second < 0xDC00 || second > 0xDFFF) return failAt(next + 5, kNoLowSurrogate);
        // The subtraction removes both surrogate bases and adds the 0x10000 offset in one step.
        // For D83D and DE00: 0x360F400 + 0xDE00 = 0x361D200, less 0x35FDC00 gives U+1F600.
        cp = (cp << 10u) + static_cast<unsigned int>(second) - 0x35FDC00u;
        next += 6;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return failAt(j + 4, kLoneLowSurrogate);
    }
    if (out) appendUtf8(*out, cp);
    at = next;
    return true;
}

// Expects the cursor on the opening quote and leaves it behind the closing one. On failure the
// cursor does not move, and out may already hold the part read so far. The caller must turn a
// false result into a message with broken.
bool Parser::lexString(std::string* out) {
    tokenStart_ = at_;
    std::size_t i = at_ + 1;
    for (;;) {
        std::size_t run = i;
        {
            const unsigned char* p = text_ + i;
            const unsigned char* const end = text_ + size_;
            while (p < end && kPlain[*p]) ++p;
            i = static_cast<std::size_t>(p - text_);
        }
        // Plain bytes are appended as a run and not one by one; each turn of the loop then deals
        // with the single byte or sequence that ended the run.
        if (out && i > run) out->append(reinterpret_cast<const char*>(text_ + run), i - run);
        if (i >= size_) {
            last_ = size_;
            lexError_ = "invalid string: missing closing quote";
            return false;
        }
        unsigned char c = text_[i];
        if (c == '"') {
            last_ = i;
            at_ = i + 1;
            return true;
        }
        if (c == '\\') {
            // lexEscape has moved i behind the escape, so the next turn starts a new run there.
            if (!lexEscape(i, out)) return false;
            continue;
        }
        if (c < 0x20) {
            last_ = i;
            lexError_ = kControlMessages[c];
            return false;
        }
        bool whole = false;
        // Everything below 0x80 has been dealt with above, so c starts a UTF-8 sequence or is a
        // stray byte.
        std::size_t end = utf8End(text_, size_, i, whole);
        if (!whole) {
            last_ = end;
            lexError_ = kIllFormed;
            return false;
        }
        if (out) out->append(reinterpret_cast<const char*>(text_ + i), end - i);
        i = end;
    }
}

// Expects the cursor on a minus sign or a digit. With a null out it checks the grammar only, so a
// number too large for a double passes; scan relies on this to name the token. A grammar error
// leaves failed_ alone, while an overflow sets failed_ and error_ itself, and readNumber tells the
// two apart by that.
bool Parser::lexNumber(Number* out) {
    tokenStart_ = at_;
    const unsigned char* const begin = text_ + at_;
    const unsigned char* const stop = text_ + size_;
    const unsigned char* q = begin;
    auto failAt = [&](const unsigned char* where, const char* message) {
        last_ = static_cast<std::size_t>(where - text_);
        lexError_ = message;
        return false;
    };
    auto digit = [&](const unsigned char* at) { return at < stop && *at >= '0' && *at <= '9'; };
    // The digits, read once: their value while it fits, how many there are, and how many of
    // them come after the first one that is not zero.
    std::uint64_t mantissa = 0;
    int digits = 0, significant = 0, fractionDigits = 0;
    auto take = [&]() {
        unsigned d = static_cast<unsigned>(*q - '0');
        // Nineteen digits stay below 10^19, which fits 64 unsigned bits, so this cannot overflow.
        // Later digits are counted but not added, and the code below must look at digits before
        // trusting the mantissa.
        if (digits < 19) mantissa = mantissa * 10 + d;
        ++digits;
        // Leading zeros are not significant: in 0.00125 digits is 6 and significant is 3.
        if (significant || d) ++significant;
        ++q;
    };

    bool negative = *q == '-';
    if (negative) {
        ++q;
        if (!digit(q)) return failAt(q, "invalid number; expected digit after '-'");
    }
    // A leading zero ends the whole part at once. In "01" the number is 0, and the 1 is left over
    // for the next step to reject.
    if (*q == '0')
        take();
    else
        while (digit(q)) take();
    bool fraction = false, exponent = false;
    if (q < stop && *q == '.') {
        ++q;
        if (!digit(q)) return failAt(q, "invalid number; expected digit after '.'");
        int before = digits;
        while (digit(q)) take();
        fractionDigits = digits - before;
        fraction = true;
    }
    if (q < stop && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < stop && (*q == '+' || *q == '-')) {
            ++q;
            if (!digit(q)) return failAt(q, "invalid number; expected digit after exponent sign");
        } else if (!digit(q)) {
            return failAt(q, "invalid number; expected '+', '-', or digit after exponent");
        }
        while (digit(q)) ++q;
        exponent = true;
    }
    std::size_t end = static_cast<std::size_t>(q - text_);
    last_ = end - 1;
    // Kept for fail: an unexpected number directly followed by a line break is reported at column
    // 0.
    lastEndedAtLineBreak_ = q < stop && *q == '\n';
    std::string_view token(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(q - begin));
    at_ = end;
    if (!out) return true;

    out->token = token;
    out->hasFraction = fraction;
    out->hasExponent = exponent;
    if (!fraction && !exponent) {
        // Up to 19 digits the value is exact; 20 may still fit 64 bits.
        bool fits = digits <= 19;
        // The mantissa holds the first 19 digits here, and the last one is weighed before it is
        // added. The largest value ends in 5, so 18446744073709551615 fits, while the same number
        // ending in 6 does not and becomes a double.
        if (digits == 20) {
            constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
            unsigned lastDigit = static_cast<unsigned>(token.back() - '0');
            fits = mantissa < kMax / 10 || (mantissa == kMax / 10 && lastDigit <= kMax % 10);
            if (fits) mantissa = mantissa * 10 + lastDigit;
        }
        // A negative number may have a magnitude of up to 2^63, one more than the largest positive
        // signed value. "-0" also lands here and becomes the integer 0, whereas "-0.0" takes the
        // floating path and keeps its sign.
        constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
        if (fits && !negative) {
            out->type = Number::Type::Unsigned;
            out->u = mantissa;
            return true;
        }
        if (fits && mantissa <= kMinMagnitude) {
            out->type = Number::Type::Integer;
            // The smallest value is named directly, because 2^63 has no positive signed
            // counterpart to negate.
            out->i = mantissa == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(mantissa);
            return true;
        }
    }
    out->type = Number::Type::Float;
    // A short decimal converts without error: up to 15 significant digits and a power of ten
    // up to 22 are both exact doubles, so the one division rounds once, correctly, as any
    // correct conversion would. Most floats of the files are such decimals.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The limit on digits ensures that the mantissa holds all of them, and the limit on
    // fractionDigits keeps the index inside the table. 0.125 becomes 125 / 1000. The sign is
    // applied last, so -0.0 comes out as negative zero.
    if (!exponent && significant <= 15 && digits <= 19 && fractionDigits <= 22) {
        double d = static_cast<double>(mantissa) / kPowers[fractionDigits];
        out->d = negative ? -d : d;
        return true;
    }
    auto [parsed, ec] = std::from_chars(token.data(), token.data() + token.size(), out->d);
    // from_chars leaves out->d untouched in this case, so the value must come from strtod, which
    // needs the terminated copy.
    if (ec == std::errc::result_out_of_range) {
        // Out of the double's range, in either direction: strtod tells infinity from zero.
        std::string copy(token);
        out->d = std::strtod(copy.c_str(), nullptr);
    }
    // 1e400 ends here, while 1e-400 has become zero and passes. The message carries the number as
    // written and no position, and readNumber must not replace it with a syntax error.
    if (!std::isfinite(out->d)) {
        failed_ = true;
        error_ = "number overflow parsing '";
        error_ += token;
        error_ += '\'';
        return false;
    }
    return true;
}

// Reads one token just to name it in an error message; unexpected is its caller. Moving the cursor
// does no harm there, as the parse has failed by then.
Parser::Token Parser::scan() {
    skipBlanks();
    if (at_ >= size_) {
        last_ = size_;
        return Token::End;
    }
    // Right for the one-character tokens; the literal, string and number lexers overwrite it with
    // the end of theirs.
    last_ = at_;
    switch (text_[at_]) {
        case '[':
            ++at_;
            return Token::BeginArray;
        case ']':
            ++at_;
            return Token::EndArray;
        case '{':
            ++at_;
            return Token::BeginObject;
        case '}':
            ++at_;
            return Token::EndObject;
        case ':':
            ++at_;
            return Token::NameSeparator;
        case ',':
            ++at_;
            return Token::ValueSeparator;
        case 't':
            return lexLiteral("true") ? Token::True : Token::Broken;
        case 'f':
            return lexLiteral("false") ? Token::False : Token::Broken;
        case 'n':
            return lexLiteral("null") ? Token::Null : Token::Broken;
        case '"':
            return lexString(nullptr) ? Token::String : Token::Broken;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return lexNumber(nullptr) ? Token::Number : Token::Broken;
        case '\0':
            return Token::End;
        default:
            lexError_ = "invalid literal";
            return Token::Broken;
    }
}

// For a place where the wrong token stands: the token is scanned first so that the message can
// name it. If it turns out to be malformed itself, that fault is reported in its stead.
bool Parser::unexpected(Context context, Expect expect) {
    return fail(context, expect, scan());
}

// For a token whose lexer has just failed, with lexError_ and last_ still set from it.
bool Parser::broken(Context context, Expect expect) {
    return fail(context, expect, Token::Broken);
}

// Builds error_ from the lexer's state and returns false in every case, so that callers can return
// its result directly. Context and Expect are used as indexes, so the two tables must keep the
// order of their enums.
bool Parser::fail(Context context, Expect expect, Token token) {
    failed_ = true;
    static constexpr const char* kContexts[] = {"value", "object key", "object separator", "array", "object"};
    static constexpr const char* kExpected[] = {
        "", "'[', '{', or a literal", "string literal", "':'", "']'", "'}'", "end of input",
    };
    // A token that is not even a token is never said to be where a value was expected.
    if (token == Token::Broken && expect == Expect::Value) expect = Expect::Nothing;

    std::string message = "syntax error while parsing ";
    message += kContexts[static_cast<int>(context)];
    message += " - ";
    if (token == Token::Broken) {
        message += lexError_;
        message += "; last read: '";
        std::size_t end = last_ < size_ ? last_ + 1 : size_;
        // Literals and punctuation do not move tokenStart_, so the quoted text may begin at an
        // earlier string, number or key. For {"a": tru} the key set tokenStart_ to 1 and last_ is
        // the closing brace, so the quote reads "a": tru} in full.
        for (std::size_t i = tokenStart_; i < end; ++i) {
            unsigned char c = text_[i];
            if (c <= 0x1F)
                message += fmt::format("<U+{:04X}>", static_cast<unsigned>(c));
            else
                message += static_cast<char>(c);
        }
        message += '\'';
    } else {
        message += "unexpected ";
        message += tokenName(static_cast<int>(token));
    }
    if (expect != Expect::Nothing) {
        message += "; expected ";
        message += kExpected[static_cast<int>(expect)];
    }

    // Line and column of the last character taken, the end of the text counting as one; a
    // line break starts its line at column 0.
    std::size_t upto = last_ < size_ ? last_ + 1 : size_;
    std::size_t lines = 0, lastBreak = std::string_view::npos;
    for (std::size_t i = 0; i < upto; ++i)
        if (text_[i] == '\n') {
            ++lines;
            lastBreak = i;
        }
    std::size_t column = lastBreak == std::string_view::npos ? last_ + 1 : last_ - lastBreak;
    if (token == Token::Number && lastEndedAtLineBreak_) column = 0;
    error_ = fmt::format("parse error at line {}, column {}: {}", lines + 1, column, message);
    return false;
}

// Names the next value by its first character. Literals are consumed here, while strings, numbers,
// arrays and objects leave the cursor on their first character for the method that reads them. So
// call it once per value, and follow it with the reader or skip for the kind it gave.
bool Parser::peek(Kind& kind) {
    skipBlanks();
    if (at_ < size_) {
        switch (text_[at_]) {
            case '{':
                kind = Kind::Object;
                return true;
            case '[':
                kind = Kind::Array;
                return true;
            case '"':
                kind = Kind::String;
                return true;
            case 't':
                kind = Kind::True;
                return lexLiteral("true") || broken(Context::Value, Expect::Nothing);
            case 'f':
                kind = Kind::False;
                return lexLiteral("false") || broken(Context::Value, Expect::Nothing);
            case 'n':
                kind = Kind::Null;
                return lexLiteral("null") || broken(Context::Value, Expect::Nothing);
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                kind = Kind::Number;
                return true;
            default:
                break;
        }
    }
    return unexpected(Context::Value, Expect::Value);
}

// Call after peek gave Kind::String. Any former content of out is dropped, and after a failure out
// may hold a partial string.
bool Parser::readString(std::string& out) {
    out.clear();
    return lexString(&out) || broken(Context::Value, Expect::Nothing);
}

bool Parser::readNumber(Number& out) {
    if (lexNumber(&out)) return true;
    // failed_ already set means the number overflowed and has its message; otherwise the grammar
    // was wrong and the message is made here.
    return failed_ ? false : broken(Context::Value, Expect::Nothing);
}

// Passes over a value while checking it as strictly as a read would. Arrays and objects recurse
// through skipValue, and enter bounds that recursion.
bool Parser::skip(Kind kind) {
    switch (kind) {
        case Kind::True:
        case Kind::False:
        case Kind::Null:
            // peek has already moved the cursor behind the literal.
            return true;
        case Kind::String:
            return lexString(nullptr) || broken(Context::Value, Expect::Nothing);
        case Kind::Number: {
            // The number is converted and not just lexed, so one too large for a double fails in a
            // skipped member as well.
            Number n;
            return readNumber(n);
        }
        case Kind::Array:
            for (bool more = firstElement(); more; more = nextElement())
                if (!skipValue()) return false;
            // The loop ends both at the closing bracket and on an error, since firstElement and
            // nextElement return false for either; failed_ tells which it was.
            return !failed_;
        case Kind::Object: {
            std::string_view key;
            for (bool more = firstMember(key); more; more = nextMember(key))
                if (!skipValue()) return false;
            return !failed_;
        }
    }
    return true;
}

bool Parser::skipValue() {
    Kind kind = Kind::Null;
    return peek(kind) && skip(kind);
}

// Steps over the opening bracket and counts the level; exactly kMaxDepth levels are allowed. Going
// deeper sets no message, and ReadFrame::conclude supplies one when it finds error() empty.
bool Parser::enter() {
    ++at_;
    if (++depth_ > kMaxDepth) {
        failed_ = tooDeep_ = true;
        return false;
    }
    return true;
}

// The key is a view into the text, or into keyBuffer_ when it holds an escape or a byte outside
// ASCII. The next key that needs the buffer overwrites it, so a caller must copy the key before it
// reads a nested object.
bool Parser::readKey(std::string_view& key) {
    // Most keys hold nothing to unescape and are taken where they stand.
    const unsigned char* const start = text_ + at_;
    const unsigned char* const end = text_ + size_;
    const unsigned char* p = start + 1;
    while (p < end && kPlain[*p]) ++p;
    if (p < end && *p == '"') {
        std::size_t i = static_cast<std::size_t>(p - text_);
        // Set as lexString would set it, so that a later error message quotes the same stretch of
        // text whichever way the key was read.
        tokenStart_ = at_;
        key = std::string_view(reinterpret_cast<const char*>(start + 1),
                               static_cast<std::size_t>(p - start - 1));
        last_ = i;
        at_ = i + 1;
        return true;
    }
    // Starts again from the opening quote; this path also finds the proper message for a malformed
    // key.
    keyBuffer_.clear();
    if (!lexString(&keyBuffer_)) return false;
    key = keyBuffer_;
    return true;
}

// True means that a key was read and the cursor is behind its colon, ready for peek. False means
// either an empty object, already closed, or a failure, so callers check failed afterwards.
bool Parser::firstMember(std::string_view& key) {
    if (!enter()) return false;
    skipBlanks();
    if (at_ < size_ && text_[at_] == '}') {
        ++at_;
        --depth_;
        return false;
    }
    if (at_ >= size_ || text_[at_] != '"') return unexpected(Context::ObjectKey, Expect::String);
    if (!readKey(key)) return broken(Context::ObjectKey, Expect::String);
    skipBlanks();
    if (at_ < size_ && text_[at_] == ':') {
        ++at_;
        return true;
    }
    return unexpected(Context::ObjectSeparator, Expect::NameSeparator);
}

// Call once the value of the former member has been read or skipped. The result means the same as
// that of firstMember.
bool Parser::nextMember(std::string_view& key) {
    skipBlanks();
    if (at_ < size_) {
        if (text_[at_] == '}') {
            ++at_;
            --depth_;
            return false;
        }
        if (text_[at_] == ',') {
            ++at_;
            skipBlanks();
            // A comma must be followed by a key, so {"a":1,} fails with an unexpected '}' where a
            // string literal was expected.
            if (at_ >= size_ || text_[at_] != '"') return unexpected(Context::ObjectKey, Expect::String);
            if (!readKey(key)) return broken(Context::ObjectKey, Expect::String);
            skipBlanks();
            if (at_ < size_ && text_[at_] == ':') {
                ++at_;
                return true;
            }
            return unexpected(Context::ObjectSeparator, Expect::NameSeparator);
        }
    }
    return unexpected(Context::Object, Expect::EndObject);
}

// Enters the array and closes it at once if it is empty. True only says that it did not close: a
// missing element or a cut-off text is found by the peek that follows.
bool Parser::firstElement() {
    if (!enter()) return false;
    skipBlanks();
    if (at_ < size_ && text_[at_] == ']') {
        ++at_;
        --depth_;
        return false;
    }
    return true;
}

bool Parser::nextElement() {
    skipBlanks();
    if (at_ < size_) {
        if (text_[at_] == ']') {
            ++at_;
            --depth_;
            return false;
        }
        if (text_[at_] == ',') {
            ++at_;
            // The comma alone is enough here. For [1,] the following peek meets the bracket and
            // reports it where a value was expected.
            return true;
        }
    }
    return unexpected(Context::Array, Expect::EndArray);
}

// Call after the outermost value. Blanks may follow it, and a NUL ends the text with stoppedEarly_
// set, leaving what comes after it unread; anything else is an error.
bool Parser::finish() {
    skipBlanks();
    if (at_ >= size_) return true;
    if (text_[at_] == '\0') {
        stoppedEarly_ = true;
        return true;
    }
    return unexpected(Context::Value, Expect::End);
}

// --- Values ----------------------------------------------------------------------------------

const char* kindName(Parser::Kind kind) {
    switch (kind) {
        case Parser::Kind::Object:
            return "object";
        case Parser::Kind::Array:
            return "array";
        case Parser::Kind::String:
            return "string";
        case Parser::Kind::Number:
            return "a number";
        case Parser::Kind::True:
        case Parser::Kind::False:
            return "boolean";
        case Parser::Kind::Null:
            return "null";
    }
    return "null";
}

std::string typeMismatch(const char* expected, Parser::Kind found) {
    return fmt::format("expected {}, found {}", expected, kindName(found));
}

// An empty result means that the number fitted and out was set; otherwise the result is the
// message and out is untouched. The smallest int, -2147483648, passes, and 2147483648 does not.
std::string intMisfit(const Number& n, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    switch (n.type) {
        case Number::Type::Unsigned:
            if (n.u > static_cast<std::uint64_t>(hi))
                return fmt::format("integer {} is outside the signed 32-bit range", n.u);
            out = static_cast<int>(n.u);
            return {};
        case Number::Type::Integer:
            if (n.i < lo || n.i > hi)
                return fmt::format("integer {} is outside the signed 32-bit range", n.i);
            out = static_cast<int>(n.i);
            return {};
        case Number::Type::Float:
            break;
    }
    // Judged by how the number is written and not by its value: 1.0 and 1e3 are both refused. What
    // remains after these two tests is a plain whole number beyond 64 bits.
    if (n.hasFraction) return "expected an integer, found a number with a fraction";
    if (n.hasExponent)
        return fmt::format(
            "expected an integer, found {}: not a whole number as written (an integer has no exponent)",
            n.token);
    return fmt::format("integer {} is out of range (outside the signed 32-bit range)", n.token);
}

// Follows the convention of intMisfit: empty when out was set, a message otherwise. Precision lost
// on the way to float is no misfit.
std::string floatMisfit(const Number& n, float& out) {
    double d = n.type == Number::Type::Unsigned  ? static_cast<double>(n.u)
               : n.type == Number::Type::Integer ? static_cast<double>(n.i)
                                                 : n.d;
    if (!std::isfinite(d)) return "the number is not finite";
    // Halfway between the largest float and 2^128: from here on the float would be infinite.
    constexpr double kOverflow = 0x1.ffffffp+127;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::fabs(d) >= kOverflow) return fmt::format("number {} is too large for a float", d);
    // Values between the largest float and the overflow point round to the largest float, and this
    // is done by hand because a cast from outside the float range is undefined. The text
    // 3.4028235e38 needs it: as a double it lies slightly above the largest float.
    out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    return {};
}

// Accepts what DateTime::parse accepts, and beyond that a date and time of 19 characters followed
// by a fraction, a zone or both. The fraction is dropped. With a zone the moment is converted to
// the local time of the process, so the fields depend on where it runs; without one they stay as
// written. Each refusal returns the result for the whole text, so the error is about what was
// passed in.
Result<DateTime> parseStampedDate(std::string_view text) {
    Result<DateTime> whole = DateTime::parse(text);
    if (whole || text.size() <= 19) return whole;
    Result<DateTime> base = DateTime::parse(text.substr(0, 19));
    if (!base) return whole;
    std::string_view rest = text.substr(19);
    if (rest.starts_with('.')) {
        std::size_t end = std::min(rest.find_first_not_of("0123456789", 1), rest.size());
        // A point without a digit behind it is no fraction.
        if (end == 1) return whole;
        rest.remove_prefix(end);
    }
    if (rest.empty()) return base;

    int offsetMinutes = 0;
    if (rest != "Z") {
        auto two = [&](std::size_t at) {
            if (at + 2 > rest.size() || rest[at] < '0' || rest[at] > '9' || rest[at + 1] < '0' ||
                rest[at + 1] > '9')
                return -1;
            return (rest[at] - '0') * 10 + (rest[at + 1] - '0');
        };
        // Two forms of offset are taken: +05:30 with the minutes at index 4, and +0530 with them
        // at index 3.
        bool colon = rest.size() == 6 && rest[3] == ':';
        if ((rest[0] != '+' && rest[0] != '-') || (rest.size() != 5 && !colon)) return whole;
        int hours = two(1), minutes = two(colon ? 4 : 3);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return whole;
        offsetMinutes = (rest[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    }
    const DateTime& d = base.value;
    std::tm utc{};
    utc.tm_year = d.year - 1900;
    utc.tm_mon = d.month - 1;
    utc.tm_mday = d.day;
    utc.tm_hour = d.hour;
    utc.tm_min = d.minute;
    utc.tm_sec = d.second;
    // timegm reads the fields as UTC, and subtracting the offset gives the true moment. 12:00 at
    // -03:30 has an offset of -210 minutes, so 12600 seconds are added and the result is 15:30
    // UTC.
    std::time_t t = timegm(&utc) - static_cast<std::time_t>(offsetMinutes) * 60;
    std::tm local{};
    if (!localtime_r(&t, &local)) return whole;
    DateTime out{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                 local.tm_hour,        local.tm_min,     local.tm_sec};
    // The shift can carry a date near either end out of the four-digit years, which counts as a
    // failure.
    if (out.year < 1 || out.year > 9999) return whole;
    return out;
}

// --- Values kept as read ------------------------------------------------------------------

namespace {

// Where a member goes among the `count` already placed (count itself: a new one), a name
// given twice keeping its first place. Names are looked up in a hash once there are more than
// a few.
template <class NameAt>
std::size_t placeFor(std::unordered_map<std::string, std::size_t>& places, std::size_t count, NameAt nameAt,
                     const std::string& name) {
    // The map stays empty while names are few, and the new name that makes eight enters all of
    // them at once. So each member of an object must come through here with the same map, and when
    // count is returned the caller must append the member, as the map may already record it there.
    constexpr std::size_t kFew = 8;
    if (places.empty() && count < kFew) {
        for (std::size_t k = 0; k < count; ++k)
            if (nameAt(k) == name) return k;
        if (count + 1 == kFew) {
            for (std::size_t k = 0; k < count; ++k) places.emplace(nameAt(k), k);
            places.emplace(name, count);
        }
        return count;
    }
    // try_emplace leaves an existing entry alone, so a repeated name yields its first place and a
    // new one yields count.
    return places.try_emplace(name, count).first->second;
}

}  // namespace

// Expects the kind that peek has just given. v is reset first, so nothing of an earlier value
// survives. After a false result v may be partly filled and the message is with the parser, if it
// has one.
bool Reader::anyValue(Parser::Kind kind, JsonValue& v) {
    using Kind = Parser::Kind;
    v = JsonValue{};
    switch (kind) {
        case Kind::Null:
            return true;
        case Kind::False:
            v.kind = JsonValue::Kind::False;
            return true;
        case Kind::True:
            v.kind = JsonValue::Kind::True;
            return true;
        case Kind::Number: {
            Number n;
            if (!p_.readNumber(n)) return false;
            v.kind = n.type == Number::Type::Unsigned  ? JsonValue::Kind::Unsigned
                     : n.type == Number::Type::Integer ? JsonValue::Kind::Integer
                                                       : JsonValue::Kind::Float;
            // Only the field that matches the kind carries the value.
            v.u = n.u;
            v.i = n.i;
            v.d = n.d;
            return true;
        }
        case Kind::String:
            v.kind = JsonValue::Kind::String;
            return p_.readString(v.text);
        case Kind::Array:
            v.kind = JsonValue::Kind::Array;
            for (bool more = p_.firstElement(); more; more = p_.nextElement()) {
                Kind next = Kind::Null;
                // The element is made first and filled in place, which spares moving whole
                // subtrees. The reference from back() stays good because the recursion adds to the
                // element's own lists and not to this one.
                v.elements.emplace_back();
                if (!p_.peek(next) || !anyValue(next, v.elements.back())) return false;
            }
            return !p_.failed();
        case Kind::Object: {
            v.kind = JsonValue::Kind::Object;
            std::unordered_map<std::string, std::size_t> places;
            std::string_view key;
            for (bool more = p_.firstMember(key); more; more = p_.nextMember(key)) {
                // Copied before the value is read, as keys inside the value may overwrite the
                // buffer behind the view.
                std::string name(key);
                JsonValue item;
                Kind next = Kind::Null;
                if (!p_.peek(next) || !anyValue(next, item)) return false;
                std::size_t at = placeFor(
                    places, v.names.size(), [&](std::size_t k) -> const std::string& { return v.names[k]; },
                    name);
                // A repeated name keeps its first place and takes the last value:
                // {"a":1,"b":2,"a":3} gives the names a, b with the values 3, 2. The two lists are
                // parallel and must grow together.
                if (at < v.names.size()) {
                    v.values[at] = std::move(item);
                } else {
                    v.names.push_back(std::move(name));
                    v.values.push_back(std::move(item));
                }
            }
            return !p_.failed();
        }
    }
    return true;
}

// Keeps a member under others.key as a tree, with the same rule for repeated names as in anyValue.
// members changes only after the whole value has been read, so a failure leaves the list as it
// was.
bool Reader::otherMember(JsonMembers& members, Others& others) {
    // The key goes before the value is read: a key inside the value would take its place.
    std::string name(others.key);
    JsonValue item;
    Parser::Kind kind = Parser::Kind::Null;
    if (!p_.peek(kind) || !anyValue(kind, item)) return false;
    std::size_t at = placeFor(
        others.places, members.size(), [&](std::size_t k) -> const std::string& { return members[k].first; },
        name);
    if (at < members.size())
        members[at].second = std::move(item);
    else
        members.emplace_back(std::move(name), std::move(item));
    return true;
}

// Returns false at the first value that cannot be written, leaving the text unfinished; depth_ and
// path_ are not wound back then.
bool Writer::anyValue(const JsonValue& v) {
    switch (v.kind) {
        case JsonValue::Kind::Null:
            out.null();
            break;
        case JsonValue::Kind::False:
            out.boolean(false);
            break;
        case JsonValue::Kind::True:
            out.boolean(true);
            break;
        case JsonValue::Kind::Unsigned:
            out.integer(static_cast<unsigned long long>(v.u));
            break;
        case JsonValue::Kind::Integer:
            out.integer(static_cast<long long>(v.i));
            break;
        case JsonValue::Kind::Float:
            // JSON has no form for infinity or NaN. The parser refuses them too, so such a value
            // can only have been put into the tree by code.
            if (!std::isfinite(v.d)) return fail("cannot write a non-finite number");
            out.number(v.d);
            break;
        case JsonValue::Kind::String:
            out.string(v.text);
            break;
        case JsonValue::Kind::Array:
            if (!enter()) return false;
            out.beginArray();
            for (std::size_t k = 0; k < v.elements.size(); ++k) {
                path_.push(k);
                out.element();
                if (!anyValue(v.elements[k])) return false;
                path_.pop();
            }
            out.endArray();
            --depth_;
            break;
        case JsonValue::Kind::Object:
            if (!enter()) return false;
            out.beginObject();
            // The outcome of a member is read from error, which stops the loop at the first
            // failure.
            for (std::size_t k = 0; k < v.names.size() && error.empty(); ++k) member(v.names[k], v.values[k]);
            if (!error.empty()) return false;
            out.endObject();
            --depth_;
            break;
    }
    return true;
}

// --- Output ----------------------------------------------------------------------------------

Output::Output(JsonStyle style, std::size_t expected) : pretty_(style == JsonStyle::Pretty) {
    // Room for the expected size, an eighth more and 256 bytes: 800 expected bytes give 1156. The
    // buffer is resized ahead, and at_ marks how much of it is real text.
    buffer_.resize(expected + expected / 8 + 256);
    at_ = buffer_.data();
    end_ = at_ + buffer_.size();
}

void Output::grow(std::size_t n) {
    // Taken before the resize, which may move the buffer and leave at_ pointing into the old one.
    std::size_t used = size();
    // At least doubling keeps the cost of many small appends linear; the second term covers a
    // single piece larger than that.
    buffer_.resize(std::max(2 * buffer_.size(), used + n + 256));
    at_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
}

std::string Output::take() {
    // Cuts off the unused rest. The pointers are cleared afterwards because the buffer is given
    // away, so take must be the last call.
    buffer_.resize(size());
    at_ = end_ = nullptr;
    return std::move(buffer_);
}

void Output::integer(long long value) {
    // The longest 64-bit values need 20 characters, sign included, so to_chars cannot run out of
    // room and its error code is not looked at.
    char* p = room(24);
    at_ = std::to_chars(p, p + 24, value).ptr;
}

void Output::integer(unsigned long long value) {
    char* p = room(24);
    at_ = std::to_chars(p, p + 24, value).ptr;
}

// The value must be finite; Writer::anyValue checks that first. Whole values are printed with ".0"
// or an exponent, so they are read back as floating numbers and not as integers.
void Output::number(double value) {
    char* p = room(32);
    at_ = nlohmann::detail::to_chars(p, p + 32, value);
}

void Output::number(float value) {
    // The text the stored files hold: the float's shortest digits read as a double, then that
    // double printed by nlohmann-json's printer. That printer is not always shortest
    // (4.4028237e19 comes out as 4.4028236999999996e+19), so writing with it keeps every file's
    // bytes.
    char* p = room(32);
    auto [shortEnd, ec] = std::to_chars(p, p + 32, value);
    // Converting 0.1f straight to double would print 0.10000000149011612. Going through its
    // shortest text "0.1" gives the double 0.1, which prints as 0.1. The plain conversion here is
    // the fallback should to_chars fail.
    double d = value;
    if (ec == std::errc()) std::from_chars(p, shortEnd, d);
    // p served as scratch space and is overwritten now, which is fine since the digits have
    // already been read into d.
    at_ = nlohmann::detail::to_chars(p, p + 32, d);
}

// Appends the value as a quoted JSON string. Broken UTF-8 does not stop the output: the fault is
// noted in badString, which the owner of the Output has to look at.
void Output::string(std::string_view value) {
    const auto* s = reinterpret_cast<const unsigned char*>(value.data());
    std::size_t size = value.size();
    put('"');
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = i;
        while (i < size && kPlain[s[i]]) ++i;
        put(value.data() + run, i - run);
        if (i >= size) break;
        unsigned char c = s[i];
        if (c < 0x80) {
            // The characters with a short escape, and their letters.
            static constexpr char kShort[] = "\"\\\b\f\n\r\t";
            static constexpr char kLetters[] = "\"\\bfnrt";
            static constexpr char kHex[] = "0123456789abcdef";
            if (const void* found = c ? std::memchr(kShort, c, sizeof kShort - 1) : nullptr) {
                // The two tables run in parallel: a line break is at index 4 of the first, and
                // index 4 of the second is the letter n.
                char escaped[2] = {'\\', kLetters[static_cast<const char*>(found) - kShort]};
                put(escaped, 2);
            } else {
                char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                put(escaped, 6);
            }
            ++i;
            continue;
        }
        bool whole = false;
        std::size_t end = utf8End(s, size, i, whole);
        if (!whole) {
            // Only the first fault is kept. The bytes 61 C3 give "incomplete" with last byte 0xC3,
            // while 61 C3 7A give "invalid" at index 2 with 0x7A.
            if (badString.empty())
                badString = end >= size ? fmt::format("incomplete UTF-8 string; last byte: 0x{:02X}",
                                                      static_cast<unsigned>(s[size - 1]))
                                        : fmt::format("invalid UTF-8 byte at index {}: 0x{:02X}", end,
                                                      static_cast<unsigned>(s[end]));
            // The rest is copied unexamined and the loop ends, so the closing quote is still
            // written.
            put(value.data() + i, size - i);
            break;
        }
        put(value.data() + i, end - i);
        i = end;
    }
    put('"');
}

// --- Writer and read frame -------------------------------------------------------------------

bool Writer::enter() {
    // Each successful call must be paired with a --depth_ once the array or object has been
    // closed.
    if (++depth_ > kMaxDepth) return fail(fmt::format("nested deeper than {} levels", kMaxDepth));
    return true;
}

std::string ReadFrame::precheck() const {
    // A text of exactly the limit is accepted. An empty result means that reading may go on.
    if (text_.size() > Json::kMaxTextBytes)
        return fmt::format("the text is {} bytes, more than the limit of {} MiB", text_.size(),
                           Json::kMaxTextBytes / (std::size_t{1024} * 1024));
    return {};
}

bool ReadFrame::blank() const {
    std::string_view text = text_;
    // A text that holds nothing but a byte order mark and blanks counts as blank, and so does an
    // empty one, since the search then finds nothing.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string ReadFrame::conclude(bool parsed) const {
    // The usual case ends here, so a text that parsed well is not walked a second time unless the
    // parser asks for it.
    if (parsed && !parser.needsDepthCheck()) return {};
    // Nesting is judged on the whole text and comes before any other fault, as it did when
    // it was counted before parsing.
    if (nestingDepth(text_, kMaxDepth) > kMaxDepth || (!parsed && parser.error().empty()))
        return fmt::format("the text is nested deeper than {} levels", kMaxDepth);
    return parsed ? std::string() : parser.error();
}

}  // namespace json_detail

}  // namespace engine
