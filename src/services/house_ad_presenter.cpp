/*
 * Builds the widgets for one banner and one full-screen creative, and drives them from the slots
 * that ad objects register. Load only sets a time; OnUpdate later turns the slot to Loaded or
 * queues a failure. In each frame it settles loads, then the banner, keys and full-screen timer,
 * and sends the queued events last. The current banner and full-screen ad are kept as slot ids,
 * not pointers, so an ad object can go away at any point. Slots belong to the ad objects; the
 * presenter only points to them.
 */
#include "services/house_ad_presenter.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

namespace {

// The house look: colours of the game's palette (cobalt, marigold, chalk, brick, sky, slate,
// ink).
constexpr Color Hex(unsigned rgb, float alpha = 1) {
  // Splits 0xRRGGBB into channels from 0 to 1: 0x3252b4 gives 50, 82 and 180, so about 0.20, 0.32
  // and 0.71.
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
constexpr Color kCobalt = Hex(0x3252b4);
constexpr Color kMarigold = Hex(0xfbcc31);
constexpr Color kChalk = Hex(0xf2f2e6);
constexpr Color kBrick = Hex(0xc46101);
constexpr Color kSky = Hex(0x55cdfc);
constexpr Color kSlate = Hex(0x4c4a52);
constexpr Color kShade = Hex(0x171318, 0.85f);
constexpr float kBarWidth = 600;
constexpr Vec2 kBannerSize{640, 72};
// Shrunk below this the banner's text cannot be read: it is not shown at all.
constexpr float kBannerMinShrink = 0.4f;
constexpr float kBannerMargin = 8;

UiImage& Box(Object& o, Color color, bool takesPointer) {
  UiImage& image = o.Add<UiImage>();
  image.color = color;
  image.raycastTarget = takesPointer;
  return image;
}

UiText& Label(Scene& scene, Object& parent, const char* name, Vec2 position, Vec2 size,
              float fontSize, Color color) {
  Object& o = scene.CreateObject(name, &parent);
  PlaceUi(o, {0.5f, 0.5f}, position, size, {0.5f, 0.5f});
  UiText& text = o.Add<UiText>();
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

// A unit id counts only for its own kind: the banner's id on a rewarded slot is not filled, and
// OnUpdate fails that load.
bool Fills(const HouseAdSlot& slot) {
  switch (slot.kind) {
    case HouseAdKind::Banner:
      return slot.unitId == HouseAdPresenter::kBannerUnit;
    case HouseAdKind::Interstitial:
      return slot.unitId == HouseAdPresenter::kInterstitialUnit;
    case HouseAdKind::Rewarded:
      return slot.unitId == HouseAdPresenter::kRewardedUnit;
  }
  return false;
}

double Now() {
  return GetClock().UnscaledTime();
}

}  // namespace

// Build runs here at once because the caller may use the presenter in the same frame, and methods
// such as IsBannerVisible use the widget pointers without a test.
HouseAdPresenter& HouseAdPresenter::Ensure() {
  if (HouseAdPresenter* p = current_.Get()) return *p;
  Object& root = GetScene().CreateObject("HouseAds");
  root.Add<UiCanvas>().layer = kLayer;
  HouseAdPresenter& presenter = root.Add<HouseAdPresenter>();
  presenter.Build();
  current_ = Handle<HouseAdPresenter>(&presenter);
  return presenter;
}

void HouseAdPresenter::Build() {
  Scene& scene = GetScene();
  Object& root = GetObject();
  events_.reserve(8);
  dispatching_.reserve(8);

  banner_ = &scene.CreateObject("Banner", &root);
  bannerRect_ = &PlaceUi(*banner_, {0.5f, 0}, {0, 0}, kBannerSize, {0.5f, 0});
  Box(*banner_, kCobalt, true);
  Object& stripe = scene.CreateObject("Stripe", banner_);
  PlaceUi(stripe, {0.5f, 1}, {0, 0}, {640, 4}, {0.5f, 1});
  Box(stripe, kMarigold, false);
  Label(scene, *banner_, "Text", {0, -2}, {620, 48}, 24, kMarigold).text =
      "BRICKFIRE * 100 STAGES * PLAY ON";
  banner_->Deactivate();

  full_ = &scene.CreateObject("FullScreen", &root);
  // Anchors at opposite corners with no extra size stretch the shade over the whole canvas. It
  // takes the pointer, so a press beside the card does not reach the game.
  UiRect& shade = full_->Add<UiRect>();
  shade.anchorMin = {0, 0};
  shade.anchorMax = {1, 1};
  shade.size = {0, 0};
  Box(*full_, kShade, true);
  Object& card = scene.CreateObject("Card", full_);
  PlaceUi(card, {0.5f, 0.5f}, {0, 0}, {760, 440}, {0.5f, 0.5f});
  Box(card, kCobalt, true);
  title_ = &Label(scene, card, "Title", {0, 130}, {700, 56}, 40, kMarigold);
  body_ = &Label(scene, card, "Body", {0, 20}, {700, 40}, 24, kChalk);
  Object& bar = scene.CreateObject("Bar", &card);
  PlaceUi(bar, {0.5f, 0.5f}, {0, -70}, {kBarWidth, 24}, {0.5f, 0.5f});
  Box(bar, kSlate, false);
  progress_ = &scene.CreateObject("Progress", &bar);
  // Fixed at its left end with no width, so a growing size.x extends the bar to the right. The
  // rider is anchored to the right edge and moves along with it.
  progressRect_ = &PlaceUi(*progress_, {0, 0.5f}, {0, 0}, {0, 24}, {0, 0.5f});
  Box(*progress_, kSky, false);
  // The clip's one actor: the player's tank rides the tip of the bar.
  if (Sprite tank = Engine::Get().atlas.Find("Tank1-1-a")) {
    rider_ = &scene.CreateObject("Rider", progress_);
    PlaceUi(*rider_, {1, 0.5f}, {0, 0}, {56, 56}, {0.5f, 0.5f});
    UiImage& image = rider_->Add<UiImage>();
    image.sprite = tank;
    image.raycastTarget = false;
  }
  Object& close = scene.CreateObject("Close", &card);
  PlaceUi(close, {0.5f, 0}, {0, 24}, {280, 56}, {0.5f, 0});
  Box(close, kBrick, true);
  close_ = &close.Add<UiButton>();
  close_->onClick = [this] { PressClose(); };
  closeLabel_ = &Label(scene, close, "Label", {0, 0}, {260, 40}, 24, kChalk);
  full_->Deactivate();
}

// The frame test covers the time after a close: fullSlot_ is already 0, but keysFrame_ still holds
// the frame in which TakeKeys last saw the ad.
bool HouseAdPresenter::TakesInput() {
  const HouseAdPresenter* p = current_.Get();
  return p && (p->IsFullScreenVisible() || p->keysFrame_ == GetClock().FrameCount());
}

void HouseAdPresenter::Register(HouseAdSlot& slot) {
  // Ids start at 1 and are not reused, so 0 can mean no slot, and an event left over from a
  // removed slot cannot reach a newer one.
  slot.id = nextId_++;
  slots_.push_back(&slot);
}

// Takes down whatever the slot has on screen without queuing a Closed event. Events already queued
// for it stay in the list, and Dispatch skips them.
void HouseAdPresenter::Unregister(HouseAdSlot& slot) {
  slots_.erase(std::remove(slots_.begin(), slots_.end(), &slot), slots_.end());
  if (slot.id == fullSlot_) {
    fullSlot_ = 0;
    full_->Deactivate();
  }
  if (slot.id == bannerSlot_) {
    bannerSlot_ = 0;
    banner_->Deactivate();
  }
}

HouseAdSlot* HouseAdPresenter::SlotById(int id) const {
  for (HouseAdSlot* slot : slots_) {
    if (slot->id == id) return slot;
  }
  return nullptr;
}

void HouseAdPresenter::Load(HouseAdSlot& slot) {
  // A creative on screen keeps its state. A slot that is already Loaded does go back to Loading,
  // which hides its banner until the new load is done.
  if (slot.state == HouseAdState::Showing) return;
  slot.state = HouseAdState::Loading;
  slot.readyAt = Now() + settings.loadSeconds;
}

void HouseAdPresenter::SetBannerWanted(HouseAdSlot& slot, bool wanted) {
  // There is one banner widget, and the last caller takes it over, even when it asks to hide.
  bannerSlot_ = slot.id;
  bannerWanted_ = wanted;
  ShowBannerIfWanted();
}

void HouseAdPresenter::ShowBannerIfWanted() {
  const HouseAdSlot* slot = SlotById(bannerSlot_);
  const bool loaded = slot && slot->state == HouseAdState::Loaded;
  // PlaceBanner comes last in the test, so the layout is worked out only for a banner that is
  // wanted and loaded.
  banner_->SetActivated(bannerWanted_ && loaded && PlaceBanner());
}

bool HouseAdPresenter::PlaceBanner() {
  const Vec2 screen = GetApp().ScreenSize();
  const UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const float perUnit = canvas ? CanvasScale(*canvas, screen) : 1;
  if (perUnit <= 0) return false;
  // The field and the screen come in pixels, the widgets are laid out in canvas units; dividing by
  // perUnit turns one into the other.
  const Vec2 units{screen.x / perUnit, screen.y / perUnit};
  const std::optional<Aabb> field = settings.keepClear ? settings.keepClear(screen) : std::nullopt;
  Vec2 anchor{0.5f, 0};
  Vec2 offset{0, 0};
  float shrink = std::min(1.0f, (units.x - 2 * kBannerMargin) / kBannerSize.x);
  if (field) {
    // Under the field or at the bottom of its wider side, whichever shows the banner larger:
    // the controls are hidden whenever a banner is wanted in a battle (its opening, its end).
    const float below = (screen.y - field->max.y) / perUnit - kBannerMargin;
    const float left = field->min.x / perUnit;
    const float right = (screen.x - field->max.x) / perUnit;
    const float side = std::max(left, right);
    // A field that reaches the bottom edge makes this negative, so the side wins. Example at one
    // pixel per unit: screen 1280 by 720, field from x 280 to 1000 and down to y 700. Below leaves
    // 12, a shrink of 0.17; the side leaves 280, a shrink of (280 - 16) / 640 = 0.41, so the
    // banner goes to the side and just passes the minimum of 0.4.
    const float underShrink = std::min(shrink, below / kBannerSize.y);
    const float sideShrink = std::min(1.0f, (side - 2 * kBannerMargin) / kBannerSize.x);
    if (underShrink >= sideShrink) {
      shrink = underShrink;
    } else {
      shrink = sideShrink;
      anchor = {left >= right ? 0.0f : 1.0f, 0};
      // Half the strip's width inward from the screen edge puts the banner's middle in the middle
      // of the strip.
      offset = {(left >= right ? 1 : -1) * side / 2, kBannerMargin};
    }
  }
  if (shrink < kBannerMinShrink) return false;
  bannerRect_->anchorMin = bannerRect_->anchorMax = anchor;
  bannerRect_->offset = offset;
  banner_->SetLocalScale({shrink, shrink, 1});
  return true;
}

// Also refuses a slot that is not Loaded. The ad closes back to Idle, so each showing needs a new
// Load.
bool HouseAdPresenter::ShowFullScreen(HouseAdSlot& slot) {
  if (fullSlot_ != 0 || slot.state != HouseAdState::Loaded) return false;
  slot.state = HouseAdState::Showing;
  fullSlot_ = slot.id;
  fullShownAt_ = Now();
  shownFrame_ = GetClock().FrameCount();
  keysFrame_ = shownFrame_;
  // No countdown is negative, so -1 makes the UpdateFullScreen call below write the first text at
  // once.
  shownSeconds_ = -1;
  const bool clip = slot.kind == HouseAdKind::Rewarded;
  title_->text = clip ? "WATCH TO REVIVE" : "BRICKFIRE";
  body_->text = clip ? "STAY FOR THE WHOLE CLIP" : "100 STAGES. ONE BASE. HOLD IT.";
  closeLabel_->text = clip ? "SKIP" : "";
  progressRect_->size.x = 0;
  // The rider is missing when the atlas has no such sprite.
  if (rider_) rider_->SetActivated(clip);
  full_->Activate();
  UpdateFullScreen(fullShownAt_);
  return true;
}

bool HouseAdPresenter::IsBannerVisible() const {
  return banner_->IsActive();
}

bool HouseAdPresenter::IsFullScreenVisible() const {
  return fullSlot_ != 0;
}

float HouseAdPresenter::SecondsLeft() const {
  const HouseAdSlot* slot = SlotById(fullSlot_);
  if (!slot) return 0;
  const float length =
      slot->kind == HouseAdKind::Rewarded ? settings.clipSeconds : settings.cardClosableAfter;
  // The times are subtracted as doubles and only the small difference becomes a float, so a long
  // run does not make the countdown coarse.
  return std::max(0.0f, length - static_cast<float>(Now() - fullShownAt_));
}

void HouseAdPresenter::PressClose() {
  const HouseAdSlot* slot = SlotById(fullSlot_);
  if (!slot) return;
  // The card can be closed once its wait is over; the clip can be skipped at any time.
  if (slot->kind == HouseAdKind::Interstitial && SecondsLeft() > 0) return;
  CloseFullScreen(false);
}

// Frees the screen first, then only queues the events, so no handler runs inside a button press or
// the timer. Reward goes in before Closed, and handlers get them in that order.
void HouseAdPresenter::CloseFullScreen(bool rewarded) {
  HouseAdSlot* slot = SlotById(fullSlot_);
  fullSlot_ = 0;
  full_->Deactivate();
  if (!slot) return;
  slot->state = HouseAdState::Idle;
  if (rewarded) events_.push_back({slot->id, EventType::Reward, {}});
  events_.push_back({slot->id, EventType::Closed, {}});
}

void HouseAdPresenter::UpdateFullScreen(double now) {
  const HouseAdSlot* slot = SlotById(fullSlot_);
  if (!slot) return;
  const bool clip = slot->kind == HouseAdKind::Rewarded;
  const float length = clip ? settings.clipSeconds : settings.cardClosableAfter;
  const float elapsed = static_cast<float>(now - fullShownAt_);
  // Two seconds into a five second clip the bar is 600 * 0.4 = 240 wide. A length of 0 counts as
  // full and avoids the division.
  progressRect_->size.x = kBarWidth * std::min(1.0f, length > 0 ? elapsed / length : 1);
  if (clip && elapsed >= length) {
    CloseFullScreen(true);
    return;
  }
  // Rounds up, so 2.4 seconds left reads 3 and the count reaches 0 only when practically nothing
  // is left.
  const int seconds = static_cast<int>(std::max(0.0f, length - elapsed) + 0.999f);
  // The text is rebuilt only when the whole second changes, not in every frame.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  char text[32];
  if (clip) {
    std::snprintf(text, sizeof text, "REVIVE IN %d", seconds);
    body_->text.assign(text);
  } else {
    if (seconds > 0) {
      std::snprintf(text, sizeof text, "CLOSE IN %d", seconds);
    } else {
      std::snprintf(text, sizeof text, "CLOSE");
    }
    closeLabel_->text.assign(text);
  }
}

void HouseAdPresenter::OnUpdate() {
  const double now = Now();
  // No handler is called in this loop; one could create or destroy ad objects and change slots_
  // under it.
  for (HouseAdSlot* slot : slots_) {
    if (slot->state != HouseAdState::Loading || now < slot->readyAt) continue;
    if (settings.failLoads || !Fills(*slot)) {
      slot->state = HouseAdState::Idle;
      events_.push_back({slot->id, EventType::Failed,
                         settings.failLoads
                             ? "the house network is set to fail every load"
                             : "no house creative for unit \"" + slot->unitId + "\""});
    } else {
      slot->state = HouseAdState::Loaded;
    }
  }
  // Each frame: the window may have changed its shape, and the field comes and goes.
  if (bannerWanted_ || banner_->IsActive()) ShowBannerIfWanted();
  // Keys come before the timer: TakeKeys marks the frame as the ad's even if the clip ends in it,
  // and a skip pressed in that last frame closes the clip without a reward.
  TakeKeys();
  UpdateFullScreen(now);
  Dispatch();
}

void HouseAdPresenter::TakeKeys() {
  const HouseAdSlot* slot = SlotById(fullSlot_);
  if (!slot) return;
  const long frame = GetClock().FrameCount();
  // Components after this one in the frame must not see a closing key as theirs.
  keysFrame_ = frame;
  // The press that opened the ad is not also the one that closes it.
  if (shownFrame_ == frame) return;
  const Input& input = GetInput();
  const bool back = input.BackKeyDown();
  const bool confirm = input.GetButtonDown(Input::kFire) || input.GetButtonDown(Input::kSubmit);
  // Back closes a closable card or skips the clip; fire and Enter only close the card.
  if (back || (confirm && slot->kind == HouseAdKind::Interstitial)) PressClose();
}

void HouseAdPresenter::Dispatch() {
  if (events_.empty()) return;
  // After the swap, events that handlers cause land in events_ and wait for the next frame, so the
  // list being walked does not change. Both vectors keep their storage for reuse.
  dispatching_.swap(events_);
  for (const Event& event : dispatching_) {
    // A handler may replace or destroy ad objects: each event looks its slot up anew.
    HouseAdSlot* slot = SlotById(event.slotId);
    if (!slot) continue;
    if (event.type == EventType::Failed) {
      if (slot->onFailed && *slot->onFailed) {
        // Called through a copy, because the handler may destroy the ad object that owns the
        // original function.
        const auto handler = *slot->onFailed;
        handler(event.message);
      }
      continue;
    }
    std::function<void()>* target =
        event.type == EventType::Closed ? slot->onClosed : slot->onReward;
    if (target && *target) {
      const auto handler = *target;
      handler();
    }
  }
  dispatching_.clear();
}

void HouseAdPresenter::OnDestroy() {
  // The slots live on in their ad objects, so none may be left Loading, Loaded or Showing with no
  // presenter to move it on.
  for (HouseAdSlot* slot : slots_) slot->state = HouseAdState::Idle;
  slots_.clear();
}

}  // namespace bf
