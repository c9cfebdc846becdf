/*
 * Runs a battle from opening to result and builds its map. StartGame checks the map, resets the
 * scene and starts the door tweens; OpeningEnded then has the roster loaded, and GameOver or
 * LevelComplete ends the battle with a routine that opens the board or a popup. A battle is
 * running while GameState is 0 and opening_ is false. StopGame raises battle_, and delayed work
 * compares the number it was given with it, so a leftover of a stopped battle does nothing.
 */
#include "battle/game_controller.h"

#include <algorithm>
#include <string>

#include "battle/block.h"
#include "battle/custom_stage.h"
#include "battle/game_config.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/pool.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"
#include "player/gift.h"
#include "player/player.h"
#include "services/ads_manager.h"
#include "ui/game_board.h"
#include "ui/game_events.h"
#include "ui/game_settings.h"
#include "ui/popup_page.h"
#include "ui/sound_controller.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr const char* kSoundKey = "OnSound";
constexpr const char* kHighScoreKey = "HighScore";

// Every call of the controller into other parts of the game goes through these; each one
// skips quietly when that part is not in the scene.
namespace links {

LevelManager* Levels() {
  return LevelManager::Instance.Get();
}

PopupPage* Popups() {
  UiManager* ui = UiManager::Instance.Get();
  return ui ? ui->PopupPage : nullptr;
}

// The score board, with the owner of its opening routine (alive through a battle stop).
GameBoard* Board() {
  UiManager* ui = UiManager::Instance.Get();
  return ui ? ui->Board : nullptr;
}

SoundController* Sound() {
  return SoundController::Intance.Get();
}

void ShowControls(bool shown) {
  ControlManager::SetShown(shown);
}

void ShowBanner(bool shown) {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    if (shown) {
      ads->ShowBanner();
    } else {
      ads->HideBanner();
    }
  }
}

}  // namespace links

// A 2 x 2 square is placed once, from its top left cell, where row and column are both even: (4,
// 6) passes, (4, 7) does not.
bool IsEvenCell(int row, int coll) {
  return row % 2 == 0 && coll % 2 == 0;
}

void SetText(UiText* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void GameController::OnCreate() {
  ManualSingleton<GameController>::OnCreate();
  BlockSize = 0.12f;
  // Neither running (0), won (1) nor lost (2), so GameOver and LevelComplete do nothing until the
  // first opening has ended.
  GameState = -10;
  ChangeSoundImg();
  if (IngameObjects) IngameObjects->Deactivate();
  // The doors' start places are taken once, before any tween moves them; each StartGame puts the
  // doors back there.
  if (Door1) _door1Pos = Door1->Position();
  if (Door2) _door2Pos = Door2->Position();
}

bool GameController::StartGame(bool isReset) {
  const int stage = GameData::State();
  // A bad map is found before anything changes, so the scene stays as it was.
  CheckMapParts();
  // The map read here is kept, so CreateMap further down gets the same one without a second read
  // and its result needs no check.
  if (!LoadMapFile(stage)) return false;
  EndPowerUps();
  // The last battle's tanks are back in their pool: a grenade, the computer player or the
  // count must not find them in the opening.
  if (LevelManager* levels = links::Levels()) levels->ClearField();
  IsGameover = false;
  startedAt_ = GetClock().Time();
  if (LevelManager* levels = links::Levels()) levels->ViewTankInfor();
  // Undoes the 0 set by ButtonPauseClick, for a battle that is started again from the pause.
  GetClock().SetTimeScale(1);
  if (IngameObjects) IngameObjects->Activate();
  CanRerive = true;
  // Without isReset the player keeps the life, level and gun it has; score, kill counts and gifts
  // start at 0 either way.
  if (isReset && Player1) {
    Player1->Life = 3;
    Player1->Level = 1;
    Player1->HasGun = false;
    // A level-1 tank must not keep the look of the level it had.
    Player1->ChangeAnimation();
  }
  SetScore(0);
  Scores.fill(0);
  Gifts = 0;
  revives_ = 0;
  CastleFell = false;
  SetText(TxtScore, Score());
  SetText(TxtHighScore, GetHighScore());
  SetText(TxtLevel, stage);
  SetText(StateView, stage);
  if (Player1) SetText(LifeView, Player1->Life);
  CreateMap(stage);
  // Must follow CreateMap, which sets the Margin that the player's place is worked out from.
  SetPlayerPos();
  if (Player1) {
    Player1->GetObject().Activate();
    Player1->CanAttack = true;
    Player1->SetEnabled(true);
    Player1->ResetBullets();
    Player1->FaceUpStill();
  }
  if (SoundController* sound = links::Sound()) sound->PlayStartSound();
  opening_ = true;

  TweenManager& tweens = GetTweens();
  if (TxtLevelRect) {
    Object& title = TxtLevelRect->GetObject();
    // After a quick restart the title may still have its old tweens, and their end would hide it
    // too early.
    tweens.Kill(title);
    title.Activate();
    TxtLevelRect->offset = {-24, 0};
    title.SetLocalScale({0, 0, 0});
    // Both tweens are set up now: the title grows from 0.5 s to 0.9 s, then shrinks from 3 s to
    // 3.3 s and is switched off. The doors take 1 s, so the battle already runs while the title is
    // still up.
    tweens.Scale(title, kTitleScale, 0.4f).WithEase(Ease::OutBack).SetDelay(0.5f);
    tweens.Scale(title, 0, 0.3f)
        .SetDelay(3)
        .WithEase(Ease::InBack, 2)
        .WhenDone([handle = title.GetHandle()] {
          if (Object* t = handle.Get()) t->Deactivate();
        });
  }
  if (Door1) {
    tweens.Kill(*Door1);
    Door1->SetPosition(_door1Pos);
  }
  if (Door2) {
    tweens.Kill(*Door2);
    Door2->SetPosition(_door2Pos);
  }
  if (Door1) tweens.MoveY(*Door1, -kDoorTravel, 1).WithEase(Ease::Linear);
  if (Player1) Player1->EnableProtect(kStartShield);
  // Door2's tween alone ends the opening; Door1 moves for the same second but reports nothing.
  // Without a Door2 the opening ends inside this call.
  if (Door2) {
    // A battle stopped while its doors open must not start its roster afterwards.
    tweens.MoveY(*Door2, kDoorTravel, 1).WithEase(Ease::Linear).WhenDone([this, battle = battle_] {
      if (battle == battle_) OpeningEnded();
    });
  } else {
    OpeningEnded();
  }
  return true;
}

// Tells the caller at once whether the map can be read, but leaves the start itself until just
// before the next frame. If StopGame runs in between, battle_ no longer matches and the start is
// dropped.
bool GameController::RequestStart(bool isReset) {
  CheckMapParts();
  if (!LoadMapFile(GameData::State())) return false;
  Engine::Get().BeforeNextFrame([self = Handle<GameController>(this), battle = battle_, isReset] {
    GameController* gc = self.Get();
    if (!gc || gc->battle_ != battle) return;
    GetClock().RestartPhysicsSteps();
    // Runs ahead of StartGame, which reads the stage number again, so a stage set by the hook
    // still counts.
    if (onRequestedStart) onRequestedStart();
    gc->StartGame(isReset);
  });
  return true;
}

void GameController::RequestRevive() {
  // The battle it is for is kept here, not in the queued call: a call holding only a handle is
  // stored without a heap block. Taken once, so asking twice in a frame revives once.
  reviveFor_ = battle_;
  Engine::Get().BeforeNextFrame([self = Handle<GameController>(this)] {
    GameController* gc = self.Get();
    // With battle_ at 3, the first queued call finds 3 and writes -1, and a second one finds -1
    // and returns. A StopGame in between makes battle_ 4, and the call returns as well.
    if (!gc || gc->reviveFor_ != gc->battle_) return;
    gc->reviveFor_ = -1;
    gc->ReviveNow();
  });
}

void GameController::ReviveNow() {
  // Stays false until the next StartGame sets it again.
  CanRerive = false;
  // Only the video popup is closed; if another page is up by now, it stays.
  if (PopupPage* popups = links::Popups(); popups && popups->Shown() == popups->VideoAdsPopup)
    popups->Hide();
  if (!Player1) return;
  ++revives_;
  Player1->Revive();
}

// Called after a reset start, this replaces its 3 lives, level 1 and missing gun. The life label
// is written again because StartGame has filled it with the old number by then.
void GameController::CarryOver(int life, int level, bool gun) {
  if (!Player1) return;
  Player1->Life = life;
  Player1->Level = level;
  Player1->HasGun = gun;
  Player1->ChangeAnimation();
  Player1->ResetBullets();
  SetText(LifeView, life);
}

// Turns the opening into a running battle. The flag and GameState change before the roster loads,
// so a result that comes from then on is accepted by GameOver and LevelComplete.
void GameController::OpeningEnded() {
  opening_ = false;
  links::ShowBanner(false);
  GameState = 0;
  LevelManager* levels = links::Levels();
  if (levels) levels->SetEnabled(true);
  links::ShowControls(true);
  if (levels) levels->LoadLevel();
  // The map was filed in the opening's first step.
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetObject())) physics->KeepRoom();
  links::ShowControls(true);
}

void GameController::StopGame() {
  // Cuts off what still waits for this battle: the door tween's end, a queued start or revive, and
  // the routines that show the result.
  ++battle_;
  opening_ = false;
  // First, while the castle stones of this map are still its own.
  EndPowerUps();
  GamePool::DespawnAll();
  if (LevelManager* levels = links::Levels()) levels->StopGame();
  if (Player1) {
    Player1->CancelPendingGameover();
    Player1->GetObject().Deactivate();
  }
  // The sign of a battle lost a moment ago must not stay over the next one.
  if (GameOverAni) GameOverAni->Deactivate();
  if (IngameObjects) IngameObjects->Deactivate();
}

void GameController::GameOver() {
  // After a restart GameState is still 0 during the opening: that is not a running battle.
  if (GameState != 0 || opening_) return;
  if (Player1) {
    Player1->SetEnabled(false);
    Player1->CanAttack = false;
  }
  // Leaving 0 makes this result final: a later GameOver or LevelComplete returns at its first
  // check.
  GameState = 2;
  // The result stands from here: the field holds still behind the sign until the board, and
  // the freeze power-up's end must not wake it.
  Cancel("ReActiveEnemy");
  if (LevelManager* levels = links::Levels()) levels->HoldField();
  GameSettings::Buzz(kGameOverBuzzSeconds);
  // The cause is read from the lives: none left means "lives"; with a life left, or without a
  // player, the castle must have fallen.
  LogBattleEnd("lost", Player1 && Player1->Life <= 0 ? "lives" : "castle");
  if (GameOverAni) GameOverAni->Activate();
  StartRoutine(DelayShowGameover(battle_));
}

void GameController::LevelComplete() {
  if (GameState != 0 || opening_) return;
  Preferences& prefs = GetPrefs();
  // Progress is written at the win itself and not after the popup delay, so stopping the battle
  // while the result is on show does not lose it.
  prefs.WriteInt("Save", 1);
  if (Player1) {
    prefs.WriteInt("CurrentLift", Player1->Life);
    prefs.WriteInt("CurrentLevel", Player1->Level);
  }
  prefs.WriteInt("HasGun", 1);
  if (Player1) Player1->GetObject().Deactivate();
  GameState = 1;
  LogBattleEnd("won", "");
  StartRoutine(DelayShowWin(battle_));
}

// Kills are the sum of Scores, which StartGame sets to zero. The duration counts from StartGame on
// the game clock, so the opening is part of it.
void GameController::LogBattleEnd(const char* outcome, const char* cause) const {
  int kills = 0;
  for (int n : Scores) kills += n;
  GameEvents::LogBattleEnd(GameData::State(), outcome, cause, GetClock().Time() - startedAt_,
                           Score(), kills, Player1 ? Player1->_numGiftCollect : 0);
}

Routine GameController::DelayShowGameover(int battle) {
  links::ShowControls(false);
  links::ShowBanner(true);
  // The board waits the same delay, tallies, and then opens the popup itself.
  if (GameBoard* board = links::Board()) {
    // Board() found its board through UiManager::Instance, so the instance is there to
    // dereference.
    board->Open(*UiManager::Instance.Get(), battle);
    co_return;
  }
  // Reached only without a board. A StopGame during the wait raises battle_, and the check below
  // keeps the old result from opening over the next battle.
  co_await WaitSeconds(kPopupDelay);
  if (battle != battle_) co_return;
  if (PopupPage* popups = links::Popups()) popups->ShowGameover();
}

// Takes the same course as DelayShowGameover, including the check of the battle number after the
// wait; only the popup differs.
Routine GameController::DelayShowWin(int battle) {
  links::ShowControls(false);
  links::ShowBanner(true);
  // The board waits the same delay, tallies, and then opens the popup itself.
  if (GameBoard* board = links::Board()) {
    board->Open(*UiManager::Instance.Get(), battle);
    co_return;
  }
  co_await WaitSeconds(kPopupDelay);
  if (battle != battle_) co_return;
  if (PopupPage* popups = links::Popups()) popups->ShowWin();
}

void GameController::ButtonPauseClick(Object*) {
  SoundController::Play(&SoundController::ClickSound);
  if (IsGameover) return;
  GetClock().SetTimeScale(0);
  if (PopupPage* popups = links::Popups()) popups->ShowPause();
  ChangeSoundImg();
}

// The stored value works in reverse: 0, which is also the default, means sound on, and any other
// number means off. With sound on, this also stops a start sound that is still playing, so a pause
// during the opening cuts it short.
void GameController::ChangeSoundImg() {
  UiImage* image = ButtonSound ? ButtonSound->Get<UiImage>() : nullptr;
  if (GetPrefs().ReadInt(kSoundKey, 0) != 0) {
    if (image) image->sprite = SoundOff;
    return;
  }
  if (image) image->sprite = SoundOn;
  SoundController* sound = links::Sound();
  if (sound && sound->AudioStartGame && sound->AudioStartGame->IsPlaying()) {
    sound->AudioStartGame->Stop();
  }
}

void GameController::ButtonSoundClick(Object*) {
  Preferences& prefs = GetPrefs();
  UiImage* image = ButtonSound ? ButtonSound->Get<UiImage>() : nullptr;
  if (prefs.ReadInt(kSoundKey, 0) != 0) {
    if (image) image->sprite = SoundOn;
    // Stored before the sound is played, so Confirm comes with the setting already on. The other
    // branch plays its click first and stores the off afterwards, for the same reason.
    prefs.WriteInt(kSoundKey, 0);
    SoundController::Play(SoundEffect::Confirm);
  } else {
    if (image) image->sprite = SoundOff;
    SoundController::Play(&SoundController::ClickSound);
    prefs.WriteInt(kSoundKey, 1);
  }
}

void GameController::StartMove() {
  if (ImgJoystick) ImgJoystick->Deactivate();
}

void GameController::EndMove() {
  if (ImgJoystick) ImgJoystick->Activate();
}

void GameController::Reset() {
  GetScene().RequestLoad("GameScene");
}

void GameController::Quit() {
  GetApp().Quit();
}

// True when `t` is no longer in the list, which includes an empty list. Handles of destroyed
// shapes are dropped first; their Get() is null, and a null `t` would otherwise match them.
bool GameController::CheckExit(std::vector<Handle<BoxShape>>& list, const BoxShape* t) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<BoxShape>& h) { return !h; }),
             list.end());
  return std::none_of(list.begin(), list.end(),
                      [t](const Handle<BoxShape>& h) { return h.Get() == t; });
}

// ---- Map and grid ----

const MapFile* GameController::LoadMapFile(int map) {
  // An own stage goes before any stage number and bypasses the cache. The map returned is
  // CustomStage's own, so it holds only until the next Play or Clear.
  if (const CustomStage::Infor* own = CustomStage::Current()) return &own->map;
  // One map is cached, under its stage number and assets directory together: the same stage from
  // another directory is read anew.
  if (mapCacheStage_ == map && mapCacheDir_ == AssetsDir()) return &mapCache_;
  const int sprites = static_cast<int>(ImgsBlock.size());
  if (!MapFile::Load(MapFile::PathOf(map), sprites, mapCache_)) return nullptr;
  mapCacheStage_ = map;
  mapCacheDir_ = AssetsDir();
  return &mapCache_;
}

void GameController::CheckMapParts() const {
  BF_ASSERT(BlockPrefab && GameMap && GamePool::Item,
            "the scene lacks BlockPrefab, GameMap or the pool \"Item\"; add them before a "
            "battle starts");
}

bool GameController::CreateMap(int map) {
  CheckMapParts();
  const MapFile* file = LoadMapFile(map);
  if (!file) return false;
  BuildMap(*file);
  return true;
}

void GameController::BuildMap(const MapFile& map) {
  // A cell the new map leaves empty must not keep an object of an earlier map: Reset of a
  // castle stone would re-activate it, despawned or handed out for another cell.
  for (auto& row : Blocks) row.fill(Handle<Block>());
  NumRow = std::min(map.height, kGridRows);
  NumCol = std::min(map.width, kGridColumns);
  // The distance from the first cell's centre to the middle of the map; taking it off every place
  // centres the map on the origin. With 52 columns of 0.12, x is 6.24 / 2 - 0.06 = 3.06, so column
  // 0 lies at -3.06 and column 51 at 3.06.
  Margin = Vec2(BlockSize * NumCol, -BlockSize * NumRow) / 2 - Vec2(BlockSize, -BlockSize) / 2;
  // Layers are told apart by name, in the order the map lists them; one with another name is
  // passed over.
  for (const MapLayer& layer : map.layers) {
    if (layer.name == "Terrain") {
      CreateBrick(layer.data);
    } else if (layer.name == "Tree") {
      CreateTree(layer.data);
    } else if (layer.name == "RockProtect") {
      CreateStone(layer.data);
    }
  }
}

Block& GameController::Place(int row, int coll, int code, std::string_view tag, int layer) {
  // Rows grow downwards, so y is negative: row 2, column 3 gives (0.36, -0.24) before Margin is
  // taken off.
  _pos = {coll * BlockSize, -row * BlockSize};
  _id = code;
  Object& object = GamePool::Item->Spawn(*BlockPrefab);
  Block* block = object.Get<Block>();
  object.SetPosition(Vec3(_pos - Margin));
  block->Init(code, row, coll, tag);
  object.SetParent(GameMap, true);
  if (auto* renderer = object.Get<SpriteView>()) renderer->layer = layer;
  // Handed to the caller through this member, null if the object has no shape. The Create methods
  // set it up right after Place, before the next call replaces it.
  box = object.Get<BoxShape>();
  return *block;
}

void GameController::CreateBrick(const std::vector<std::uint32_t>& brick) {
  for (int r = 0; r < NumRow; ++r) {
    for (int c = 0; c < NumCol; ++c) {
      const std::uint32_t code = brick[static_cast<std::size_t>(c + r * NumCol)];
      Vec2 size, offset;
      std::string_view tag;
      if (TileCodes::IsBrick(code)) {
        tag = GameConfig::BrickTag;
        size = BoxSize1;
        offset = BoxMargin1;
      } else if (TileCodes::IsWater(code) && IsEvenCell(r, c)) {
        tag = GameConfig::WaterTag;
        size = BoxSize2;
        offset = BoxMargin2;
      } else if (TileCodes::IsSteel(code) && IsEvenCell(r, c)) {
        tag = GameConfig::StoneTag;
        size = BoxSize2;
        offset = BoxMargin2;
      } else {
        // Empty cells end here, and so do the other three cells of a water or steel square.
        continue;
      }
      Block& block = Place(r, c, static_cast<int>(code), tag, 0);
      Blocks[r][c] = Handle<Block>(&block);
      if (box) {
        // The pooled object may have been a tree, whose shape is off, or a tile of another size,
        // so all three settings are written each time.
        box->SetEnabled(true);
        box->SetSize(size);
        box->SetOffset(offset);
      }
    }
  }
}

void GameController::CreateTree(const std::vector<std::uint32_t>& tree) {
  // A tree fills a 2 x 2 square, so only even rows and columns are read; a code on an odd one is
  // ignored.
  for (int r = 0; r < NumRow; r += 2) {
    for (int c = 0; c < NumCol; c += 2) {
      const std::uint32_t code = tree[static_cast<std::size_t>(c + r * NumCol)];
      if (code < 1) continue;
      Block& block = Place(r, c, static_cast<int>(code), GameConfig::TreeTag, 2);
      Blocks[r][c] = Handle<Block>(&block);
      // Trees are there to be seen, not touched: the shape may still be on from the object's time
      // as a brick.
      if (box) box->SetEnabled(false);
    }
  }
}

void GameController::CreateStone(const std::vector<std::uint32_t>& stone) {
  // The old handles point to stones of an earlier map, whose objects may by now serve as other
  // cells.
  RocksProtect.clear();
  for (int r = 0; r < NumRow; r += 2) {
    for (int c = 0; c < NumCol; c += 2) {
      const std::uint32_t code = stone[static_cast<std::size_t>(c + r * NumCol)];
      if (code < 1) continue;
      Block& block = Place(r, c, static_cast<int>(code), GameConfig::StoneTag, 2);
      // Stones are built in advance but switched off; RepairStone wakes them when they are wanted.
      block.GetObject().Deactivate();
      // A stone may reuse a brick's or a tree's pooled object: give it the whole square.
      if (box) {
        box->SetEnabled(true);
        box->SetSize(BoxSize2);
        box->SetOffset(BoxMargin2);
      }
      // Kept out of Blocks on purpose: the grid entry of the brick underneath survives, and
      // Block::Reset can find that brick through BlockAt.
      RocksProtect.push_back(Handle<Block>(&block));
    }
  }
}

// The half cell added at the end moves the point from the centre of row 51, column 21 to that
// cell's lower right corner, where four cells meet.
void GameController::SetPlayerPos() {
  PlayerPos =
      Vec2(21 * BlockSize, -51 * BlockSize) - Margin + Vec2(0.5f * BlockSize, -0.5f * BlockSize);
  if (Player1) Player1->GetObject().SetPosition(Vec3(PlayerPos));
}

// Puts a single brick on a cell outside the map build, with a code drawn from `arr`. Beyond the
// grid the object is still placed but gets no entry in Blocks, so BlockAt cannot find it.
void GameController::GetBlock(int row, int coll) {
  if (!GamePool::Item || !BlockPrefab) return;  // a scene without pools or cell template
  _pos = {coll * BlockSize, -row * BlockSize};
  Object& object = GamePool::Item->Spawn(*BlockPrefab);
  object.SetPosition(Vec3(_pos - Margin));
  const int code =
      arr[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(arr.size())))];
  Block* block = object.Get<Block>();
  if (!block) return;
  block->Init(code, row, coll, GameConfig::BrickTag);
  object.SetParent(GameMap, true);
  box = object.Get<BoxShape>();
  if (box) {
    box->SetEnabled(true);
    box->SetSize(BoxSize1);
    box->SetOffset(BoxMargin1);
  }
  if (row >= 0 && row < kGridRows && coll >= 0 && coll < kGridColumns) {
    Blocks[row][coll] = Handle<Block>(block);
  }
}

// Goes through the whole list, so a stone switched off earlier in the battle comes back too.
void GameController::RepairStone() {
  for (const Handle<Block>& stone : RocksProtect) {
    if (Block* block = stone.Get()) block->GetObject().Activate();
  }
}

// Null stands alike for a cell off the grid, an empty one and one whose object is gone.
// Block::Reset counts on this: for a block in the last row or column it asks for cells one beyond
// the edge.
Block* GameController::BlockAt(int row, int coll) const {
  if (row < 0 || row >= kGridRows || coll < 0 || coll >= kGridColumns) return nullptr;
  return Blocks[row][coll].Get();
}

// ---- Score ----

void GameController::SetScore(int value) {
  _score = value;
  // The score is kept even when no controller is there to show it.
  if (GameController* controller = Instance.Get()) SetText(controller->TxtScore, value);
}

int GameController::GetHighScore() const {
  return GetPrefs().ReadInt(kHighScoreKey, 0);
}

void GameController::SetHighScore() {
  GetPrefs().WriteInt(kHighScoreKey, Score());
}

void GameController::ShowHighScore() {
  // Borrows the label of the running score; the next SetScore writes over it.
  SetText(TxtScore, GetHighScore());
}

void GameController::CheckHighScore() {
  LogInfo("score", "Score: " + std::to_string(Score()) +
                       ", HighScore: " + std::to_string(GetHighScore()) + " ");
  // An equal score leaves the stored one alone.
  if (GetHighScore() < Score()) SetHighScore();
}

// ---- Power-ups ----

void GameController::CreateGift() {
  SoundController::Play(&SoundController::SoundHienItem);
  if (!GiftPrefab) return;
  // There is one gift object, moved and not spawned: a gift still lying on the field jumps to the
  // new place and takes the new type.
  GiftPrefab->Activate();
  GiftPrefab->SetPosition(Vec3(GetGiftPos()));
  // The third draw, after the column and the row in GetGiftPos. Another order would give other
  // gifts from the same random sequence.
  const int type = Gift::TypeOfDraw(GetRandom().Range(0, 700));
  if (Gift* gift = GiftPrefab->Get<Gift>()) gift->SetType(type);
}

Vec2 GameController::GetGiftPos() {
  Random& random = GetRandom();
  const int c = random.Range(4, 50);
  const int r = random.Range(4, 50);
  // As with the player's start, the half cell puts the gift on a corner between four cells: column
  // 10 gives x = 1.2 + 0.06 = 1.26 before Margin is taken off. Margin must therefore be set by a
  // map build first.
  return Vec2(BlockSize * c, -BlockSize * r) - Margin + Vec2(BlockSize / 2, -BlockSize / 2);
}

// Cancels the timed calls and ends the effects at once, since a late call would reach into the
// next battle. StopGame and the following StartGame both come here, so it must also work when
// nothing is left to end.
void GameController::EndPowerUps() {
  Cancel("ReActiveEnemy");
  Cancel("UnableRock");
  Cancel("BlinkRock");
  if (LevelManager* levels = links::Levels()) {
    levels->Look = false;
    for (Enemy* enemy : levels->Enemys) {
      if (enemy) GetTweens().Resume(enemy->GetObject());
    }
  }
  // The stones are only switched off and stay in RocksProtect, so RepairStone can wake them again
  // on the same map.
  for (const Handle<Block>& stone : RocksProtect) {
    if (Block* block = stone.Get()) block->GetObject().Deactivate();
  }
  if (GiftPrefab) GiftPrefab->Deactivate();
}

}  // namespace bf
