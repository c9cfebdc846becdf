#pragma once
// Draws the house network's creatives over everything and runs their loads and timers.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "services/house_ad_slot.h"

namespace bf {

class UiButton;
class UiImage;
class UiRect;
class UiText;

/// Lives on its own canvas above every other one, so its full-screen creatives take the
/// pointer before the game. Works on unscaled time: ads run while the game is frozen. Every
/// event reaches its handler from the per-frame step, never from the call that caused it.
class HouseAdPresenter : public Component {
 public:
  static constexpr int kLayer = 1000;
  /// Interstitial unit that the house network fills (and the banner and rewarded units).
  static constexpr const char* kBannerUnit = "house-banner";
  static constexpr const char* kInterstitialUnit = "house-card";
  static constexpr const char* kRewardedUnit = "house-clip";

  /// What tests and the scene may change; a test puts it back with `settings = {}`.
  static inline HouseAdSettings settings;
  static inline const bool staticsReset_ = StaticResets::Add([] { settings = {}; });

  /// The presenter of the running scene, made on first use.
  static HouseAdPresenter& Ensure();
  static HouseAdPresenter* Find() { return current_.Get(); }

  void Register(HouseAdSlot& slot);
  void Unregister(HouseAdSlot& slot);
  void Load(HouseAdSlot& slot);
  void SetBannerWanted(HouseAdSlot& slot, bool wanted);
  /// Puts a loaded interstitial or rewarded clip on screen; false when one is already there.
  bool ShowFullScreen(HouseAdSlot& slot);

  /// True while a full-screen creative is up, and through the frame in which one went away:
  /// the keys and the pad are the ad's then, and code that reads them for the game skips them.
  static bool TakesInput();

  bool IsBannerVisible() const;
  bool IsFullScreenVisible() const;
  /// Presses the close (card) or skip (clip) button as a pointer would.
  void PressClose();
  /// Seconds until the card can be closed or the clip earns its reward; 0 when none shown.
  float SecondsLeft() const;

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  enum class EventType { Failed, Closed, Reward };
  struct Event {
    int slotId;
    EventType type;
    std::string message;
  };
  void Build();
  /// Puts the banner at the bottom of the screen, under the field or beside it, where it shows
  /// largest, shrunk to the room there; false when no room is left (it stays hidden).
  bool PlaceBanner();
  void ShowBannerIfWanted();
  HouseAdSlot* SlotById(int id) const;
  void CloseFullScreen(bool rewarded);
  void UpdateFullScreen(double now);
  void TakeKeys();
  void Dispatch();

  static inline Handle<HouseAdPresenter> current_;
  std::vector<HouseAdSlot*> slots_;
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
  int nextId_ = 1;
  int bannerSlot_ = 0;
  bool bannerWanted_ = false;
  int fullSlot_ = 0;
  double fullShownAt_ = 0;
  int shownSeconds_ = -1;
  long shownFrame_ = -1;
  long keysFrame_ = -1;

  Object* banner_ = nullptr;
  UiRect* bannerRect_ = nullptr;
  Object* full_ = nullptr;
  UiText* title_ = nullptr;
  UiText* body_ = nullptr;
  UiText* closeLabel_ = nullptr;
  UiButton* close_ = nullptr;
  Object* progress_ = nullptr;
  UiRect* progressRect_ = nullptr;
  Object* rider_ = nullptr;
};

}  // namespace bf
