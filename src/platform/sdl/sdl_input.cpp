/*
 * Drains SDL's event queue and passes events on: pointers to the UI router, keys and controllers
 * to Input, window changes to optional callbacks. Keys and controllers are first recorded in keys_
 * and pads_, from which UpdateKeyboard and UpdatePads publish a combined state, so several keys or
 * pads can drive one axis. Pointer positions are scaled by the sizes SetSizes last stored, so it
 * has to run again after a size change.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_pointer.h"

namespace bf {
namespace {

// Rescales what lies beyond the dead zone to start from 0, so the value does not jump at its edge.
// The raw range is lopsided: -32768 / 32767 is slightly beyond -1, hence the cap.
float StickValue(Sint16 raw) {
  const float v = raw / 32767.0f;
  const float m = std::fabs(v);
  if (m < SdlInput::kStickDeadZone) return 0;
  const float scaled = (m - SdlInput::kStickDeadZone) / (1 - SdlInput::kStickDeadZone);
  return std::copysign(scaled > 1 ? 1.0f : scaled, v);
}

// Whether the window left in `w` is already back, shown and focused, as the event is read: the
// leave and the return came between two frames, so no frame ran while the player was away (a
// window manager settling a new window does this). SDL's window flags hold the latest state.
bool AlreadyBack(const SDL_WindowEvent& w) {
  SDL_Window* window = SDL_GetWindowFromID(w.windowID);
  if (!window) return false;
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
  // Being visible is enough to undo a hide or minimise; a focus loss is undone only when the focus
  // is back as well.
  return w.event != SDL_WINDOWEVENT_FOCUS_LOST || (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace

SdlInput::SdlInput(Input& input, UiPointerRouter& router) : input_(input), router_(router) {}

SdlInput::~SdlInput() {
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  }
}

void SdlInput::SetSizes(Vec2 windowSize, Vec2 pixelSize) {
  pixelSize_ = pixelSize;
  // Mouse positions come in window units: an 800-wide window with 1600 pixels has ratio 2, so x
  // 100 becomes 200. A side of 0 keeps ratio 1 rather than dividing by zero.
  pixelRatio_ = {windowSize.x > 0 ? pixelSize.x / windowSize.x : 1,
                 windowSize.y > 0 ? pixelSize.y / windowSize.y : 1};
  router_.SetScreenSize(pixelSize);
}

Vec2 SdlInput::ToPixels(float x, float y) const {
  return {x * pixelRatio_.x, y * pixelRatio_.y};
}

bool SdlInput::PollEvents() {
  SDL_Event event;
  // HandleEvent stands first in the && below, so the queue is still emptied after a quit has been
  // seen.
  bool running = true;
  while (SDL_PollEvent(&event)) running = HandleEvent(event) && running;
  return running;
}

bool SdlInput::HandleEvent(const SDL_Event& e) {
  // Only fresh presses count: held keys repeat, and SDL can also send a touch as a mouse press,
  // which would count one finger twice.
  const bool pressed = (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_FINGERDOWN ||
                       e.type == SDL_CONTROLLERBUTTONDOWN ||
                       (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID);
  // A true answer swallows the press: neither the router nor the key and pad tables see it. Its
  // release still takes the normal path.
  if (pressed && onUserInput && onUserInput(IsBackPress(e))) return true;
  switch (e.type) {
    case SDL_QUIT:
      // The game may answer a close by pausing its battle first.
      if (!onCloseRequest || onCloseRequest()) return false;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Moves are passed on only between this press and its release, so plain hovering never
      // reaches the router.
      mouseDown_ = true;
      router_.PointerDown(kMouseId, ToPixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      router_.PointerMove(kMouseId, ToPixels(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = false;
      router_.PointerUp(kMouseId, ToPixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      int x = 0, y = 0;
      // The scroll amounts are read from the event but the place from the current mouse state, so
      // the router can tell what lies under the pointer.
      SDL_GetMouseState(&x, &y);
      router_.Wheel(ToPixels(static_cast<float>(x), static_cast<float>(y)),
                    {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      break;
    }
    // Finger ids are only unique within one touch device; fold the device in.
    case SDL_FINGERDOWN:
      // Finger positions are fractions of the window, not window units: 0.5 across 1600 pixels is
      // 800. That is why they are multiplied by pixelSize_ and do not go through ToPixels.
      input_.Used(InputSource::Touch);
      router_.PointerDown(e.tfinger.fingerId ^ (e.tfinger.touchId << 20),
                          {e.tfinger.x * pixelSize_.x, e.tfinger.y * pixelSize_.y});
      break;
    case SDL_FINGERMOTION:
      router_.PointerMove(e.tfinger.fingerId ^ (e.tfinger.touchId << 20),
                          {e.tfinger.x * pixelSize_.x, e.tfinger.y * pixelSize_.y});
      break;
    case SDL_FINGERUP:
      router_.PointerUp(e.tfinger.fingerId ^ (e.tfinger.touchId << 20),
                        {e.tfinger.x * pixelSize_.x, e.tfinger.y * pixelSize_.y});
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePad(e);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while away never send their up.
        keys_.fill(false);
        mouseDown_ = false;
        // Clearing keys_ publishes nothing by itself, since only UpdateKeyboard reads it for
        // Input; the keyboard source has to be released directly.
        input_.ReleaseAll(InputSource::Keyboard);
        router_.ReleaseAll();
        // The releases above happen even if the focus is already back, as a key's up may have been
        // missed in between; only the callback is spared.
        if (onFocusLost && !AlreadyBack(e.window)) onFocusLost();
      } else if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                  e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                 onFocusLost) {
        // Hidden: a browser tab put away, which need not take the focus first.
        if (!AlreadyBack(e.window)) onFocusLost();
      } else if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                  e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) &&
                 onResized) {
        // On a display of another scale the same size in points is another size in pixels.
        onResized();
      }
      // A window brought back to the front is drawn again too: not every window system sends an
      // expose for what was over it.
      if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
           e.window.event == SDL_WINDOWEVENT_RESTORED ||
           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
           e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
           e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) &&
          onExposed) {
        // A size or display change arrives here after onResized has run, so the redraw follows the
        // new size.
        onExposed();
      }
      break;
    case SDL_DISPLAYEVENT:
      // A display turned, added or taken away may change the window's pixels.
      if (onResized) onResized();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // One trip to the background can send both events, so the callback must bear being called
      // twice in a row.
      if (onFocusLost) onFocusLost();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (onRenderTargetsLost) onRenderTargetsLost();
      break;
    default:
      break;
  }
  return true;
}

// Tells onUserInput whether a press means "back", before the press is routed. Nothing is changed
// here apart from the cached bindings.
bool SdlInput::IsBackPress(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERBUTTONDOWN) return e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
  // A touch player's back key is a button on the screen.
  const UiButton* button = nullptr;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
    button = router_.ButtonAt(ToPixels(e.button.x, e.button.y));
  else if (e.type == SDL_FINGERDOWN)
    button = router_.ButtonAt({e.tfinger.x * pixelSize_.x, e.tfinger.y * pixelSize_.y});
  // A press on a button is judged by that button's own flag; a press on empty space falls through
  // and is no back press.
  if (button) return button->backKey;
  // During a capture a key is a candidate for a binding, so even the current Pause key does not
  // count as back.
  if (e.type != SDL_KEYDOWN || input_.bindings.Capturing()) return false;
  const SDL_Scancode code = e.key.keysym.scancode;
  return code == SDL_SCANCODE_AC_BACK || IsBound(KeyAction::Pause, code);
}

void SdlInput::HandleKey(const SDL_Event& e) {
  const SDL_Scancode code = e.key.keysym.scancode;
  const bool down = e.type == SDL_KEYDOWN;
  KeyBindings& bindings = input_.bindings;
  // This comes before the shortcuts and returns, so pressing F11 to assign it does not also toggle
  // fullscreen.
  if (down && !e.key.repeat && bindings.Capturing()) {
    // The key is wanted by a settings page, not by the game; Escape gives up the wait.
    if (code == SDL_SCANCODE_ESCAPE) {
      bindings.CancelCapture();
    } else if (const char* name = SDL_GetScancodeName(code); name && *name) {
      // The name is the form ResolveBindings later turns back into a scancode. A key SDL has no
      // name for is ignored and the wait goes on.
      bindings.OfferKey(name);
    }
    return;
  }
  if (down && !e.key.repeat) {
    if (code == SDL_SCANCODE_AC_BACK) input_.PressBackKey();
    if (IsBound(KeyAction::Pause, code)) input_.PressBackKey();
    // altEnter_ is settled when Return goes down and kept after that, so letting go of Alt first
    // does not turn the still held Return into a submit.
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    // Alt+Enter belongs to the window; it must not press a menu button as well.
    if (code == SDL_SCANCODE_RETURN) altEnter_ = alt;
    if ((code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN)) && onToggleFullscreen) {
      onToggleFullscreen();
    }
    if (code == SDL_SCANCODE_F12 && onScreenshot) onScreenshot();
    if (code == SDL_SCANCODE_F9 && onSaveReplay) onSaveReplay();
  }
  // Releases and repeats get here too; the range check keeps an unexpected scancode from writing
  // outside the table.
  if (code >= 0 && code < static_cast<int>(keys_.size())) keys_[code] = down;
  UpdateKeyboard();
}

// Looks up scancodes by name only when the bindings' version has moved, so IsBound and Held can
// call this on every query at little cost.
void SdlInput::ResolveBindings() {
  const KeyBindings& bindings = input_.bindings;
  if (bindings.Version() == bindingsVersion_) return;
  bindingsVersion_ = bindings.Version();
  for (KeyAction action : KeyBindings::kAll) {
    for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
      const std::string& name = bindings.Key(action, slot);
      // An empty slot, or a name SDL does not know, ends up as SDL_SCANCODE_UNKNOWN, which is 0;
      // IsBound and Held both refuse that value.
      const SDL_Scancode code =
          name.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(name.c_str());
      bound_[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)] =
          static_cast<int>(code);
    }
  }
}

bool SdlInput::IsBound(KeyAction action, int code) {
  ResolveBindings();
  // Empty slots hold this same value, so without the check a key SDL cannot identify would match
  // an unbound action.
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  for (int bound : bound_[static_cast<std::size_t>(action)]) {
    if (bound == code) return true;
  }
  return false;
}

bool SdlInput::Held(KeyAction action) {
  ResolveBindings();
  for (int bound : bound_[static_cast<std::size_t>(action)]) {
    if (bound > 0 && bound < static_cast<int>(keys_.size()) &&
        keys_[static_cast<std::size_t>(bound)])
      return true;
  }
  return false;
}

void SdlInput::UpdateKeyboard() {
  // Opposite keys cancel: Right and Left together give 1 - 1 = 0.
  const float h = (Held(KeyAction::Right) ? 1.0f : 0.0f) - (Held(KeyAction::Left) ? 1.0f : 0.0f);
  const float v = (Held(KeyAction::Up) ? 1.0f : 0.0f) - (Held(KeyAction::Down) ? 1.0f : 0.0f);
  input_.SetAxis(InputSource::Keyboard, Input::kHorizontal, h);
  input_.SetAxis(InputSource::Keyboard, Input::kVertical, v);
  input_.SetButton(InputSource::Keyboard, Input::kFire, Held(KeyAction::Fire));
  input_.SetButton(InputSource::Keyboard, Input::kSubmit,
                   !altEnter_ && (keys_[SDL_SCANCODE_RETURN] || keys_[SDL_SCANCODE_KP_ENTER]));
  // Undo, redo and submit use fixed keys, unlike the directions and fire, which follow the
  // bindings.
  input_.SetButton(InputSource::Keyboard, Input::kUndo,
                   keys_[SDL_SCANCODE_Z] || keys_[SDL_SCANCODE_BACKSPACE]);
  input_.SetButton(InputSource::Keyboard, Input::kRedo, keys_[SDL_SCANCODE_Y]);
}

void SdlInput::Rumble(float seconds) {
  const auto ms = static_cast<Uint32>(seconds * 1000);
  for (const Pad& p : pads_) {
    if (p.controller) {
      // Both motors run at 0xC000 out of 0xFFFF, about three quarters of full strength. A duration
      // of 0.25 seconds becomes 250 ms.
      SDL_GameControllerRumble(static_cast<SDL_GameController*>(p.controller), 0xC000, 0xC000, ms);
    }
  }
}

bool SdlInput::CanRumble() const {
  for (const Pad& p : pads_) {
    if (p.controller && SDL_GameControllerHasRumble(static_cast<SDL_GameController*>(p.controller)))
      return true;
  }
  return false;
}

bool SdlInput::HasTouchScreen() {
  return SDL_GetNumTouchDevices() > 0;
}

// Looks through all slots for the id before taking a free one, so a known controller does not get
// a second slot. Returns null when the id is unknown and `create` is false, or when no slot is
// free.
SdlInput::Pad* SdlInput::FindPad(int id, bool create) {
  for (Pad& p : pads_) {
    if (p.id == id) return &p;
  }
  if (!create) return nullptr;
  for (Pad& p : pads_) {
    if (p.id < 0 && !p.controller) {
      p = Pad{};
      p.id = id;
      return &p;
    }
  }
  return nullptr;
}

void SdlInput::HandlePad(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index here; every other event names the instance id.
    SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
    if (!c) {
      LogWarning("input", std::string("cannot open game controller: ") + SDL_GetError());
      return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    Pad* pad = FindPad(id, true);
    if (!pad) {
      // With all slots taken the extra controller is closed again, as nothing would hold its
      // handle.
      SDL_GameControllerClose(c);
      return;
    }
    pad->controller = c;
    LogInfo("input", std::string("game controller connected: ") + SDL_GameControllerName(c));
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (Pad* pad = FindPad(e.cdevice.which, false)) {
      if (pad->controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad->controller));
      *pad = Pad{};
      LogInfo("input", "game controller disconnected");
    }
    // Publishes axes and fire from the pads that remain, so a stick pushed at the moment of
    // unplugging does not keep steering.
    UpdatePads();
    return;
  }
  if (e.type == SDL_CONTROLLERAXISMOTION) {
    // An id without a slot is given one here, with no controller handle; this is why the code that
    // closes or rumbles pads checks for null.
    Pad* pad = FindPad(e.caxis.which, true);
    if (!pad) return;
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->x = StickValue(e.caxis.value);
    // SDL's stick y grows downwards, while up is positive for Input, as UpdateKeyboard shows.
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->y = -StickValue(e.caxis.value);
  } else {
    Pad* pad = FindPad(e.cbutton.which, true);
    if (!pad) return;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        pad->up = down;
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        pad->down = down;
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        pad->left = down;
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        pad->right = down;
        break;
      case SDL_CONTROLLER_BUTTON_A:
        pad->south = down;
        break;
      case SDL_CONTROLLER_BUTTON_BACK:
        if (down) input_.PressBackKey(InputSource::Gamepad);
        break;
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        // The shoulder buttons go straight to Input and are not kept in Pad, so the latest event
        // from any controller sets them; directions and fire are merged in UpdatePads.
        input_.SetButton(InputSource::Gamepad, Input::kUndo, down);
        break;
      case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        input_.SetButton(InputSource::Gamepad, Input::kRedo, down);
        break;
      default:
        break;
    }
  }
  UpdatePads();
}

void SdlInput::UpdatePads() {
  float h = 0, v = 0;
  bool fire = false;
  for (const Pad& p : pads_) {
    if (p.id < 0) continue;
    // A single pressed direction overrides the stick. With both or neither pressed the two flags
    // are equal and the stick's value is used.
    const float ph = p.right != p.left ? (p.right ? 1.0f : -1.0f) : p.x;
    const float pv = p.up != p.down ? (p.up ? 1.0f : -1.0f) : p.y;
    // The strongest push wins on each axis separately: pads at 0.4 and -0.9 give -0.9, not a sum.
    // On a tie the earlier slot keeps the axis.
    if (std::fabs(ph) > std::fabs(h)) h = ph;
    if (std::fabs(pv) > std::fabs(v)) v = pv;
    fire = fire || p.south;
  }
  input_.SetAxis(InputSource::Gamepad, Input::kHorizontal, h);
  input_.SetAxis(InputSource::Gamepad, Input::kVertical, v);
  input_.SetButton(InputSource::Gamepad, Input::kFire, fire);
}

}  // namespace bf
