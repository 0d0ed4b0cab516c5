// libFuzzer target for the JSON record reader: any input must read cleanly or fail with a
// message, and a record that reads must write and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

namespace {

struct Item {
    std::string name;
    engine::Vec3 position;
    engine::Quat rotation;
    int count = 0;
    bool flag = false;

    // The same template serves reading and writing, as v receives the fields themselves. A member
    // left out here would keep its default on both sides, and the round trip would not notice.
    template <class V>
    void describe(V& v) {
        v("name", name);
        v("position", position);
        v("rotation", rotation);
        v("count", count);
        v("flag", flag);
    }
    friend bool operator==(const Item&, const Item&) = default;
};

// Refers to itself through a vector, so the input decides how deep the nesting goes.
struct Node {
    std::optional<std::vector<Node>> children;
    template <class V>
    void describe(V& v) {
        v("children", children);
    }
    friend bool operator==(const Node&, const Node&) = default;
};

// Covers the different places where a value can be lacking: items as a whole list, holes in its
// single elements, single as one record.
struct Root {
    int number = 0;
    float scale = 0;
    engine::DateTime when;
    std::optional<std::vector<Item>> items;
    std::vector<std::optional<Item>> holes;
    std::optional<Item> single;
    Node tree;

    template <class V>
    void describe(V& v) {
        v("number", number);
        v("scale", scale);
        v("when", when);
        v("items", items);
        v("holes", holes);
        v("single", single);
        v("tree", tree);
    }
    // Floats compare by value: a lost minus sign on zero passes, while a NaN would count as a
    // change because it never equals itself.
    friend bool operator==(const Root&, const Root&) = default;
};

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    // The abort is what makes libFuzzer record the input as a crash.
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view covers exactly size bytes, with no terminating NUL to rely on.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Result<std::optional<Root>> read = engine::Json::read<Root>(text);
    if (!read) {
        if (read.error.empty()) broken("failure without a message", "");
        return 0;
    }
    // A successful read may still hold no record, and then there is nothing to write back.
    if (!read.value) return 0;
    for (engine::JsonStyle style : {engine::JsonStyle::Pretty, engine::JsonStyle::Compact}) {
        engine::Result<std::string> written = engine::Json::write(*read.value, style);
        if (!written) broken("a record that was read cannot be written", written.error);
        engine::Result<std::optional<Root>> again = engine::Json::read<Root>(written.value);
        if (!again || !again.value) broken("written text does not read back", again.error);
        // Compared with the first record and not with the input text, whose spacing and number
        // spelling may legitimately differ from what the writer produces.
        if (!(*again.value == *read.value)) broken("round trip changed the record", written.value);
    }
    return 0;
}
