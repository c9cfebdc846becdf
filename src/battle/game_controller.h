#pragma once
// Runs one battle: the map and its block grid, the score, the opening animation, and the end
// of the battle as lost or cleared.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "battle/manual_singleton.h"
#include "battle/map_file.h"
#include "maps/tile_codes.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/static_resets.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class Block;
class BoxShape;
class Object;
class Player;
class UiRect;
class UiText;
struct ObjectTemplate;

/// One per scene, reached through Instance. The fields of the first group are set by the
/// scene; the references point into the same scene and live as long as the controller.
class GameController : public ManualSingleton<GameController> {
 public:
  static constexpr int kGridRows = 56;
  static constexpr int kGridColumns = 56;
  using BlockGrid = std::array<std::array<Handle<Block>, kGridColumns>, kGridRows>;

  /// A revive by rewarded video is still allowed in this battle.
  static inline bool CanRerive = true;
  static inline int _score = 0;
  static inline int NumRow = 56;
  static inline int NumCol = 56;
  /// The battle was lost by the player's final death.
  static inline bool IsGameover = false;
  /// Told as a battle asked for with RequestStart begins, before anything of it is drawn from
  /// the game's generator: the replay recorder seeds the battle there.
  static inline std::function<void()> onRequestedStart;
  static inline const bool staticsReset_ = StaticResets::Add([] {
    onRequestedStart = nullptr;
    CanRerive = true;
    _score = 0;
    NumRow = 56;
    NumCol = 56;
    IsGameover = false;
  });

  // Set by the scene.
  Object* IngameObjects = nullptr;
  UiText* TxtScore = nullptr;
  UiText* TxtHighScore = nullptr;
  Sprite SoundOn = nullptr;
  Sprite SoundOff = nullptr;
  Object* ImgJoystick = nullptr;
  Object* ButtonSound = nullptr;
  const ObjectTemplate* BlockPrefab = nullptr;
  Object* GiftPrefab = nullptr;
  const ObjectTemplate* ScorePrefab = nullptr;
  const ObjectTemplate* InitTankPrefab = nullptr;
  const ObjectTemplate* BulletPrefab = nullptr;
  const ObjectTemplate* BuzzEffect = nullptr;
  const ObjectTemplate* BuzzEffect2 = nullptr;
  Object* GameOverAni = nullptr;
  Object* GameMap = nullptr;
  /// Sprite of tile code k at k - 1.
  std::vector<Sprite> ImgsBlock;
  std::vector<Sprite> ImgsGift;
  bf::Player* Player1 = nullptr;
  UiText* TxtLevel = nullptr;
  UiRect* TxtLevelRect = nullptr;
  UiText* LifeView = nullptr;
  UiText* StateView = nullptr;
  Object* Door1 = nullptr;
  Object* Door2 = nullptr;

  // Set by code.
  Vec2 BoxSize1{0.12f, 0.12f};
  Vec2 BoxMargin1{0, 0};
  Vec2 BoxSize2{0.24f, 0.24f};
  Vec2 BoxMargin2{0.05999999f, -0.05999999f};
  /// The block grid, [row][column]; cleared at every map build.
  BlockGrid Blocks;
  float BlockSize = 0;
  Vec2 PlayerPos;
  /// Tanks destroyed in this battle by kind (kind 4 counts in the last row); reset at every
  /// battle start, tallied by the stage score board.
  std::array<int, 4> Scores{0, 0, 0, 0};
  /// -10 no battle opened yet, 0 running, 1 stage cleared, 2 lost.
  int GameState = 0;
  Vec2 Margin;

 private:
  Vec3 _door1Pos;
  Vec3 _door2Pos;
  Vec2 _pos;
  int _id = 0;
  BoxShape* box = nullptr;

 public:
  /// Brick codes GetBlock picks from: the picture's lower row, then its upper row.
  std::vector<int> arr{static_cast<int>(TileCodes::Code(TileKind::Brick, 1, 0)),
                       static_cast<int>(TileCodes::Code(TileKind::Brick, 1, 1)),
                       static_cast<int>(TileCodes::Code(TileKind::Brick, 0, 0)),
                       static_cast<int>(TileCodes::Code(TileKind::Brick, 0, 1))};
  /// The castle's protective stones of the current map; not in the grid.
  std::vector<Handle<Block>> RocksProtect;

  static constexpr float kTitleScale = 1.5f;
  /// How long the device shakes when the battle is lost.
  static constexpr float kGameOverBuzzSeconds = 0.6f;
  static constexpr float kDoorTravel = 10;
  static constexpr int kStartShield = 6;
  static constexpr float kPopupDelay = 3;

  void OnCreate() override;

  /// Starts a battle on the stage of GameData::State. False (logged, nothing changed) when
  /// that stage's map cannot be read.
  bool StartGame(bool isReset);
  /// The pages' way to start a battle: the map is checked now (false as StartGame), and the
  /// battle begins at the start of the next frame, on a whole frame and a fresh count of
  /// physics steps, so its replay's frames hold everything it ever saw. A StopGame before
  /// then drops it.
  bool RequestStart(bool isReset);
  /// The revive offer was taken (the reward came): the tank comes back at the start of the next
  /// frame, as a battle asked for does, so a replay's frame holds it. A StopGame before then
  /// drops it.
  void RequestRevive();
  /// The tank comes back now with one more life, the offer spent and the popup gone (a
  /// replay's recorded revive, or RequestRevive's own).
  void ReviveNow();
  /// Revives in this battle; the recorder notes each on its frame.
  int Revives() const { return revives_; }
  /// Gives the tank of a battle just started the lives, level and gun it carries over (a
  /// replay of a battle entered with NEXT), with the look and shell slots that go with them.
  void CarryOver(int life, int level, bool gun);
  /// Returns every pooled object, stops spawning and hides the battle.
  void StopGame();
  void GameOver();
  void LevelComplete();
  void ButtonPauseClick(Object* button);
  void ButtonSoundClick(Object* button);
  void ChangeSoundImg();
  void StartMove();
  void EndMove();
  /// Loads the scene "GameScene" anew.
  void Reset();
  void Quit();
  /// False when `t` is listed; drops entries whose object was destroyed.
  static bool CheckExit(std::vector<Handle<BoxShape>>& list, const BoxShape* t);

  // Map and grid.
  /// Reads map `map` and builds it. False (logged) on a bad map, with nothing built.
  bool CreateMap(int map);
  /// Builds an already checked map; the grid is cleared first.
  void BuildMap(const MapFile& map);
  void CreateBrick(const std::vector<std::uint32_t>& brick);
  void CreateTree(const std::vector<std::uint32_t>& tree);
  void CreateStone(const std::vector<std::uint32_t>& stone);
  void SetPlayerPos();
  void GetBlock(int row, int coll);
  /// Shows every protective stone of the castle.
  void RepairStone();
  /// The grid entry of a cell; null outside the grid, when empty or destroyed.
  Block* BlockAt(int row, int coll) const;
  /// The checked map of a stage; read once and kept while the same stage is asked for.
  const MapFile* LoadMapFile(int map);

  // Score.
  static int Score() { return _score; }
  /// Stores the score and shows it in TxtScore when a controller exists.
  static void SetScore(int value);
  int GetHighScore() const;
  void SetHighScore();
  void ShowHighScore();
  /// Logs the score and the high score, and stores the score when it is higher.
  void CheckHighScore();

  // Power-ups.
  /// Shows the power-up at a random cell with a random type (a special tank's first hit).
  void CreateGift();
  /// The centre of a random 2 x 2 square whose top-left cell lies in rows and columns 4..49.
  Vec2 GetGiftPos();
  /// A freeze and a castle steel belong to one battle: both end, without their closing
  /// steps, and the power-up is hidden. The freeze's and the steel's timers run here, on the
  /// controller, so the tank's death does not cut them short.
  void EndPowerUps();

  /// Which battle this is: every StopGame moves it on, so late work can tell it is stale.
  int Battle() const { return battle_; }
  /// From StartGame until its doors have opened: GameState still holds the last battle's
  /// value, so nothing may end this battle yet and the tank holds its fire.
  bool Opening() const { return opening_; }
  /// The castle fell in this battle (else a lost battle was lost with the last life).
  bool CastleFell = false;
  /// Power-ups taken in this battle; reset with Scores, added up by the stage score board.
  int Gifts = 0;

 private:
  void CheckMapParts() const;
  Block& Place(int row, int coll, int code, std::string_view tag, int layer);
  void OpeningEnded();
  void LogBattleEnd(const char* outcome, const char* cause) const;
  Routine DelayShowGameover(int battle);
  Routine DelayShowWin(int battle);

  MapFile mapCache_;
  int mapCacheStage_ = 0;
  std::string mapCacheDir_;
  // Bumped by every stop, so a popup waiting for an old battle never opens.
  int battle_ = 0;
  int reviveFor_ = -1;  // the battle a revive asked for belongs to
  int revives_ = 0;
  bool opening_ = false;
  double startedAt_ = 0;  // game time the battle began, for its end event
};

}  // namespace bf
