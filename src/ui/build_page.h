#pragma once
// The construction page: the player draws a stage of their own, checks it, saves it, plays it
// and shares it as a code.

#include <string>
#include <vector>

#include "battle/manual_singleton.h"
#include "maps/stage_editor.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class Object;
class UiImage;
class UiText;

/// Opened from the level page (BUILD) or from YOUR STAGES. Arrows, the stick or the d-pad move
/// the cursor a block at a time, fire cycles the block under it through the patterns, Enter
/// paints the chosen pattern there, Z undoes and Y redoes, the back key leaves. A click, a tap
/// or a drag on the field paints (see BuildField); the buttons do the rest.
class BuildPage : public ManualSingleton<BuildPage> {
 public:
  /// A held direction moves the cursor again after this, then at kRepeat.
  static constexpr float kFirstRepeat = 0.35f;
  static constexpr float kRepeat = 0.07f;
  /// The faulty cell blinks at this rate (on and off per second).
  static constexpr float kBlinkRate = 3;

  // Set by the scene.
  /// One image per field cell, row by row from the field's top-left cell (2, 2).
  std::vector<UiImage*> Cells;
  /// Sprite of tile code k at k - 1.
  std::vector<Sprite> TileSprites;
  Object* Cursor = nullptr;  ///< moved over the block under the cursor
  Object* Blink = nullptr;   ///< shown over the faulty cell, blinking
  /// Per pattern, the frame that marks it chosen in the palette strip.
  std::vector<Object*> PaletteMarks;
  UiText* Name = nullptr;
  UiText* Roster = nullptr;
  UiText* Fill = nullptr;
  UiText* Status = nullptr;
  UiText* Status2 = nullptr;
  Object* PlayButton = nullptr;
  /// Canvas units of one cell on the field.
  float CellSize = 12;
  /// Where the previous page is shown again on leaving (the level page or YOUR STAGES).
  Object* ReturnTo = nullptr;

  void OnUpdate() override;

  /// Shows the page on `stage` (a blank one for BUILD), saved as `file` ("" when new).
  void Open(maps::OwnStage stage, std::string file, Object* returnTo);
  void Close();
  maps::StageEditor& Editor() { return editor_; }
  const std::string& File() const { return file_; }

  // Buttons.
  void ChoosePattern(maps::Pattern pattern);
  void Undo();
  void Redo();
  void ClearField();
  void StepFill(int by);
  void FillFromStage();
  void StepRoster(int by);
  /// Saves into the data folder's stages; true when saved.
  bool Save();
  /// Saves, then starts a battle on it when it keeps every rule.
  void Play();
  /// The stage's code (on the web a link) to the clipboard.
  void ShareCode();
  /// A code or link from the clipboard becomes the stage being edited (checked first).
  void ImportCode();
  /// Takes a pasted code or link; false (said on the page) when it is refused.
  bool Import(const std::string& text);

  /// The field's pointer over block (row, col): the press (`first`, which says why a fixed
  /// place is refused) or a drag of a stroke that began on the editor; up ends the stroke.
  void PointerOnBlock(int blockRow, int blockCol, bool first);
  void PointerUp();
  /// What the status line says now.
  std::string StatusText() const;

 private:
  void Say(std::string text);
  void Redraw();
  void PlaceCursor();
  void ShowFaults();
  void MoveByInput();

  maps::StageEditor editor_;
  std::string file_;
  int drawn_ = -1;
  int fillStage_ = 1;
  float repeatIn_ = 0;
  int heldRows_ = 0, heldCols_ = 0;
  float blinkClock_ = 0;
  bool skipInput_ = false;
  std::string status_;
};

}  // namespace bf
