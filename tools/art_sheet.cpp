// art_sheet: draws every sprite and every animation's frames, labelled, on one PNG, so the
// whole look of the game can be reviewed at a glance.
//
//   art_sheet OUT.png [--scale N]

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/render/pixel_font.h"
#include "platform/render/png_writer.h"
#include "platform/render/text_art.h"
#include "scene/game_art.h"

namespace {

// Loads the game art and lays it out on a sheet 1024 pixels wide, sprites grouped by file and then
// one strip per animation, and writes the result as a PNG. Layout runs twice over the same Cursor
// steps: without a sheet to learn the height, then with an image of that height to draw on. Both
// passes must therefore place the same boxes in the same order. Labels and checkerboards go
// through Fill, which clips to the image and writes opaque pixels.
void Fill(bf::Image& img, int x0, int y0, int w, int h, std::uint32_t rgb) {
  for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
      std::uint8_t* p = img.At(x, y);
      // Splits 0xRRGGBB into bytes in RGBA order: 0xf8b800 becomes 248, 184, 0, with alpha 255.
      p[0] = rgb >> 16, p[1] = (rgb >> 8) & 255, p[2] = rgb & 255, p[3] = 255;
    }
  }
}

// Labels in the game's own font, one sheet pixel a font pixel.
void Text(bf::Image& img, int x, int y, const std::string& s, std::uint32_t rgb) {
  for (char c : s) {
    for (int gy = 0; gy < bf::PixelFont::kGlyphHeight; ++gy) {
      for (int gx = 0; gx < bf::PixelFont::kGlyphWidth; ++gx) {
        if (bf::PixelFont::Pixel(c, gx, gy)) Fill(img, x + gx, y + gy, 1, 1, rgb);
      }
    }
    x += bf::PixelFont::kAdvance;
  }
}

int TextWidth(const std::string& s) {
  return bf::PixelFont::TextWidth(s);
}

constexpr int kTextHeight = bf::PixelFont::kGlyphHeight;

// A picture on a checkerboard, so transparency shows.
void Picture(bf::Image& sheet, const bf::TextArt& art, const bf::TextArtImage& pic, int x, int y) {
  // Cells are 4 pixels wide and trimmed at the right and bottom edges, so a picture 10 wide gets
  // cells of 4, 4 and 2. The board must be painted before the blit, or it would cover the picture.
  for (int py = 0; py < pic.height; py += 4) {
    for (int px = 0; px < pic.width; px += 4) {
      Fill(sheet, x + px, y + py, std::min(4, pic.width - px), std::min(4, pic.height - py),
           ((px + py) / 4) % 2 ? 0x30363e : 0x262a30);
    }
  }
  art.Blit(pic, sheet, x, y);
}

// Flows boxes from left to right with a margin of 4 and gaps of 6. y is the top of the current
// row, and rowHeight its tallest box so far; y moves only when the row ends, since the height is
// not known earlier.
struct Cursor {
  int x = 4, y = 4, rowHeight = 0;
  int width;
  void Place(int w, int h, int* outX, int* outY) {
    if (x + w > width - 4) {
      x = 4;
      y += rowHeight + 6;
      rowHeight = 0;
    }
    *outX = x;
    *outY = y;
    x += w + 6;
    rowHeight = std::max(rowHeight, h);
  }
  void NewRow() {
    // x above 4 means the row holds something, so calling this twice in a row leaves no empty gap.
    if (x > 4) y += rowHeight + 6;
    x = 4;
    rowHeight = 0;
  }
};

// Lays everything out; draws only when `sheet` is given, so the first pass measures.
int Layout(const bf::TextArt& art, int width, bf::Image* sheet) {
  Cursor cur;
  cur.width = width;
  const std::uint32_t label = 0xe8e8e8, heading = 0xf8b800;
  auto item = [&](const bf::TextArtImage& pic, const std::string& name) {
    // The cell takes the wider of picture and label, so a long name under a small sprite does not
    // run into its neighbour.
    const int w = std::max(pic.width, TextWidth(name));
    int x, y;
    cur.Place(w, pic.height + 2 + kTextHeight, &x, &y);
    if (sheet) {
      Picture(*sheet, art, pic, x, y);
      Text(*sheet, x, y + pic.height + 2, name, label);
    }
  };
  std::string file;
  for (const bf::TextArtImage& pic : art.Images()) {
    if (!pic.sprite) continue;
    // A heading is drawn whenever the file name changes, so the images of one file must follow
    // each other in the list or its heading repeats.
    if (pic.file != file) {
      file = pic.file;
      cur.NewRow();
      int x, y;
      cur.Place(TextWidth(file), kTextHeight, &x, &y);
      if (sheet) Text(*sheet, x, y, file, heading);
      cur.NewRow();
    }
    item(pic, pic.name);
  }
  cur.NewRow();
  int hx, hy;
  cur.Place(TextWidth("animations"), kTextHeight, &hx, &hy);
  if (sheet) Text(*sheet, hx, hy, "animations", heading);
  cur.NewRow();
  for (const bf::TextArtAnimation& anim : art.Animations()) {
    char info[64];
    // Gives a text such as " (0.10s loop)"; loop is tested first, so a looping animation with an
    // end event still reads "loop".
    std::snprintf(info, sizeof info, " (%.2fs %s)", anim.frameTime,
                  anim.loop       ? "loop"
                  : anim.endEvent ? "end"
                                  : "once");
    const std::string title = anim.name + info;
    // This sum must match the steps of the drawing loop below: a title 50 wide with two frames of
    // 16 needs 50 + 6 + 19 + 19 = 94.
    int rowW = TextWidth(title) + 6, rowH = kTextHeight;
    for (const std::string& f : anim.frames) {
      const bf::TextArtImage* pic = art.Find(f);
      rowW += pic->width + 3;
      rowH = std::max(rowH, pic->height);
    }
    int x, y;
    cur.Place(rowW, rowH, &x, &y);
    // The measuring pass can stop here, because Place has already moved the cursor and drawing
    // does not touch it.
    if (!sheet) continue;
    Text(*sheet, x, y, title, label);
    x += TextWidth(title) + 6;
    for (const std::string& f : anim.frames) {
      const bf::TextArtImage* pic = art.Find(f);
      Picture(*sheet, art, *pic, x, y);
      x += pic->width + 3;
    }
  }
  // Closes the last row so that its height is included in y, which becomes the height of the
  // sheet.
  cur.NewRow();
  return cur.y + 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --scale without a number fails this test and, starting with a dash, ends in the
    // usage message. Text that is not a number reads as 0 and is clamped to 1; 20 becomes 8.
    if (arg == "--scale" && i + 1 < argc) {
      scale = std::clamp(std::atoi(argv[++i]), 1, 8);
    } else if (out.empty() && arg[0] != '-') {
      out = arg;
    } else {
      std::fprintf(stderr, "usage: art_sheet OUT.png [--scale N]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: art_sheet OUT.png [--scale N]\n");
    return 2;
  }
  bf::TextArt art;
  // Exit code 1 stands for art that did not load or a PNG that was not written, 2 for wrong
  // arguments.
  if (!LoadGameArt(art)) return 1;
  const int width = 1024;
  bf::Image sheet(width, Layout(art, width, nullptr));
  Fill(sheet, 0, 0, sheet.width, sheet.height, 0x101014);
  Layout(art, width, &sheet);
  if (scale > 1) {
    // Enlarges by repeating pixels, 4 bytes each, so edges stay sharp: at scale 3, columns 0 to 2
    // all copy source column 0.
    bf::Image big(sheet.width * scale, sheet.height * scale);
    for (int y = 0; y < big.height; ++y) {
      for (int x = 0; x < big.width; ++x)
        std::copy_n(sheet.At(x / scale, y / scale), 4, big.At(x, y));
    }
    sheet = std::move(big);
  }
  return bf::WritePng(sheet, out) ? 0 : 1;
}
