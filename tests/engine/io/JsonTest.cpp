#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using engine::DateTime;
using engine::Json;
using engine::JsonStyle;
using engine::Quat;
using engine::Vec3;

namespace {

struct Part {
    std::string name;
    Vec3 position;
    Quat rotation;
    int penalty = 0;
    bool flag = false;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("position", position);
        v("rotation", rotation);
        v("penalty", penalty);
        v("flag", flag);
    }
    friend bool operator==(const Part&, const Part&) = default;
};

// Every field kind the mapping knows.
struct Everything {
    int count = 1;
    float scale = 0;
    bool enabled = false;
    std::string label;
    Vec3 at;
    Quat turn;
    DateTime when;
    Part single;
    std::vector<Part> parts;
    std::optional<std::vector<int>> absentList;
    std::optional<std::vector<int>> emptyList;
    std::optional<Part> maybePart;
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

struct Small {
    int levelNumber = 0;
    float roadScale = 0;
    std::optional<std::vector<Vec3>> points;

    template <class V>
    void describe(V& v) {
        v("levelNumber", levelNumber);
        v("roadScale", roadScale);
        v("points", points);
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

Node chain(int records) {
    Node root;
    Node* at = &root;
    for (int i = 1; i < records; ++i) {
        at->children.emplace(1);
        at = &at->children->front();
    }
    return root;
}

std::string nested(int arrays) {
    return std::string(arrays, '[') + std::string(arrays, ']');
}

}  // namespace

TEST(JsonTest, EveryFieldKindRoundTrips) {
    Everything e;
    e.count = -2147483647 - 1;
    e.scale = 0.1f;
    e.enabled = true;
    e.label = "Türkçe \"quoted\"\n";
    e.at = {1.5f, -0.0f, 3.4028235e38f};
    e.turn = {0, 0.70710677f, 0, 0.70710677f};
    e.when = {2026, 12, 30, 5, 56, 18};
    e.single = {"Gate Manager", {0, 0, -16}, {}, 30, true};
    e.parts = {{"Spikes Area", {1e-30f, 1.17549435e-38f, 1.4e-45f}, {}, 10, false}, {}};
    e.emptyList.emplace();
    e.maybePart = Part{"Enemy Area", {}, {}, 0, true};
    e.holes = {std::nullopt, Part{}};

    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        engine::Result<std::string> text = Json::write(e, style);
        ASSERT_TRUE(text) << text.error;
        engine::Result<std::optional<Everything>> back = Json::read<Everything>(text.value);
        ASSERT_TRUE(back) << back.error;
        ASSERT_TRUE(back.value);
        EXPECT_EQ(*back.value, e) << text.value;
        EXPECT_TRUE(std::signbit(back.value->at.y));
        EXPECT_FALSE(back.value->absentList);
        ASSERT_TRUE(back.value->emptyList);
        EXPECT_TRUE(back.value->emptyList->empty());
    }
}

TEST(JsonTest, WritesMembersInDeclarationOrderInBothStyles) {
    Small s{3, 0.1f, std::vector<Vec3>{{1, 2.5f, -16}}};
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
    EXPECT_EQ(r.value->count, 1);
    EXPECT_EQ(r.value->scale, 2.0f);
    EXPECT_EQ(r.value->turn, (Quat{0, 1, 0, 1}));
    EXPECT_FALSE(r.value->maybePart);
    EXPECT_FALSE(r.value->emptyList);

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
    const std::vector<Case> cases = {
        {R"({"count": "3"})", "count: expected an integer, found string"},
        {R"({"count": 2147483648})", "count: integer 2147483648 is outside the signed 32-bit range"},
        {R"({"count": -2147483649})", "count: integer -2147483649 is outside the signed 32-bit range"},
        {R"({"count": 18446744073709551616})", "count: expected an integer, found a number with a fraction"},
        {R"({"count": 1.5})", "count: expected an integer, found a number with a fraction"},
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
        SCOPED_TRACE(c.text.substr(0, 80));
        engine::Result<std::optional<Everything>> r = Json::read<Everything>(c.text);
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.value);
        if (c.message.ends_with("...")) {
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

    engine::Result<std::string> tooDeep = Json::write(chain(33), JsonStyle::Compact);
    ASSERT_FALSE(tooDeep);
    EXPECT_TRUE(tooDeep.error.ends_with("children[0]: nested deeper than 64 levels")) << tooDeep.error;

    EXPECT_TRUE(Json::read<Node>(nested(63).insert(0, "{\"x\":") + "}"));
}

TEST(JsonTest, NonFiniteFloatFailsTheWrite) {
    Everything e;
    e.parts.resize(2);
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
