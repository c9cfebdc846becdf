// The pools kit: reuse, despawn all, destroyed copies.

#include <gtest/gtest.h>

#include "platform/core/pool.h"
#include "platform/engine.h"

namespace bf {
namespace {

// Drives one Pool through spawning, parking, reserving and outright destruction of copies. It
// judges the pool by addresses and by two kinds of counter: the cell template adds to built
// whenever it makes a new copy, and Marker counts how often that copy's own create and enable
// steps ran. A copy that comes back with the same address and no rise in built was reused. Flash
// copies carry no Marker and leave built alone, so they only show that templates do not share
// copies.
struct Marker : Component {
  int creates = 0;
  int enables = 0;
  Vec3 positionAtEnable;
  void OnCreate() override { ++creates; }
  void OnActivate() override {
    ++enables;
    positionAtEnable = GetObject().Position();
  }
};

class Pools : public ::testing::Test {
 protected:
  Engine engine;
  // Has to stay below engine: members are initialized in declaration order, and this one creates
  // its object in engine.scene.
  Pool& pool = engine.scene.CreateObject("Item").Add<Pool>();
  int built = 0;
  ObjectTemplate cell{"Cell", [this](Scene& s) -> Object& {
                        ++built;
                        Object& o = s.CreateObject("Cell");
                        o.Add<Marker>();
                        return o;
                      }};
  ObjectTemplate flash{"Flash", [](Scene& s) -> Object& { return s.CreateObject("Flash"); }};
};

TEST_F(Pools, DespawnedCopiesAreHandedOutAgainPerTemplate) {
  Object& a = pool.Spawn(cell);
  Object& b = pool.Spawn(cell);
  Object& f = pool.Spawn(flash);
  EXPECT_NE(&a, &b);
  pool.Despawn(a);
  pool.Despawn(f);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(&pool.Spawn(cell), &a);
  EXPECT_EQ(&pool.Spawn(flash), &f);
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(a.IsActiveInTree());
  EXPECT_EQ(a.Get<Marker>()->enables, 2);
}

TEST_F(Pools, DespawnAllTakesBackEvenCopiesTheirOwnCodeOnlyDeactivated) {
  Object& a = pool.Spawn(cell);
  Object& b = pool.Spawn(cell);
  b.Deactivate();  // e.g. a broken brick: still counted as spawned
  EXPECT_EQ(pool.SpawnedCount(), 2);
  // b is inactive but was never despawned, so this spawn builds a third copy.
  EXPECT_NE(&pool.Spawn(cell), &b);  // not handed out while only deactivated
  pool.DespawnAll();
  EXPECT_EQ(pool.SpawnedCount(), 0);
  EXPECT_FALSE(a.IsActive());
  for (int i = 0; i < 3; ++i) pool.Spawn(cell);
  EXPECT_EQ(built, 3);  // all three reused
}

TEST_F(Pools, ACopyDestroyedInsteadOfDespawnedIsTolerated) {
  Object& a = pool.Spawn(cell);
  pool.Despawn(a);
  engine.scene.DestroyNow(a);
  Object& next = pool.Spawn(cell);
  // The parked copy is gone, so the second spawn had to build again instead of handing out a dead
  // object.
  EXPECT_EQ(built, 2);
  pool.DespawnAll();
  EXPECT_FALSE(next.IsActive());
  EXPECT_EQ(pool.CopyCount(), 1);
}

TEST_F(Pools, SpawnRunsTheEnableStepBeforeTheCallerPlacesTheCopy) {
  Object& a = pool.Spawn(cell);
  a.SetPosition({3, 3});
  pool.Despawn(a);
  Object& again = pool.Spawn(cell);
  // The copy still stands where its last user left it, because a caller can set a position only
  // after Spawn has returned.
  EXPECT_EQ(again.Get<Marker>()->positionAtEnable, (Vec3{3, 3, 0}));
  EXPECT_EQ(again.Get<Marker>()->enables, 2);
}

TEST_F(Pools, CopyParkedUnderAnInactiveParentStillRunsItsEnableStep) {
  Object& group = engine.scene.CreateObject("InGame");
  Object& a = pool.Spawn(cell);
  a.SetParent(&group);
  pool.Despawn(a);
  group.Deactivate();
  Object& again = pool.Spawn(cell);
  EXPECT_TRUE(again.IsActiveInTree());
  EXPECT_EQ(again.Get<Marker>()->enables, 2);
}

TEST_F(Pools, ReservedCopiesWaitParkedAndAreHandedOutWithoutBuilding) {
  pool.Reserve(cell, 3);
  pool.Reserve(cell, 2);  // never shrinks, never builds past what is asked
  EXPECT_EQ(built, 3);
  EXPECT_EQ(pool.FreeCount(), 3);
  EXPECT_EQ(pool.SpawnedCount(), 0);
  Object& a = pool.Spawn(cell);
  EXPECT_EQ(built, 3);
  EXPECT_TRUE(a.IsActiveInTree());
  // A parked copy's steps wait for its first spawn, and then run as a new copy's would.
  EXPECT_EQ(a.Get<Marker>()->creates, 1);
  EXPECT_EQ(a.Get<Marker>()->enables, 1);
  pool.Spawn(cell);
  pool.Spawn(cell);
  pool.Spawn(cell);
  // Three spawns use up the reserve; the fourth finds it empty and builds.
  EXPECT_EQ(built, 4);
}

}  // namespace
}  // namespace bf
