// Our trigger physics and Box2D 2.4.1 on the same scenes, taking turns in one program, with the
// contact begins and ends of both counted and compared. Box2D is set up as a user would build a
// tile map: every brick a fixture of one static body, every mover a dynamic body with a sensor
// fixture, one cell = one unit, three sub-steps per 0.02 s step (the fewest that still make
// head-on shells meet). Ours: one cell = 0.12 units, one Step per 0.02 s. Times are per step,
// the median of each engine's turns.
//
// Scenes: the densest stage's bricks (a quarter of the map, the map, the map tiled 2 x 2),
// times 15, 150 and 300 movers: a third tanks driving in brick-free lanes, the rest shells
// flying along the rows through the bricks, neighbours head on, some along the tank lanes.
// Everything moves along x and turns back on one schedule. Positions sit on a lattice that keeps
// every gap at a sample time clear of the edge-touching band where Box2D's polygon skin and our
// slop would read it differently, so both engines must report exactly the same contacts.
//
// Prints per scene: scene=NAME ours_us=X box2d_us=Y ratio=Y/X contacts_equal=yes|no

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/map_file.h"
#include "maps/tile_codes.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"

namespace {

using bf::Vec2;

constexpr float kStep = 0.02f;
constexpr int kBox2dSubsteps = 3;
constexpr float kUnit = 0.12f;         // our world units per cell
constexpr float kTankSize = 3.5f;      // cells; a quarter cell clear of a four-cell lane's walls
constexpr float kShellSize = 0.5f;     // cells
constexpr float kLattice = 1.0f / 18;  // cells moved by a tank per Box2D sub-step
constexpr float kTankSpeed = kLattice * kBox2dSubsteps / kStep;       // cells per second
constexpr float kShellSpeed = 8 * kLattice * kBox2dSubsteps / kStep;  // 8 units/s in ours
constexpr float kPhase = 0.03f;  // lattice offset of every tank: gaps never near zero

struct Brick {
  int row, col;
};

struct Mover {
  Vec2 start;  // centre, cells (y grows upwards, the map's top edge at y = 0)
  float size;
  float speed;  // signed, cells per second, for the first half period
};

struct Scene {
  std::string name;
  std::vector<Brick> bricks;
  std::vector<Mover> movers;
  int halfPeriod;  // steps before every mover turns back
};

struct Tally {
  long begins = 0, ends = 0;
  std::uint64_t pairs = 0;  // order-free sum over the pairs begun
  void Add(bool begin, int a, int b) {
    if (a > b) std::swap(a, b);
    std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                      static_cast<std::uint32_t>(b);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    if (begin) {
      ++begins;
      pairs += h;
    } else {
      ++ends;
      pairs -= h;
    }
  }
  bool operator==(const Tally& o) const {
    return begins == o.begins && ends == o.ends && pairs == o.pairs;
  }
};

float SpeedAt(const Mover& m, const Scene& s, int step) {
  return (step / s.halfPeriod) % 2 == 0 ? m.speed : -m.speed;
}

// ---- Scenes ----

std::vector<std::vector<bool>> DensestMap() {
  std::vector<std::vector<bool>> best;
  int bestCount = -1;
  for (int stage = 1; stage <= 200; ++stage) {
    std::ifstream in(bf::AssetsDir() + "/" + bf::MapFile::PathOf(stage) + ".json");
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    bf::MapFile map;
    std::string fault;
    if (!bf::MapFile::Parse(text.str(), 1 << 12, map, fault)) continue;
    for (const bf::MapLayer& layer : map.layers) {
      if (layer.name != "Terrain") continue;
      std::vector<std::vector<bool>> cells(map.height, std::vector<bool>(map.width));
      int count = 0;
      for (int r = 0; r < map.height; ++r) {
        for (int c = 0; c < map.width; ++c) {
          const std::uint32_t code = layer.data[static_cast<std::size_t>(r * map.width + c)];
          cells[r][c] = bf::TileCodes::IsBrick(code);
          count += cells[r][c];
        }
      }
      if (count > bestCount) {
        bestCount = count;
        best = cells;
      }
    }
  }
  return best;
}

Scene MakeScene(const std::vector<std::vector<bool>>& map, int side, int movers) {
  Scene s;
  const int rows = static_cast<int>(map.size()), cols = static_cast<int>(map[0].size());
  std::vector<std::vector<bool>> field(side, std::vector<bool>(side));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      field[r][c] = map[r % rows][c % cols];
      if (field[r][c]) s.bricks.push_back({r, c});
    }
  }
  s.halfPeriod = 30 * side / 56;
  const float travelTank = kTankSpeed * kStep * s.halfPeriod;
  // Tank lanes: the middle four rows of each brick-free band at least four rows deep, then as
  // many lanes above the map as the tanks need.
  std::vector<float> lanes;
  for (int r = 0; r < side;) {
    int end = r;
    while (end < side &&
           std::none_of(field[end].begin(), field[end].end(), [](bool b) { return b; }))
      ++end;
    if (end - r >= 4) lanes.push_back(-(r + end) / 2.0f);
    r = end + 1;
  }
  const int tanks = movers / 3, shells = movers - tanks;
  const int perLane = std::max(1, static_cast<int>((side - travelTank - 4) / 6));
  for (int above = 1; static_cast<int>(lanes.size()) * perLane < tanks; ++above) {
    lanes.push_back(6.0f * above);
  }
  for (int t = 0; t < tanks; ++t) {
    const int lane = t % static_cast<int>(lanes.size()), slot = t / static_cast<int>(lanes.size());
    // One direction per lane: tanks of a lane keep their distance, lanes alternate.
    const float dir = lane % 2 ? -1.0f : 1.0f;
    const float x = 2 + 6 * slot + (dir < 0 ? travelTank : 0) + kPhase;
    s.movers.push_back({{x, lanes[lane]}, kTankSize, dir * kTankSpeed});
  }
  // Shell lines: the grid lines between brick rows, and every fourth shell on a tank lane.
  std::vector<float> lines;
  for (int r = 1; r < side; ++r) {
    const bool nearLane = std::any_of(lanes.begin(), lanes.end(), [r](float y) {
      return std::abs(-static_cast<float>(r) - y) < 3;
    });
    if (!nearLane) lines.push_back(-static_cast<float>(r));
  }
  for (int k = 0; k < shells; ++k) {
    const bool inLane = k % 4 == 3;
    const int pick = inLane ? (k / 4) % static_cast<int>(lanes.size())
                            : (k * 7) % static_cast<int>(lines.size());
    const float y = inLane ? lanes[pick] : lines[pick];
    const int slot = k / static_cast<int>(lines.size() + lanes.size());
    // Neighbours fly at each other; shells start on cell centres so their edges never sit on a
    // brick's edge when they turn.
    const float dir = k % 2 ? -1.0f : 1.0f;
    const float x = 0.5f + static_cast<float>((k * 5 + slot * 3) % side);
    s.movers.push_back({{x, y}, kShellSize, dir * kShellSpeed});
  }
  char name[64];
  std::snprintf(name, sizeof name, "bricks%dx%d_movers%d", side, side, movers);
  s.name = name;
  return s;
}

// ---- Ours ----

struct Counter : bf::Component {
  int id = 0;
  Tally* tally = nullptr;
  const std::vector<int>* idOfShape = nullptr;
  void Report(bf::BoxShape& other, bool begin) {
    const int o = (*idOfShape)[other.Id()];
    // A pair of two movers is told to both: count it from the lower id.
    if (o >= 0 && o < id) return;
    tally->Add(begin, id, o);
  }
  void OnContactBegin(bf::BoxShape& other) override { Report(other, true); }
  void OnContactEnd(bf::BoxShape& other) override { Report(other, false); }
};

struct Ours {
  const Scene& scene;
  bf::Engine engine;
  std::vector<bf::Body*> bodies;
  std::vector<int> idOfShape;
  Tally tally;
  int step = 0;

  explicit Ours(const Scene& s) : scene(s) {
    std::vector<std::pair<std::uint32_t, int>> ids;
    for (std::size_t i = 0; i < s.bricks.size(); ++i) {
      bf::Object& o = engine.scene.CreateObject("Brick");
      o.SetPosition(Vec2{s.bricks[i].col + 0.5f, -(s.bricks[i].row + 0.5f)} * kUnit);
      ids.push_back({o.Add<bf::BoxShape>(Vec2{kUnit, kUnit}).Id(), -1 - static_cast<int>(i)});
    }
    for (std::size_t i = 0; i < s.movers.size(); ++i) {
      const Mover& m = s.movers[i];
      bf::Object& o = engine.scene.CreateObject("Mover");
      o.SetPosition(m.start * kUnit);
      ids.push_back({o.Add<bf::BoxShape>(Vec2{m.size, m.size} * kUnit).Id(), static_cast<int>(i)});
      bodies.push_back(&o.Add<bf::Body>());
      auto& counter = o.Add<Counter>();
      counter.id = static_cast<int>(i);
      counter.tally = &tally;
      counter.idOfShape = &idOfShape;
    }
    std::uint32_t top = 0;
    for (auto& [shape, id] : ids) top = std::max(top, shape);
    idOfShape.assign(top + 1, -1 << 30);
    for (auto& [shape, id] : ids) idOfShape[shape] = id;
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k, ++step) {
      for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->velocity = {SpeedAt(scene.movers[i], scene, step) * kUnit, 0};
      }
      engine.physics.Step(kStep);
    }
  }
};

// ---- Box2D ----

struct Listener : b2ContactListener {
  Tally tally;
  static int Id(b2Fixture* f) {
    return static_cast<int>(static_cast<std::intptr_t>(f->GetUserData().pointer));
  }
  void BeginContact(b2Contact* c) override {
    tally.Add(true, Id(c->GetFixtureA()), Id(c->GetFixtureB()));
  }
  void EndContact(b2Contact* c) override {
    tally.Add(false, Id(c->GetFixtureA()), Id(c->GetFixtureB()));
  }
};

struct Box2d {
  const Scene& scene;
  b2World world{b2Vec2(0, 0)};
  Listener listener;
  std::vector<b2Body*> bodies;
  int step = 0;

  explicit Box2d(const Scene& s) : scene(s) {
    world.SetContactListener(&listener);
    b2BodyDef mapDef;
    b2Body* map = world.CreateBody(&mapDef);
    for (std::size_t i = 0; i < s.bricks.size(); ++i) {
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f, b2Vec2(s.bricks[i].col + 0.5f, -(s.bricks[i].row + 0.5f)), 0);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.userData.pointer =
          static_cast<std::uintptr_t>(static_cast<std::intptr_t>(-1 - static_cast<int>(i)));
      map->CreateFixture(&fd);
    }
    for (std::size_t i = 0; i < s.movers.size(); ++i) {
      const Mover& m = s.movers[i];
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(m.start.x, m.start.y);
      def.fixedRotation = true;
      def.allowSleep = false;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(m.size / 2, m.size / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = true;
      fd.density = 1;
      fd.userData.pointer = static_cast<std::uintptr_t>(i);
      body->CreateFixture(&fd);
      bodies.push_back(body);
    }
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k, ++step) {
      for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->SetLinearVelocity(b2Vec2(SpeedAt(scene.movers[i], scene, step), 0));
      }
      for (int sub = 0; sub < kBox2dSubsteps; ++sub) world.Step(kStep / kBox2dSubsteps, 8, 3);
    }
  }
  // Box2D reports what the last sub-step's positions touch in the next step's update.
  void Flush() { world.Step(0, 8, 3); }
};

template <class F>
double Seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Result {
  double ours, box2d;
  bool equal;
};

Result Run(const Scene& s) {
  Ours ours(s);
  Box2d box2d(s);
  // Warm: one whole period, so every pool and contact list has its size.
  ours.Steps(2 * s.halfPeriod);
  box2d.Steps(2 * s.halfPeriod);
  // Turns of 40 steps each; each engine's time is the median of its turns, so a turn that the
  // shared machine slowed down does not count.
  constexpr int kChunk = 40, kRounds = 21;
  std::vector<double> oursTimes, box2dTimes;
  for (int round = 0; round < kRounds; ++round) {
    oursTimes.push_back(Seconds([&] { ours.Steps(kChunk); }));
    box2dTimes.push_back(Seconds([&] { box2d.Steps(kChunk); }));
  }
  box2d.Flush();
  const bool equal = ours.tally == box2d.listener.tally;
  if (!equal) {
    std::printf("# %s: ours %ld begins %ld ends, box2d %ld begins %ld ends\n", s.name.c_str(),
                ours.tally.begins, ours.tally.ends, box2d.listener.tally.begins,
                box2d.listener.tally.ends);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(oursTimes) / kChunk * 1e6, median(box2dTimes) / kChunk * 1e6, equal};
}

}  // namespace

int main() {
  const auto map = DensestMap();
  if (map.empty()) {
    std::fprintf(stderr, "physics_vs_box2d: no stage map found under %s\n",
                 bf::AssetsDir().c_str());
    return 1;
  }
  const int side = static_cast<int>(map.size());
  std::vector<std::vector<Result>> results;
  const int sides[] = {side / 2, side, side * 2};
  const int moverCounts[] = {15, 150, 300};
  int bricks[3] = {};
  bool allEqual = true;
  for (int b = 0; b < 3; ++b) {
    results.emplace_back();
    for (int movers : moverCounts) {
      const Scene s = MakeScene(map, sides[b], movers);
      bricks[b] = static_cast<int>(s.bricks.size());
      const Result r = Run(s);
      allEqual = allEqual && r.equal;
      std::printf("scene=%s ours_us=%.2f box2d_us=%.2f ratio=%.2f contacts_equal=%s\n",
                  s.name.c_str(), r.ours, r.box2d, r.box2d / r.ours, r.equal ? "yes" : "no");
      std::fflush(stdout);
      results.back().push_back(r);
    }
  }
  for (int b = 0; b < 3; ++b) {
    std::printf("# %d bricks: 150 -> 300 movers costs ours x%.2f, box2d x%.2f\n", bricks[b],
                results[b][2].ours / results[b][1].ours, results[b][2].box2d / results[b][1].box2d);
  }
  for (int m = 0; m < 3; ++m) {
    std::printf("# %d movers: %d -> %d bricks costs ours x%.2f, box2d x%.2f\n", moverCounts[m],
                bricks[1], bricks[2], results[2][m].ours / results[1][m].ours,
                results[2][m].box2d / results[1][m].box2d);
  }
  return allEqual ? 0 : 2;
}
