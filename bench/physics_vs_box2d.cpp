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
// Patrols (below) drive tanks as the battle does, by code in grid steps, firing pooled shells;
// their tallies count what each step changed (see there).
//
// Prints per scene: scene=NAME ours_us=X box2d_us=Y ratio=Y/X contacts_equal=yes|no

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The patrols' count of what each step changed (see the patrols): with `collapse`, an end waits
// for the step's end and a begin of the same pair before it takes both back. Only the untimed
// counting runs collapse; the timed runs count plainly.
struct StepTally {
  Tally tally;
  bool collapse = false;
  std::vector<std::pair<int, int>> ended;  // this step's ends, held back
  void Add(bool begin, int a, int b) {
    if (a > b) std::swap(a, b);
    if (!collapse) {
      tally.Add(begin, a, b);
    } else if (!begin) {
      ended.push_back({a, b});
    } else if (auto it = std::find(ended.begin(), ended.end(), std::pair{a, b});
               it != ended.end()) {
      *it = ended.back();
      ended.pop_back();
    } else {
      tally.Add(true, a, b);
    }
  }
  void EndOfStep() {
    for (auto [a, b] : ended) tally.Add(false, a, b);
    ended.clear();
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

// ---- Patrols: tanks driven as the battle drives them ----
//
// A tank is a box with a front sensor on a child object. It moves by code, not by velocity (its
// body stands still): a grid step of two cells in straight moves of one lattice sub-step per
// Box2D sub-step, and at each cell it goes on or turns, to a neighbouring cell its box finds
// free of bricks. Tanks fire shells from a fixed pool; a shell leaving the field goes back into
// it. Tanks start crowded on the free cells, so many overlap. Every gap at a sample time stays
// clear of the edge-touching band for the pairs compared: a mover with a brick, a shell with a
// tank or a sensor. Pairs of two tank parts or of two shells can meet edge to edge on the
// lattice; both engines still find them, the tallies leave them out.
//
// What the patrols compare is what each step changed. The engines look at contacts at different
// times within a step: Box2D where each sub-step begins (and, when counting, where the step
// ends), ours wherever a body stops on its way and where the step ends. When code moves a tank
// off a shell that catches it up again within the step, ours sees the gap if the shell stopped
// at a brick in between and reports an end and a begin; Box2D samples the pair touching on both
// sides of the gap, or not touching where a sub-step begins and touching at the next. So in
// both tallies a pair that parts and touches again within one step is no news (StepTally);
// every other begin and end, passes within a step included, counts as it comes.

constexpr float kSensorDepth = 0.5f, kSensorWidth = 2.5f;  // cells, ahead of the tank's front
constexpr float kSensorAhead = 2.0f;                       // sensor centre from the tank's
constexpr int kStepsPerCell = 12;                          // a two-cell move in tank strides
constexpr float kStride = 2.0f / kStepsPerCell;            // cells per physics step
constexpr int kFireEvery = 20;                             // steps between a tank's shells

enum Part { kBrick, kTank, kSensor, kShell };

struct PatrolScene {
  std::string name;
  int side = 0;
  std::vector<Brick> bricks;
  std::vector<std::vector<bool>> field;
  int tanks = 0, shells = 0;
  std::vector<Vec2> starts;  // tank centres, cells
  // Ids as the tallies see them: bricks -1 - i; tanks, then their sensors, then shells.
  Part PartOf(int id) const {
    if (id < 0) return kBrick;
    if (id < tanks) return kTank;
    return id < 2 * tanks ? kSensor : kShell;
  }
  bool Compared(int a, int b) const {
    const Part pa = PartOf(a), pb = PartOf(b);
    if (pa == kShell && pb == kShell) return false;
    return !((pa == kTank || pa == kSensor) && (pb == kTank || pb == kSensor));
  }
};

constexpr Vec2 kHeading[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};  // up, left, down, right
constexpr float kHeadingDegrees[4] = {0, 90, 180, 270};

// The whole battle's script, the same for both engines: where each tank is and faces, and which
// shells are fired and retired before each step.
class Patrol {
 public:
  struct Tank {
    Vec2 at;  // centre, cells
    int heading = 0, stride = 0, cooldown = 0;
  };
  struct Shell {
    bool flying = false;
    Vec2 at, velocity;  // cells, cells per second
  };
  struct Fire {
    int shell, tank;
  };

  explicit Patrol(const PatrolScene& s) : scene_(s) {
    for (int t = 0; t < s.tanks; ++t) {
      tanks_.push_back({s.starts[static_cast<std::size_t>(t)], t % 4, 0, (t * 7) % kFireEvery});
    }
    shells_.resize(static_cast<std::size_t>(s.shells));
  }
  const std::vector<Tank>& Tanks() const { return tanks_; }
  const std::vector<Shell>& Shells() const { return shells_; }
  // Advances the script by one step: the moves and turns of tanks, the shells retired and fired.
  void Advance(int step, std::vector<int>& retired, std::vector<Fire>& fired) {
    retired.clear();
    fired.clear();
    for (std::size_t k = 0; k < shells_.size(); ++k) {
      Shell& sh = shells_[k];
      if (!sh.flying) continue;
      sh.at = sh.at + sh.velocity * kStep;
      if (sh.at.x < 0 || sh.at.x > scene_.side || sh.at.y > 0 || sh.at.y < -scene_.side) {
        sh.flying = false;
        retired.push_back(static_cast<int>(k));
      }
    }
    std::size_t free = 0;
    for (std::size_t t = 0; t < tanks_.size(); ++t) {
      Tank& tank = tanks_[t];
      if (tank.stride == 0) Turn(tank, static_cast<int>(t), step);
      if (tank.stride > 0) {
        tank.at = tank.at + kHeading[tank.heading] * kStride;
        tank.stride = (tank.stride + 1) % (kStepsPerCell + 1);
      }
      if (++tank.cooldown < kFireEvery) continue;
      while (free < shells_.size() && shells_[free].flying) ++free;
      if (free == shells_.size()) continue;
      tank.cooldown = 0;
      Shell& sh = shells_[free];
      // On the shell lattice: the tank's phase off, two cells ahead.
      sh.at = tank.at - Vec2{kPhase, kPhase} + kHeading[tank.heading] * kSensorAhead;
      sh.velocity = kHeading[tank.heading] * kShellSpeed;
      sh.flying = true;
      fired.push_back({static_cast<int>(free), static_cast<int>(t)});
    }
  }

 private:
  static std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
  }
  // Whether a tank centred on `at` has its box inside the field and off every brick.
  bool Free(Vec2 at) const {
    const int c0 = static_cast<int>(std::lround(at.x - kPhase)) - 2;
    const int r0 = static_cast<int>(std::lround(-(at.y - kPhase))) - 2;
    if (c0 < 0 || r0 < 0 || c0 + 4 > scene_.side || r0 + 4 > scene_.side) return false;
    for (int r = r0; r < r0 + 4; ++r) {
      for (int c = c0; c < c0 + 4; ++c) {
        if (scene_.field[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) return false;
      }
    }
    return true;
  }
  // At a cell: mostly straight on while the way is free, else the first free heading from a
  // random one; a tank boxed in waits.
  void Turn(Tank& tank, int index, int step) {
    const std::uint32_t r = Hash(static_cast<std::uint32_t>(index * 7919 + step));
    auto freeAhead = [&](int h) { return Free(tank.at + kHeading[h] * 2.0f); };
    if (r % 200 < 150 && freeAhead(tank.heading)) {
      tank.stride = 1;
      return;
    }
    for (int k = 0; k < 4; ++k) {
      const int h = static_cast<int>((r / 200 + static_cast<std::uint32_t>(k)) % 4);
      if (freeAhead(h)) {
        tank.heading = h;
        tank.stride = 1;
        return;
      }
    }
  }

  const PatrolScene& scene_;
  std::vector<Tank> tanks_;
  std::vector<Shell> shells_;
};

PatrolScene MakePatrolScene(const std::vector<std::vector<bool>>& map, int side, int movers) {
  PatrolScene s;
  s.side = side;
  const int rows = static_cast<int>(map.size()), cols = static_cast<int>(map[0].size());
  s.field.assign(static_cast<std::size_t>(side), std::vector<bool>(static_cast<std::size_t>(side)));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const bool brick =
          map[static_cast<std::size_t>(r % rows)][static_cast<std::size_t>(c % cols)];
      s.field[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = brick;
      if (brick) s.bricks.push_back({r, c});
    }
  }
  s.tanks = movers / 3;
  s.shells = movers - s.tanks;
  // Every cell a tank's box fits in, taken in turn: a crowded field stacks them.
  std::vector<Vec2> spots;
  for (int r = 2; r + 2 <= side; r += 2) {
    for (int c = 2; c + 2 <= side; c += 2) {
      bool free = true;
      for (int rr = r - 2; rr < r + 2 && free; ++rr) {
        for (int cc = c - 2; cc < c + 2 && free; ++cc) {
          free = !s.field[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)];
        }
      }
      if (free) spots.push_back({c + kPhase, -r + kPhase});
    }
  }
  if (spots.empty()) spots.push_back({2 + kPhase, -2 + kPhase});
  for (int t = 0; t < s.tanks; ++t) {
    s.starts.push_back(spots[static_cast<std::size_t>(t * 5) % spots.size()]);
  }
  char name[64];
  std::snprintf(name, sizeof name, "patrol%dx%d_movers%d", side, side, movers);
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

// Every brick a fixture of one static body, as a user builds a tile map.
void AddBricks(b2World& world, const std::vector<Brick>& bricks) {
  b2BodyDef mapDef;
  b2Body* map = world.CreateBody(&mapDef);
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f, b2Vec2(bricks[i].col + 0.5f, -(bricks[i].row + 0.5f)), 0);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.userData.pointer =
        static_cast<std::uintptr_t>(static_cast<std::intptr_t>(-1 - static_cast<int>(i)));
    map->CreateFixture(&fd);
  }
}

struct Box2d {
  const Scene& scene;
  b2World world{b2Vec2(0, 0)};
  Listener listener;
  std::vector<b2Body*> bodies;
  int step = 0;

  explicit Box2d(const Scene& s) : scene(s) {
    world.SetContactListener(&listener);
    AddBricks(world, s.bricks);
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

// ---- Patrols in both engines ----

// Who each shape of ours is, as the tallies name it, by the shape's id: one look-up, as Box2D's
// listener reads its fixture's user data.
constexpr int kNobody = 1 << 30;

struct PatrolCounter : bf::Component {
  int id = 0;
  StepTally* tally = nullptr;
  const PatrolScene* scene = nullptr;
  const std::vector<int>* idOfShape = nullptr;
  void Report(bf::BoxShape& other, bool begin) {
    const int o = other.Id() < idOfShape->size() ? (*idOfShape)[other.Id()] : kNobody;
    if (o == kNobody) return;
    // A pair of two movers is told to both: count it from the lower id.
    if ((o >= 0 && o < id) || !scene->Compared(id, o)) return;
    tally->Add(begin, id, o);
  }
  void OnContactBegin(bf::BoxShape& other) override { Report(other, true); }
  void OnContactEnd(bf::BoxShape& other) override { Report(other, false); }
};

struct OursPatrol {
  const PatrolScene& scene;
  Patrol patrol;
  bf::Engine engine;
  std::vector<bf::Object*> tanks, shells;
  std::vector<int> headings;
  std::vector<int> retired;
  std::vector<Patrol::Fire> fired;
  std::vector<int> idOfShape;
  StepTally counts;
  const Tally& tally = counts.tally;
  int step = 0;

  bf::Object& Part(const char* name, int id, Vec2 size, bf::Object* parent = nullptr) {
    bf::Object& o = engine.scene.CreateObject(name, parent);
    auto& counter = o.Add<PatrolCounter>();
    counter.id = id;
    counter.tally = &counts;
    counter.scene = &scene;
    counter.idOfShape = &idOfShape;
    Shape(o, size, id);
    return o;
  }
  void Shape(bf::Object& o, Vec2 size, int id) {
    const std::uint32_t shape = o.Add<bf::BoxShape>(size * kUnit).Id();
    if (idOfShape.size() <= shape) idOfShape.resize(shape + 1, kNobody);
    idOfShape[shape] = id;
  }

  explicit OursPatrol(const PatrolScene& s) : scene(s), patrol(s) {
    for (std::size_t i = 0; i < s.bricks.size(); ++i) {
      bf::Object& o = engine.scene.CreateObject("Brick");
      o.SetPosition(Vec2{s.bricks[i].col + 0.5f, -(s.bricks[i].row + 0.5f)} * kUnit);
      Shape(o, {1, 1}, -1 - static_cast<int>(i));
    }
    for (int t = 0; t < s.tanks; ++t) {
      bf::Object& tank = Part("Tank", t, {kTankSize, kTankSize});
      tank.SetPosition(patrol.Tanks()[static_cast<std::size_t>(t)].at * kUnit);
      tank.Add<bf::Body>();
      bf::Object& front = Part("Front", s.tanks + t, {kSensorWidth, kSensorDepth}, &tank);
      front.SetLocalPosition(bf::Vec3(Vec2{0, kSensorAhead} * kUnit));
      tanks.push_back(&tank);
      headings.push_back(-1);
    }
    for (int k = 0; k < s.shells; ++k) {
      bf::Object& shell = Part("Shell", 2 * s.tanks + k, {kShellSize, kShellSize});
      shell.Add<bf::Body>();
      shell.Deactivate();
      shells.push_back(&shell);
    }
    Place();
  }
  // Tanks where the script has them: set by code every step, as tweens do.
  void Place() {
    for (std::size_t t = 0; t < tanks.size(); ++t) {
      const Patrol::Tank& plan = patrol.Tanks()[t];
      if (headings[t] != plan.heading) {
        headings[t] = plan.heading;
        tanks[t]->SetRotation(kHeadingDegrees[plan.heading]);
      }
      tanks[t]->SetPosition(plan.at * kUnit);
    }
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k, ++step) {
      patrol.Advance(step, retired, fired);
      for (int r : retired) shells[static_cast<std::size_t>(r)]->Deactivate();
      Place();
      for (const Patrol::Fire& f : fired) {
        const Patrol::Shell& plan = patrol.Shells()[static_cast<std::size_t>(f.shell)];
        bf::Object& shell = *shells[static_cast<std::size_t>(f.shell)];
        shell.SetPosition(plan.at * kUnit);
        shell.Get<bf::Body>()->velocity = plan.velocity * kUnit;
        shell.Activate();
      }
      engine.physics.Step(kStep);
      counts.EndOfStep();
    }
  }
};

struct PatrolListener : b2ContactListener {
  StepTally counts;
  const Tally& tally = counts.tally;
  const PatrolScene* scene = nullptr;
  bool muted = false;  // a pooled shell put away: ours drops its contacts silently
  void Report(b2Contact* c, bool begin) {
    const int a = Listener::Id(c->GetFixtureA()), b = Listener::Id(c->GetFixtureB());
    if (muted || !scene->Compared(a, b)) return;
    counts.Add(begin, a, b);
  }
  void BeginContact(b2Contact* c) override { Report(c, true); }
  void EndContact(b2Contact* c) override { Report(c, false); }
};

struct Box2dPatrol {
  const PatrolScene& scene;
  Patrol patrol;
  b2World world{b2Vec2(0, 0)};
  PatrolListener listener;
  std::vector<b2Body*> tanks, shells;
  std::vector<int> retired;
  std::vector<Patrol::Fire> fired;
  int step = 0;
  // Box2D looks at contacts where a sub-step begins, ours also where a step ends, before code
  // moves the tanks: when counting, a zero step looks there too. Timed turns go without it.
  bool lookAtEnds = false;
  void Count() {
    lookAtEnds = true;
    listener.counts.collapse = true;
  }

  static void Fixture(b2Body* body, b2Vec2 half, b2Vec2 centre, int id) {
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, centre, 0);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    fd.density = 1;
    fd.userData.pointer = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(id));
    body->CreateFixture(&fd);
  }
  b2Body* Mover(Vec2 at, bool enabled) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    def.fixedRotation = true;
    def.allowSleep = false;
    def.enabled = enabled;
    return world.CreateBody(&def);
  }

  explicit Box2dPatrol(const PatrolScene& s) : scene(s), patrol(s) {
    listener.scene = &s;
    world.SetContactListener(&listener);
    AddBricks(world, s.bricks);
    for (int t = 0; t < s.tanks; ++t) {
      b2Body* tank = Mover(patrol.Tanks()[static_cast<std::size_t>(t)].at, true);
      Fixture(tank, b2Vec2(kTankSize / 2, kTankSize / 2), b2Vec2(0, 0), t);
      Fixture(tank, b2Vec2(kSensorWidth / 2, kSensorDepth / 2), b2Vec2(0, kSensorAhead),
              s.tanks + t);
      tanks.push_back(tank);
    }
    for (int k = 0; k < s.shells; ++k) {
      b2Body* shell = Mover({-100, 100}, false);
      Fixture(shell, b2Vec2(kShellSize / 2, kShellSize / 2), b2Vec2(0, 0), 2 * s.tanks + k);
      shells.push_back(shell);
    }
    Place();
  }
  void Place() {
    for (std::size_t t = 0; t < tanks.size(); ++t) {
      const Patrol::Tank& plan = patrol.Tanks()[t];
      tanks[t]->SetTransform(b2Vec2(plan.at.x, plan.at.y),
                             kHeadingDegrees[plan.heading] * b2_pi / 180);
    }
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k, ++step) {
      patrol.Advance(step, retired, fired);
      listener.muted = true;
      for (int r : retired) shells[static_cast<std::size_t>(r)]->SetEnabled(false);
      listener.muted = false;
      Place();
      for (const Patrol::Fire& f : fired) {
        const Patrol::Shell& plan = patrol.Shells()[static_cast<std::size_t>(f.shell)];
        b2Body* shell = shells[static_cast<std::size_t>(f.shell)];
        shell->SetEnabled(true);
        shell->SetTransform(b2Vec2(plan.at.x, plan.at.y), 0);
        shell->SetLinearVelocity(b2Vec2(plan.velocity.x, plan.velocity.y));
      }
      for (int sub = 0; sub < kBox2dSubsteps; ++sub) world.Step(kStep / kBox2dSubsteps, 8, 3);
      if (lookAtEnds) {
        world.Step(0, 8, 3);
        listener.counts.EndOfStep();
      }
    }
  }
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

// Both engines over the same scene, taking turns.
template <class OursT, class Box2dT, class SceneT>
Result Run(const SceneT& s, int warmSteps) {
  auto ours = std::make_unique<OursT>(s);
  Box2dT box2d(s);
  // Warm: so every pool and contact list has its size.
  ours->Steps(warmSteps);
  box2d.Steps(warmSteps);
  // Turns of 40 steps each; each engine's time is the median of its turns, so a turn that the
  // shared machine slowed down does not count.
  constexpr int kChunk = 40, kRounds = 21;
  std::vector<double> oursTimes, box2dTimes;
  for (int round = 0; round < kRounds; ++round) {
    oursTimes.push_back(Seconds([&] { ours->Steps(kChunk); }));
    box2dTimes.push_back(Seconds([&] { box2d.Steps(kChunk); }));
  }
  box2d.Flush();
  Tally mine = ours->tally;
  const Tally* theirs = &box2d.listener.tally;
  // Counted again, untimed, where the tallies need more than a plain count (one engine of ours
  // at a time).
  std::unique_ptr<Box2dT> counted;
  if constexpr (requires { box2d.Count(); }) {
    const int steps = ours->step;
    ours.reset();
    OursT again(s);
    again.counts.collapse = true;
    again.Steps(steps);
    mine = again.tally;
    counted = std::make_unique<Box2dT>(s);
    counted->Count();
    counted->Steps(box2d.step);
    counted->Flush();
    counted->listener.counts.EndOfStep();
    theirs = &counted->listener.tally;
  }
  const bool equal = mine == *theirs;
  if (!equal) {
    std::printf("# %s: ours %ld begins %ld ends, box2d %ld begins %ld ends\n", s.name.c_str(),
                mine.begins, mine.ends, theirs->begins, theirs->ends);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(oursTimes) / kChunk * 1e6, median(box2dTimes) / kChunk * 1e6, equal};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--help" || mode == "-h" ||
      (!mode.empty() && mode != "patrols" && !(mode == "ours" && argc > 2))) {
    std::printf(
        "usage: physics_vs_box2d [patrols | ours SCENE [STEPS]]\n"
        "  Times our physics and Box2D on the same scenes and compares their contacts.\n"
        "  patrols  only the patrol scenes: the quick look while tuning\n"
        "  ours     only our side of one scene (a name as printed), for a profiler\n"
        "Exits 2 when the contacts of a scene differ.\n");
    return mode == "--help" || mode == "-h" ? 0 : 1;
  }
  const bool patrolsOnly = mode == "patrols";
  const auto map = DensestMap();
  if (map.empty()) {
    std::fprintf(stderr, "physics_vs_box2d: no stage map found under %s\n",
                 bf::AssetsDir().c_str());
    return 1;
  }
  const int side = static_cast<int>(map.size());
  if (mode == "ours") {
    const std::string name = argv[2];
    const int steps = argc > 3 ? std::atoi(argv[3]) : 2000;
    if (steps <= 0) {
      std::fprintf(stderr, "physics_vs_box2d: STEPS must be a positive number\n");
      return 1;
    }
    auto time = [&](auto& world) {
      // The contacts tracked after each step, so a step's cost can be set against them.
      double contacts = 0;
      const double t = Seconds([&] {
        for (int k = 0; k < steps; ++k) {
          world.Steps(1);
          contacts += world.engine.physics.ContactCount();
        }
      });
      std::printf("scene=%s ours_us=%.2f contacts=%.1f\n", name.c_str(), t / steps * 1e6,
                  contacts / steps);
    };
    for (const int sceneSide : {side / 2, side, side * 2}) {
      for (const int movers : {15, 150, 300}) {
        const Scene s = MakeScene(map, sceneSide, movers);
        if (s.name == name) {
          Ours world(s);
          time(world);
          return 0;
        }
        const PatrolScene p = MakePatrolScene(map, sceneSide, movers);
        if (p.name == name) {
          auto world = std::make_unique<OursPatrol>(p);
          time(*world);
          return 0;
        }
      }
    }
    std::fprintf(stderr, "physics_vs_box2d: no scene named %s\n", name.c_str());
    return 1;
  }
  std::vector<std::vector<Result>> results;
  const int sides[] = {side / 2, side, side * 2};
  const int moverCounts[] = {15, 150, 300};
  int bricks[3] = {};
  bool allEqual = true;
  for (int b = 0; b < 3 && !patrolsOnly; ++b) {
    results.emplace_back();
    for (int movers : moverCounts) {
      const Scene s = MakeScene(map, sides[b], movers);
      bricks[b] = static_cast<int>(s.bricks.size());
      const Result r = Run<Ours, Box2d>(s, 2 * s.halfPeriod);
      allEqual = allEqual && r.equal;
      std::printf("scene=%s ours_us=%.2f box2d_us=%.2f ratio=%.2f contacts_equal=%s\n",
                  s.name.c_str(), r.ours, r.box2d, r.box2d / r.ours, r.equal ? "yes" : "no");
      std::fflush(stdout);
      results.back().push_back(r);
    }
  }
  for (int b = 0; b < 3 && !patrolsOnly; ++b) {
    std::printf("# %d bricks: 150 -> 300 movers costs ours x%.2f, box2d x%.2f\n", bricks[b],
                results[b][2].ours / results[b][1].ours, results[b][2].box2d / results[b][1].box2d);
  }
  for (int m = 0; m < 3 && !patrolsOnly; ++m) {
    std::printf("# %d movers: %d -> %d bricks costs ours x%.2f, box2d x%.2f\n", moverCounts[m],
                bricks[1], bricks[2], results[2][m].ours / results[1][m].ours,
                results[2][m].box2d / results[1][m].box2d);
  }
  // Patrols: the densest map's quarter and the whole map, crowded.
  const int patrolSides[] = {side / 2, side};
  for (int p = 0; p < 2; ++p) {
    Result pair[2];
    for (int m = 0; m < 2; ++m) {
      const PatrolScene s = MakePatrolScene(map, patrolSides[p], moverCounts[m + 1]);
      pair[m] = Run<OursPatrol, Box2dPatrol>(s, 100);
      allEqual = allEqual && pair[m].equal;
      std::printf("scene=%s ours_us=%.2f box2d_us=%.2f ratio=%.2f contacts_equal=%s\n",
                  s.name.c_str(), pair[m].ours, pair[m].box2d, pair[m].box2d / pair[m].ours,
                  pair[m].equal ? "yes" : "no");
      std::fflush(stdout);
    }
    std::printf("# patrol %dx%d: 150 -> 300 movers costs ours x%.2f, box2d x%.2f\n", patrolSides[p],
                patrolSides[p], pair[1].ours / pair[0].ours, pair[1].box2d / pair[0].box2d);
  }
  return allEqual ? 0 : 2;
}
