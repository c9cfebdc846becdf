#pragma once
// Angle, rotation, rounding, scene-walking, naming and sizing helpers.

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Object;
class UiImage;

struct GameHelper {
  static constexpr float DegToRad = 0.0174532924f;
  static constexpr float RadToDeg = 57.29578f;

  /// Degrees from `t` towards `target`, 0 straight up, -90 to the right.
  static float GetAngle(Vec3 t, Vec3 target);
  /// Degrees from `t` towards `target` plus 90.
  static float GetAngleZero(Vec3 t, Vec3 target);
  static float GetAngle(Vec3 t);
  static float GetAngle(Vec2 t);
  static float GetAngleOfVector(Vec3 v);
  static float GetRadianAngle(Vec3 v);
  static Vec2 Rotate(Vec2 v, float degrees);
  static Vec3 Rotate(Vec3 v, float degrees);
  static Vec2 RotateRadians(Vec2 v, float radians);
  /// z of the result is 0.
  static Vec3 RotateRadians(Vec3 v, float radians);
  static Vec3 Invert(Vec3 v);
  /// Each (x, y, z) as (-x, y, 0), in order.
  static std::vector<Vec3> FlipList(const std::vector<Vec3>& l);
  /// Rounds to `digits` decimals; exact halves go to the even neighbour.
  static float Round(float value, int digits);
  /// Uniform in [min, max], negated half of the time.
  static float GetRandom1(float min, float max);
  /// z = y / 100, so lower objects draw in front.
  static void OrderByY(Object& t);
  /// Destroys every child at the end of the frame.
  static void DeleteAllChilds(Object& t);
  /// Destroys every child at once (set-up code only).
  static void DeleteDestroyImmediateAllChilds(Object& t);
  /// Every object of the scene, depth first, parents before children.
  static std::vector<Object*> GetAllObjectsInScene();
  static void FindAllChild(Object& t, std::vector<Object*>& list);
  /// Removes parenthesised parts from the name: "Brick (1)" becomes "Brick ". A part runs
  /// from a "(" to the last ")" of its line.
  static void CorrectNameFollowPatten(Object& obj);
  /// Sizes the image's rectangle to `maxWidth` wide, keeping the sprite's aspect.
  static void SetSizeFollowWidth(UiImage& img, int maxWidth);
  static void SetSizeFollowHeight(UiImage& img, int maxHeight);
};

}  // namespace bf
