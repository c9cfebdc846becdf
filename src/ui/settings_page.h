#pragma once
// The settings page: sound, volumes, vibration, the touch layout, the keys, analytics and the
// difficulty. Every change is stored at once.

#include <functional>
#include <string>
#include <vector>

#include "battle/difficulty.h"
#include "platform/input/key_bindings.h"
#include "ui/page_base.h"

namespace bf {

class SettingBar;
class UiImage;
class UiText;

class SettingsPage : public PageBase {
 public:
  /// A label that shows a setting as it stands.
  struct Value {
    UiText* label = nullptr;
    std::function<std::string()> show;
  };
  struct KeyButton {
    KeyAction action = KeyAction::Up;
    int slot = 0;
    UiText* label = nullptr;
  };
  struct LevelButton {
    Difficulty::Level level = Difficulty::Normal;
    UiImage* image = nullptr;
  };

  std::vector<Value> values;
  std::vector<SettingBar*> bars;
  std::vector<KeyButton> keys;
  std::vector<LevelButton> levels;
  /// What the keys part says: the key it waits for, a refusal.
  UiText* message = nullptr;
  Color selected{1, 0.85f, 0.2f, 1};
  Color unselected{0.55f, 0.58f, 0.68f, 1};

  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdate() override;
  /// Every label, bar and button as the settings stand.
  void Refresh();

  void ToggleSound();
  void ToggleVibration();
  void ToggleAnalytics();
  void ToggleStickSide();
  void SetDifficulty(Difficulty::Level level);
  /// Waits for the next key to put in `slot` of `action` (Escape gives up).
  void BeginRemap(KeyAction action, int slot);
  void ResetKeys();
  /// Effects and music volume changed: a short taste of each at the new volume.
  static void PreviewEffects();
  static void PreviewMusic();

  /// What the page says about each difficulty, with its factor.
  static std::string DifficultyNote(Difficulty::Level level);
  /// The one sentence on what analytics records.
  static const char* AnalyticsSentence();
  /// A key name as the page writes it ("SPACE", "LEFT").
  static std::string KeyTitle(const std::string& key);

 private:
  void TakeCapturedKey();
  bool waiting_ = false;
  KeyAction action_ = KeyAction::Up;
  int slot_ = 0;
};

}  // namespace bf
