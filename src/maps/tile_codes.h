#pragma once
// The tile codes of the stage maps: what each code shows and where the four codes of a 2 x 2
// picture sit in the tileset. Code k is tile k - 1 of the tileset, read row by row.

#include <array>
#include <cstdint>

namespace bf {

/// What a tile code shows; every kind but Empty and Unknown is a 2 x 2 picture of four codes.
enum class TileKind { Empty, Brick, Steel, Water, WaterAlt, Tree, Unknown };

class TileCodes {
 public:
  /// The tileset is this many tiles wide, so one row down in a picture is this many codes on.
  static constexpr std::uint32_t kColumns = 14;
  /// Codes 1 to kCount have a tile; 0 is an empty cell.
  static constexpr int kCount = 56;
  /// The picture kinds, in the order they are tried.
  static constexpr std::array<TileKind, 5> kPictures = {
      TileKind::Brick, TileKind::Steel, TileKind::Water, TileKind::WaterAlt, TileKind::Tree};

  /// The code of a picture's top-left quarter; 0 for Empty and Unknown.
  static constexpr std::uint32_t Base(TileKind kind) {
    switch (kind) {
      case TileKind::Brick:
        return 9;
      case TileKind::Steel:
        return 11;
      case TileKind::Water:
        return 13;
      case TileKind::WaterAlt:
        return 41;
      case TileKind::Tree:
        return 37;
      default:
        return 0;
    }
  }

  /// The code `kind` shows on cell (row, col): pictures repeat every two rows and columns.
  static constexpr std::uint32_t Code(TileKind kind, int row, int col) {
    const std::uint32_t base = Base(kind);
    if (base == 0) return 0;
    return base + static_cast<std::uint32_t>(col % 2) +
           kColumns * static_cast<std::uint32_t>(row % 2);
  }

  static constexpr TileKind KindOf(std::uint32_t code) {
    if (code == 0) return TileKind::Empty;
    for (TileKind kind : kPictures) {
      const std::uint32_t base = Base(kind);
      if (code == base || code == base + 1 || code == base + kColumns ||
          code == base + kColumns + 1)
        return kind;
    }
    return TileKind::Unknown;
  }

  static constexpr bool IsBrick(std::uint32_t code) { return KindOf(code) == TileKind::Brick; }
  static constexpr bool IsSteel(std::uint32_t code) { return KindOf(code) == TileKind::Steel; }
  static constexpr bool IsWater(std::uint32_t code) {
    return KindOf(code) == TileKind::Water || KindOf(code) == TileKind::WaterAlt;
  }
};

}  // namespace bf
