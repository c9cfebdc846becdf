// Finding components by type: exact types, base types, order, and answers that stay right
// when asked again (the lookup remembers what it learnt per type).

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bf {
namespace {

struct Shape : Component {};
struct Square : Shape {};
struct Other : Component {};

TEST(ComponentLookup, FindsTheFirstOfATypeOrDerivedInOrderEveryTime) {
  Engine engine;
  Object& o = engine.scene.CreateObject("o");
  auto& other = o.Add<Other>();
  auto& square = o.Add<Square>();
  auto& shape = o.Add<Shape>();
  Object& child = engine.scene.CreateObject("child", &o);
  auto& childSquare = child.Add<Square>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.Get<Other>(), &other);
    EXPECT_EQ(o.Get<Shape>(), &square);  // the derived one comes first
    EXPECT_EQ(o.Get<Square>(), &square);
    EXPECT_EQ(other.As<Shape>(), nullptr);
    EXPECT_EQ(shape.As<Square>(), nullptr);
    EXPECT_EQ(static_cast<const Component&>(square).As<Shape>(), &square);
    EXPECT_EQ(child.Get<Other>(), nullptr);
    std::vector<Shape*> all;
    o.FindAllInChildren(all);
    EXPECT_EQ(all, (std::vector<Shape*>{&square, &shape, &childSquare}));
  }
}

}  // namespace
}  // namespace bf
