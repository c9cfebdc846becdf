#pragma once
// Paged browsing of a scroll view's strip of pages: previous and next buttons, and a snap to
// the nearest page after a drag.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class UiRect;
class UiScrollView;

/// On the object that carries the scroll view. The pages are the children of its content,
/// laid side by side, page i at x = -i page widths.
class HorizontalScroll : public Component {
 public:
  Object* Next = nullptr;
  Object* Previous = nullptr;

 private:
  UiScrollView* _scrollRect = nullptr;
  UiRect* _containRectTrans = nullptr;
  int _pages = 0;
  int _startPage = 1;
  int _currentPage = 0;
  std::vector<Vec2> _positions;
  bool _left = false;
  float _width = 0;
  float _speed = 30;

 public:
  void OnCreate() override;
  /// Measures the pages again after their width changed (a screen turned on its side), and
  /// shows the current page at its new place.
  void Remeasure();
  void OnStart() override;
  /// Shows page `page` (from 0, clamped to the strip).
  void ShowPage(int page);
  void NextClick();
  void PreviousClick();
  void OnBeginDrag();
  void OnEndDrag();
  /// Jumps to the current page; at each end hides the button that leads off the strip and
  /// shows the one that leads back.
  void SetPage();

  int CurrentPage() const { return _currentPage; }
  int Pages() const { return _pages; }
  float PageWidth() const { return _width; }
};

}  // namespace bf
