/*
 * Paints the balance curve into a fixed 1280 x 480 image. Draw maps percentages and seconds onto
 * the same plot height, then paints grid, stacked bars, ten-stage means, line curves and legend in
 * that order. Canvas overwrites pixels without blending, so the order decides what stays visible:
 * the curves must come after the bars. Horizontal places come from an entry's index in the stage
 * list, not from its stage number, so both reports must list the same stages in the same order.
 */
#include "curve_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/render/pixel_font.h"

namespace bf::balance {
namespace {

struct Colour {
  std::uint8_t r, g, b;
};

constexpr Colour kBack{24, 27, 34};
constexpr Colour kGrid{58, 63, 74};
constexpr Colour kText{224, 226, 230};
constexpr Colour kWon{86, 178, 110};
constexpr Colour kCastle{204, 84, 72};
constexpr Colour kLives{226, 170, 74};
constexpr Colour kUnfinished{130, 132, 140};
constexpr Colour kMean{245, 245, 245};
constexpr Colour kPerson{110, 176, 236};
constexpr Colour kTime{196, 140, 220};

constexpr int kWidth = 1280, kHeight = 480;
// Margins around the plot, which leave it 1144 x 372 pixels with its bottom at y = 428.
constexpr int kLeft = 64, kRight = 72, kTop = 56, kBottom = 52;
constexpr int kScale = 2;  // font pixels

class Canvas {
 public:
  explicit Canvas(Image& image) : image_(image) {}
  // Drops points outside the image, so the shapes built on it need no clipping of their own.
  void Dot(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::uint8_t* p = image_.At(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
  }
  void Box(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, Colour c, int thick = 2) {
    // The + 1 keeps steps above zero, so a line whose ends coincide does not divide by zero.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
      Box(x, y, x + thick - 1, y + thick - 1, c);
    }
  }
  /// Text with its top-left at (x, y); `right` aligns its right end there instead.
  void Text(int x, int y, const std::string& text, Colour c, bool right = false) {
    if (right) x -= PixelFont::TextWidth(text) * kScale;
    for (char ch : text) {
      for (int gy = 0; gy < PixelFont::kGlyphHeight; ++gy)
        for (int gx = 0; gx < PixelFont::kGlyphWidth; ++gx)
          if (PixelFont::Pixel(ch, gx, gy))
            Box(x + gx * kScale, y + gy * kScale, x + gx * kScale + kScale - 1,
                y + gy * kScale + kScale - 1, c);
      x += PixelFont::kAdvance * kScale;
    }
  }

 private:
  Image& image_;
};

}  // namespace

Image CurveChart::Draw(const BalanceReport& computer, const BalanceReport* person) {
  Image image(kWidth, kHeight);
  Canvas canvas(image);
  canvas.Box(0, 0, kWidth - 1, kHeight - 1, kBack);
  const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  const int bottom = kTop + plotH;
  const std::vector<StageFigures>& stages = computer.Stages();
  // At least 1, so an empty report does not divide by zero in slot. 100 stages give slots of 11.44
  // pixels; the fraction is kept and cut per bar, so the error does not add up.
  const int count = std::max<int>(1, static_cast<int>(stages.size()));
  const double slot = static_cast<double>(plotW) / count;
  // Image rows grow downwards: 0% lands on y = 428, 50% on 242 and 100% on 56.
  auto yOf = [&](double percent) {
    return bottom - static_cast<int>(std::lround(percent / 100.0 * plotH));
  };
  double mostTime = 60;
  for (const StageFigures& f : stages) mostTime = std::max(mostTime, f.meanTime);
  // Rounds the longest mean up to a whole minute, with one minute the least: 130 s gives 180. The
  // quarter labels then come out as whole seconds, here 45, 90, 135 and 180.
  const double timeTop = std::ceil(mostTime / 60) * 60;
  auto yOfTime = [&](double t) {
    return bottom - static_cast<int>(std::lround(t / timeTop * plotH));
  };

  for (int p = 0; p <= 100; p += 25) {
    canvas.Line(kLeft, yOf(p), kLeft + plotW, yOf(p), kGrid, 1);
    canvas.Text(kLeft - 8, yOf(p) - 7, std::to_string(p) + "%", kText, true);
    canvas.Text(kLeft + plotW + 8, yOf(p) - 7,
                std::to_string(static_cast<int>(timeTop * p / 100)) + "s", kTime);
  }
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const StageFigures& f = stages[i];
    const int x0 = kLeft + static_cast<int>(i * slot) + 1;
    const int x1 = kLeft + static_cast<int>((i + 1) * slot) - 1;
    double from = 0;
    const std::pair<int, Colour> parts[] = {
        {f.won, kWon}, {f.lostCastle, kCastle}, {f.lostLives, kLives}, {f.unfinished, kUnfinished}};
    for (const auto& [n, colour] : parts) {
      const double to = from + f.Share(n);
      // With 18 of 20 won, the first part fills rows 93 to 427 and the next one ends at row 92. A
      // zero count must be skipped, since Box would put its corners in order and paint two rows.
      if (n > 0) canvas.Box(x0, yOf(to), x1, yOf(from) - 1, colour);
      from = to;
    }
    if (stages.size() <= 20 || f.stage % 10 == 0 || f.stage == 1)
      canvas.Text((x0 + x1) / 2 - 6, bottom + 8, std::to_string(f.stage), kText);
  }
  // Ten-stage means: a bar across each whole ten.
  for (int first = 1; first <= 91; first += 10) {
    const double mean = computer.MeanWon(first, first + 9);
    int lo = -1, hi = -1;
    for (std::size_t i = 0; i < stages.size(); ++i)
      if (stages[i].stage >= first && stages[i].stage <= first + 9) {
        if (lo < 0) lo = static_cast<int>(i);
        hi = static_cast<int>(i);
      }
    // Needs the ten's first and last entries nine slots apart; a partial ten gets no bar.
    if (mean < 0 || hi - lo != 9) continue;
    canvas.Line(kLeft + static_cast<int>(lo * slot), yOf(mean) - 1,
                kLeft + static_cast<int>((hi + 1) * slot) - 1, yOf(mean) - 1, kMean, 3);
  }
  auto curve = [&](const BalanceReport& report, Colour colour, bool time) {
    int lastX = -1, lastY = 0;
    for (std::size_t i = 0; i < report.Stages().size() && i < stages.size(); ++i) {
      const StageFigures& f = report.Stages()[i];
      const int x = kLeft + static_cast<int>((i + 0.5) * slot);
      const int y = time ? yOfTime(f.meanTime) : yOf(f.Share(f.won));
      if (lastX >= 0) canvas.Line(lastX, lastY, x, y, colour);
      lastX = x, lastY = y;
    }
  };
  curve(computer, kTime, true);
  if (person) curve(*person, kPerson, false);

  canvas.Text(kLeft, 12, "Brickfire: how battles end, stage by stage", kText);
  int x = kLeft;
  auto key = [&](Colour c, const std::string& label) {
    canvas.Box(x, 34, x + 11, 45, c);
    canvas.Text(x + 18, 33, label, kText);
    x += 18 + PixelFont::TextWidth(label) * kScale + 22;
  };
  key(kWon, "won");
  key(kCastle, "castle lost");
  key(kLives, "lives lost");
  key(kUnfinished, "unfinished");
  key(kMean, "ten-stage mean");
  // Cuts the name that main's DelayName builds: "0.2 s reaction delay" becomes "won, 0.2 s late".
  if (person)
    key(kPerson, "won, " + person->Name().substr(0, person->Name().find(" reaction")) + " late");
  key(kTime, "mean time");
  canvas.Text(kLeft + plotW / 2 - 30, kHeight - 22, "stage", kText);
  return image;
}

}  // namespace bf::balance
