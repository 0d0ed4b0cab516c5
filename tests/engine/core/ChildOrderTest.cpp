// Children keep their order through removals anywhere, whatever is read in between.
#include <string>
#include <vector>

#include "support/Probe.h"

using namespace engine;
using testing_support::CoreTest;

namespace {

std::string names(const SceneObject& parent) {
    std::string out;
    for (int i = 0; i < parent.childCount(); ++i) out += parent.child(i)->name();
    return out;
}

}  // namespace

TEST_F(CoreTest, RemovalsInTheMiddleKeepOrderCountsAndIndexes) {
    SceneObject& root = make("root");
    std::vector<SceneObject*> kids;
    for (char c : std::string("abcdefg")) kids.push_back(&world.createObject(std::string(1, c), &root));
    // Several removals before any read, then the count at once.
    kids[1]->setParent(nullptr);
    kids[3]->setParent(nullptr);
    kids[6]->setParent(nullptr);
    EXPECT_EQ(root.childCount(), 4);
    EXPECT_EQ(kids[5]->siblingIndex(), 3);
    EXPECT_EQ(names(root), "acef");
    EXPECT_EQ(root.child(4), nullptr);
    // Re-parenting appends behind the gap a removal leaves.
    kids[2]->setParent(nullptr);
    kids[1]->setParent(&root);
    EXPECT_EQ(root.childCount(), 4);
    EXPECT_EQ(kids[1]->siblingIndex(), 3);
    EXPECT_EQ(root.findChild("f"), kids[5]);
    EXPECT_EQ(root.children(), (std::vector<SceneObject*>{kids[0], kids[4], kids[5], kids[1]}));
    // Destroyed children leave at the end of the frame, the rest in order.
    world.destroy(*kids[0]);
    world.destroy(*kids[5]);
    step();
    EXPECT_EQ(names(root), "eb");
    EXPECT_EQ(kids[1]->siblingIndex(), 1);
}
