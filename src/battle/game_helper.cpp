/*
 * Gathers helpers for angles, vector rotation, rounding, random signs, walking or emptying the
 * object tree, cleaning names and fitting images. The degree rotations convert their angle and
 * hand over to RotateRadians, whose Vec2 form does the arithmetic for the Vec3 one too.
 * GetAllObjectsInScene runs the recursive FindAllChild from each root into one list.
 */
#include "battle/game_helper.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

float GameHelper::GetAngle(Vec3 t, Vec3 target) {
  // atan2 measures from the +x axis, so taking off 90 moves zero to straight up. The result is not
  // wrapped to ±180: a target down and left gives -135 - 90 = -225.
  return std::atan2(target.y - t.y, target.x - t.x) * RadToDeg - 90;
}

float GameHelper::GetAngleZero(Vec3 t, Vec3 target) {
  return std::atan2(target.y - t.y, target.x - t.x) * RadToDeg + 90;
}

float GameHelper::GetAngle(Vec3 t) {
  return std::atan2(t.y, t.x) * RadToDeg;
}
float GameHelper::GetAngle(Vec2 t) {
  return std::atan2(t.y, t.x) * RadToDeg;
}
float GameHelper::GetAngleOfVector(Vec3 v) {
  return std::atan2(v.y, v.x) * RadToDeg;
}
float GameHelper::GetRadianAngle(Vec3 v) {
  return std::atan2(v.y, v.x);
}

Vec2 GameHelper::Rotate(Vec2 v, float degrees) {
  return RotateRadians(v, degrees * DegToRad);
}
Vec3 GameHelper::Rotate(Vec3 v, float degrees) {
  return RotateRadians(v, degrees * DegToRad);
}

Vec2 GameHelper::RotateRadians(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  // Positive angles turn counterclockwise: (1, 0) by 90 degrees becomes (0, 1).
  return {c * v.x - s * v.y, c * v.y + s * v.x};
}

Vec3 GameHelper::RotateRadians(Vec3 v, float radians) {
  return Vec3(RotateRadians(v.xy(), radians));
}

Vec3 GameHelper::Invert(Vec3 v) {
  return {-v.x, -v.y, v.z};
}

std::vector<Vec3> GameHelper::FlipList(const std::vector<Vec3>& l) {
  std::vector<Vec3> flipped;
  flipped.reserve(l.size());
  for (const Vec3& p : l) flipped.push_back({-p.x, p.y, 0});
  return flipped;
}

float GameHelper::Round(float value, int digits) {
  const float a = std::pow(10.0f, static_cast<float>(digits));
  const float v = value * a;
  const float whole = std::trunc(v);
  const float f = v - whole;
  // Tested against 0 because fmod keeps the sign: -3 gives -1. With 0 digits, 2.5 stays at the
  // even 2, while -3.5 has an odd whole part and moves on to -4.
  const bool odd = std::fmod(whole, 2.0f) != 0;
  if (v >= 0) {
    if (f != 0.5f) return std::floor(v + 0.5f) / a;
    return (whole + (odd ? 1.0f : 0.0f)) / a;
  }
  if (f != -0.5f) return std::ceil(v - 0.5f) / a;
  return (whole - (odd ? 1.0f : 0.0f)) / a;
}

float GameHelper::GetRandom1(float min, float max) {
  Random& random = GetRandom();
  // Each call takes two draws, the size and then the sign; changing their number or order shifts
  // everything drawn later from the same generator.
  const float value = random.Range(min, max);
  return random.Range(0, 2) == 1 ? value : -value;
}

void GameHelper::OrderByY(Object& t) {
  const Vec3 p = t.Position();
  t.SetPosition({p.x, p.y, p.y / 100});
}

void GameHelper::DeleteAllChilds(Object& t) {
  Scene& scene = t.GetScene();
  std::vector<Object*> children = t.Children();  // a copy: Destroy may reorder the list
  for (Object* child : children) scene.Destroy(*child);
}

void GameHelper::DeleteDestroyImmediateAllChilds(Object& t) {
  Scene& scene = t.GetScene();
  // The starting count caps the loop, and the second test stops it early if a destruction removed
  // siblings too.
  for (int n = t.ChildCount(); n > 0 && t.ChildCount() > 0; --n) {
    scene.DestroyNow(*t.Child(0));
  }
}

std::vector<Object*> GameHelper::GetAllObjectsInScene() {
  std::vector<Object*> list;
  for (Object* root : GetScene().Roots()) FindAllChild(*root, list);
  return list;
}

void GameHelper::FindAllChild(Object& t, std::vector<Object*>& list) {
  list.push_back(&t);
  for (Object* child : t.Children()) FindAllChild(*child, list);
}

void GameHelper::CorrectNameFollowPatten(Object& obj) {
  // A scan, not a regex: std::regex cost the browser build 25 KB and a build at start-up.
  const std::string original = obj.Name();
  std::string name = original;
  // Positions come from the untouched original while the erasing is done in name, so removals
  // never shift the scan.
  for (std::size_t open = original.find('('); open != std::string::npos;) {
    const std::size_t lineEnd = original.find_first_of("\r\n", open);
    const std::size_t close =
        lineEnd == std::string::npos ? original.rfind(')') : original.rfind(')', lineEnd - 1);
    // No ")" follows on this line (rfind may have landed on an earlier one), so the next "(" is
    // tried.
    if (close == std::string::npos || close < open) {
      open = original.find('(', open + 1);
      continue;
    }
    const std::string matched = original.substr(open, close - open + 1);
    // Every copy of the part goes, including one formed when an erasure joins its neighbours; the
    // loop ends because each pass shortens name.
    for (auto at = name.find(matched); at != std::string::npos; at = name.find(matched)) {
      name.erase(at, matched.size());
    }
    open = original.find('(', close + 1);
  }
  obj.SetName(std::move(name));
}

void GameHelper::SetSizeFollowWidth(UiImage& img, int maxWidth) {
  auto* rect = img.GetObject().Get<UiRect>();
  if (!img.sprite || !rect || img.sprite->w == 0) return;
  const float w = static_cast<float>(img.sprite->w), h = static_cast<float>(img.sprite->h);
  rect->size = {static_cast<float>(maxWidth), maxWidth * h / w};
}

void GameHelper::SetSizeFollowHeight(UiImage& img, int maxHeight) {
  auto* rect = img.GetObject().Get<UiRect>();
  if (!img.sprite || !rect || img.sprite->h == 0) return;
  const float w = static_cast<float>(img.sprite->w), h = static_cast<float>(img.sprite->h);
  // A 200 x 100 sprite at maxHeight 50 becomes 50 / 0.5 = 100 wide.
  rect->size = {maxHeight / (h / w), static_cast<float>(maxHeight)};
}

}  // namespace bf
