#pragma once
// Places rectangles on one picture: the texture atlas made at start-up.

#include <vector>

namespace bf {

/// Shelf packing: tallest first, rows left to right. Deterministic for the same input.
class AtlasPacker {
 public:
  struct Place {
    int x = 0, y = 0;
  };

  /// `width` is the atlas width; `padding` transparent pixels keep neighbours from bleeding.
  explicit AtlasPacker(int width, int padding = 1) : width_(width), padding_(padding) {}

  /// Queues a w x h rectangle; returns its index into Places().
  int Add(int w, int h);
  /// Places every rectangle; false when one is wider than the atlas.
  bool Pack();
  const std::vector<Place>& Places() const { return places_; }
  /// Height the packed rectangles need (after Pack).
  int Height() const { return height_; }
  int Width() const { return width_; }

 private:
  int width_;
  int padding_;
  int height_ = 0;
  std::vector<int> w_, h_;
  std::vector<Place> places_;
};

}  // namespace bf
