/*
 * Routes pointers to UI objects. PointerDown uses Aim to choose a handler, button or scroll view
 * and stores handles to them in a slot; later moves and the up go to those same targets wherever
 * the pointer is by then. A pointer may instead be waiting, with nobody receiving it, until
 * HandHeldPointers finds a willing handler under it. Targets are looked up from their handles
 * again at each event, because callbacks can change the UI in between.
 */
#include "platform/ui/ui_pointer.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

template <class T>
T* EnabledOn(const Object& o) {
  T* t = o.Get<T>();
  return t && t->Enabled() ? t : nullptr;
}

// An object without an image can still be hit through its button, scroll view or handler, as the
// joystick's touch zone is.
bool IsTarget(const Object& o) {
  if (const UiImage* image = EnabledOn<UiImage>(o); image && image->raycastTarget) return true;
  return EnabledOn<UiButton>(o) || EnabledOn<UiScrollView>(o) || EnabledOn<UiPointerHandler>(o);
}

// The topmost target under a point: highest canvas order, then last drawn.
class HitFinder : public UiVisitor {
 public:
  explicit HitFinder(Vec2 point) : point_(point) {}
  Object* hit = nullptr;

  void Visit(const UiNode& node) override {
    // Objects without a UiRect are passed over, and so is whatever a scroll view has clipped away.
    if (!node.rect || !Contains(node.screen, point_) || !Contains(node.clip, point_)) return;
    if (!IsTarget(*node.object)) return;
    // On equal order the later node replaces the earlier one, since nodes arrive in drawing order.
    if (hit && node.canvasOrder < order_) return;
    hit = node.object;
    order_ = node.canvasOrder;
  }

 private:
  Vec2 point_;
  int order_ = 0;
};

PointerEvent MakeEvent(const Object& target, std::int64_t id, Vec2 position, Vec2 press,
                       Vec2 screen) {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = press;
  e.screen = screen;
  UiNode node;
  // If the target has no node, the event keeps its default scale.
  if (FindUiNode(target, screen, node)) e.scale = node.scale;
  return e;
}

}  // namespace

UiPointerRouter::Pointer* UiPointerRouter::Find(std::int64_t id) {
  for (Pointer& p : pointers_) {
    if (p.active && p.id == id) return &p;
  }
  return nullptr;
}

bool UiPointerRouter::PointerDown(std::int64_t id, Vec2 position) {
  if (Find(id)) PointerUp(id, position);  // a lost up: end the old press first
  Pointer* slot = nullptr;
  for (Pointer& p : pointers_) {
    if (!p.active) {
      slot = &p;
      break;
    }
  }
  // With every slot in use the press is dropped, and its later moves and up find no pointer.
  if (!slot) return false;
  Pointer p;
  const bool hit = Aim(position, p);
  p.active = true;
  p.id = id;
  p.press = p.last = position;
  *slot = p;
  // The slot is already filled, so a handler that calls back into the router finds this pointer
  // there.
  if (Object* h = p.handler.Get(); h && !p.waiting) {
    if (auto* handler = EnabledOn<UiPointerHandler>(*h)) {
      handler->OnPointerDown(MakeEvent(*h, id, position, position, screen_));
    }
  }
  if (Object* b = p.button.Get()) b->Get<UiButton>()->SetPressed(true);
  return hit;
}

// Aims with a throwaway Pointer, so no slot changes and nothing is pressed.
const UiButton* UiPointerRouter::ButtonAt(Vec2 position) {
  Pointer p;
  Aim(position, p);
  const Object* b = p.button.Get();
  return b ? b->Get<UiButton>() : nullptr;
}

// Climbs from the topmost hit to its canvas. The nearest object with a handler or an interactable
// button wins, and the climb goes on to find the nearest scroll view, so a button inside a scroll
// view keeps both: a click for the one, a drag for the other. Returns true for a plain image too,
// since that still covers what lies beneath.
bool UiPointerRouter::Aim(Vec2 position, Pointer& p) {
  HitFinder finder(position);
  LayoutUi(scene_, screen_, finder);
  for (Object* o = finder.hit; o; o = o->Parent()) {
    if (!p.handler && !p.button) {
      if (auto* h = EnabledOn<UiPointerHandler>(*o)) {
        p.handler = o->GetHandle();
        p.waiting = !h->TakesPointers();
      }
      if (UiButton* b = EnabledOn<UiButton>(*o); b && b->interactable) p.button = o->GetHandle();
    }
    if (!p.scroll && EnabledOn<UiScrollView>(*o)) p.scroll = o->GetHandle();
    if (EnabledOn<UiCanvas>(*o)) break;
  }
  // Nothing here wants the pointer, so it waits and a control shown later can take it over.
  if (!p.handler && !p.button && !p.scroll) p.waiting = true;
  // A handler that takes no pointers now (a page that fits its window) leaves a drag to the
  // scroll view it lies over.
  if (p.waiting && p.scroll) {
    p.handler = {};
    p.waiting = false;
  }
  return finder.hit != nullptr;
}

bool UiPointerRouter::Wheel(Vec2 position, Vec2 steps) {
  HitFinder finder(position);
  LayoutUi(scene_, screen_, finder);
  for (Object* o = finder.hit; o; o = o->Parent()) {
    auto* handler = EnabledOn<UiPointerHandler>(*o);
    // Unlike a press, a wheel step climbs past handlers that take no pointers or return false from
    // OnWheel.
    if (handler && handler->TakesPointers()) {
      PointerEvent e = MakeEvent(*o, 0, position, position, screen_);
      if (handler->OnWheel(e, steps)) return true;
    }
    if (EnabledOn<UiCanvas>(*o)) break;
  }
  return false;
}

void UiPointerRouter::HandHeldPointers() {
  for (Pointer& p : pointers_) {
    if (!p.active) continue;
    if (!p.waiting) {
      // A control that stops taking touches lets its fingers go; they wait for it again.
      Object* h = p.handler.Get();
      const auto* handler = h ? EnabledOn<UiPointerHandler>(*h) : nullptr;
      // No up is sent here: the control has to let go by itself, as TouchControl::Hide does
      // through Release. The hand-over can come on the next call at the earliest.
      if (handler && !handler->TakesPointers()) p.waiting = true;
      continue;
    }
    HitFinder finder(p.last);
    LayoutUi(scene_, screen_, finder);
    for (Object* o = finder.hit; o; o = o->Parent()) {
      // A waiting finger is not handed to a button or scroll view, nor to a handler behind one, so
      // it cannot cause a click nobody began.
      if (EnabledOn<UiButton>(*o) || EnabledOn<UiScrollView>(*o) || EnabledOn<UiCanvas>(*o)) break;
      auto* handler = EnabledOn<UiPointerHandler>(*o);
      if (!handler) continue;
      if (!handler->TakesPointers()) break;
      p.handler = o->GetHandle();
      p.waiting = false;
      // The press starts afresh for the new handler, so drag distances count from the hand-over.
      p.press = p.last;
      handler->OnPointerDown(MakeEvent(*o, p.id, p.last, p.last, screen_));
      break;
    }
  }
}

void UiPointerRouter::PointerMove(std::int64_t id, Vec2 position) {
  Pointer* p = Find(id);
  if (!p) return;
  Vec2 step = position - p->last;
  // Kept up to date while waiting as well, because HandHeldPointers searches at this place.
  p->last = position;
  if (p->waiting) return;
  if (Object* h = p->handler.Get()) {
    if (auto* handler = EnabledOn<UiPointerHandler>(*h)) {
      handler->OnPointerDrag(MakeEvent(*h, id, position, p->press, screen_));
    }
    // A pointer with a live handler does not also scroll.
    return;
  }
  Object* s = p->scroll.Get();
  UiScrollView* view = s ? EnabledOn<UiScrollView>(*s) : nullptr;
  if (!view) return;
  if (!p->dragging) {
    // Below the threshold the button stays pressed and can still be clicked; beyond it the drag
    // takes over and the button is forgotten, so the up makes no click.
    if ((position - p->press).Length() < kDragThreshold) return;
    p->dragging = true;
    step = position - p->press;  // the content stays under the finger from the press on
    if (Object* b = p->button.Get()) b->Get<UiButton>()->SetPressed(false);
    p->button = {};
    if (view->onBeginDrag) view->onBeginDrag(position);
  }
  if (view->content) {
    if (UiRect* content = view->content->Get<UiRect>()) {
      UiNode node;
      if (FindUiNode(*view->content, screen_, node)) {
        // The step is divided by the content's own scale: at 2 pixels per unit, 10 pixels move it
        // by 5 units.
        const Vec2 d = ScreenToCanvasDelta(node, step);
        if (view->horizontal) content->offset.x += d.x;
        if (view->vertical) content->offset.y += d.y;
      }
    }
  }
  if (view->onDrag) view->onDrag(position);
}

void UiPointerRouter::EndDrag(Pointer& p, Vec2 position) {
  // A press that never passed the threshold reports no end, so onBeginDrag and onEndDrag stay
  // paired.
  if (!p.dragging) return;
  p.dragging = false;
  if (Object* s = p.scroll.Get()) {
    if (auto* view = EnabledOn<UiScrollView>(*s); view && view->onEndDrag)
      view->onEndDrag(position);
  }
}

void UiPointerRouter::PointerUp(std::int64_t id, Vec2 position) {
  Pointer* found = Find(id);
  if (!found) return;
  // Handlers may open or close UI; work on a copy with the slot already free.
  Pointer p = *found;
  *found = Pointer{};
  if (Object* h = p.handler.Get(); h && !p.waiting) {
    // Unlike down and drag, this does not ask for an enabled handler, so one disabled during the
    // press still hears the up and can let go.
    if (auto* handler = h->Get<UiPointerHandler>()) {
      handler->OnPointerUp(MakeEvent(*h, id, position, p.press, screen_));
    }
  }
  EndDrag(p, position);
  Object* b = p.button.Get();
  if (!b) return;
  UiButton* button = b->Get<UiButton>();
  button->SetPressed(false);
  UiNode node;
  // A click needs the up inside the button's visible box, measured where the button is now, after
  // the handler and drag callbacks have run.
  if (button->Enabled() && button->interactable && FindUiNode(*b, screen_, node) &&
      Contains(node.screen, position) && Contains(node.clip, position) && button->onClick) {
    button->onClick();
  }
}

void UiPointerRouter::ReleaseAll() {
  for (Pointer& p : pointers_) {
    // Each pointer ends where it was last seen. PointerUp clears slots in place, so the loop over
    // the array stays valid.
    if (p.active) PointerUp(p.id, p.last);
  }
}

int UiPointerRouter::HeldCount() const {
  int n = 0;
  for (const Pointer& p : pointers_) n += p.active ? 1 : 0;
  return n;
}

}  // namespace bf
