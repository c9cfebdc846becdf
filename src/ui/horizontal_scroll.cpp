/*
 * Moves a strip of equal-width pages by setting the content's offset. OnCreate finds the content
 * and measures it, and OnStart wires the buttons and shows the first page asked for. Button
 * clicks, ShowPage and the end of a drag all choose a _currentPage within the strip and leave the
 * move to SetPage, which also updates the buttons and the focus. The page positions come from
 * Remeasure, so it must run again when the content's width or number of children changes.
 */
#include "ui/horizontal_scroll.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "ui/ui_focus.h"

namespace bf {

void HorizontalScroll::OnCreate() {
  (void)_startPage;
  (void)_speed;
  _scrollRect = GetObject().Get<UiScrollView>();
  Object* content = _scrollRect ? _scrollRect->content : nullptr;
  _containRectTrans = content ? content->Get<UiRect>() : nullptr;
  if (!_containRectTrans) return;
  _left = false;
  Remeasure();
  if (_scrollRect) {
    _scrollRect->onBeginDrag = [this](Vec2) { OnBeginDrag(); };
    _scrollRect->onEndDrag = [this](Vec2) { OnEndDrag(); };
  }
}

void HorizontalScroll::Remeasure() {
  if (!_containRectTrans) return;
  _pages = static_cast<int>(_scrollRect->content->Children().size());
  // The content's width is shared equally among its children: 1200 units with three pages gives
  // 400 each, at offsets 0, -400 and -800.
  _width = _pages > 0 ? _containRectTrans->size.x / static_cast<float>(_pages) : 0;
  _positions.clear();
  for (int i = 0; i < _pages; ++i) _positions.push_back({-static_cast<float>(i) * _width, 0});
  // A page asked for before the strip was counted may lie beyond it; the offset is then left alone
  // until OnStart clamps the page.
  if (_currentPage >= 0 && _currentPage < _pages) {
    _containRectTrans->offset = _positions[static_cast<std::size_t>(_currentPage)];
  }
}

void HorizontalScroll::OnStart() {
  // SetPage returns early when there are no pages, so the buttons of an empty strip have to be
  // hidden in this method.
  if (Previous) Previous->Deactivate();
  if (Next) {
    if (auto* button = Next->Get<UiButton>()) button->onClick = [this] { NextClick(); };
  }
  if (Previous) {
    if (auto* button = Previous->Get<UiButton>()) button->onClick = [this] { PreviousClick(); };
  }
  // A strip of one page has nowhere to go.
  if (Next && _pages < 2) Next->Deactivate();
  _currentPage = std::clamp(_currentPage, 0, std::max(_pages - 1, 0));
  SetPage();
}

void HorizontalScroll::ShowPage(int page) {
  // Asked for before the strip is counted (the page opens with the app): kept for OnStart.
  _currentPage = _pages > 0 ? std::clamp(page, 0, _pages - 1) : std::max(page, 0);
  SetPage();
}

void HorizontalScroll::NextClick() {
  _currentPage = std::min(_currentPage + 1, std::max(_pages - 1, 0));
  SetPage();
}

void HorizontalScroll::PreviousClick() {
  _currentPage = std::max(_currentPage - 1, 0);
  SetPage();
}

void HorizontalScroll::OnBeginDrag() {
  _left = false;
}

void HorizontalScroll::OnEndDrag() {
  if (!_containRectTrans || _width <= 0) return;
  const float x = _containRectTrans->offset.x;
  // Adding half a width rounds to the nearest page: with 400-unit pages, an offset of -650 gives
  // 850 / 400, page 2, and -550 gives 750 / 400, page 1. A strip dragged far past its start gives
  // a negative page, which the clamp below brings back to 0.
  const int page = static_cast<int>((0.5f * _width - x) / _width);
  LogInfo("scroll", std::to_string(page));
  _currentPage = std::clamp(page, 0, std::max(_pages - 1, 0));
  SetPage();
}

void HorizontalScroll::SetPage() {
  if (!_containRectTrans || _currentPage < 0 ||
      _currentPage >= static_cast<int>(_positions.size())) {
    return;
  }
  _containRectTrans->offset = _positions[static_cast<std::size_t>(_currentPage)];
  const bool first = _currentPage == 0;
  const bool last = _currentPage == _pages - 1;
  // The focused object is read before the buttons are switched, so the check below knows which one
  // held the focus whatever hiding it does.
  UiFocus* focus = GetScene().FindComponent<UiFocus>();
  Object* had = focus ? focus->Focused() : nullptr;
  if (Previous) Previous->SetActivated(!first);
  if (Next) Next->SetActivated(!last);
  // Keys that page on must not land on a stage when the end hides their button: the focus
  // moves to the button that pages back.
  if (had && !had->IsActive() && (had == Next || had == Previous)) {
    Object* other = had == Next ? Previous : Next;
    if (other && other->IsActive()) focus->SetFocus(other);
  }
}

}  // namespace bf
