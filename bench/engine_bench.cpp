// Engine costs on a full battle field: one physics step, the probes' box casts, and pooled
// map cells. Each benchmark also reports heap allocations per iteration (target: zero).

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/pool.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"

namespace bf {
namespace {

// The field is 56 x 56 cells, 3,136 bricks in all, and its sides are 56 * 0.12 = 6.72 long.
constexpr int kCells = 56;
constexpr float kCell = 0.12f;

// The grid is centred on the origin and rows run downwards: the margin is 0.12 * 55 / 2 = 3.3, so
// cell (0, 0) lies at (-3.3, 3.3) and cell (55, 55) at (3.3, -3.3).
Vec2 CellCentre(int row, int col) {
  const float margin = kCell * (kCells - 1) / 2;
  return {col * kCell - margin, -row * kCell + margin};
}

// Bricks get a shape but no Body; tanks and shells get both. The scene's objects stay for the
// whole run, as `shells` keeps plain pointers to their bodies.
struct Field {
  Engine engine;
  std::vector<Body*> shells;
  Field() {
    for (int r = 0; r < kCells; ++r) {
      for (int c = 0; c < kCells; ++c) {
        Object& brick = engine.scene.CreateObject("Brick");
        brick.SetTag("Brick");
        brick.SetPosition(CellCentre(r, c));
        brick.Add<BoxShape>(Vec2{kCell, kCell});
      }
    }
    // Tanks sit in lanes the bricks leave free in a real battle; here they overlap bricks,
    // which is the harder case for the broad phase.
    for (int t = 0; t < 5; ++t) {
      Object& tank = engine.scene.CreateObject("Tank");
      tank.SetPosition(CellCentre(10 + t * 8, 10 + t * 7));
      tank.Add<BoxShape>(Vec2{0.48f, 0.48f});
      tank.Add<Body>();
    }
    // Ten shells start in column 3 (x = -2.94), on rows 5, 10 and so on to 50. Even ones fly left
    // and odd ones right, so they cross bricks in both directions.
    for (int s = 0; s < 10; ++s) {
      Object& shell = engine.scene.CreateObject("Shell");
      shell.SetPosition(CellCentre(5 + s * 5, 3));
      shell.Add<BoxShape>(Vec2{0.06f, 0.06f});
      Body& body = shell.Add<Body>();
      body.velocity = {s % 2 ? 8.0f : -8.0f, 0};
      shells.push_back(&body);
    }
    engine.physics.Step(Clock::kPhysicsStep);  // settle the grid and the first contacts
  }
  // Run after each step: a shell more than 3.2 from the middle, just short of the outermost cell
  // centres at 3.3, has its horizontal speed reversed, so the load lasts however many iterations
  // are run.
  void Bounce() {
    for (Body* b : shells) {
      Object& o = b->GetObject();
      if (std::abs(o.Position().x) > 3.2f) b->velocity.x = -b->velocity.x;
    }
  }
};

void BM_PhysicsStepFullMap(benchmark::State& state) {
  Field field;
  for (int i = 0; i < 50; ++i) {
    field.engine.physics.Step(Clock::kPhysicsStep);
    field.Bounce();
  }
  // Read after the 50 warm-up steps, so what the lists allocate while growing there stays out of
  // the figure.
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    field.engine.physics.Step(Clock::kPhysicsStep);
    field.Bounce();
  }
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / state.iterations());
  state.counters["contacts"] = field.engine.physics.ContactCount();
}
BENCHMARK(BM_PhysicsStepFullMap)->Unit(benchmark::kMicrosecond);

void BM_TwoProbeCasts(benchmark::State& state) {
  Field field;
  std::vector<CastHit> hits;
  // Room for 64 hits is taken before counting starts.
  hits.reserve(64);
  const Vec2 centre = CellCentre(30, 30);
  const float a = 0.48f, h = a / 2;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    // Two thin boxes side by side on the upper edge of a 0.48 square, their centres 0.12 right and
    // left of its middle, both swept 0.04 upwards.
    field.engine.physics.SweepBox(centre + Vec2{a / 4, a / 2}, {h, 0.001f}, {0, 1}, 0.04f, hits);
    benchmark::DoNotOptimize(hits.data());
    field.engine.physics.SweepBox(centre + Vec2{-a / 4, a / 2}, {h, 0.001f}, {0, 1}, 0.04f, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_TwoProbeCasts)->Unit(benchmark::kMicrosecond);

void BM_SpawnDespawnFullMapWarmPool(benchmark::State& state) {
  Engine engine;
  Pool& pool = engine.scene.CreateObject("Item").Add<Pool>();
  ObjectTemplate cell{"Block", [](Scene& s) -> Object& {
                        Object& o = s.CreateObject("Block");
                        o.Add<BoxShape>(Vec2{kCell, kCell});
                        return o;
                      }};
  // One round lays all 3,136 cells, steps the physics while they are in place, then hands them
  // back, so the next round finds the pool full. The step is part of the measured time.
  auto lay = [&] {
    for (int r = 0; r < kCells; ++r) {
      for (int c = 0; c < kCells; ++c) pool.Spawn(cell).SetPosition(CellCentre(r, c));
    }
    engine.physics.Step(Clock::kPhysicsStep);
    pool.DespawnAll();
  };
  lay();  // warm: every copy exists
  // The second round already reuses copies, so that path has run once before counting begins.
  lay();
  const long before = bench::AllocationCount();
  for (auto _ : state) lay();
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_SpawnDespawnFullMapWarmPool)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
