#include "ui/horizontal_scroll.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"

namespace bf {

void HorizontalScroll::OnCreate() {
  (void)_startPage;
  (void)_speed;
  _scrollRect = GetObject().Get<UiScrollView>();
  Object* content = _scrollRect ? _scrollRect->content : nullptr;
  _containRectTrans = content ? content->Get<UiRect>() : nullptr;
  if (!_containRectTrans) return;
  _pages = static_cast<int>(content->Children().size());
  _width = _pages > 0 ? _containRectTrans->size.x / static_cast<float>(_pages) : 0;
  _left = false;
  _positions.clear();
  for (int i = 0; i < _pages; ++i) _positions.push_back({-static_cast<float>(i) * _width, 0});
  if (_scrollRect) {
    _scrollRect->onBeginDrag = [this](Vec2) { OnBeginDrag(); };
    _scrollRect->onEndDrag = [this](Vec2) { OnEndDrag(); };
  }
}

void HorizontalScroll::OnStart() {
  if (Previous) Previous->Deactivate();
  if (Next) {
    if (auto* button = Next->Get<UiButton>()) button->onClick = [this] { NextClick(); };
  }
  if (Previous) {
    if (auto* button = Previous->Get<UiButton>()) button->onClick = [this] { PreviousClick(); };
  }
  // A strip of one page has nowhere to go.
  if (Next && _pages < 2) Next->Deactivate();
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
  if (Previous) Previous->SetActivated(!first);
  if (Next) Next->SetActivated(!last);
}

}  // namespace bf
