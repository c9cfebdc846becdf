/*
 * Runs a whole engine for real frames rather than testing one piece at a time. A moving box
 * crosses a still one and counts its contacts, a pool gets an object back and hands it out again,
 * and a routine pauses between two steps while frames advance the clock.
 */
#include <gtest/gtest.h>

#include "platform/body.h"
#include "platform/box_shape.h"
#include "platform/engine.h"
#include "platform/pool.h"
#include "platform/routine.h"

namespace bf {
namespace {

struct Hits : Component {
  int begins = 0, ends = 0;
  void OnContactBegin(BoxShape&) override { ++begins; }
  void OnContactEnd(BoxShape&) override { ++ends; }
};

TEST(Smoke, ShellHitsBrickAndPoolReuses) {
  Engine engine;
  Object& brick = engine.scene.CreateObject("Brick");
  brick.AddComponent<BoxShape>(Vec2{0.12f, 0.12f});
  Object& shell = engine.scene.CreateObject("Shell");
  shell.SetPosition({-1, 0});
  shell.AddComponent<BoxShape>(Vec2{0.06f, 0.06f});
  auto& body = shell.AddComponent<Body>();
  body.velocity = {8, 0};
  auto& hits = shell.AddComponent<Hits>();
  // Half a second at 8 units a second carries the shell from x = -1 to about 3, past the brick at
  // 0, so the contact both begins and ends.
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(hits.begins, 1);
  EXPECT_EQ(hits.ends, 1);

  Object& poolObject = engine.scene.CreateObject("Pool");
  Pool& pool = poolObject.AddComponent<Pool>();
  ObjectTemplate t{"Cell", [](Scene& s) -> Object& { return s.CreateObject("Cell"); }};
  Object& a = pool.Spawn(t);
  pool.Despawn(a);
  EXPECT_EQ(&pool.Spawn(t), &a);
}

Routine Count(int* n) {
  ++*n;
  co_await WaitSeconds(0.5f);
  ++*n;
}

TEST(Smoke, RoutineWaits) {
  Engine engine;
  Object& o = engine.scene.CreateObject("o");
  auto& c = o.AddComponent<Hits>();
  int n = 0;
  // The routine runs to its first wait inside this call, so n is 1 before any frame.
  c.StartRoutine(Count(&n));
  EXPECT_EQ(n, 1);
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace bf
