/*
 * Runs an object pool over live world objects, with callbacks that count each create, take, return
 * and destroy. The tests compare those counters with heldCount() and the results of giveBack(), at
 * the edges of maxHeld, for a create that gives nothing, for duplicate returns and for clear().
 */
#include "engine/pool/ObjectPool.h"

#include "support/WorldFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using Pool = engine::ObjectPool<Ref<SceneObject>>;

// Counts every callback; elements are live objects, as in the game.
class ObjectPoolTest : public testing_support::WorldFixture {
  protected:
    // The callbacks capture this, so a pool must not outlive the fixture; each test keeps its pool
    // local. createNone is read at each create, so a test may set it after the pool is made.
    Pool makePool(engine::PoolSettings settings) {
        return Pool({.create = [this]() -> Ref<SceneObject> {
                         ++created;
                         if (createNone) return nullptr;
                         return world.createObject("Pooled");
                     },
                     .onTake =
                         [this](const Ref<SceneObject>& e) {
                             ++taken;
                             if (!e) ++takenNone;
                         },
                     .onReturn = [this](const Ref<SceneObject>&) { ++returned; },
                     .onDestroy =
                         [this](const Ref<SceneObject>& e) {
                             ++destroyed;
                             if (e) world.destroy(*e);
                         }},
                    settings);
    }

    bool createNone = false;
    int created = 0, taken = 0, takenNone = 0, returned = 0, destroyed = 0;
};

TEST_F(ObjectPoolTest, DefaultCapacityOnlyReserves) {
    Pool pool = makePool({.defaultCapacity = 100, .maxHeld = 200});
    EXPECT_EQ(created, 0);
    EXPECT_EQ(pool.heldCount(), 0);
    // At least, since a reserve may give more room than was asked for.
    EXPECT_GE(pool.reservedCapacity(), 100u);
}

TEST_F(ObjectPoolTest, TakeAndReturnCountsAtCapacityAndMaximumEdges) {
    struct Case {
        int capacity, maxHeld, out;
        int held, destroyedAfterReturn;
    };
    const Case cases[] = {
        {2, 3, 2, 2, 0},  // fewer than the maximum: all held
        {2, 3, 3, 3, 0},  // exactly the maximum
        {2, 3, 5, 3, 2},  // beyond it: each further return destroys
        {5, 0, 2, 0, 2},  // a pool that holds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "capacity " << c.capacity << " max " << c.maxHeld << " out " << c.out);
        // The previous case's pool is out of scope by now, so nothing it did on the way out counts
        // here.
        created = taken = returned = destroyed = 0;
        Pool pool = makePool({.defaultCapacity = c.capacity, .maxHeld = c.maxHeld});
        std::vector<Ref<SceneObject>> out;
        // Nothing limits the elements out, whatever the capacity and the maximum.
        for (int i = 0; i < c.out; ++i) out.push_back(pool.take());
        EXPECT_EQ(created, c.out);
        EXPECT_EQ(taken, c.out);
        // In row three, five returns each run onReturn and give true; three elements are held and
        // the last two go to onDestroy.
        for (auto& e : out) EXPECT_TRUE(pool.giveBack(e));
        EXPECT_EQ(returned, c.out);
        EXPECT_EQ(pool.heldCount(), c.held);
        EXPECT_EQ(destroyed, c.destroyedAfterReturn);

        // Taking again serves the held ones first, then creates.
        created = 0;
        // One take more than is held: with 3 held, three are served from the pool and the fourth
        // creates.
        for (int i = 0; i < c.held + 1; ++i) EXPECT_TRUE(pool.take());
        EXPECT_EQ(created, 1);
        EXPECT_EQ(pool.heldCount(), 0);
    }
}

TEST_F(ObjectPoolTest, CreateReturningNonePassesItToTheTakeCallback) {
    Pool pool = makePool({});
    createNone = true;
    Ref<SceneObject> e = pool.take();
    EXPECT_FALSE(e);
    EXPECT_EQ(takenNone, 1);
    EXPECT_EQ(pool.heldCount(), 0);
}

TEST_F(ObjectPoolTest, DuplicateReturnRefusedOnlyWithDevelopmentChecks) {
    struct Case {
        bool developmentChecks, requested, refused;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "checks " << c.developmentChecks << " requested " << c.requested);
        // A static switch, so its value outlasts the pool and the test; the last case leaves it
        // on.
        engine::ObjectPoolChecks::setDevelopmentChecks(c.developmentChecks);
        returned = 0;
        log.clear();
        Pool pool = makePool({.duplicateCheck = c.requested});
        Ref<SceneObject> e = pool.take();
        pool.giveBack(e);
        // An accepted duplicate puts the same element in the pool twice, which is why heldCount()
        // then reads 2.
        EXPECT_EQ(pool.giveBack(e), !c.refused);
        EXPECT_EQ(returned, c.refused ? 1 : 2);
        EXPECT_EQ(pool.heldCount(), c.refused ? 1 : 2);
        EXPECT_EQ(log.count("ObjectPool: an element that the pool already holds was returned again; ignored"),
                  c.refused ? 1 : 0);
    }
}

TEST_F(ObjectPoolTest, ClearRunsDestroyOnHeld) {
    Pool pool = makePool({});
    Ref<SceneObject> a = pool.take(), b = pool.take();
    pool.giveBack(a);
    pool.giveBack(b);
    pool.clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pool.heldCount(), 0);
    // The destroy callback hands the objects to the world, and the step gives it a frame before
    // the Refs are checked.
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

}  // namespace
