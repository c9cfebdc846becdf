#pragma once
// Templates: named factories that build one object hierarchy each (what pools copy).

#include <functional>
#include <string>

namespace bf {

class Object;
class Scene;

/// Builds the hierarchy and returns its root. Pools and MakeFromTemplate run it inside a scene
/// load, so the copy's creation and enable steps run once it is whole.
struct ObjectTemplate {
  std::string name;
  std::function<Object&(Scene&)> build;
};

/// A fresh copy of `tmpl`, active, its steps run, under `parent` (or at the root).
Object& MakeFromTemplate(Scene& scene, const ObjectTemplate& tmpl, Object* parent = nullptr);

}  // namespace bf
