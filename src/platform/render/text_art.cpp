#include "platform/render/text_art.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace bf {
namespace {

// Big enough for the door halves, small enough that a typo cannot eat the memory.
constexpr int kMaxSide = 2048;
// All pictures together: about 16 MB as RGBA, far above the game's art, far below trouble.
constexpr std::size_t kMaxTotalPixels = std::size_t{4} << 20;

struct Line {
  std::string_view text;
  int number = 0;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  // A final newline ends the last line; it does not start an empty one.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    lines.push_back({line, ++number});
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::optional<int> ToInt(std::string_view word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<float> ToFloat(std::string_view word) {
  // strtof needs a terminated string; words are short.
  std::string copy(word);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::string Quote(std::string_view s) {
  // Appending, not "\"" + string: GCC 12 at -O2 warns about the latter for nothing.
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

// A picture being built; pivot in pixels until the end.
struct Work {
  int w = 0, h = 0;
  std::string px;
  std::optional<float> pivotX, pivotY;
  char At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

}  // namespace

bool TextArt::LoadPalette(std::string_view name, std::string_view text, std::string_view fileName,
                          std::string* error) {
  std::array<std::uint32_t, 128> colours{};
  std::array<bool, 128> known{};
  int count = 0;
  for (const Line& line : SplitLines(text)) {
    auto fail = [&](const std::string& what) {
      if (error) *error = std::string(fileName) + ":" + std::to_string(line.number) + ": " + what;
      return false;
    };
    std::vector<std::string_view> words = Words(line.text);
    if (words.empty() || words[0].front() == '#') continue;
    if (words[0].size() != 1 || static_cast<unsigned char>(words[0][0]) > 126 ||
        words[0][0] <= ' ') {
      return fail("a palette line starts with one character, then a colour; got " +
                  Quote(words[0]));
    }
    const char c = words[0][0];
    if (known[c]) return fail(std::string("character '") + c + "' is in the palette twice");
    if (words.size() < 2) return fail(std::string("character '") + c + "' has no colour");
    std::uint32_t rgba = 0;
    if (words[1] == "transparent") {
      rgba = 0;
    } else {
      std::string_view hex = words[1];
      if (hex.front() == '#') hex.remove_prefix(1);
      unsigned value = 0;
      auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
      if ((hex.size() != 6 && hex.size() != 8) || ec != std::errc() ||
          end != hex.data() + hex.size()) {
        return fail("colour " + Quote(words[1]) + " is not #RRGGBB, #RRGGBBAA or transparent");
      }
      rgba = hex.size() == 6 ? (value << 8) | 0xFFu : value;
      ++count;
    }
    known[c] = true;
    colours[c] = rgba;
  }
  if (count == 0) {
    if (error) *error = std::string(fileName) + ": the palette has no colours";
    return false;
  }
  paletteName_ = std::string(name);
  palette_ = colours;
  inPalette_ = known;
  paletteSize_ = count;
  return true;
}

const TextArtImage* TextArt::Find(std::string_view name) const {
  for (const TextArtImage& image : images_) {
    if (image.name == name) return &image;
  }
  return nullptr;
}

bool TextArt::Parse(std::string_view text, std::string_view fileName, std::string* error) {
  std::vector<TextArtImage> images;
  std::vector<TextArtAnimation> animations;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  if (paletteName_.empty()) return fail("no palette loaded before the art");

  auto find = [&](std::string_view name) -> const TextArtImage* {
    for (const TextArtImage& image : images) {
      if (image.name == name) return &image;
    }
    return Find(name);
  };
  auto isTransparent = [&](char c) { return (palette_[c] & 0xFFu) == 0; };
  auto inPalette = [&](char c) {
    return static_cast<unsigned char>(c) < 128 && inPalette_[static_cast<unsigned char>(c)];
  };

  // Applies the operations of a derived picture (or the pivot of a drawn one), in order.
  auto applyOps = [&](Work& work, const std::vector<std::string_view>& words, std::size_t i,
                      bool drawn) -> bool {
    auto needInts = [&](std::size_t n, std::vector<int>& out) {
      out.clear();
      for (std::size_t k = 1; k <= n; ++k) {
        auto value = i + k < words.size() ? ToInt(words[i + k]) : std::nullopt;
        if (!value) return false;
        out.push_back(*value);
      }
      return true;
    };
    std::vector<int> v;
    while (i < words.size()) {
      const std::string_view op = words[i];
      if (op == "pivot") {
        auto x = i + 1 < words.size() ? ToFloat(words[i + 1]) : std::nullopt;
        auto y = i + 2 < words.size() ? ToFloat(words[i + 2]) : std::nullopt;
        if (!x || !y) return fail("pivot needs two numbers: pixels from the left and from the top");
        work.pivotX = *x;
        work.pivotY = *y;
        i += 3;
        continue;
      }
      if (drawn) return fail("after the size only \"pivot X Y\" may follow, not " + Quote(op));
      if (op == "map") {
        std::size_t k = i + 1;
        for (; k < words.size() && words[k].size() == 2; ++k) {
          const char from = words[k][0], to = words[k][1];
          if (!inPalette(from) || !inPalette(to)) {
            return fail("map pair " + Quote(words[k]) + " uses a character not in palette " +
                        paletteName_);
          }
        }
        // Pairs apply to the picture as it was before the map, so "ab ba" swaps.
        if (k == i + 1) return fail("map needs pairs of characters like \"yo\" (y becomes o)");
        std::string mapped = work.px;
        for (std::size_t p = 0; p < work.px.size(); ++p) {
          for (std::size_t m = i + 1; m < k; ++m) {
            if (work.px[p] == words[m][0]) {
              mapped[p] = words[m][1];
              break;
            }
          }
        }
        work.px = std::move(mapped);
        i = k;
      } else if (op == "flipx" || op == "flipy") {
        Work out = work;
        for (int y = 0; y < work.h; ++y) {
          for (int x = 0; x < work.w; ++x) {
            const int sx = op == "flipx" ? work.w - 1 - x : x;
            const int sy = op == "flipy" ? work.h - 1 - y : y;
            out.px[static_cast<std::size_t>(y) * work.w + x] = work.At(sx, sy);
          }
        }
        work.px = std::move(out.px);
        ++i;
      } else if (op == "crop") {
        if (!needInts(4, v)) return fail("crop needs X Y W H");
        if (v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1 || v[0] + v[2] > work.w ||
            v[1] + v[3] > work.h) {
          return fail("crop " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                      std::to_string(v[2]) + " " + std::to_string(v[3]) + " leaves the " +
                      std::to_string(work.w) + " x " + std::to_string(work.h) + " picture");
        }
        std::string px;
        for (int y = v[1]; y < v[1] + v[3]; ++y) {
          for (int x = v[0]; x < v[0] + v[2]; ++x) px.push_back(work.At(x, y));
        }
        work.w = v[2];
        work.h = v[3];
        work.px = std::move(px);
        i += 5;
      } else if (op == "repeat") {
        if (!needInts(2, v)) return fail("repeat needs NX NY");
        if (v[0] < 1 || v[1] < 1 || work.w * v[0] > kMaxSide || work.h * v[1] > kMaxSide) {
          return fail("repeat counts must be at least 1 and keep the picture within " +
                      std::to_string(kMaxSide) + " pixels a side");
        }
        const int w = work.w * v[0], h = work.h * v[1];
        std::string px;
        px.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) px.push_back(work.At(x % work.w, y % work.h));
        }
        work.w = w;
        work.h = h;
        work.px = std::move(px);
        i += 3;
      } else if (op == "slice") {
        if (!needInts(3, v)) return fail("slice needs W H BORDER");
        const int w = v[0], h = v[1], b = v[2];
        if (b < 0 || 2 * b >= work.w || 2 * b >= work.h || w < 2 * b || h < 2 * b || w > kMaxSide ||
            h > kMaxSide) {
          return fail("slice border " + std::to_string(b) + " must leave a middle in the " +
                      std::to_string(work.w) + " x " + std::to_string(work.h) +
                      " picture and fit the new size");
        }
        auto source = [b](int d, int size, int srcSize) {
          if (d < b) return d;
          if (d >= size - b) return srcSize - (size - d);
          return b + (d - b) % (srcSize - 2 * b);
        };
        std::string px;
        px.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            px.push_back(work.At(source(x, w, work.w), source(y, h, work.h)));
          }
        }
        work.w = w;
        work.h = h;
        work.px = std::move(px);
        i += 4;
      } else if (op == "over" || op == "under") {
        if (i + 1 >= words.size()) return fail(std::string(op) + " needs the name of a picture");
        const TextArtImage* other = find(words[i + 1]);
        if (!other) {
          return fail("unknown picture " + Quote(words[i + 1]) +
                      " (a picture must be defined before it is used)");
        }
        int ox = 0, oy = 0;
        std::size_t used = 2;
        if (op == "over" && i + 2 < words.size() && ToInt(words[i + 2])) {
          auto x = ToInt(words[i + 2]);
          auto y = i + 3 < words.size() ? ToInt(words[i + 3]) : std::nullopt;
          if (!y) return fail("over NAME X Y needs both X and Y");
          ox = *x;
          oy = *y;
          used = 4;
        }
        if (op == "under") {
          if (other->width != work.w || other->height != work.h) {
            return fail("under " + Quote(other->name) + ": it is " + std::to_string(other->width) +
                        " x " + std::to_string(other->height) + ", this picture " +
                        std::to_string(work.w) + " x " + std::to_string(work.h));
          }
          std::string px = other->pixels;
          for (std::size_t p = 0; p < px.size(); ++p) {
            if (!isTransparent(work.px[p])) px[p] = work.px[p];
          }
          work.px = std::move(px);
        } else {
          for (int y = 0; y < other->height; ++y) {
            for (int x = 0; x < other->width; ++x) {
              const char c = other->pixels[static_cast<std::size_t>(y) * other->width + x];
              const int tx = ox + x, ty = oy + y;
              if (isTransparent(c) || tx < 0 || ty < 0 || tx >= work.w || ty >= work.h) continue;
              work.px[static_cast<std::size_t>(ty) * work.w + tx] = c;
            }
          }
        }
        i += used;
      } else {
        return fail("unknown operation " + Quote(op) +
                    "; expected map, flipx, flipy, crop, repeat, slice, over, under or pivot");
      }
    }
    return true;
  };

  std::size_t filePixels = 0;
  auto finish = [&](Work& work, TextArtImage& image) {
    filePixels += static_cast<std::size_t>(work.w) * work.h;
    if (totalPixels_ + filePixels > kMaxTotalPixels) {
      return fail("with " + Quote(image.name) + " the art holds more than " +
                  std::to_string(kMaxTotalPixels) + " pixels");
    }
    image.width = work.w;
    image.height = work.h;
    image.pivotX = work.pivotX ? *work.pivotX / work.w : 0.5f;
    image.pivotY = work.pivotY ? *work.pivotY / work.h : 0.5f;
    image.pixels = std::move(work.px);
    images.push_back(std::move(image));
    return true;
  };

  const std::vector<Line> lines = SplitLines(text);
  bool sawPalette = false;
  // A drawn picture whose rows are being read.
  std::optional<TextArtImage> pending;
  Work pendingWork;
  int rowsRead = 0;
  for (const Line& line : lines) {
    lineNumber = line.number;
    if (pending) {
      if (static_cast<int>(line.text.size()) != pendingWork.w) {
        return fail("row " + std::to_string(rowsRead + 1) + " of " + Quote(pending->name) + " is " +
                    std::to_string(line.text.size()) + " characters; the picture is " +
                    std::to_string(pendingWork.w) + " wide");
      }
      for (std::size_t x = 0; x < line.text.size(); ++x) {
        if (!inPalette(line.text[x])) {
          return fail(std::string("character '") + line.text[x] + "' (column " +
                      std::to_string(x + 1) + ") is not in palette " + paletteName_);
        }
      }
      pendingWork.px.append(line.text);
      if (++rowsRead == pendingWork.h) {
        if (!finish(pendingWork, *pending)) return false;
        pending.reset();
      }
      continue;
    }
    std::vector<std::string_view> words = Words(line.text);
    if (words.empty() || words[0].front() == '#') continue;
    const std::string_view directive = words[0];
    if (!sawPalette) {
      if (directive != "palette" || words.size() != 2) {
        return fail("an art file starts with \"palette " + paletteName_ + "\"");
      }
      if (words[1] != paletteName_) {
        return fail("palette " + Quote(words[1]) + " is not the game's palette " +
                    Quote(paletteName_) + "; all art shares one palette");
      }
      sawPalette = true;
      continue;
    }
    if (directive == "image" || directive == "part") {
      if (words.size() < 3) return fail(std::string(directive) + " needs a name and a size");
      const std::string_view name = words[1];
      if (find(name)) return fail("picture " + Quote(name) + " is defined twice");
      TextArtImage image;
      image.name = std::string(name);
      image.sprite = directive == "image";
      image.file = std::string(fileName);
      image.line = line.number;
      Work work;
      if (words[2] == "from") {
        const TextArtImage* source = words.size() > 3 ? find(words[3]) : nullptr;
        if (!source) {
          return fail("unknown picture " + Quote(words.size() > 3 ? words[3] : "") +
                      " (a picture must be defined before it is used)");
        }
        work.w = source->width;
        work.h = source->height;
        work.px = source->pixels;
        if (!applyOps(work, words, 4, false)) return false;
        if (!finish(work, image)) return false;
      } else {
        auto w = ToInt(words[2]);
        auto h = words.size() > 3 ? ToInt(words[3]) : std::nullopt;
        if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) {
          return fail(std::string(directive) + " " + Quote(name) +
                      " needs a width and a height from 1 to " + std::to_string(kMaxSide) +
                      ", or \"from PICTURE\"");
        }
        work.w = *w;
        work.h = *h;
        work.px.reserve(static_cast<std::size_t>(*w) * *h);
        if (!applyOps(work, words, 4, true)) return false;
        pending = std::move(image);
        pendingWork = std::move(work);
        rowsRead = 0;
      }
    } else if (directive == "animation") {
      if (words.size() < 5) return fail("animation needs NAME SECONDS MODE and frames");
      TextArtAnimation animation;
      animation.name = std::string(words[1]);
      for (const auto& list : {std::cref(animations), std::cref(animations_)}) {
        for (const TextArtAnimation& a : list.get()) {
          if (a.name == animation.name) {
            return fail("animation " + Quote(animation.name) + " is defined twice");
          }
        }
      }
      auto seconds = ToFloat(words[2]);
      if (!seconds || *seconds <= 0 || *seconds > 60) {
        return fail("frame time " + Quote(words[2]) + " must be seconds above 0");
      }
      animation.frameTime = *seconds;
      if (words[3] == "loop") {
        animation.loop = true;
      } else if (words[3] == "once" || words[3] == "end") {
        animation.loop = false;
        animation.endEvent = words[3] == "end";
      } else {
        return fail("animation mode " + Quote(words[3]) + " must be loop, once or end");
      }
      for (std::size_t k = 4; k < words.size(); ++k) {
        const TextArtImage* frame = find(words[k]);
        if (!frame || !frame->sprite) {
          return fail("frame " + Quote(words[k]) + " of animation " + Quote(animation.name) +
                      " is not a sprite defined before it");
        }
        animation.frames.emplace_back(words[k]);
      }
      animations.push_back(std::move(animation));
    } else {
      return fail("unknown directive " + Quote(directive) + "; expected image, part or animation");
    }
  }
  if (pending) {
    lineNumber = pending->line;
    return fail(Quote(pending->name) + " needs " + std::to_string(pendingWork.h) +
                " rows; the file ends after " + std::to_string(rowsRead));
  }
  if (!sawPalette) {
    lineNumber = 1;
    return fail("an art file starts with \"palette " + paletteName_ + "\"");
  }
  totalPixels_ += filePixels;
  for (TextArtImage& image : images) images_.push_back(std::move(image));
  for (TextArtAnimation& animation : animations) animations_.push_back(std::move(animation));
  return true;
}

Image TextArt::ToImage(const TextArtImage& art) const {
  Image image(art.width, art.height);
  Blit(art, image, 0, 0);
  return image;
}

void TextArt::Blit(const TextArtImage& art, Image& target, int x0, int y0) const {
  for (int y = 0; y < art.height; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= target.height) continue;
    for (int x = 0; x < art.width; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= target.width) continue;
      const char c = art.pixels[static_cast<std::size_t>(y) * art.width + x];
      const std::uint32_t rgba = palette_[static_cast<unsigned char>(c) & 127];
      if ((rgba & 0xFFu) == 0) continue;
      std::uint8_t* p = target.At(tx, ty);
      p[0] = static_cast<std::uint8_t>(rgba >> 24);
      p[1] = static_cast<std::uint8_t>(rgba >> 16);
      p[2] = static_cast<std::uint8_t>(rgba >> 8);
      p[3] = static_cast<std::uint8_t>(rgba);
    }
  }
}

}  // namespace bf
