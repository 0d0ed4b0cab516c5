/*
 * Checks the JSON mapping from outside: records that list their members in a describe method go
 * through Json::write and Json::read, and the results are compared with literal texts, literal
 * messages or what reference_json makes of the same input. The record types in the unnamed
 * namespace are the shared material, and their defaulted equality lets a test compare a whole
 * record in one step. Most messages are compared word for word, so rewording one in the mapping
 * means changing it here too. The tests share no state and can run in any order.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

#include "support/ReferenceJson.h"
#include "support/ScopedEnv.h"

using engine::DateTime;
using engine::Json;
using engine::JsonStyle;
using engine::Quat;
using engine::Vec3;
using namespace std::string_literals;

namespace {

struct Part {
    std::string name;
    Vec3 position;
    Quat rotation;
    int penalty = 0;
    bool flag = false;

    // One template serves both directions, because the visitor gets each member by reference and
    // can either read it out or store into it. The string is the key in the text, and the order of
    // the calls is the order in which members are written.
    template <class V>
    void describe(V& v) {
        v("name", name);
        v("position", position);
        v("rotation", rotation);
        v("penalty", penalty);
        v("flag", flag);
    }
    // Floats are compared by value here, so 0.0 and -0.0 count as equal. A test that cares about
    // the sign of a zero has to look at it separately.
    friend bool operator==(const Part&, const Part&) = default;
};

// Every field kind the mapping knows.
struct Everything {
    // Starts at 1 rather than 0, so a member that kept its default can be told from one that was
    // zeroed.
    int count = 1;
    float scale = 0;
    bool enabled = false;
    std::string label;
    Vec3 at;
    Quat turn;
    DateTime when;
    Part single;
    std::vector<Part> parts;
    // Optional lists hold three states apart: no value is written as null, an empty list as [],
    // and a filled list as its elements. This field and the next one pin the first two.
    std::optional<std::vector<int>> absentList;
    std::optional<std::vector<int>> emptyList;
    std::optional<Part> maybePart;
    // Elements here may be null, which reads as an empty optional. In parts a null element is an
    // error instead, since a plain Part has no empty state.
    std::vector<std::optional<Part>> holes;

    template <class V>
    void describe(V& v) {
        v("count", count);
        v("scale", scale);
        v("enabled", enabled);
        v("label", label);
        v("at", at);
        v("turn", turn);
        v("when", when);
        v("single", single);
        v("parts", parts);
        v("absentList", absentList);
        v("emptyList", emptyList);
        v("maybePart", maybePart);
        v("holes", holes);
    }
    friend bool operator==(const Everything&, const Everything&) = default;
};

// Keys of the reader's own choosing, as the preferences store has them.
struct Sections {
    // The map sorts its keys, so the written order depends on the keys alone and not on the order
    // of insertion or of the text read.
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    template <class V>
    void describe(V& v) {
        v("ints", ints);
        v("strings", strings);
    }
    friend bool operator==(const Sections&, const Sections&) = default;
};

// A stamp that does not keep the record from being read.
struct Stamped {
    int count = 0;
    // The default is a date that none of the test texts contain, so finding it after a read proves
    // that the member was left alone.
    DateTime made{2000, 1, 1, 0, 0, 0};
    template <class V>
    void describe(V& v) {
        v("count", count);
        // The Informational mark turns a misfit of this member from an error that refuses the
        // record into a note in the read report.
        v("made", made, engine::JsonField::Informational);
    }
};

struct Floats {
    std::vector<float> values;
    template <class V>
    void describe(V& v) {
        v("values", values);
    }
};

struct Small {
    int levelNumber = 0;
    float roadScale = 0;
    // Being optional, the list is written as null when it has no value; the key itself is not left
    // out.
    std::optional<std::vector<Vec3>> points;

    template <class V>
    void describe(V& v) {
        v("levelNumber", levelNumber);
        v("roadScale", roadScale);
        v("points", points);
    }
};

// Keeps what it does not know.
struct Open {
    int count = 0;
    std::optional<std::vector<int>> marks;
    // A sequence of name and value pairs rather than a map, so the members keep the places they
    // had in the text.
    engine::JsonMembers rest;
    template <class V>
    void describe(V& v) {
        v("count", count);
        v("marks", marks);
        // The star does not stand for a key: OtherMembers makes this the place for names that
        // match no field. A member really called "*" in the text lands here like any other unknown
        // name.
        v("*", rest, engine::JsonField::OtherMembers);
    }
};

// Nests itself, to reach the depth limit.
struct Node {
    std::optional<std::vector<Node>> children;
    template <class V>
    void describe(V& v) {
        v("children", children);
    }
};

// The count includes the root: chain(1) is a lone record without children, and chain(3) runs the
// loop twice and hangs two more below it. Since each step adds an array and a record, n records
// nest 2n - 1 levels deep.
Node chain(int records) {
    Node root;
    Node* at = &root;
    for (int i = 1; i < records; ++i) {
        // Makes a list of exactly one default record. The list is not resized afterwards, so the
        // pointer taken to its front stays good while the chain grows below it.
        at->children.emplace(1);
        at = &at->children->front();
    }
    return root;
}

// nested(2) gives "[[]]". The parentheses matter: they pick the constructor that repeats a
// character, while braces would be taken as a list of characters.
std::string nested(int arrays) {
    return std::string(arrays, '[') + std::string(arrays, ']');
}

}  // namespace

TEST(JsonTest, EveryFieldKindRoundTrips) {
    Everything e;
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int, so negating it would start from a wider type.
    e.count = -2147483647 - 1;
    e.scale = 0.1f;
    e.enabled = true;
    e.label = "Türkçe \"quoted\"\n";
    // The middle value is a negative zero and the last one the largest finite float, both easily
    // lost by a careless printer or range check.
    e.at = {1.5f, -0.0f, 3.4028235e38f};
    e.turn = {0, 0.70710677f, 0, 0.70710677f};
    e.when = {2026, 12, 30, 5, 56, 18};
    e.single = {"Gate Manager", {0, 0, -16}, {}, 30, true};
    // The coordinates go down to the smallest normal float and the smallest subnormal one. The
    // second, empty braces add a Part made of defaults only.
    e.parts = {{"Spikes Area", {1e-30f, 1.17549435e-38f, 1.4e-45f}, {}, 10, false}, {}};
    e.emptyList.emplace();
    e.maybePart = Part{"Enemy Area", {}, {}, 0, true};
    // A null beside a default record shows that "nothing here" and "a record with default values"
    // do not merge on the way through the text.
    e.holes = {std::nullopt, Part{}};

    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        engine::Result<std::string> text = Json::write(e, style);
        ASSERT_TRUE(text) << text.error;
        // The result has two layers: the Result tells whether the text could be read, and the
        // optional inside tells whether it held a record at all. Both are checked before the
        // record is used.
        engine::Result<std::optional<Everything>> back = Json::read<Everything>(text.value);
        ASSERT_TRUE(back) << back.error;
        ASSERT_TRUE(back.value);
        EXPECT_EQ(*back.value, e) << text.value;
        // Equality above cannot see a lost minus sign, since -0.0 == 0.0, so the sign bit is
        // tested on its own.
        EXPECT_TRUE(std::signbit(back.value->at.y));
        EXPECT_FALSE(back.value->absentList);
        ASSERT_TRUE(back.value->emptyList);
        EXPECT_TRUE(back.value->emptyList->empty());
    }
}

TEST(JsonTest, WritesMembersInDeclarationOrderInBothStyles) {
    Small s{3, 0.1f, std::vector<Vec3>{{1, 2.5f, -16}}};
    // Called without a style, write gives the indented form. Whole floats keep a ".0", so 1
    // becomes 1.0 and stays apart from an integer such as levelNumber.
    EXPECT_EQ(Json::write(s).value,
              "{\n"
              "    \"levelNumber\": 3,\n"
              "    \"roadScale\": 0.1,\n"
              "    \"points\": [\n"
              "        {\n"
              "            \"x\": 1.0,\n"
              "            \"y\": 2.5,\n"
              "            \"z\": -16.0\n"
              "        }\n"
              "    ]\n"
              "}");
    s.points.reset();
    EXPECT_EQ(Json::write(s, JsonStyle::Compact).value, R"({"levelNumber":3,"roadScale":0.1,"points":null})");
    s.points.emplace();
    EXPECT_EQ(Json::write(s, JsonStyle::Compact).value, R"({"levelNumber":3,"roadScale":0.1,"points":[]})");

    Everything e;
    e.when = {2024, 1, 2, 3, 4, 5};
    std::string text = Json::write(e, JsonStyle::Compact).value;
    // Only the start is compared, enough to cover each plain kind up to the date. The untouched
    // rotation shows w as 1.0, the default of Quat.
    EXPECT_TRUE(text.starts_with(
        R"({"count":1,"scale":0.0,"enabled":false,"label":"","at":{"x":0.0,"y":0.0,)"
        R"("z":0.0},"turn":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"when":"2024-01-02T03:04:05",)"))
        << text;
}

TEST(JsonTest, UnknownMembersIgnoredMissingOnesKeepDefaults) {
    auto r = Json::read<Everything>(
        "\xEF\xBB\xBF{\"extra\": {\"deep\": [1, 2]}, \"scale\": 2, \"turn\": {\"y\": 1}, \"maybePart\": "
        "null}");
    ASSERT_TRUE(r) << r.error;
    ASSERT_TRUE(r.value);
    // The text does not mention count, so it keeps the 1 it was declared with.
    EXPECT_EQ(r.value->count, 1);
    EXPECT_EQ(r.value->scale, 2.0f);
    // Defaults hold inside nested records too: the text gives only y, x and z stay 0 and w stays
    // at its default of 1.
    EXPECT_EQ(r.value->turn, (Quat{0, 1, 0, 1}));
    EXPECT_FALSE(r.value->maybePart);
    EXPECT_FALSE(r.value->emptyList);

    // Empty text, white space, a bare null and a lone byte order mark are not errors. They read
    // successfully but yield no record, so a caller must test the value as well as the result.
    for (const char* none : {"", " \r\n\t", "null", "\xEF\xBB\xBF"}) {
        auto n = Json::read<Everything>(none);
        EXPECT_TRUE(n) << n.error;
        EXPECT_FALSE(n.value) << "no record from '" << none << "'";
    }
}

TEST(JsonTest, BadInputsFailCleanlyWithAMessage) {
    struct Case {
        std::string text;
        std::string message;  // the whole message, or its start when it ends in "..."
    };
    // Columns count from 1: the twelve characters of {"count": 1, put the error at column 13, just
    // past the end. For depth, an object around nested(64) makes 65 levels and is refused. In the
    // case with "[[[[" the real nesting is 1 + 63 = 64, so the text must get as far as the syntax
    // error; counting the four brackets inside the string would make it 68 and give the depth
    // message instead.
    const std::vector<Case> cases = {
        {R"({"count": "3"})", "count: expected an integer, found string"},
        {R"({"count": 2147483648})", "count: integer 2147483648 is outside the signed 32-bit range"},
        {R"({"count": -2147483649})", "count: integer -2147483649 is outside the signed 32-bit range"},
        {R"({"count": 18446744073709551616})",
         "count: integer 18446744073709551616 is out of range (outside the signed 32-bit range)"},
        {R"({"count": -9223372036854775809})",
         "count: integer -9223372036854775809 is out of range (outside the signed 32-bit range)"},
        {R"({"count": 1e2})",
         "count: expected an integer, found 1e2: not a whole number as written (an integer has no exponent)"},
        {R"({"count": -3E+0})",
         "count: expected an integer, found -3E+0: not a whole number as written (an integer has no "
         "exponent)"},
        {R"({"count": 1.5})", "count: expected an integer, found a number with a fraction"},
        {R"({"count": 1.0e2})", "count: expected an integer, found a number with a fraction"},
        {R"({"count": null})", "count: expected an integer, found null"},
        {R"({"enabled": 1})", "enabled: expected true or false, found a number"},
        {R"({"label": 5})", "label: expected a string, found a number"},
        {R"({"scale": NaN})", "parse error at line 1, column 11: ..."},
        {R"({"scale": 1e400})", "number overflow parsing '1e400'"},
        {R"({"scale": 3.5e38})", "scale: number 3.5e+38 is too large for a float"},
        {R"({"at": [1, 2, 3]})", "at: expected an object, found array"},
        {R"({"parts": [{"position": {"x": "1"}}]})", "parts[0].position.x: expected a number, found string"},
        {R"({"holes": [null, {"flag": "yes"}]})", "holes[1].flag: expected true or false, found string"},
        {R"({"parts": [null]})", "parts[0]: expected an object, found null"},
        {R"({"when": "2026-02-30T00:00:00"})",
         "when: \"2026-02-30T00:00:00\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS"},
        {R"({"label": "a\ud800"})", "parse error at line 1, column ..."},
        {"{\"label\": \"\xff\"}", "parse error at line 1, column ..."},
        {R"([{"count": 1}])", "expected an object, found array"},
        {"42", "expected an object, found a number"},
        {R"({"count": 1,)", "parse error at line 1, column 13: ..."},
        {R"({"parts": [{"name": "Gate)", "parse error at line 1, column 26: ..."},
        {"{} {}", "parse error at line 1, column 4: ..."},
        {nested(100000), "the text is nested deeper than 64 levels"},
        {"{\"parts\":" + nested(64) + "}", "the text is nested deeper than 64 levels"},
        {"{\"x\": \"[[[[\"," + nested(63) + "}", "parse error at line 1, column ..."},
        {std::string(Json::kMaxTextBytes + 1, ' '),
         "the text is 67108865 bytes, more than the limit of 64 MiB"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 80 characters because the last case is more than 64 MiB long and
        // would otherwise be copied whole into the trace.
        SCOPED_TRACE(c.text.substr(0, 80));
        engine::Result<std::optional<Everything>> r = Json::read<Everything>(c.text);
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.value);
        if (c.message.ends_with("...")) {
            // Drops the three dots and compares the rest as a prefix, which leaves the tail of a
            // syntax message open.
            EXPECT_TRUE(r.error.starts_with(c.message.substr(0, c.message.size() - 3))) << r.error;
        } else {
            EXPECT_EQ(r.error, c.message);
        }
    }
}

TEST(JsonTest, DepthLimitHoldsForWritingAndReading) {
    engine::Result<std::string> deepest = Json::write(chain(32), JsonStyle::Compact);
    ASSERT_TRUE(deepest) << deepest.error;  // 32 records and 31 arrays: depth 63
    EXPECT_TRUE(Json::read<Node>(deepest.value)) << "what is written reads back";

    // One record more than above adds two levels: 33 records and 32 arrays make 65, one over the
    // limit. Chains have only odd depths, so they step from 63 to 65 and miss 64.
    engine::Result<std::string> tooDeep = Json::write(chain(33), JsonStyle::Compact);
    ASSERT_FALSE(tooDeep);
    // Just the end of the message is compared, since the full path repeats children[0] for the
    // levels above.
    EXPECT_TRUE(tooDeep.error.ends_with("children[0]: nested deeper than 64 levels")) << tooDeep.error;

    // Covers the limit itself: the object adds one level to 63 arrays, which makes exactly 64 and
    // must still be read. The key x is unknown to Node, so skipped members count towards the depth
    // like the others.
    EXPECT_TRUE(Json::read<Node>(nested(63).insert(0, "{\"x\":") + "}"));
}

TEST(JsonTest, NonFiniteFloatFailsTheWrite) {
    Everything e;
    e.parts.resize(2);
    // Puts the bad number in the second element, so the message has to carry the index and the
    // whole path, not just the name of the field.
    e.parts[1].position.z = INFINITY;
    engine::Result<std::string> r = Json::write(e);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "parts[1].position.z: cannot write a non-finite number");

    Small s;
    s.roadScale = std::nanf("");
    EXPECT_EQ(Json::write(s).error, "roadScale: cannot write a non-finite number");

    Part p;
    p.name = "\xff";
    EXPECT_TRUE(Json::write(p).error.starts_with("invalid UTF-8 byte")) << Json::write(p).error;
}

// The messages the mapping words more clearly than the document mapping did.
std::string asFirstWorded(const std::string& message) {
    for (const char* clearer : {": not a whole number as written", " is out of range ("})
        if (message.find(clearer) != std::string::npos) {
            // Searches from the end, so that a key which happens to contain the same words stays
            // part of the path.
            std::size_t path = message.rfind(": expected an integer, found ");
            if (path == std::string::npos) path = message.rfind(": integer ");
            return message.substr(0, path) + ": expected an integer, found a number with a fraction";
        }
    return message;
}

TEST(JsonTest, ReadsEveryTextAsTheDocumentMappingDid) {
    // No expected results are listed, because the reference supplies them; a new text can be added
    // alone. Literals that contain a NUL need the s suffix, since a plain literal would be cut at
    // its first NUL when turned into a std::string.
    const std::vector<std::string> texts = {
        // Syntax in every place it can break, with the whole message compared.
        "{",
        "{\"count\"",
        "{\"count\":",
        "{\"count\" 1}",
        "{\"count\" 1\n}",
        "{1: 2}",
        "{\"count\": 1 \"scale\": 2}",
        "{\"count\": 1,}",
        "{\"count\": 1, 2}",
        "{\"parts\": [1 2]}",
        "{\"parts\": [1,]}",
        "{\"parts\": [}",
        "[1\n2]",
        "{\"count\": tru}",
        "{\"count\": nul",
        "{\"count\": -}",
        "{\"count\": 1.}",
        "{\"count\": 1e}",
        "{\"count\": 1e+}",
        "{\"count\": 01}",
        "{\"count\": +1}",
        "{\"count\": .5}",
        "{\"label\": \"a\\x\"}",
        "{\"label\": \"\\u12g4\"}",
        "{\"label\": \"\\udc00\"}",
        "{\"label\": \"\\ud800\\u0041\"}",
        "{\"label\": \"\\ud800x\"}",
        "{\"label\": \"a\nb\"}",
        "{\"label\": \"\x01\"}",
        "{\"label\": \"\xe0\x80\x80\"}",
        "{\"label\": \"\xed\xa0\x80\"}",
        "{\"label\": \"\xf4\x90\x80\x80\"}",
        "{\"label\": \"\xc3",
        "\xef\xbb",
        "\xef\xbb\xbe{}",
        "\xef{}",
        "{}\n\n  x",
        "{} \"tail\"",
        "{\"a\x02\": 1, }",
        "\n\n{\n  \"count\": [\n",
        "nul",
        "{\"count\": 12345678901234567890123e400}",
        "{\"label\": \"x\", \"count\": 1e999, \"scale\": }",
        // A NUL ends the text where a token is due, but not inside a string.
        "{\"count\": 4}\0 garbage"s,
        "{\"count\": \0"s,
        "{\"label\": \"a\0\"}"s,
        "{}\0"s + nested(70),
        // Values that parse but do not fit, alone and several at once: the earliest declared field
        // is reported, and broken syntax anywhere comes first.
        R"({"label": 5, "count": "3"})",
        R"({"label": 5, "scale": "x", "enabled": 2})",
        R"({"label": 5, "count": "3", "parts": [})",
        R"({"parts": [{"flag": 1}, {"name": 2}], "count": []})",
        R"({"single": {"position": {"z": "a", "x": "b"}}, "single": {"position": {"y": true}}})",
        // Of a member given twice the last one counts, over a misfit of the first too.
        R"({"count": "x", "count": 5})",
        R"({"count": 5, "count": "x"})",
        R"({"single": {"name": "a", "penalty": 3}, "single": {"name": "b"}})",
        R"({"parts": [{"name": "a"}], "parts": [{"flag": true}, {"name": 1}]})",
        R"({"maybePart": {"penalty": 2}, "maybePart": null})",
        R"({"emptyList": [1, "2"], "emptyList": []})",
        // Numbers at their edges.
        R"({"count": -0, "scale": -0})",
        R"({"count": 2147483647, "scale": 1e-400})",
        R"({"scale": 18446744073709551616})",
        R"({"scale": 3.4028235677973366e38})",
        R"({"scale": -3.4028235677973367e38})",
        R"({"scale": 4.9e-324})",
        R"({"at": {"x": 1E2, "y": 0.000001, "z": -9223372036854775808}})",
        // Escapes and text that survive.
        R"({"label": "\u00e7\ud83d\ude00\/\b\f\n\r\t\"\\", "when": "2024-02-29T23:59:59"})",
        "{\"label\": \"T\xc3\xbcrk\xc3\xa7"
        "e \xf0\x9f\x98\x80\", \"extra\": {\"deep\": [1, [2, {\"x\": null}]]}}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        engine::Result<std::optional<Everything>> ours = Json::read<Everything>(text);
        engine::Result<std::optional<Everything>> theirs = reference_json::Json::read<Everything>(text);
        // Only our message is translated, and the reference's is taken as it comes.
        EXPECT_EQ(asFirstWorded(ours.error), theirs.error);
        // Compares the optionals, so having no record must agree as well as the contents. The sign
        // of a zero is not covered, because float equality ignores it.
        EXPECT_EQ(ours.value, theirs.value);
    }
}

TEST(JsonTest, WritesTheSameTextAsTheDocumentMapping) {
    // Floats of every magnitude, the printer's awkward ones among them (4.4028237e19 does not
    // come out in its shortest form).
    Floats f;
    f.values = {0.0f,  -0.0f,         1.0f,    0.1f,     1e-4f,   1.5e-5f,  123456789.0f, 1e15f,    1e16f,
                1e17f, 4.4028237e19f, FLT_MAX, -FLT_MAX, FLT_MIN, 1.4e-45f, -18.023857f,  6.115911f};
    // The seed is fixed and the standard defines this generator's sequence, so each run tests the
    // same floats and a failure can be repeated.
    std::mt19937 random(12345);
    // Loops on the size rather than on a count of draws, because some draws are thrown away. The
    // 17 values listed above count towards the 20000.
    while (f.values.size() < 20000) {
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        float v;
        // Copies the bits instead of converting the number, so the random patterns spread over all
        // exponents, tiny and huge alike. memcpy does this without breaking the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are skipped because write refuses them, and a single one would fail
        // the whole record.
        if (std::isfinite(v)) f.values.push_back(v);
    }
    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        EXPECT_EQ(Json::write(f, style).value, reference_json::Json::write(f, style).value);

        Everything e;
        // Mixes the characters that have a short escape with other control characters, DEL, and
        // UTF-8 sequences of two and four bytes.
        e.label = "\"\\/\b\f\n\r\t\x01\x1f\x7f \xc3\xa7 \xf0\x9f\x98\x80";
        e.parts.resize(2);
        e.emptyList.emplace();
        e.holes = {std::nullopt, Part{"x", {1, 2, 3}, {}, -7, true}};
        EXPECT_EQ(Json::write(e, style).value, reference_json::Json::write(e, style).value);
    }
    // Text that is not UTF-8 fails with the same words, at the same byte.
    for (const char* bad : {"\xff", "ab\xc3", "\xc3\x28", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90", "\x80",
                            "ok\xf0\x9f\x98"}) {
        Part p;
        p.name = bad;
        engine::Result<std::string> ours = Json::write(p);
        EXPECT_FALSE(ours);
        // The whole message is compared, so the reported byte must match too, also when a sequence
        // is cut off by the end of the text as in "ab\xc3".
        EXPECT_EQ(ours.error, reference_json::Json::write(p).error) << bad;
    }
}

TEST(JsonTest, MapsKeepKeysInOrderAndNameTheKeyThatDoesNotFit) {
    // The keys are given out of order on purpose. The last one starts with byte 0xC3 and sorts
    // after the ASCII letters, since std::string compares its bytes as unsigned.
    Sections s{{{"b", 2}, {"a", -1}, {"\xc3\xa7", 3}}, {{"k", "v"}}};
    EXPECT_EQ(Json::write(s, JsonStyle::Compact).value,
              "{\"ints\":{\"a\":-1,\"b\":2,\"\xc3\xa7\":3},\"strings\":{\"k\":\"v\"}}");
    // An empty map stays "{}" on one line even in the indented style.
    EXPECT_EQ(Json::write(Sections{}).value, "{\n    \"ints\": {},\n    \"strings\": {}\n}");
    auto back = Json::read<Sections>(Json::write(s).value);
    ASSERT_TRUE(back && back.value);
    EXPECT_EQ(*back.value, s);

    struct Case {
        const char* text;
        const char* message;  // empty: reads
    };
    // A repeated key keeps its first place and its last value. With a, b, a the final "y" of a is
    // reported before the misfit of b; with b, a, b the later 2 mends b, so c is the first misfit
    // left. An empty key leaves a path that ends in a dot, "strings.".
    const Case cases[] = {
        {R"({"ints": {"a": 1, "a": 2}})", ""},
        {R"({"ints": {"a": "x", "a": 2}})", ""},
        {R"({"ints": {"a": 1, "b": "x", "c": 1.5}})", "ints.b: expected an integer, found string"},
        // The key given first is reported, though its misfit came later in the text.
        {R"({"ints": {"a": 1, "b": "x", "a": "y"}})", "ints.a: expected an integer, found string"},
        {R"({"ints": {"b": "x", "a": 1, "b": 2, "c": []}})", "ints.c: expected an integer, found array"},
        {R"({"ints": {"a": 1}, "strings": {"": 3}})", "strings.: expected a string, found a number"},
        {R"({"ints": [], "strings": {"": 3}})", "ints: expected an object, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = Json::read<Sections>(c.text);
        EXPECT_EQ(r.error, c.message);
        // An empty message marks a case that reads. Both such cases give a twice, and the later
        // value, 2, must win.
        if (!*c.message) {
            ASSERT_TRUE(r.value);
            EXPECT_EQ(r.value->ints["a"], 2);
        }
    }
}

TEST(JsonTest, InformationalMemberThatDoesNotFitKeepsItsDefaultWithANote) {
    struct Case {
        // Raw JSON that is pasted in as the value, so strings bring their own quotes while 42 and
        // null stand bare.
        const char* made;
        // An offset is taken off to reach UTC: 05:56:18 at +03:00 is 02:56:18, and 23:30 at -0100
        // becomes 00:30 on the first day of the next year. Fractions of a second are dropped, not
        // rounded, so 18.5 gives 18.
        DateTime expected;
        const char* note;  // empty: none
    };
    // The offsets are taken to local time: with TZ unset the local time is UTC.
    const Case cases[] = {
        {R"("2026-12-30T05:56:18")", {2026, 12, 30, 5, 56, 18}, ""},
        {R"("2026-12-30T05:56:18.123456")", {2026, 12, 30, 5, 56, 18}, ""},
        {R"("2026-12-30T05:56:18Z")", {2026, 12, 30, 5, 56, 18}, ""},
        {R"("2026-12-30T05:56:18.5+03:00")", {2026, 12, 30, 2, 56, 18}, ""},
        {R"("2026-12-31T23:30:00-0100")", {2027, 1, 1, 0, 30, 0}, ""},
        {R"("yesterday")",
         {2000, 1, 1, 0, 0, 0},
         "made: \"yesterday\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS"},
        {R"("2026-12-30T05:56:18+25:00")",
         {2000, 1, 1, 0, 0, 0},
         "made: \"2026-12-30T05:56:18+25:00\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS"},
        {R"("2026-12-30T05:56:18.")",
         {2000, 1, 1, 0, 0, 0},
         "made: \"2026-12-30T05:56:18.\" is not a date and time of the form YYYY-MM-DDTHH:MM:SS"},
        {"42", {2000, 1, 1, 0, 0, 0}, "made: expected a date and time string, found a number"},
        {"null", {2000, 1, 1, 0, 0, 0}, "made: expected a date and time string, found null"},
    };
    {
        // The C library works from a stored copy of the zone, so tzset has to follow each change
        // of TZ. The inner block ends the life of this object before the second tzset, which then
        // picks up the environment left behind.
        testing_support::ScopedEnv utc("TZ", "UTC");
        ::tzset();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.made);
            engine::JsonReadReport report;
            // The count comes after the date in the text, so reading it as 4 proves that the
            // reader goes on past a date that does not fit.
            auto r = Json::read<Stamped>(std::string(R"({"made": )") + c.made + R"(, "count": 4})", &report);
            ASSERT_TRUE(r) << r.error;
            EXPECT_EQ(r.value->count, 4);
            EXPECT_EQ(r.value->made, c.expected);
            EXPECT_EQ(report.notes, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
        }
    }
    ::tzset();
    // A strict misfit still refuses the record, and its notes go with it.
    engine::JsonReadReport report;
    // Here both members misfit. The date alone would leave a note, but the count refuses the
    // record, so the report must come back without notes.
    EXPECT_EQ(Json::read<Stamped>(R"({"made": 1, "count": "4"})", &report).error,
              "count: expected an integer, found string");
    EXPECT_TRUE(report.notes.empty());
}

TEST(JsonTest, OtherMembersAreKeptInTheirPlaceAndWrittenBackAfterTheFields) {
    // A name given twice keeps its first place and its last value; numbers keep their kind.
    auto r = Json::read<Open>(
        R"({"b": {"x": 1, "y": [true, null], "x": "two"}, "count": 3, "*": 1e2, "b": [1.50, -0, 18446744073709551615],)"
        R"( "a": {}})");
    ASSERT_TRUE(r && r.value) << r.error;
    EXPECT_EQ(r.value->count, 3);
    // The declared fields come first, then the others. b was given first and last, so it keeps the
    // first place with its last value. 1.50 loses its trailing zero, -0 becomes the integer 0, and
    // 1e2 counts as a float and comes back as 100.0.
    EXPECT_EQ(Json::write(*r.value, JsonStyle::Compact).value,
              R"({"count":3,"marks":null,"b":[1.5,0,18446744073709551615],"*":100.0,"a":{}})");
    EXPECT_EQ(Json::write(*r.value).value,
              "{\n    \"count\": 3,\n    \"marks\": null,\n    \"b\": [\n        1.5,\n        0,\n"
              "        18446744073709551615\n    ],\n    \"*\": 100.0,\n    \"a\": {}\n}");
    // Many names given twice still find their place at once.
    std::string many = "{";
    // Gives 200 members under 100 names, so each name comes twice: k7 first with 7 and later with
    // 107.
    for (int i = 0; i < 200; ++i) many += fmt::format("\"k{}\": {}, ", i % 100, i);
    // Also closes the text properly: each step of the loop leaves a comma, and JSON allows none
    // before the closing brace.
    many += "\"count\": 1}";
    auto m = Json::read<Open>(many);
    ASSERT_TRUE(m && m.value);
    // Stays at 100 because repeats replace the earlier value, and count goes to its own field
    // instead.
    ASSERT_EQ(m.value->rest.size(), 100u);
    EXPECT_EQ(m.value->rest[7].first, "k7");
    EXPECT_EQ(m.value->rest[7].second.u, 107u);
}

TEST(JsonTest, ReportNamesTheTopRecordsFieldsTheTextLacks) {
    struct Case {
        const char* text;
        // Listed in the order of declaration, not of the text. A null counts as lacking, and of a
        // repeated member the last value decides, so points given as [] and then null is reported.
        // Unknown names are not.
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {R"({"levelNumber": 1, "roadScale": 2, "points": []})", {}},
        {R"({"roadScale": 2, "extra": 1})", {"levelNumber", "points"}},
        {R"({"points": null, "levelNumber": 1})", {"roadScale", "points"}},
        {R"({"points": [], "points": null, "roadScale": 0})", {"levelNumber", "points"}},
        {R"({})", {"levelNumber", "roadScale", "points"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::JsonReadReport report;
        ASSERT_TRUE(Json::read<Small>(c.text, &report));
        EXPECT_EQ(report.absent, c.absent);
    }
}
