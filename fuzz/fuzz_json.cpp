// The JSON mapping on a record of every field kind: any text reads as the reference reads it,
// and any record writes as the reference writes it, invalid UTF-8 included.
#include "fuzz/FuzzSupport.h"

namespace {

struct Item {
    std::string name;
    engine::Vec3 position;
    engine::Quat rotation;
    int count = 0;
    bool flag = false;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("position", position);
        v("rotation", rotation);
        v("count", count);
        v("flag", flag);
    }
};

struct Node {
    std::optional<std::vector<Node>> children;
    template <class V>
    void describe(V& v) {
        v("children", children);
    }
};

struct Root {
    int number = 7;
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    fuzzing::readAsReference<Root>(text);
    Item raw;
    raw.name = std::string(text);
    fuzzing::writeAsReference(raw);
    return 0;
}
