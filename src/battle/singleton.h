#pragma once
// A single instance found in the scene, or made on first use and kept across scene loads.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"

namespace bf {

template <class T>
class Singleton : public Component {
 public:
  // Naming the flag makes each T's reset register (a template's static is made only when used).
  Singleton() { (void)staticsReset_; }

  /// The live T: the stored one, else any T in the scene, else a new object named
  /// "<T> (Singleton)" that survives scene loads.
  static T* Instance() {
    if (T* t = m_Instance.Get()) return t;
    Scene& scene = GetScene();
    T* found = scene.FindComponent<T>();
    if (!found) {
      Object& object = scene.CreateObject(TypeName() + " (Singleton)");
      found = &object.Add<T>();
      object.SetPersistent(true);
    }
    m_Instance = Handle<T>(found);
    return found;
  }

 private:
  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : typeid(T).name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }

  static inline Handle<T> m_Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] { m_Instance = {}; });
};

}  // namespace bf
