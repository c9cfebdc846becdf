// Power-ups: the draw of the type and the cell, the power-up's 20 seconds, the seven effects,
// the freeze, the bomb and the castle's steel, and what outlives the tank's death.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/block.h"
#include "battle_stand_in.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/static_resets.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_text.h"
#include "player/gift.h"
#include "scene/enemy_templates.h"

namespace bf {
namespace {

using test::BattleStandIn;

class PowerUps : public BattleStandIn {
 protected:
  // The gift is deactivated once built, so nothing is on the field until a test shows it. Each
  // type gets its own picture, because a test looks the picture up by type number.
  PowerUps() {
    Scene& scene = engine.scene;
    levels = &scene.CreateObject("LevelManager").Add<LevelManager>();
    for (int i = 0; i < Gift::kTypeCount; ++i) {
      gc->ImgsGift.push_back(
          engine.atlas.AddSprite({"Gift-" + std::to_string(i), 0, 0, 32, 32, 0.5f, 0.5f}));
    }
    Object& object = scene.CreateObject("Gift");
    object.SetTag(GameConfig::GiftTag);
    object.Add<SpriteView>();
    object.Add<BoxShape>(Vec2{0.48f, 0.48f});
    gift = &object.Add<Gift>();
    object.Deactivate();
    gc->GiftPrefab = &object;
    Step(1);
  }
  // This state is static and outlives the fixture; left alone, it would leak into the next test of
  // the same process.
  ~PowerUps() override {
    LevelManager::IsPlaying = false;
    StaticResets::ResetAll();
  }

  double Now() const { return engine.clock.Time(); }
  // Steps whole frames, so it stops on the first one at or past `time`, up to a frame late. The
  // 1e-6 keeps a clock that rounding left a hair short from running one frame too many.
  void RunUntil(double time) {
    while (engine.clock.Time() < time - 1e-6) engine.Frame(dt);
  }
  Object& GiftObject() const { return gift->GetObject(); }

  /// Shows a power-up of `type` on the tank and lets the tank take it.
  void Take(int type) {
    // The gift is active and typed before it is moved onto the tank, so the contact finds it
    // ready. A failed ASSERT in here ends only this helper; the calling test runs on.
    GiftObject().Activate();
    gift->SetType(type);
    GiftObject().SetPosition(Tank().Position());
    // A frame holds a physics step or not (steps of 0.02 s, frames of 1/60 s).
    for (int i = 0; i < 3 && GiftObject().IsActive(); ++i) Step(1);
    ASSERT_FALSE(GiftObject().IsActive()) << "the tank should have taken it";
  }

  /// An enemy tank of the basic kind at `at`, listed on the field as the spawner does.
  Enemy& SpawnEnemy(Vec2 at, bool special = false) {
    Object& o = GamePool::Tank->Spawn(EnemyTemplate(0));
    o.SetPosition(at);
    auto* enemy = o.Get<Enemy>();
    enemy->InitEnemy(1, special);
    levels->Enemys.push_back(enemy);
    return *enemy;
  }

  /// Voices playing `clip` now.
  int Playing(const AudioClip* clip) const {
    int n = 0;
    for (AudioSource* s : SoundController::Intance->AudioSources) {
      // A null `clip` matches everything, so Playing(nullptr) counts all voices in use.
      n += s->IsPlaying() && (!clip || s->clip == clip) ? 1 : 0;
    }
    return n;
  }
  bool FiveHundredShown() const {
    for (Object* root : engine.scene.Roots()) {
      std::vector<WorldText*> texts;
      root->FindAllInChildren(texts);
      for (WorldText* t : texts) {
        if (t->text == "500" && t->GetObject().IsActiveInTree()) return true;
      }
    }
    return false;
  }
  const AudioClip* Taken() const { return SoundController::Intance->SoundTangMang; }

  /// Two castle stones at row 48, columns 24 and 26, over the 2 x 4 bricks of the ring.
  void BuildCastleRing() {
    for (int r = 48; r <= 49; ++r) {
      for (int c = 24; c <= 27; ++c) {
        Block& brick = MakeBlock(r, c, GameConfig::BrickTag);
        gc->Blocks[r][c] = Handle<Block>(&brick);
        bricks.push_back(&brick);
      }
    }
    for (int c : {24, 26}) {
      Block& stone = MakeBlock(48, c, GameConfig::StoneTag);
      // Stones start hidden, so any that StonesUp counts were raised by the steel power-up.
      stone.GetObject().Deactivate();
      gc->RocksProtect.emplace_back(&stone);
      stones.push_back(&stone);
    }
  }
  Block& MakeBlock(int row, int coll, std::string_view tag) {
    Object& o = engine.scene.CreateObject("Cell", gc->GameMap);
    auto& block = o.Add<Block>();
    block.Init(1, row, coll, tag);
    return block;
  }
  int StonesUp() const {
    int n = 0;
    for (Block* s : stones) n += s->GetObject().IsActive() ? 1 : 0;
    return n;
  }
  int BricksUp() const {
    int n = 0;
    for (Block* b : bricks) n += b->GetObject().IsActive() ? 1 : 0;
    return n;
  }
  void BreakBricks() {
    for (Block* b : bricks) b->GetObject().Deactivate();
  }

  LevelManager* levels = nullptr;
  Gift* gift = nullptr;
  // Both lists point at components the scene owns, and stay empty unless BuildCastleRing has run.
  std::vector<Block*> bricks;
  std::vector<Block*> stones;
};

struct DrawCase {
  int r;
  int type;
};

// Both ends of each band are tried, so a border off by one fails. The bands are 70, 105, 119, 49,
// 119, 119 and 119 wide, 700 in all: a draw of 174 is still type 1, 175 already type 2.
TEST(GiftDraw, BandEdgesOfTheDrawOf700) {
  const DrawCase cases[] = {{0, 0},   {69, 0},  {70, 1},  {174, 1}, {175, 2}, {293, 2}, {294, 3},
                            {342, 3}, {343, 4}, {461, 4}, {462, 5}, {580, 5}, {581, 6}, {699, 6}};
  for (const DrawCase& c : cases) EXPECT_EQ(Gift::TypeOfDraw(c.r), c.type) << "r = " << c.r;
}

TEST_F(PowerUps, CreateGiftDrawsColumnThenRowThenTypeAndShowsItsPicture) {
  engine.random.Seed(77);
  // A second generator with the same seed must yield the same numbers, which pins the order and
  // count of CreateGift's draws: one extra draw would shift all later rounds. No frame is stepped
  // in the loop, so none can take numbers in between.
  Random mirror(77);
  for (int i = 0; i < 50; ++i) {
    gc->CreateGift();
    const int c = mirror.Range(4, 50);
    const int r = mirror.Range(4, 50);
    const int type = Gift::TypeOfDraw(mirror.Range(0, 700));
    const Vec2 at = Vec2(c * kCell, -r * kCell) - gc->Margin + Vec2(kCell / 2, -kCell / 2);
    ASSERT_TRUE(GiftObject().IsActive());
    EXPECT_NEAR(GiftObject().Position().x, at.x, 1e-5f);
    EXPECT_NEAR(GiftObject().Position().y, at.y, 1e-5f);
    EXPECT_EQ(gift->IdGift, type);
    EXPECT_EQ(GiftObject().Get<SpriteView>()->sprite, gc->ImgsGift[static_cast<std::size_t>(type)]);
  }
  EXPECT_GE(Playing(SoundController::Intance->SoundHienItem), 1);
}

// With 46 values on each axis, 4000 draws leave practically no chance of missing one, so each set
// must hold exactly 4 to 49.
TEST_F(PowerUps, CellsStayInsideRowsAndColumnsFourToFortyNine) {
  gc->Margin = {3.3f, -3.3f};  // a 56 x 56 map
  std::set<int> columns, rows;
  for (int i = 0; i < 4000; ++i) {
    // Adding the margin back undoes the placing, and lround absorbs the float error of the
    // division below. Rows grow downwards, so y is negated.
    const Vec2 p = gc->GetGiftPos() + gc->Margin;
    columns.insert(static_cast<int>(std::lround((p.x - kCell / 2) / kCell)));
    rows.insert(static_cast<int>(std::lround((-p.y - kCell / 2) / kCell)));
  }
  EXPECT_EQ(*columns.begin(), 4);
  EXPECT_EQ(*columns.rbegin(), 49);
  EXPECT_EQ(*rows.begin(), 4);
  EXPECT_EQ(*rows.rbegin(), 49);
  EXPECT_EQ(columns.size(), 46u);
  EXPECT_EQ(rows.size(), 46u);
}

TEST_F(PowerUps, StaysTwentySecondsFromItsAppearanceAndBlinksInTheLastThree) {
  const double shown = Now();
  gc->CreateGift();
  auto* renderer = GiftObject().Get<SpriteView>();
  // The last three seconds begin at 17. Nothing is judged between 16.9 and 17.1, so a frame more
  // or less does not decide the result.
  bool hiddenEarly = false, blinked = false;
  RunUntil(shown + 10);
  gc->CreateGift();  // retyped and moved while shown: the 20 seconds go on
  while (Now() < shown + 19.9) {
    Step(1);
    if (Now() < shown + 16.9 && renderer->color.a == 0) hiddenEarly = true;
    if (Now() > shown + 17.1 && renderer->color.a == 0) blinked = true;
  }
  EXPECT_FALSE(hiddenEarly);
  EXPECT_TRUE(blinked);
  EXPECT_TRUE(GiftObject().IsActive());
  RunUntil(shown + 20.1);
  EXPECT_FALSE(GiftObject().IsActive());

  gc->CreateGift();  // shown anew: fully drawn and another 20 seconds
  // The blink may have left the picture at alpha 0, so showing the gift again has to reset it.
  EXPECT_EQ(renderer->color.a, 1);
  RunUntil(shown + 40.0);
  EXPECT_TRUE(GiftObject().IsActive());
}

// `life`, `level` and `gun` describe the tank before the pickup, the `want` fields after it.
// `wantSlots` is compared with both MaxNumBullet and NumBullet.
struct EffectCase {
  const char* name;
  int type;
  int life, level;
  bool gun;
  int wantLife, wantLevel, wantSlots;
  bool wantGun;
};
// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.name;
}

class Effects : public PowerUps, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, EachShowsFiveHundredCountsAndSounds) {
  const EffectCase& c = GetParam();
  player->Life = c.life;
  player->Level = c.level;
  player->HasGun = c.gun;
  player->ResetBullets();
  const int collected = player->_numGiftCollect;
  Take(c.type);
  EXPECT_EQ(player->Life, c.wantLife);
  EXPECT_EQ(player->Level, c.wantLevel);
  EXPECT_EQ(player->MaxNumBullet, c.wantSlots);
  EXPECT_EQ(player->NumBullet, c.wantSlots);
  EXPECT_EQ(player->HasGun, c.wantGun);
  if (c.type == 0) {
    EXPECT_EQ(gc->LifeView->text, std::to_string(c.wantLife));
  }
  EXPECT_EQ(player->_numGiftCollect, collected + 1);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_EQ(Playing(Taken()), 1);
  EXPECT_TRUE(FiveHundredShown()) << "a floating 500 where the tank stands";
}

// Types 2, 5 and 6 act on the field rather than the tank and are tested below. Each name becomes
// part of a test name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Types, Effects,
    ::testing::Values(EffectCase{"LifeAboveThree", 0, 3, 1, false, 4, 1, 1, false},
                      EffectCase{"LevelOneToTwo", 1, 3, 1, false, 3, 2, 1, false},
                      EffectCase{"LevelThreeToFourGivesTwoSlots", 1, 3, 3, false, 3, 4, 2, false},
                      EffectCase{"LevelAtFourChangesNothing", 1, 3, 4, false, 3, 4, 2, false},
                      EffectCase{"GunAtLevelOne", 3, 2, 1, false, 2, 4, 2, true},
                      EffectCase{"GunAtLevelFourWithGun", 3, 3, 4, true, 3, 4, 2, true},
                      EffectCase{"ShieldKeepsTheRest", 4, 3, 2, true, 3, 2, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUps, ShieldLastsFifteenSeconds) {
  Take(4);
  const double taken = Now();
  EXPECT_TRUE(player->IsProtecting);
  EXPECT_TRUE(Tank().FindChild("Protect")->IsActive());
  RunUntil(taken + 14.9);
  EXPECT_TRUE(player->IsProtecting);
  RunUntil(taken + 15.1);
  EXPECT_FALSE(player->IsProtecting);
}

TEST_F(PowerUps, FreezeHoldsMovingAndEnteringTanksAndASecondOneRestartsTheTwelveSeconds) {
  player->IsProtecting = true;  // stray enemy shells cost nothing here
  Enemy& moving = SpawnEnemy({1, 1});
  Step(20);
  const Vec3 before = moving.GetObject().Position();
  // Shows that the tank was driving; otherwise its standing still later would prove nothing about
  // the freeze.
  Step(5);
  ASSERT_NE(moving.GetObject().Position(), before) << "the tank should drive";
  Take(5);
  const double frozen = Now();
  EXPECT_TRUE(levels->Look);
  const Vec3 held = moving.GetObject().Position();
  // Spawned while the freeze is on, which must hold tanks that arrive later too.
  Enemy& entering = SpawnEnemy({-1, 1});
  const Vec3 entered = entering.GetObject().Position();
  RunUntil(frozen + 6);
  Take(5);
  const double second = Now();
  // The first freeze alone would have ended about 6 s after the second pickup, so holding until
  // 11.9 proves the restart. The check at 12.5 leaves the tanks half a second to move off.
  RunUntil(second + 11.9);
  EXPECT_EQ(moving.GetObject().Position(), held);
  EXPECT_EQ(entering.GetObject().Position(), entered);
  EXPECT_TRUE(levels->Look);
  RunUntil(second + 12.5);
  EXPECT_FALSE(levels->Look);
  EXPECT_NE(moving.GetObject().Position(), held);
  EXPECT_NE(entering.GetObject().Position(), entered);
}

TEST_F(PowerUps, BlockedFrozenTankStillTurnsAndFires) {
  player->IsProtecting = true;  // stray enemy shells cost nothing here
  const Vec2 at{1, 1};
  Enemy& boxed = SpawnEnemy(at);
  // Walls right next to the body, not over it: the front sensor sees one whichever way.
  Cell(GameConfig::BorderTag, at + Vec2{0, 0.31f}, {0.6f, 0.12f});
  Cell(GameConfig::BorderTag, at + Vec2{0, -0.31f}, {0.6f, 0.12f});
  Cell(GameConfig::BorderTag, at + Vec2{0.31f, 0}, {0.12f, 0.6f});
  Cell(GameConfig::BorderTag, at + Vec2{-0.31f, 0}, {0.12f, 0.6f});
  Take(5);
  std::set<int> facings;
  const double frozen = Now();
  // Stops a second before the freeze ends, so the facings counted were all taken while frozen.
  while (Now() < frozen + 11) {
    Step(1);
    facings.insert(static_cast<int>(boxed.GetObject().Rotation()));
  }
  EXPECT_TRUE(levels->Look);
  EXPECT_GT(facings.size(), 2u);
  EXPECT_GT(GamePool::Bullet->CopyCount(), 0) << "a boxed-in frozen tank still fires";
  EXPECT_EQ(boxed.GetObject().Position(), Vec3(at));
}

TEST_F(PowerUps, FreezeRunsItsFullTimeThroughTheTanksDeath) {
  Enemy& enemy = SpawnEnemy({1, 1});
  Step(20);
  Take(5);
  const double frozen = Now();
  const Vec3 held = enemy.GetObject().Position();
  // Kills the tank early in the freeze: the end must still come at 12 s, neither sooner nor never.
  player->StartKillPlayer();
  Step(3);
  ASSERT_FALSE(Tank().IsActive()) << "the tank should be destroyed";
  RunUntil(frozen + 11.5);
  EXPECT_TRUE(levels->Look);
  RunUntil(frozen + 12.5);
  EXPECT_FALSE(levels->Look);
  EXPECT_NE(enemy.GetObject().Position(), held);
}

TEST_F(PowerUps, BombClearsTheFieldWithoutPointsOrPowerUps) {
  player->IsProtecting = true;  // stray enemy shells cost nothing here
  // Handles, because the bomb destroys the tanks: a handle then reads as empty where a pointer
  // would dangle. All three are spawned special, and still no gift may appear.
  std::vector<Handle<Object>> tanks;
  for (float x : {-1.0f, 0.8f, 1.6f})
    tanks.push_back(SpawnEnemy({x, 1.5f}, true).GetObject().GetHandle());
  Step(2);
  Take(6);
  EXPECT_TRUE(levels->Enemys.empty());
  for (const auto& t : tanks) EXPECT_FALSE(t) << "destroyed, not given back to the pool";
  // The pickup sound comes once per destroyed tank, 3 here, and not at all in the test without
  // enemies.
  EXPECT_EQ(Playing(Taken()), 3);
  EXPECT_EQ(Playing(SoundController::Intance->Clips[static_cast<int>(SoundEffect::BombKill)]), 3);
  EXPECT_EQ(Effects(), 4);  // an explosion each and the 500
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_FALSE(GiftObject().IsActive());
  EXPECT_EQ(gc->GameState, 0) << "tanks of the roster are still to come";
  GamePool::DespawnAll();  // the battle stop
  EXPECT_EQ(GamePool::Tank->SpawnedCount(), 0);
}

TEST_F(PowerUps, BombOnTheLastTanksClearsTheStageAtOnce) {
  SpawnEnemy({1, 1.5f});
  // With Count at 20 and the field emptied, GameState goes to 1; the bomb test above leaves Count
  // alone and stays at 0.
  levels->Count = 20;
  Take(6);
  EXPECT_EQ(gc->GameState, 1);
}

TEST_F(PowerUps, BombWithNoEnemyIsSilentButCounts) {
  const int collected = player->_numGiftCollect;
  Take(6);
  EXPECT_EQ(Playing(nullptr), 0);
  EXPECT_EQ(player->_numGiftCollect, collected + 1);
  EXPECT_EQ(Effects(), 1);
  EXPECT_EQ(gc->GameState, 0);
}

// Ticks are sampled halfway between two timer runs: t is seconds after the pickup.
struct SteelSample {
  double t;
  int stones;
};

// Tick n falls 15.5 + 0.5n seconds after the pickup and is sampled 0.25 later; even ticks show the
// steel, odd ones hide it. Tick 0 is sampled at 15.75 with 2 stones, tick 1 at 16.25 with none.
// The bricks are broken between samples, so 8 standing on a show tick means that tick restored
// them.
TEST_F(PowerUps, CastleSteelTimelineTickByTick) {
  BuildCastleRing();
  Take(2);
  const double taken = Now();
  EXPECT_EQ(StonesUp(), 2);
  RunUntil(taken + 14.75);
  EXPECT_EQ(StonesUp(), 2);
  BreakBricks();
  for (int tick = 0; tick < 20; ++tick) {
    const double at = taken + 15.5 + 0.5 * tick;
    const bool show = tick % 2 == 0;
    RunUntil(at + 0.25);
    ASSERT_EQ(StonesUp(), show ? 2 : 0) << "tick at " << at - taken;
    if (show) {
      EXPECT_EQ(BricksUp(), 8) << "a show tick restores the ring at " << at - taken;
    }
    // Tick 18, at 24.5, is the last to restore the bricks, so they are left whole for the count at
    // the end.
    if (tick < 18) BreakBricks();
  }
  // After the tenth hide tick at 25.0 nothing shows again, and the ring is as of 24.5.
  RunUntil(taken + 40);
  EXPECT_EQ(StonesUp(), 0);
  EXPECT_EQ(BricksUp(), 8);
  EXPECT_FALSE(gc->IsScheduled("BlinkRock"));
}

TEST_F(PowerUps, SecondSteelDuringTheBlinkingGetsItsWholeFifteenSeconds) {
  BuildCastleRing();
  Take(2);
  const double first = Now();
  RunUntil(first + 16.25);  // blinking, steel hidden
  ASSERT_EQ(StonesUp(), 0);
  Take(2);
  const double second = Now();
  EXPECT_EQ(StonesUp(), 2);
  // Ticks left over from the first pickup would run until 25 s after it and hide the steel inside
  // this window, so each frame is checked.
  while (Now() < second + 14.9) {
    Step(1);
    ASSERT_EQ(StonesUp(), 2) << "steel solid at " << Now() - second;
  }
  RunUntil(second + 15.75);
  EXPECT_EQ(StonesUp(), 2);  // first show tick
  RunUntil(second + 16.25);
  EXPECT_EQ(StonesUp(), 0);  // first hide tick
  RunUntil(second + 30);
  EXPECT_EQ(StonesUp(), 0);
  EXPECT_FALSE(gc->IsScheduled("BlinkRock"));
}

TEST_F(PowerUps, SteelRunsItsFullTimeThroughTheTanksDeath) {
  BuildCastleRing();
  Take(2);
  const double taken = Now();
  // Destroys the tank right after the pickup. The ticks must run on as usual, the last at 25.0,
  // before the final check at 26.
  player->StartKillPlayer();
  Step(3);
  ASSERT_FALSE(Tank().IsActive());
  RunUntil(taken + 15.75);
  EXPECT_EQ(StonesUp(), 2);
  RunUntil(taken + 16.25);
  EXPECT_EQ(StonesUp(), 0);
  RunUntil(taken + 26);
  EXPECT_EQ(StonesUp(), 0);
  EXPECT_FALSE(gc->IsScheduled("BlinkRock"));
}

}  // namespace
}  // namespace bf
