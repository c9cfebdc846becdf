#pragma once
// Reads the game's art a piece at a time: the palette, then every art/*.txt of the assets
// folder in name order, a long file in pieces of lines. A start spreads the pieces over
// frames; LoadGameArt reads them all.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/text_art.h"

class GameArtReader {
 public:
  explicit GameArtReader(bf::TextArt& art) : art_(art) {}

  /// Reads the next piece: the palette and the list of files first, then a file or the next
  /// lines of a long one. A fault is logged with
  /// its file and line: a broken palette or no art files end the reading, a broken art file
  /// leaves its pictures out.
  void ReadNext();
  bool Done() const { return begun_ && next_ >= files_.size(); }
  /// Whether every file so far was read without a fault.
  bool Ok() const { return ok_; }
  /// Files read and files in all (the palette counts as one), for a progress cue.
  std::size_t FilesRead() const { return begun_ ? next_ + 1 : 0; }
  std::size_t FileCount() const { return files_.size() + 1; }

 private:
  bool Begin();

  bf::TextArt& art_;
  std::vector<std::string> files_;
  std::size_t next_ = 0;
  bool begun_ = false;
  bool ok_ = true;
};
