#pragma once
// Rows of texts that read at one size: a cell too narrow for its line takes its whole row down
// with it, rather than standing smaller than its neighbours.

#include <vector>

#include "platform/core/component.h"

namespace bf {

class UiText;

/// On a canvas whose direct children are the cells. Each frame every row draws at the largest
/// whole pixel size at which each of its lines fits its box, never above a cell's own size.
class EvenTextRows : public Component {
 public:
  struct Cell {
    UiText* text = nullptr;
    /// The cell's own line height in canvas units: what it draws at when its row has room.
    float fontSize = 0;
  };
  /// Adds a row; the cells' font sizes as they are now are their own.
  void AddRow(const std::vector<UiText*>& texts);
  const std::vector<std::vector<Cell>>& Rows() const { return rows_; }

  void OnUpdate() override;

 private:
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace bf
