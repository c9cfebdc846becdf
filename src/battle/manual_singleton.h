#pragma once
// Single instances of scene components: each type's creation step publishes it.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"

namespace bf {

/// The creation step stores this component as T in Instance; a later one overwrites it.
/// Instance is a weak handle, so it reads as empty once its component is destroyed.
/// A derived OnCreate must call ManualSingleton<T>::OnCreate() first.
template <class T>
class ManualSingleton : public Component {
 public:
  static inline Handle<T> Instance;
  // Naming the flag makes each T's reset register (a template's static is made only when used).
  ManualSingleton() { (void)staticsReset_; }
  void OnCreate() override { Instance = Handle<T>(static_cast<T*>(this)); }

 private:
  static inline const bool staticsReset_ = StaticResets::Add([] { Instance = {}; });
};

}  // namespace bf
